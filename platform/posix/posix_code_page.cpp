// Linux: the engine code page is Windows-1252, from the published table.
#include "platform/code_page_tables.h"

namespace platform {
namespace {

// Windows-1252 bytes 0x80..0x9F; the five the table leaves undefined map to U+0081 etc.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void FillNativeCodePage(CodePageTables& t) {
  using T = CodePageTables;
  for (int i = 0; i < 256; ++i) {
    t.upper[i] = t.lower[i] = static_cast<std::uint8_t>(i);
    t.unicode[i] = (i >= 0x80 && i < 0xA0) ? kHigh[i - 0x80] : static_cast<char16_t>(i);
  }
  auto pair = [&t](int up, int lo) {
    t.upper[lo] = static_cast<std::uint8_t>(up);
    t.lower[up] = static_cast<std::uint8_t>(lo);
    t.kind[up] = T::kAlpha | T::kUpper;
    t.kind[lo] = T::kAlpha | T::kLower;
  };
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) pair(c, c + 32);
  pair(0x8A, 0x9A);  // S caron
  pair(0x8C, 0x9C);  // OE
  pair(0x8E, 0x9E);  // Z caron
  pair(0x9F, 0xFF);  // Y diaeresis
  // Letters without a partner in the code page.
  for (int c : {0x83, 0xB5, 0xDF}) t.kind[c] = T::kAlpha | T::kLower;
  for (int c : {0xAA, 0xBA}) t.kind[c] = T::kAlpha;
  for (int c = '0'; c <= '9'; ++c) t.kind[c] = T::kDigit;
}

}  // namespace platform
