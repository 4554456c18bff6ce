#include "engine/code_page_conversion.h"

#include <cstring>

namespace lexium {

int TextToCodePage(int code_page, char* buffer, std::size_t size, const AnsiString& text) {
  if (!buffer || size == 0) return 0;
  if (code_page == kCodePageAnsi) {
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
  }
  // Every other code page is taken as UTF-8, the only other one the files declare. Encoded
  // straight into the buffer: look-ups run through here and build no strings.
  std::size_t n = 0;
  for (char c : text) {
    const char16_t u = platform::AnsiCharToUtf16(c);
    char bytes[3];
    std::size_t len = 0;
    if (u < 0x80) {
      bytes[len++] = static_cast<char>(u);
    } else if (u < 0x800) {
      bytes[len++] = static_cast<char>(0xC0 | (u >> 6));
      bytes[len++] = static_cast<char>(0x80 | (u & 0x3F));
    } else {  // the engine code page holds no character beyond the BMP
      bytes[len++] = static_cast<char>(0xE0 | (u >> 12));
      bytes[len++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      bytes[len++] = static_cast<char>(0x80 | (u & 0x3F));
    }
    if (n + len > size - 1) {
      buffer[0] = 0;
      return 0;
    }
    std::memcpy(buffer + n, bytes, len);
    n += len;
  }
  buffer[n] = 0;
  return static_cast<int>(n);
}

AnsiString CodePageToText(int code_page, const char* bytes) {
  if (!bytes) return AnsiString();
  if (code_page == kCodePageAnsi) return AnsiString(bytes);
  return platform::Utf8ToAnsi(bytes);
}

}  // namespace lexium
