// The engine's own Windows-1252 tables against the system's, byte for byte, where the
// system's code page is 1252. The engine keeps its tables on every platform, so that a
// word is judged alike everywhere; this shows where the system would judge otherwise.
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"

namespace {

// Adds " 0xNN" to a list of bytes.
void Note(std::string& list, int b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, " 0x%02X", b);
  list.append(buf);
}

TEST(SystemCodePage, AgreesWithTheEngineTables) {
  if (::GetACP() != 1252) GTEST_SKIP() << "the system's code page is " << ::GetACP() << ", not 1252";
  std::string lower, upper, alnum, unicode;
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    char l = c, u = c;
    ::CharLowerBuffA(&l, 1);
    ::CharUpperBuffA(&u, 1);
    if (l != platform::AnsiLowerChar(c)) Note(lower, b);
    if (u != platform::AnsiUpperChar(c)) Note(upper, b);
    if ((::IsCharAlphaNumericA(c) != 0) != platform::IsCharAlphaNumericA(c)) Note(alnum, b);
    wchar_t w = 0;
    if (::MultiByteToWideChar(1252, 0, &c, 1, &w, 1) != 1 || static_cast<char16_t>(w) != platform::AnsiCharToUtf16(c))
      Note(unicode, b);
  }
  EXPECT_EQ(lower, "") << "CharLowerBuffA differs at";
  EXPECT_EQ(upper, "") << "CharUpperBuffA differs at";
  // The system also counts the modifier circumflex and the superscript digits 1 to 3;
  // the published table has them as symbols, and so does the engine.
  EXPECT_EQ(alnum, " 0x88 0xB2 0xB3 0xB9") << "IsCharAlphaNumericA differs at";
  EXPECT_EQ(unicode, "") << "MultiByteToWideChar differs at";
}

}  // namespace
