// Names as Windows finds them: a file or folder whose name does not exist as written is
// found by a case-ignoring match in its folder, when exactly one entry there matches. The
// Linux file services (posix_file_services.cpp) and the shell (posix_shell.cpp) resolve
// every path through here, so "README.TXT" opens README.txt as it does on Windows.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The native path for a path in the backslash form. Each part that does not exist as
// written is replaced by the one entry of its folder that matches it without regard to
// letter case; with no match or several, that part and the rest stay as written.
std::string ResolveNativePath(std::string_view path);

// Whether two names are equal without regard to ASCII letter case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
