// The engine code page's lower and upper case of every byte as one table, for the hot
// paths (the near-miss generator, word acceptance, the phonetic walk) that test or fold
// single characters millions of times.
#pragma once

#include <string_view>

#include "platform/code_page.h"

namespace lexium {

struct TCaseTable {
  char lower[256];
  char upper[256];
  TCaseTable() {
    for (int c = 0; c < 256; ++c) {
      lower[c] = platform::AnsiLowerChar(static_cast<char>(c));
      upper[c] = platform::AnsiUpperChar(static_cast<char>(c));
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
};

inline const TCaseTable& CaseTable() {
  static const TCaseTable table;
  return table;
}

}  // namespace lexium
