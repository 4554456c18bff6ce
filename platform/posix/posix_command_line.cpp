// Linux: arguments and file names are UTF-8 already.
#include "platform/command_line.h"

namespace platform {

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::string SystemPath(const std::string& utf8) { return utf8; }

}  // namespace platform
