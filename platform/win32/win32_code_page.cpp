// Windows: the engine code page is the system's ANSI code page. Each byte's case, kind and
// character are asked of the system once, so a word is judged as every other program of
// the desktop judges it.
#include "platform/win32/windows_api.h"

#include "platform/code_page_tables.h"

namespace platform {

void FillNativeCodePage(CodePageTables& t) {
  using T = CodePageTables;
  for (int i = 0; i < 256; ++i) {
    char c = static_cast<char>(i), up = c, lo = c;
    ::CharUpperBuffA(&up, 1);
    ::CharLowerBuffA(&lo, 1);
    t.upper[i] = static_cast<std::uint8_t>(up);
    t.lower[i] = static_cast<std::uint8_t>(lo);
    std::uint8_t kind = 0;
    if (i != 0) {
      if (::IsCharAlphaA(c)) kind |= T::kAlpha;
      else if (::IsCharAlphaNumericA(c)) kind |= T::kDigit;
      if (::IsCharUpperA(c)) kind |= T::kUpper;
      if (::IsCharLowerA(c)) kind |= T::kLower;
    }
    t.kind[i] = kind;
    wchar_t w = 0;
    // A lead byte of a double-byte code page is no character on its own.
    t.unicode[i] = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, &w, 1) == 1
                       ? static_cast<char16_t>(w) : char16_t{0xFFFD};
  }
}

}  // namespace platform
