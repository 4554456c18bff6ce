/*
 * Hands out the installed cursor backend, or a static one that only stores the value; an installed
 * backend is not owned and must outlive its use.
 */
#include "platform/screen_cursor.h"

namespace platform {
namespace {

class KeptCursor final : public IScreenCursor {
 public:
  TCursor Cursor() override { return cursor_; }
  void SetCursor(TCursor cursor) override { cursor_ = cursor; }

 private:
  TCursor cursor_ = crDefault;
};

IScreenCursor* g_screen = nullptr;

}  // namespace

IScreenCursor& ScreenCursor() {
  static KeptCursor kept;
  return g_screen ? *g_screen : kept;
}

void SetScreenCursor(IScreenCursor* screen) { g_screen = screen; }

}  // namespace platform
