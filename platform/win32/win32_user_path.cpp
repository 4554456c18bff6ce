// Windows: the system's form is the one people know.
#include "platform/user_path.h"

namespace platform {

AnsiString UserPath(std::string_view path) { return AnsiString(path); }

}  // namespace platform
