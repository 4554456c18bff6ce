#include "platform/terminal_text.h"

#include <cstdio>

#include "platform/code_page.h"

namespace platform {
namespace {

// Bytes that reach the terminal as control characters: C0, DEL, and the five bytes the
// code page leaves undefined, which map to the C1 controls of the same number.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

std::string TerminalText(const std::string& ansi, bool keep_line_breaks) {
  std::string safe;
  safe.reserve(ansi.size());
  for (const unsigned char c : ansi) {
    if (!IsControl(c) || (keep_line_breaks && (c == '\n' || c == '\r' || c == '\t'))) {
      safe += static_cast<char>(c);
    } else if (c == '\n') {
      safe += "\\n";
    } else if (c == '\r') {
      safe += "\\r";
    } else if (c == '\t') {
      safe += "\\t";
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      safe += buf;
    }
  }
  return AnsiToUtf8(safe);
}

}  // namespace platform
