// A piece of a text for an error message: at most 40 bytes in double quotes, control
// characters shown as \xNN, and the whole length when it was cut, so that a bad 1 MB line
// makes a one-line error.
#pragma once

#include <string>
#include <string_view>

namespace writers {

std::string Quote(std::string_view text);

}  // namespace writers
