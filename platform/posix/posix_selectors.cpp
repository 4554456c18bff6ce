// Linux: message boxes and forms reach a person on the terminal; the tick counter is the
// steady clock.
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
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());  // the low 32 bits, as the counter wraps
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
