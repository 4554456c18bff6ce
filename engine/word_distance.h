// The edit distance that ranks suggestions and weighs phonetic matches: Levenshtein with
// unit costs plus a pass that forgives swapped neighbours at aligned positions. Used by
// the suggestion list (spell_base.h) and the phonetic walk (main_dictionary.h).
#pragma once

#include <string_view>

namespace lexium {

// Texts of 255 characters or more are not compared: the answer is the longer length.
// Only the ASCII letters a to z compare without case; no allocation.
int WordDistance(std::string_view A, std::string_view B);
// The same answer from the whole table, row by row, whatever the lengths; WordDistance uses
// it for two texts longer than 64 characters.
int TableWordDistance(std::string_view A, std::string_view B);

}  // namespace lexium
