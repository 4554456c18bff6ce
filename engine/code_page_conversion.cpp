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
  // Every other code page is taken as UTF-8, the only other one the files declare.
  const std::string encoded = platform::AnsiToUtf8(text);
  if (encoded.size() > size - 1) {
    buffer[0] = 0;
    return 0;
  }
  std::memcpy(buffer, encoded.data(), encoded.size());
  buffer[encoded.size()] = 0;
  return static_cast<int>(encoded.size());
}

AnsiString CodePageToText(int code_page, const char* bytes) {
  if (!bytes) return AnsiString();
  if (code_page == kCodePageAnsi) return AnsiString(bytes);
  return platform::Utf8ToAnsi(bytes);
}

}  // namespace lexium
