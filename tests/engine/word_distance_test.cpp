#include "engine/word_distance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace lexium {
namespace {

TEST(WordDistance, Cases) {
  const std::string a254(254, 'a');
  const std::string a255(255, 'a');
  struct Case {
    std::string a, b;
    int distance;
  } cases[] = {
      {"teh", "the", 1},
      {"Teh", "the", 1},  // the swap pass compares exact bytes
      {"abc", "ABC", 0},
      {"form", "from", 1},
      {"ab", "ba", 1},
      {"", "abc", 3},
      {"abc", "", 3},
      {"", "", 0},
      {"abcd", "badc", 1},  // two aligned swaps take two off 3
      {"aab", "aba", 1},
      {"aa", "aa", 0},      // equal neighbours are no swap
      {"kitten", "sitting", 3},
      {a254, "b", 254},
      {"b", a254, 254},
      {a255, "b", 255},     // too long to compare: the longer length
      {"b", a255, 255},
      {a255, a255, 255},
      {a254, a254, 0},
      {a254 + "", std::string(253, 'a') + "b", 1},
      {"\xE9", "\xC9", 1},  // only a to z fold
      {"caf\xE9", "CAF\xE9", 0},
      {"[", "{", 1},        // 0x5B and 0x7B are not letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordDistance(c.a, c.b), c.distance) << c.a.size() << ":" << c.a << " / " << c.b;
  }
}

// The whole (m+1) x (n+1) table, computed the long way, followed by the swap pass.
int FullTableDistance(const std::string& a, const std::string& b) {
  const std::size_t m = a.size(), n = b.size();
  std::vector<std::vector<int>> d(m + 1, std::vector<int>(n + 1));
  for (std::size_t i = 0; i <= m; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= n; ++j) d[0][j] = static_cast<int>(j);
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  for (std::size_t i = 1; i <= m; ++i)
    for (std::size_t j = 1; j <= n; ++j)
      d[i][j] = up(a[i - 1]) == up(b[j - 1])
                    ? d[i - 1][j - 1]
                    : 1 + std::min({d[i - 1][j], d[i][j - 1], d[i - 1][j - 1]});
  int r = d[m][n];
  for (std::size_t p = 2; p <= std::min(m, n);) {
    if (a[p - 1] == b[p - 2] && a[p - 2] == b[p - 1] && a[p - 1] != a[p - 2] && r > 0) {
      --r;
      p += 2;
    } else {
      ++p;
    }
  }
  return r;
}

TEST(WordDistance, AgreesWithTheFullTable) {
  std::mt19937 random(7);
  const char letters[] = "abAB\xE9\xC9";
  auto word = [&] {
    std::string w(random() % 9, ' ');
    for (char& c : w) c = letters[random() % 6];
    return w;
  };
  for (int i = 0; i < 5000; ++i) {
    const std::string a = word(), b = word();
    ASSERT_EQ(WordDistance(a, b), FullTableDistance(a, b)) << a << " / " << b;
  }
}

// The phonetic walk rules words out before weighing them by what their characters and their
// swaps allow: what either text has more of than the other, less the swaps Step would find,
// is never above the distance. Texts are followed by other bytes, as in a record.
TEST(WordDistance, BoundsFromCountsAndSwapsNeverExceedIt) {
  std::mt19937 random(11);
  const char letters[] = "abcAB\xE9\xC9";
  auto word = [&](std::size_t most) {
    std::string w(random() % (most + 1), ' ');
    for (char& c : w) c = letters[random() % 7];
    return w;
  };
  for (int i = 0; i < 20000; ++i) {
    // Some patterns of 16 or more, so counts are cut short at 15.
    const std::string pattern = word(i % 4 == 0 ? 40 : 12), text = word(i % 3 == 0 ? 40 : 12);
    if (pattern.empty()) continue;
    TDistancePattern prepared;
    prepared.Prepare(pattern);
    TKindCounts word_counts, text_counts;
    word_counts.Add(pattern);
    const int total = word_counts.Capped();
    text_counts.Add(text);
    const TPackedCounts packed(text_counts);
    std::string room = text + word(8) + "abcdefgh";  // what follows the text in a record
    const std::string_view padded(room.data(), text.size());
    const int distance = WordDistance(text, pattern);
    std::vector<TDistanceColumn> columns(text.size() + 1);
    prepared.Start(columns[0]);
    prepared.StepThrough(columns.data(), 0, padded);
    int swaps = 0;  // LessSwaps' count without its limit
    for (std::size_t p = 2; p <= std::min(text.size(), pattern.size());) {
      if (text[p - 1] == pattern[p - 2] && text[p - 2] == pattern[p - 1] && text[p - 1] != text[p - 2]) {
        ++swaps;
        p += 2;
      } else {
        ++p;
      }
    }
    for (std::size_t read = 0; read <= text.size(); ++read) {
      ASSERT_EQ(prepared.SwapsThrough(columns[read], padded), swaps) << text << " / " << pattern << " from " << read;
    }
    ASSERT_LE(packed.Apart(word_counts, total, text.size()) - swaps, distance) << text << " / " << pattern;
    // The two ways of counting agree: each build runs one of them in the walk.
    int more = 0;
    for (std::size_t k = 0; k < 32; ++k) more += std::max(0, std::min<int>(text_counts.count[k], 15) - word_counts.count[k]);
    ASSERT_EQ(packed.MoreByWords(word_counts), more) << text << " / " << pattern;
    ASSERT_EQ(packed.Apart(word_counts, total, text.size()), std::max(more, more - static_cast<int>(text.size()) + total));
  }
}

}  // namespace
}  // namespace lexium
