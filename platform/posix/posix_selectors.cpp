// Linux: message boxes and forms reach a person on the terminal.
#include <unistd.h>

#include "platform/forms.h"
#include "platform/message_box.h"

namespace platform {

IMessageBoxes& NativeMessageBoxes() { return TerminalMessageBoxes(); }
IFormBackend& NativeFormBackend() { return TerminalFormBackend(); }
bool StandardInputIsTerminal() { return ::isatty(0) != 0; }

}  // namespace platform
