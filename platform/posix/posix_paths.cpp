// Linux paths: the system's backslashes are the operating system's slashes. The way
// back is the same on every platform (paths.cpp).
#include "platform/paths.h"

namespace platform {

std::string ToNativePath(std::string_view path) {
  std::string r(path);
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

}  // namespace platform
