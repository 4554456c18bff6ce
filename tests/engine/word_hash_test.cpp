/*
 * Checks the arithmetic a word hash table rests on: the slot a word starts from, the step between
 * probes and the sizes the table may have. Fixed examples pin exact results, and the remaining
 * tests check ranges and primality, with a plain trial division as the independent judge.
 */
#include "engine/word_hash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lexium {
namespace {

bool IsPrime(std::uint32_t n) {
  if (n < 2) return false;
  // The product is taken in 64 bits: at d = 65536 a 32-bit one would wrap to 0 and the loop would
  // run on for n near the top of the range.
  for (std::uint32_t d = 2; static_cast<std::uint64_t>(d) * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

TEST(WordHash, HashWordExamples) {
  EXPECT_EQ(HashWord("abc", 251), 241);
  EXPECT_EQ(HashWord("correspondence", 1048573), 387278);  // products wrap here
  EXPECT_EQ(HashWord("", 251), 0);
  // Sizes a corrupt file may hold must not divide by zero.
  EXPECT_EQ(HashWord("abc", 1), 0);
  EXPECT_EQ(HashWord("abc", 0), 0);
  EXPECT_EQ(HashWord("abc", -7), 0);
  // Bytes above 127 count as 128 to 255, not as negative values.
  const std::int32_t h = HashWord("\xE9\xFF\x80", 2147483647);
  EXPECT_GE(h, 0);
  EXPECT_NE(h, HashWord("\x69\x7F\x00", 2147483647));
}

TEST(WordHash, HashWordStaysInRange) {
  const char* words[] = {"a", "zz", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "correspondence"};
  for (const std::int32_t size : {2, 3, 251, 509, 65521, 2147483647})
    for (const char* w : words) {
      const std::int32_t h = HashWord(w, size);
      EXPECT_GE(h, 0) << w << " " << size;
      EXPECT_LT(h, size) << w << " " << size;
    }
}

TEST(WordHash, ProbeStep) {
  EXPECT_EQ(ProbeStep(0), 1);
  EXPECT_EQ(ProbeStep(96), 97);
  EXPECT_EQ(ProbeStep(97), 1);
  // 241 leaves 47 when divided by 97, and one more makes 48.
  EXPECT_EQ(ProbeStep(241), 48);
  EXPECT_GE(ProbeStep(-5), 1);  // never 0 or negative, so no probe run stands still
  EXPECT_LE(ProbeStep(-5), 97);
}

TEST(WordHash, NextTableSizeIsTheLargestPrimeBelowEachPowerOfTwo) {
  EXPECT_EQ(NextTableSize(0), 251);
  EXPECT_EQ(NextTableSize(251), 509);
  EXPECT_EQ(NextTableSize(1000), 1021);
  EXPECT_EQ(NextTableSize(2147483647), 0);  // nothing follows
  EXPECT_EQ(NextTableSize(-1), 0);          // compared unsigned
  std::int32_t size = 0;
  // Each size is fed back to get the next, from 251 below 256 up to 2147483647 below 2^31. Finding
  // no prime between a size and its limit proves it the largest.
  for (int k = 8; k <= 31; ++k) {
    size = NextTableSize(size);
    const std::uint64_t limit = std::uint64_t{1} << k;
    ASSERT_LT(size, limit);
    EXPECT_TRUE(IsPrime(static_cast<std::uint32_t>(size))) << size;
    for (std::uint64_t n = static_cast<std::uint64_t>(size) + 1; n < limit; ++n)
      EXPECT_FALSE(IsPrime(static_cast<std::uint32_t>(n))) << n;
    EXPECT_TRUE(IsTableSize(size));
  }
  EXPECT_FALSE(IsTableSize(250));
  EXPECT_FALSE(IsTableSize(0));
}

}  // namespace
}  // namespace lexium
