// A path as people see it in messages: the operating system's own form ("/home/user/notes"
// on Linux), in the system code page like every other text of a message. Paths inside the
// system keep the backslash form (paths.h); only texts meant for people are converted.
#pragma once

#include <string_view>

#include "platform/code_page.h"

namespace platform {

AnsiString UserPath(std::string_view path);

}  // namespace platform
