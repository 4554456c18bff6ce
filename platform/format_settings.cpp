/*
 * Keeps the decimal separator in one process-wide variable, a full stop until set.
 */
#include "platform/format_settings.h"

namespace platform {

namespace {
char decimal_separator = '.';
}

char DecimalSeparator() { return decimal_separator; }
void SetDecimalSeparator(char separator) { decimal_separator = separator; }

}  // namespace platform
