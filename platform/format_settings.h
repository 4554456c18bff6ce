// The class library's number format settings that the engine reads: the decimal separator
// of text-to-number conversion. On Windows it comes from the user's locale; here it is a
// full stop unless a caller (a test) sets another.
#pragma once

namespace platform {

char DecimalSeparator();
void SetDecimalSeparator(char separator);

}  // namespace platform
