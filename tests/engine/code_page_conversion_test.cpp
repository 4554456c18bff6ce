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
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TextToCodePage(c.code_page, buffer, c.size, c.text), c.written) << c.text;
    EXPECT_STREQ(buffer, c.bytes) << c.text;
  }
}

TEST(CodePageConversion, CodePageToText) {
  EXPECT_EQ(CodePageToText(0, "caf\xE9"), "caf\xE9");
  EXPECT_EQ(CodePageToText(65001, "caf\xC3\xA9"), "caf\xE9");
  EXPECT_EQ(CodePageToText(65001, "\xE4\xB8\xAD"), "?");  // not in the engine code page
  EXPECT_EQ(CodePageToText(65001, nullptr), "");
}

}  // namespace
}  // namespace lexium
