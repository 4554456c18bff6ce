// The class library's screen cursor: the shape the mouse pointer takes over the
// application (Screen->Cursor). A terminal has no pointer, so the default backend only
// keeps the value; tests install a recording one.
#pragma once

#include <vector>

namespace platform {

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crHourGlass = -11;

class IScreenCursor {
 public:
  virtual ~IScreenCursor() = default;
  virtual TCursor Cursor() = 0;
  virtual void SetCursor(TCursor cursor) = 0;
};

IScreenCursor& ScreenCursor();
void SetScreenCursor(IScreenCursor* screen);  // nullptr restores the default backend

// Keeps the value and every value set, in order.
class RecordingScreenCursor final : public IScreenCursor {
 public:
  TCursor cursor = crDefault;
  std::vector<TCursor> set;
  TCursor Cursor() override { return cursor; }
  void SetCursor(TCursor value) override {
    cursor = value;
    set.push_back(value);
  }
};

}  // namespace platform
