// The hourglass of one run of the word loop or of a word count: shown once the run has
// taken more than a second (unsigned tick arithmetic, so the counter may wrap), and the
// screen cursor that was in force comes back when the run ends, however it ends.
#pragma once

#include <cstdint>

#include "platform/screen_cursor.h"
#include "platform/tick_count.h"

namespace lexium {

class THourglass {
 public:
  THourglass() : start_(platform::GetTickCount()) {}
  ~THourglass() { Restore(); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;

  void Tick(bool use) {
    if (!use || shown_ || platform::GetTickCount() - start_ <= 1000u) return;
    saved_ = platform::ScreenCursor().Cursor();
    platform::ScreenCursor().SetCursor(platform::crHourGlass);
    shown_ = true;
  }
  void Restore() {
    if (!shown_) return;
    shown_ = false;
    platform::ScreenCursor().SetCursor(saved_);
  }

 private:
  std::uint32_t start_;
  bool shown_ = false;
  platform::TCursor saved_ = platform::crDefault;
};

}  // namespace lexium
