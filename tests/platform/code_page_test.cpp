/*
 * Checks the conversions between the single-byte code page, UTF-8 and UTF-16, along with the case
 * mapping and the letter-or-digit test that work on code page bytes. The cases concentrate on
 * bytes from 80 up, where the code page departs from simple arithmetic and where a signed char
 * turns negative, hence the casts through unsigned char.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Most pairs lie 20 hex apart, but 9A and 8A differ by 10 and FF and 9F by 60, so one fixed offset
// cannot do the mapping.
TEST(CodePage, CaseMappingCoversTheWholeCodePage) {
  struct Case {
    unsigned char lower, upper;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {0xE9, 0xC9}, {0xFE, 0xDE}, {0x9A, 0x8A},
               {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0xE0, 0xC0}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(c.lower))), c.upper) << int(c.lower);
    EXPECT_EQ(static_cast<unsigned char>(AnsiLowerChar(static_cast<char>(c.upper))), c.lower) << int(c.upper);
  }
  // Letters without a partner and non-letters keep their byte.
  for (int c : std::initializer_list<int>{0xDF, 0xB5, 0x83, 0xD7, 0xF7, '1', ' '}) {
    EXPECT_EQ(static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(c))), c) << int(c);
    EXPECT_EQ(static_cast<unsigned char>(AnsiLowerChar(static_cast<char>(c))), c) << int(c);
  }
  EXPECT_EQ(AnsiLowerCase("R\xC9SUM\xC9"), "r\xE9sum\xE9");
}

TEST(CodePage, AlphanumericTest) {
  for (int c : std::initializer_list<int>{'a', 'Z', '0', '9', 0xC0, 0xFF, 0xDF, 0x8A, 0xAA, 0xB5})
    EXPECT_TRUE(IsCharAlphaNumericA(static_cast<char>(c))) << int(c);
  for (int c : std::initializer_list<int>{0, ' ', '\'', '-', '.', 0xD7, 0xF7, 0x80, 0x92, 0xA0, 0xBF})
    EXPECT_FALSE(IsCharAlphaNumericA(static_cast<char>(c))) << int(c);
}

TEST(CodePage, Utf8RoundTripOfEveryByte) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one)), one) << b;
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(one)), one) << b;
  }
  EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xC2\x81");      // undefined byte maps to U+0081
}

TEST(CodePage, MalformedUtf8BecomesQuestionMarks) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\xC3", "?"},               // cut short
      {"\xC3(", "?("},             // bad continuation
      {"\xC0\xAF", "??"},          // overlong
      {"\xED\xA0\x80", "???"},     // surrogate
      {"\xE4\xB8\xAD", "?"},       // valid, but not in the code page
      {"caf\xC3\xA9", "caf\xE9"},  // valid
  };
  // Each byte of a malformed sequence gives its own question mark, while a valid character outside
  // the code page gives one for all its bytes.
  for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsi(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace platform
