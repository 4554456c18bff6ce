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

// One side of WordDistance prepared once for many texts: the phonetic walk weighs every code
// it meets against the code of the misspelt word.
class TDistancePattern {
 public:
  void Prepare(std::string_view Pattern);
  // WordDistance(Text, the prepared pattern).
  int DistanceTo(std::string_view Text) const;

 private:
  std::string pattern_;
  std::uint64_t equal_[256] = {};
};

}  // namespace lexium
