// The edit distance that ranks suggestions and weighs phonetic matches: Levenshtein with
// unit costs plus a pass that forgives swapped neighbours at aligned positions. Used by
// the suggestion list (spell_base.h) and the phonetic walk (main_dictionary.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexium {

namespace distance_detail {

inline unsigned char AsciiUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// One text character through a column of a pattern of 1 to 64 characters whose last
// position is the bit Last (Myers' bit-vector method with the first row counting up, as
// the table's D[0][j] = j). Here so that the phonetic walk's steps are inlined.
inline void StepColumn(const std::uint64_t* equal, std::uint64_t last, char c,
                       std::uint64_t& plus, std::uint64_t& minus, int& score) {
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

// Aligned transpositions, exact bytes; positions count from 1 as in the table.
inline int LessSwaps(std::string_view A, std::string_view B, int r) {
  const std::size_t shorter = A.size() < B.size() ? A.size() : B.size();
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

// Texts of at most this length are compared; longer ones answer the longer length.
constexpr std::size_t kMaxCompared = 254;

inline bool TooLong(std::string_view A, std::string_view B) {
  return A.size() > kMaxCompared || B.size() > kMaxCompared;
}

inline int Longer(std::string_view A, std::string_view B) {
  return static_cast<int>(A.size() > B.size() ? A.size() : B.size());
}

}  // namespace distance_detail

// Texts of 255 characters or more are not compared: the answer is the longer length.
// Only the ASCII letters a to z compare without case; no allocation.
int WordDistance(std::string_view A, std::string_view B);
// The same answer from the whole table, row by row, whatever the lengths; WordDistance uses
// it for two texts longer than 64 characters.
int TableWordDistance(std::string_view A, std::string_view B);

// The Levenshtein part of WordDistance against a prepared pattern of 1 to 64 characters,
// for a text read one character at a time: one column of the table, as bit vectors.
struct TDistanceColumn {
  std::uint64_t plus = ~std::uint64_t{0};  // vertical deltas
  std::uint64_t minus = 0;
  int score = 0;  // the distance of the text read so far from the whole pattern
  int read = 0;   // characters of text read
};

// One side of WordDistance prepared once for many texts: the phonetic walk weighs every code
// it meets against the code of the misspelt word, and every word against the word.
class TDistancePattern {
 public:
  void Prepare(std::string_view Pattern);
  // WordDistance(Text, the prepared pattern).
  int DistanceTo(std::string_view Text) const;

  // Whether the pattern can be read stepwise (1 to 64 characters).
  bool Stepwise() const { return !pattern_.empty() && pattern_.size() <= 64; }
  void Start(TDistanceColumn& Column) const;
  void Step(TDistanceColumn& Column, char Text) const {
    distance_detail::StepColumn(equal_, last_, Text, Column.plus, Column.minus, Column.score);
    ++Column.read;
  }
  // The least distance of the text read so far from any beginning of the pattern: what no
  // continuation of the text can go below, before the swaps WordDistance takes off.
  int Least(const TDistanceColumn& Column) const;
  // WordDistance(Text, the pattern), Column having read exactly Text.
  int Finish(const TDistanceColumn& Column, std::string_view Text) const {
    if (distance_detail::TooLong(Text, pattern_)) return distance_detail::Longer(Text, pattern_);
    return distance_detail::LessSwaps(Text, pattern_, Column.score);
  }
  const std::string& Pattern() const { return pattern_; }

 private:
  std::string pattern_;
  std::uint64_t last_ = 0;  // the bit of the pattern's last position
  std::uint64_t equal_[256] = {};
};

}  // namespace lexium
