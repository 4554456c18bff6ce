/*
 * Checks the conversion between the engine's one-byte text and a caller's buffer: the bytes
 * written, the count returned without the closing zero, and what is left when the space is short.
 * Code page 0 cuts the text to fit, whereas 65001 writes all of it or nothing, so that no
 * character is split.
 */
#include "engine/code_page_conversion.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lexium {
namespace {

TEST(CodePageConversion, TextToCodePage) {
  struct Case {
    int code_page;
    std::size_t size;
    const char* text;
    int written;
    const char* bytes;
  } cases[] = {
      {0, 4, "abcdef", 3, "abc"},            // cut to size - 1
      {0, 513, "caf\xE9", 4, "caf\xE9"},     // bytes unchanged
      {65001, 513, "caf\xE9", 5, "caf\xC3\xA9"},
      {65001, 5, "caf\xE9", 0, ""},          // UTF-8 form does not fit: empty
      {65001, 6, "caf\xE9", 5, "caf\xC3\xA9"},
      {65001, 513, "", 0, ""},
  };
  for (const Case& c : cases) {
    char buffer[513];
    // Filled with 'x', so that a missing closing zero would show in the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TextToCodePage(c.code_page, buffer, c.size, c.text), c.written) << c.text;
    EXPECT_STREQ(buffer, c.bytes) << c.text;
  }
}

TEST(CodePageConversion, EveryByteEncodesAsItsUtf8Form) {
  std::string all;
  // Starts at 1 because a zero byte would end the text early when it is read back.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  char buffer[513];
  const std::string utf8 = platform::AnsiToUtf8(all);
  ASSERT_LT(utf8.size(), sizeof buffer);
  EXPECT_EQ(TextToCodePage(65001, buffer, sizeof buffer, all), static_cast<int>(utf8.size()));
  EXPECT_EQ(std::string(buffer), utf8);
  EXPECT_EQ(CodePageToText(65001, buffer), all);
  // "\x80" (the euro sign) takes 3 bytes: it fits exactly, or not at all.
  EXPECT_EQ(TextToCodePage(65001, buffer, 5, "a\x80"), 4);
  // One byte for "a", three for the sign and one for the zero make five; with four even the "a" is
  // left out.
  EXPECT_EQ(TextToCodePage(65001, buffer, 4, "a\x80"), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(CodePageConversion, CodePageToText) {
  EXPECT_EQ(CodePageToText(0, "caf\xE9"), "caf\xE9");
  EXPECT_EQ(CodePageToText(65001, "caf\xC3\xA9"), "caf\xE9");
  EXPECT_EQ(CodePageToText(65001, "\xE4\xB8\xAD"), "?");  // not in the engine code page
  // A null pointer reads as an empty text.
  EXPECT_EQ(CodePageToText(65001, nullptr), "");
}

}  // namespace
}  // namespace lexium
