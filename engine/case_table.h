// The engine code page's lower and upper case of every byte as one table, for the hot
// paths (the near-miss generator, word acceptance, the phonetic walk) that test or fold
// single characters millions of times.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace lexium {

struct TCaseTable {
  char lower[256];
  char upper[256];
  // The bytes each row changes, as zero-terminated sets for the library's scan.
  char lowered[256] = {};
  char uppered[256] = {};
  TCaseTable() {
    std::size_t l = 0, u = 0;
    for (int c = 0; c < 256; ++c) {
      lower[c] = platform::AnsiLowerChar(static_cast<char>(c));
      upper[c] = platform::AnsiUpperChar(static_cast<char>(c));
      if (c == 0) continue;
      if (lower[c] != static_cast<char>(c)) lowered[l++] = static_cast<char>(c);
      if (upper[c] != static_cast<char>(c)) uppered[u++] = static_cast<char>(c);
    }
  }
  char Lower(char c) const { return lower[static_cast<unsigned char>(c)]; }
  char Upper(char c) const { return upper[static_cast<unsigned char>(c)]; }
  bool AllLower(std::string_view s) const {
    for (const char c : s)
      if (Lower(c) != c) return false;
    return true;
  }
  bool AllUpper(std::string_view s) const {
    for (const char c : s)
      if (Upper(c) != c) return false;
    return true;
  }
  // The index of the first character of text that the lower (or upper) row changes, or
  // text's size. A long text goes to the library's scan: a long word's near misses are each
  // scanned whole, thousands of times.
  std::size_t FirstChanged(bool by_lower, const std::string& text) const {
    const char* row = by_lower ? lower : upper;
    const std::size_t n = text.size();
    std::size_t i = 0;
    if (n < 32) {
      while (i < n && row[static_cast<unsigned char>(text[i])] == text[i]) ++i;
      return i;
    }
    const char* changed = by_lower ? lowered : uppered;
    // The scan stops at a zero byte too; one inside the text is changed by no row.
    while ((i += std::strcspn(text.c_str() + i, changed)) < n && text[i] == '\0') ++i;
    return i;
  }
};

inline const TCaseTable& CaseTable() {
  static const TCaseTable table;
  return table;
}

}  // namespace lexium
