// Windows paths are the system's own form.
#include "platform/paths.h"

namespace platform {

std::string ToNativePath(std::string_view path) { return std::string(path); }

}  // namespace platform
