/*
 * Answers case, character class and conversion questions from one set of tables, built at the
 * first call and constant afterwards. From byte to character is a direct index; from character to
 * byte is a binary search in a list sorted by character. The string functions are loops over these
 * single-character steps, and every UTF-8 reader here goes through DecodeUtf8, so they agree on
 * what is malformed.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/code_page_tables.h"

namespace platform {
namespace {

struct Tables : CodePageTables {
  // (character, byte) for every byte the code page gives a character, by character.
  std::array<std::pair<char16_t, std::uint8_t>, 256> bytes{};
  // Entries of bytes from here on are unused zero pairs, outside the sorted range; searches must
  // end at byte_count.
  std::size_t byte_count = 0;
  Tables() {
    FillNativeCodePage(*this);
    for (int i = 0; i < 256; ++i)
      if (unicode[i] != 0xFFFD) bytes[byte_count++] = {unicode[i], static_cast<std::uint8_t>(i)};
    // The first byte of a character wins, as the system's conversion answers.
    std::stable_sort(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(byte_count),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

constexpr std::uint8_t kAlpha = CodePageTables::kAlpha, kDigit = CodePageTables::kDigit,
                       kUpper = CodePageTables::kUpper, kLower = CodePageTables::kLower;

inline std::uint8_t U8(char c) { return static_cast<std::uint8_t>(c); }

}  // namespace

char AnsiUpperChar(char c) { return static_cast<char>(T().upper[U8(c)]); }
char AnsiLowerChar(char c) { return static_cast<char>(T().lower[U8(c)]); }

AnsiString AnsiUpperCase(std::string_view s) {
  AnsiString r(s);
  // Works in place on the copy; one byte maps to one byte, so the length stays.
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
    // Orders by the value of the lower-case byte, not by a language's alphabet.
    const int x = T().lower[U8(a[i])], y = T().lower[U8(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text begins the other, the shorter comes first.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

std::string_view TrimControlChars(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  // Still a view into the caller's text, which must outlive it.
  return s;
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  // Compared as unsigned: with a signed char, bytes from 0x80 up would sort before the letters.
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return U8(a[i]) < U8(b[i]) ? -1 : 1;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

char16_t AnsiCharToUtf16(char c) { return T().unicode[U8(c)]; }

bool UnicodeToAnsiChar(char32_t cp, char& out) {
  const Tables& t = T();
  if (cp < 256 && t.unicode[cp] == cp) {  // most of a Latin code page is Latin-1
    out = static_cast<char>(cp);
    return true;
  }
  // Must come before the cast to char16_t below, which would cut U+1F600 down to U+F600. U+FFFD
  // marks bytes without a character, so it has no byte either.
  if (cp > 0xFFFF || cp == 0xFFFD) return false;
  const auto end = t.bytes.begin() + static_cast<std::ptrdiff_t>(t.byte_count);
  const auto at = std::lower_bound(t.bytes.begin(), end, static_cast<char16_t>(cp),
                                   [](const auto& e, char16_t v) { return e.first < v; });
  if (at == end || at->first != cp) return false;
  out = static_cast<char>(at->second);
  return true;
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
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The pair is consumed as one character
      // and so leaves one '?', not two.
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
      // Three bytes are enough, as the table holds 16-bit characters: U+20AC becomes E2 82 AC.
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
  // A stray continuation byte or a lead byte from 0xF8 up left len at 0. The length is checked
  // before the loop reads further bytes.
  bool ok = len > 0 && at + len <= s.size();
  for (std::size_t k = 1; ok && k < len; ++k) {
    const std::uint8_t t = U8(s[at + k]);
    if ((t & 0xC0) != 0x80) ok = false;
    // C3 A9 gives 3 << 6 | 0x29 = U+00E9.
    cp = (cp << 6) | (t & 0x3F);
  }
  // Overlong forms and surrogates are malformed too.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the 0x80 that two bytes must reach, and is refused.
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
    // Tests the conversion itself, because a '?' in the result could also be one that s really
    // holds.
    if (len == 0 || !UnicodeToAnsiChar(cp, c)) return false;
    i += len;
  }
  return true;
}

}  // namespace platform
