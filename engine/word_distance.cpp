#include "engine/word_distance.h"

#include <algorithm>
#include <cstdint>

namespace lexium {
namespace {

// Texts of at most 254 characters keep every cell below 255, so a byte suffices.
constexpr std::size_t kMaxLength = 254;

inline unsigned char AsciiUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

}  // namespace

int WordDistance(std::string_view A, std::string_view B) {
  const std::size_t m = A.size();
  const std::size_t n = B.size();
  if (m > kMaxLength || n > kMaxLength) return static_cast<int>(std::max(m, n));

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
  int r = previous[n];

  // Aligned transpositions, exact bytes; positions count from 1 as in the table.
  const std::size_t shorter = std::min(m, n);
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

}  // namespace lexium
