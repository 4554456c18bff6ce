#include "engine/word_hash.h"

#include <array>

namespace lexium {
namespace {

// The largest prime below 2^k for k = 8 to 31.
constexpr std::array<std::uint32_t, 24> kTableSizes = {
    251,      509,      1021,     2039,      4093,      8191,      16381,      32749,
    65521,    131071,   262139,   524287,    1048573,   2097143,   4194301,    8388593,
    16777213, 33554393, 67108859, 134217689, 268435399, 536870909, 1073741789, 2147483647};

// Signed 32-bit product and sum that wrap like two's complement.
std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

std::int32_t HashWord(const char* text, std::int32_t size) {
  if (!text || size < 2) return 0;
  std::int32_t h = 0, m = 31415;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const std::uint32_t mh = static_cast<std::uint32_t>(m) * static_cast<std::uint32_t>(h);
    h = Wrap(*p + mh) % size;
    if (h < 0) h = -h;
    // m is deliberately left negative when the product wraps: stored files depend on it.
    m = Wrap(static_cast<std::uint32_t>(m) * 27183u) % (size - 1);
  }
  return h;
}

std::int32_t ProbeStep(std::int32_t index) {
  const std::int32_t r = index % 97;
  return (r < 0 ? r + 97 : r) + 1;
}

std::int32_t NextTableSize(std::int32_t n) {
  const std::uint32_t u = static_cast<std::uint32_t>(n);
  for (const std::uint32_t size : kTableSizes)
    if (size > u) return static_cast<std::int32_t>(size);
  return 0;
}

bool IsTableSize(std::int32_t n) {
  for (const std::uint32_t size : kTableSizes)
    if (static_cast<std::uint32_t>(n) == size) return true;
  return false;
}

}  // namespace lexium
