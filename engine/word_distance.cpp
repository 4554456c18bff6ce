#include "engine/word_distance.h"

#include <algorithm>
#include <iterator>
#include <cstdint>

namespace lexium {
namespace {

// Texts of at most 254 characters keep every cell below 255, so a byte suffices.
constexpr std::size_t kMaxLength = distance_detail::kMaxCompared;
// Patterns up to this length fit one 64-bit column.
constexpr std::size_t kWordBits = 64;

using distance_detail::AsciiUpper;
using distance_detail::StepColumn;
using distance_detail::LessSwaps;
using distance_detail::Longer;
using distance_detail::TooLong;

// Marks in equal[c] the positions of the pattern whose byte is c (ASCII letters folded).
void MarkPattern(std::string_view pattern, std::uint64_t* equal) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    equal[AsciiUpper(static_cast<unsigned char>(pattern[i]))] |= std::uint64_t{1} << i;
}

// The edit distance for a pattern of 1 to 64 characters, one machine word per column.
// Only the entries of equal[] for the bytes of text are read.
int ColumnDistance(const std::uint64_t* equal, std::size_t m, std::string_view text) {
  std::uint64_t plus = ~std::uint64_t{0}, minus = 0;  // vertical deltas of the column
  int score = static_cast<int>(m);
  const std::uint64_t last = std::uint64_t{1} << (m - 1);
  for (const char c : text) StepColumn(equal, last, c, plus, minus, score);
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
  last_ = pattern_.empty() ? 0 : std::uint64_t{1} << ((pattern_.size() - 1) % 64);
  std::fill(std::begin(equal_), std::end(equal_), 0);
  padded_.fill(0);
  if (pattern_.size() > kWordBits) return;
  std::copy(pattern_.begin(), pattern_.end(), padded_.begin());
  MarkPattern(pattern_, equal_);
  for (int c = 'a'; c <= 'z'; ++c) equal_[c] = equal_[c - 'a' + 'A'];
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

int TDistancePattern::Least(const TDistanceColumn& Column) const {
  // Down the column from D[0] = the characters read, by the vertical deltas.
  int value = Column.read, least = value;
  for (std::size_t j = 0; j < pattern_.size(); ++j) {
    value += static_cast<int>((Column.plus >> j) & 1) - static_cast<int>((Column.minus >> j) & 1);
    least = std::min(least, value);
  }
  return least;
}

int TableWordDistance(std::string_view A, std::string_view B) {
  if (TooLong(A, B)) return Longer(A, B);
  return LessSwaps(A, B, TableDistance(A, B));
}

}  // namespace lexium
