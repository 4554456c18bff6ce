// Linux: the system's backslashes are the slashes people type.
#include <algorithm>

#include "platform/user_path.h"

namespace platform {

AnsiString UserPath(std::string_view path) {
  AnsiString r(path);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

}  // namespace platform
