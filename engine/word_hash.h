// The hash-table functions of the user dictionary: the slot of a word, the probe step and
// the series of prime table sizes. Their results are stored in every user dictionary file,
// so they must stay bit for bit as they are. See custom_dictionary.h for the table itself.
#pragma once

#include <cstdint>

namespace lexium {

// Slot from 0 to size - 1 of the zero-terminated bytes; 32-bit wrapping arithmetic.
// A size below 2 (corrupt tables only) gives 0.
std::int32_t HashWord(const char* text, std::int32_t size);
// Probe step from 1 to 97.
std::int32_t ProbeStep(std::int32_t index);
// The first table size above n (compared unsigned); 0 when none follows 2147483647.
std::int32_t NextTableSize(std::int32_t n);
// Whether n is one of the sizes NextTableSize gives.
bool IsTableSize(std::int32_t n);

}  // namespace lexium
