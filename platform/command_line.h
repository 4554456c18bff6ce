// A program's command line as the person typed it. Windows hands main() its arguments in
// the ANSI code page, which turns every character it cannot hold into '?'; the wide
// command line keeps them. posix/posix_command_line.cpp and win32/win32_command_line.cpp.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The arguments, argv[0] included, as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
// A path given as UTF-8, in the form the system's narrow file functions take (the ANSI
// code page on Windows).
std::string SystemPath(const std::string& utf8);

}  // namespace platform
