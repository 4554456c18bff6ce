// On Windows the engine code page is the system's: its tables must answer byte for byte
// as the system does, under whatever code page the system has. CMake runs this program
// under a Western (1252) and a Cyrillic (1251) locale.
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/code_page.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/portable.h"

namespace {

// Adds " 0xNN" to a list of bytes.
void Note(std::string& list, int b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, " 0x%02X", b);
  list.append(buf);
}

TEST(SystemCodePage, TheEngineTablesAreTheSystems) {
  std::string lower, upper, alnum, unicode, back;
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    char l = c, u = c;
    ::CharLowerBuffA(&l, 1);
    ::CharUpperBuffA(&u, 1);
    if (l != platform::AnsiLowerChar(c)) Note(lower, b);
    if (u != platform::AnsiUpperChar(c)) Note(upper, b);
    if ((::IsCharAlphaNumericA(c) != 0) != platform::IsCharAlphaNumericA(c)) Note(alnum, b);
    wchar_t w = 0;
    if (::MultiByteToWideChar(CP_ACP, 0, &c, 1, &w, 1) != 1 || static_cast<char16_t>(w) != platform::AnsiCharToUtf16(c))
      Note(unicode, b);
    char again = 0;
    if (!platform::UnicodeToAnsiChar(static_cast<char16_t>(w), again) || again != c) Note(back, b);
  }
  EXPECT_EQ(lower, "") << "CharLowerBuffA differs at";
  EXPECT_EQ(upper, "") << "CharUpperBuffA differs at";
  EXPECT_EQ(alnum, "") << "IsCharAlphaNumericA differs at";
  EXPECT_EQ(unicode, "") << "MultiByteToWideChar differs at";
  EXPECT_EQ(back, "") << "no way back to the byte at";
}

// The same words in each code page: what the system's own conversion makes of them.
struct Sample {
  unsigned code_page;
  const char* utf8;
  const char* ansi;  // the code page's bytes; '?' where it holds no such character
  const char* upper;
};

TEST(SystemCodePage, WordsTakeTheSystemsCodePage) {
  const Sample samples[] = {
      {1252, "caf\xC3\xA9", "caf\xE9", "CAF\xC9"},
      {1252, "\xD0\xBC\xD0\xB8\xD1\x80", "???", "???"},  // мир
      {1251, "\xD0\xBC\xD0\xB8\xD1\x80", "\xEC\xE8\xF0", "\xCC\xC8\xD0"},
      {1251, "caf\xC3\xA9", "caf?", "CAF?"},
  };
  const unsigned acp = ::GetACP();
  int run = 0;
  for (const Sample& s : samples) {
    if (s.code_page != acp) continue;
    ++run;
    SCOPED_TRACE(s.utf8);
    const std::string ansi = platform::Utf8ToAnsi(s.utf8);
    EXPECT_EQ(ansi, s.ansi);
    EXPECT_EQ(platform::AnsiUpperCase(ansi), s.upper);
    if (ansi.find('?') == std::string::npos) {
      EXPECT_EQ(platform::AnsiToUtf8(ansi), s.utf8);
      for (char c : ansi) EXPECT_TRUE(platform::IsCharAlphaNumericA(c)) << static_cast<int>(static_cast<unsigned char>(c));
    }
  }
  if (run == 0) GTEST_SKIP() << "no samples for code page " << acp;
}

// The launcher gets its answers in the system's code page: a word of the dictionary that
// the code page cannot hold is no suggestion ("café" is none under 1251).
TEST(SystemCodePage, SuggestionsAreWordsTheCodePageHolds) {
  quorspell_test::ScopedHome home;
  const testing_support::ProgramRun r = testing_support::RunProgram(QS_QUOR_PATH, {"qspell", "cafe"});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("  0. "), std::string::npos) << r.out;
  if (::GetACP() == 1252) {
    EXPECT_NE(r.out.find("caf\xC3\xA9\n"), std::string::npos) << r.out;
  }
  EXPECT_EQ(r.out.find('?'), std::string::npos) << r.out;
}

}  // namespace
