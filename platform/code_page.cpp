#include "platform/code_page.h"

#include <array>

namespace platform {
namespace {

// Windows-1252 bytes 0x80..0x9F; the five the table leaves undefined map to U+0081 etc.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

enum : std::uint8_t { kAlpha = 1, kDigit = 2, kUpper = 4, kLower = 8 };

struct Tables {
  std::array<std::uint8_t, 256> upper{}, lower{}, kind{};
  Tables() {
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<std::uint8_t>(i);
    auto pair = [this](int up, int lo) {
      upper[lo] = static_cast<std::uint8_t>(up);
      lower[up] = static_cast<std::uint8_t>(lo);
      kind[up] = kAlpha | kUpper;
      kind[lo] = kAlpha | kLower;
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
    // Letters without a partner in the code page.
    for (int c : {0x83, 0xB5, 0xDF}) kind[c] = kAlpha | kLower;
    for (int c : {0xAA, 0xBA}) kind[c] = kAlpha;
    for (int c = '0'; c <= '9'; ++c) kind[c] = kDigit;
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

inline std::uint8_t U8(char c) { return static_cast<std::uint8_t>(c); }

}  // namespace

char AnsiUpperChar(char c) { return static_cast<char>(T().upper[U8(c)]); }
char AnsiLowerChar(char c) { return static_cast<char>(T().lower[U8(c)]); }

AnsiString AnsiUpperCase(std::string_view s) {
  AnsiString r(s);
  CharUpperBuffA(r.data(), r.size());
  return r;
}

AnsiString AnsiLowerCase(std::string_view s) {
  AnsiString r(s);
  CharLowerBuffA(r.data(), r.size());
  return r;
}

void CharLowerBuffA(char* buffer, std::size_t length) {
  const auto& lower = T().lower;
  for (std::size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>(lower[U8(buffer[i])]);
}

void CharUpperBuffA(char* buffer, std::size_t length) {
  const auto& upper = T().upper;
  for (std::size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>(upper[U8(buffer[i])]);
}

bool IsCharAlphaA(char c) { return T().kind[U8(c)] & kAlpha; }
bool IsCharAlphaNumericA(char c) { return T().kind[U8(c)] & (kAlpha | kDigit); }
bool IsCharUpperA(char c) { return T().kind[U8(c)] & kUpper; }
bool IsCharLowerA(char c) { return T().kind[U8(c)] & kLower; }

int AnsiCompareText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int x = T().lower[U8(a[i])], y = T().lower[U8(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

std::string_view TrimControlChars(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return U8(a[i]) < U8(b[i]) ? -1 : 1;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

char16_t AnsiCharToUtf16(char c) {
  const std::uint8_t b = U8(c);
  return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<char16_t>(b);
}

bool UnicodeToAnsiChar(char32_t cp, char& out) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out = static_cast<char>(cp);
    return true;
  }
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) {
      out = static_cast<char>(0x80 + i);
      return true;
    }
  return false;
}

std::u16string AnsiToUtf16(std::string_view s) {
  std::u16string r;
  r.reserve(s.size());
  for (char c : s) r.push_back(AnsiCharToUtf16(c));
  return r;
}

AnsiString Utf16ToAnsi(std::u16string_view s) {
  AnsiString r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    char c;
    r.push_back(UnicodeToAnsiChar(cp, c) ? c : '?');
  }
  return r;
}

std::string AnsiToUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    const char32_t cp = AnsiCharToUtf16(c);
    if (cp < 0x80) {
      r.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      r.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      r.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return r;
}

std::size_t DecodeUtf8(std::string_view s, std::size_t at, char32_t& cp) {
  if (at >= s.size()) return 0;
  const std::uint8_t b = U8(s[at]);
  std::size_t len = 0;
  cp = 0;
  if (b < 0x80) {
    len = 1;
    cp = b;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    cp = b & 0x07;
  }
  bool ok = len > 0 && at + len <= s.size();
  for (std::size_t k = 1; ok && k < len; ++k) {
    const std::uint8_t t = U8(s[at + k]);
    if ((t & 0xC0) != 0x80) ok = false;
    cp = (cp << 6) | (t & 0x3F);
  }
  // Overlong forms and surrogates are malformed too.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))) ok = false;
  return ok ? len : 0;
}

AnsiString Utf8ToAnsi(std::string_view s) {
  AnsiString r;
  r.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) {
      r.push_back('?');
      ++i;
      continue;
    }
    char c;
    r.push_back(UnicodeToAnsiChar(cp, c) ? c : '?');
    i += len;
  }
  return r;
}

bool Utf8FitsAnsi(std::string_view s) {
  char c;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(s, i, cp);
    if (len == 0 || !UnicodeToAnsiChar(cp, c)) return false;
    i += len;
  }
  return true;
}

}  // namespace platform
