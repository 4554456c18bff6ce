// Linux: message boxes and forms reach a person on the terminal; the tick counter is the
// monotonic clock.
#include <time.h>
#include <unistd.h>

#include <chrono>

#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/tick_count.h"

namespace platform {
namespace {

class SteadyTickCounter final : public ITickCounter {
 public:
  std::uint32_t GetTickCount() override {
    // The coarse clock is as fine as the Windows tick count and a few times cheaper to
    // read, which matters to the word loop that reads it at every word.
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now().time_since_epoch());
      return static_cast<std::uint32_t>(ms.count());
    }
    // The low 32 bits, as the counter wraps.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
  }
};

}  // namespace

ITickCounter& NativeTickCounter() {
  static SteadyTickCounter steady;
  return steady;
}

IMessageBoxes& NativeMessageBoxes() { return TerminalMessageBoxes(); }
IFormBackend& NativeFormBackend() { return TerminalFormBackend(); }
IMessageLoop& NativeMessageLoop() { return TerminalMessageLoop(); }
bool StandardInputIsTerminal() { return ::isatty(0) != 0; }
bool SystemFolderDialog(const AnsiString&, AnsiString& chosen) {
  chosen.clear();
  return false;
}

}  // namespace platform
