// The engine code page as tables, filled once by the platform: Windows-1252 on Linux
// (posix/posix_code_page.cpp), the system's ANSI code page on Windows, read through the
// system's own functions (win32/win32_code_page.cpp). code_page.cpp answers from them.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct CodePageTables {
  enum : std::uint8_t { kAlpha = 1, kDigit = 2, kUpper = 4, kLower = 8 };
  std::array<std::uint8_t, 256> upper{}, lower{}, kind{};
  // Each byte's character; U+FFFD for a byte the code page gives none.
  std::array<char16_t, 256> unicode{};
};

void FillNativeCodePage(CodePageTables& tables);

}  // namespace platform
