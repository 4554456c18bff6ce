#include "engine/word_distance.h"

#include <algorithm>
#include <iterator>
#include <cstdint>

namespace lexium {
namespace {

// Texts of at most 254 characters keep every cell below 255, so a byte suffices.
constexpr std::size_t kMaxLength = 254;
// Patterns up to this length fit one 64-bit column.
constexpr std::size_t kWordBits = 64;

inline unsigned char AsciiUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// Marks in equal[c] the positions of the pattern whose byte is c (ASCII letters folded).
void MarkPattern(std::string_view pattern, std::uint64_t* equal) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    equal[AsciiUpper(static_cast<unsigned char>(pattern[i]))] |= std::uint64_t{1} << i;
}

// One text character through a column of a pattern of m = 1 to 64 characters (Myers'
// bit-vector method with the first row counting up, as the table's D[0][j] = j).
inline void StepColumn(const std::uint64_t* equal, std::size_t m, char c, std::uint64_t& plus,
                       std::uint64_t& minus, int& score) {
  const std::uint64_t last = std::uint64_t{1} << (m - 1);
  const std::uint64_t eq = equal[AsciiUpper(static_cast<unsigned char>(c))];
  const std::uint64_t xv = eq | minus;
  const std::uint64_t xh = (((eq & plus) + plus) ^ plus) | eq;
  std::uint64_t hplus = minus | ~(xh | plus);
  std::uint64_t hminus = plus & xh;
  if (hplus & last)
    ++score;
  else if (hminus & last)
    --score;
  hplus = (hplus << 1) | 1;
  hminus <<= 1;
  plus = hminus | ~(xv | hplus);
  minus = hplus & xv;
}

// The edit distance for a pattern of 1 to 64 characters, one machine word per column.
// Only the entries of equal[] for the bytes of text are read.
int ColumnDistance(const std::uint64_t* equal, std::size_t m, std::string_view text) {
  std::uint64_t plus = ~std::uint64_t{0}, minus = 0;  // vertical deltas of the column
  int score = static_cast<int>(m);
  for (const char c : text) StepColumn(equal, m, c, plus, minus, score);
  return score;
}

int BitParallelDistance(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return static_cast<int>(text.size());
  std::uint64_t equal[256];  // only the entries of bytes in the two texts are set
  for (const char c : text) equal[AsciiUpper(static_cast<unsigned char>(c))] = 0;
  for (const char c : pattern) equal[AsciiUpper(static_cast<unsigned char>(c))] = 0;
  MarkPattern(pattern, equal);
  return ColumnDistance(equal, pattern.size(), text);
}

int TableDistance(std::string_view A, std::string_view B) {
  const std::size_t m = A.size();
  const std::size_t n = B.size();

  // Two rows of the (m+1) x (n+1) table: row i only reads row i - 1.
  std::uint8_t rows[2][kMaxLength + 1];
  std::uint8_t* previous = rows[0];
  std::uint8_t* current = rows[1];
  for (std::size_t j = 0; j <= n; ++j) previous[j] = static_cast<std::uint8_t>(j);
  for (std::size_t i = 1; i <= m; ++i) {
    current[0] = static_cast<std::uint8_t>(i);
    const unsigned char a = static_cast<unsigned char>(A[i - 1]);
    for (std::size_t j = 1; j <= n; ++j) {
      const unsigned char b = static_cast<unsigned char>(B[j - 1]);
      if (a == b || AsciiUpper(a) == AsciiUpper(b)) {
        current[j] = previous[j - 1];
      } else {
        current[j] = static_cast<std::uint8_t>(
            1 + std::min({previous[j], current[j - 1], previous[j - 1]}));
      }
    }
    std::swap(previous, current);
  }
  return previous[n];
}

// Aligned transpositions, exact bytes; positions count from 1 as in the table.
int LessSwaps(std::string_view A, std::string_view B, int r) {
  const std::size_t shorter = std::min(A.size(), B.size());
  std::size_t p = 2;
  while (p <= shorter) {
    if (A[p - 1] == B[p - 2] && A[p - 2] == B[p - 1] && A[p - 1] != A[p - 2] && r > 0) {
      --r;
      p += 2;
    } else {
      ++p;
    }
  }
  return r;
}

bool TooLong(std::string_view A, std::string_view B) {
  return A.size() > kMaxLength || B.size() > kMaxLength;
}

int Longer(std::string_view A, std::string_view B) {
  return static_cast<int>(std::max(A.size(), B.size()));
}

}  // namespace

int WordDistance(std::string_view A, std::string_view B) {
  if (TooLong(A, B)) return Longer(A, B);
  // Unit costs are symmetric, so either text may be the pattern.
  const int r = A.size() <= kWordBits   ? BitParallelDistance(A, B)
                : B.size() <= kWordBits ? BitParallelDistance(B, A)
                                        : TableDistance(A, B);
  return LessSwaps(A, B, r);
}

void TDistancePattern::Prepare(std::string_view Pattern) {
  pattern_.assign(Pattern);
  std::fill(std::begin(equal_), std::end(equal_), 0);
  if (pattern_.size() <= kWordBits) MarkPattern(pattern_, equal_);
}

int TDistancePattern::DistanceTo(std::string_view Text) const {
  const std::string_view pattern = pattern_;
  if (TooLong(Text, pattern)) return Longer(Text, pattern);
  if (pattern.empty() || pattern.size() > kWordBits) return WordDistance(Text, pattern);
  return LessSwaps(Text, pattern, ColumnDistance(equal_, pattern.size(), Text));
}

void TDistancePattern::Start(TDistanceColumn& Column) const {
  Column = TDistanceColumn();
  Column.score = static_cast<int>(pattern_.size());
}

void TDistancePattern::Step(TDistanceColumn& Column, char Text) const {
  StepColumn(equal_, pattern_.size(), Text, Column.plus, Column.minus, Column.score);
  ++Column.read;
}

int TDistancePattern::Least(const TDistanceColumn& Column) const {
  // Down the column from D[0] = the characters read, by the vertical deltas.
  int value = Column.read, least = value;
  for (std::size_t j = 0; j < pattern_.size(); ++j) {
    value += static_cast<int>((Column.plus >> j) & 1) - static_cast<int>((Column.minus >> j) & 1);
    least = std::min(least, value);
  }
  return least;
}

int TDistancePattern::Finish(const TDistanceColumn& Column, std::string_view Text) const {
  const std::string_view pattern = pattern_;
  if (TooLong(Text, pattern)) return Longer(Text, pattern);
  return LessSwaps(Text, pattern, Column.score);
}

int TableWordDistance(std::string_view A, std::string_view B) {
  if (TooLong(A, B)) return Longer(A, B);
  return LessSwaps(A, B, TableDistance(A, B));
}

}  // namespace lexium
