// The edit distance that ranks suggestions and weighs phonetic matches: Levenshtein with
// unit costs plus a pass that forgives swapped neighbours at aligned positions. Used by
// the suggestion list (spell_base.h) and the phonetic walk (main_dictionary.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexium {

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
  void Step(TDistanceColumn& Column, char Text) const;
  // The least distance of the text read so far from any beginning of the pattern: what no
  // continuation of the text can go below, before the swaps WordDistance takes off.
  int Least(const TDistanceColumn& Column) const;
  // WordDistance(Text, the pattern), Column having read exactly Text.
  int Finish(const TDistanceColumn& Column, std::string_view Text) const;
  const std::string& Pattern() const { return pattern_; }

 private:
  std::string pattern_;
  std::uint64_t equal_[256] = {};
};

}  // namespace lexium
