// quor as a person runs it: one query, the descriptive values, and its errors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "host/launcher_display.h"
#include "host/loader.h"
#include "tests/plugin/plugin_fixture.h"

namespace {

struct QuorRun {
  int code;
  std::string out;
};

QuorRun Quor(const std::string& args, bool with_stderr = true) {
  const std::string command =
      std::string(QS_QUOR_PATH) + " " + args + (with_stderr ? " 2>&1" : " 2>/dev/null") + " </dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  QuorRun r{-1, ""};
  if (!p) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class QuorTest : public ::testing::Test {
 protected:
  quorspell_test::ScopedHome home;
};

TEST_F(QuorTest, InfoPrintsTheDescriptiveValues) {
  const QuorRun r = Quor("--info");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("displayname: QuorSpell\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("versionstring: 1.04.01\n"), std::string::npos);
  EXPECT_NE(r.out.find("aliasstr: qspell\n"), std::string::npos);
}

TEST_F(QuorTest, EmptyQueryShowsTheAboutText) {
  const QuorRun r = Quor("qspell \"\"");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.rfind("QuorSpell - 1.04.01 (February 14th, 2012) by ", 0), 0u) << r.out;
}

TEST_F(QuorTest, JsonAnswer) {
  const QuorRun r = Quor("--json qspell xqzt");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"caption\": \"NOT FOUND (click for web search): xqzt\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"launch\": \"https://www.google.com/search?q=\\\"xqzt\\\"\""), std::string::npos);
}

TEST_F(QuorTest, JsonAnswerIsOnlyJsonForEveryKindOfQuery) {
  for (const char* text : {"xqzt", "happy", "\"\"", "'`'"}) {
    const QuorRun r = Quor(std::string("--json qspell ") + text, false);
    EXPECT_EQ(r.code, 0) << text;
    EXPECT_EQ(r.out.rfind("{\"query\": ", 0), 0u) << text << "\n" << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << text << "\n" << r.out;
  }
}

TEST_F(QuorTest, Utf8ArgumentsReachThePluginInItsCodePage) {
  const QuorRun r = Quor("--json qspell 'XQZ\xC3\x89T'");  // XQZÉT
  EXPECT_NE(r.out.find("xqz\xC3\xA9t"), std::string::npos) << r.out;
}

// A search text with an escape sequence comes back in the captions and launch strings;
// the terminal gets it written visibly, the JSON output as JSON escapes.
TEST_F(QuorTest, ControlCharactersReachTheTerminalVisiblyEscaped) {
  const std::string query = "qspell \"$(printf 'hello\\033[0m\\033]0;x\\007 there')\"";
  const QuorRun r = Quor(query);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("hello\\x1B[0m\\x1B]0;x\\x07 there"), std::string::npos) << r.out;
  const QuorRun json = Quor("--json " + query, false);
  EXPECT_EQ(json.out.find('\x1B'), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("hello\\u001b[0m\\u001b]0;x\\u0007 there"), std::string::npos) << json.out;
}

TEST(TerminalText, WritesControlCharactersVisibly) {
  struct Case {
    const char* ansi;
    bool keep_line_breaks;
    const char* shown;
  } cases[] = {
      {"plain", false, "plain"},
      {"a\x1B[31mb", false, "a\\x1B[31mb"},
      {"tab\tline\r\n", false, "tab\\tline\\r\\n"},
      {"tab\tline\r\n\x1B", true, "tab\tline\r\n\\x1B"},
      {"del\x7F", false, "del\\x7F"},
      {"c1\x9D\x90", false, "c1\\x9D\\x90"},  // the code page's undefined bytes are C1 controls
      {"caf\xE9 \x80", false, "caf\xC3\xA9 \xE2\x82\xAC"},
  };
  for (const Case& c : cases) EXPECT_EQ(quor::TerminalText(c.ansi, c.keep_line_breaks), c.shown) << c.ansi;
}

TEST_F(QuorTest, ErrorsExitNonZeroAndSayWhat) {
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"--lib /nonexistent/libQuorSpell.so qspell word", "cannot load plug-in /nonexistent/libQuorSpell.so"},
      {std::string("--lib ") + QS_FAKE_PLUGIN_PATH + " qspell word", "_PluginFunc_GetStrVal"},
      {"other word", "no plug-in answers the alias 'other'"},
      {"--bogus", "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    const QuorRun r = Quor(c.args);
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST(Loader, NamesEveryMissingExport) {
  quor::PluginLibrary library;
  ASSERT_FALSE(library.Load(QS_FAKE_PLUGIN_PATH));
  EXPECT_NE(library.error().find("_PluginFunc_Request_ItemResultByIndex"), std::string::npos);
  EXPECT_NE(library.error().find("_AdvConfigForm"), std::string::npos);
  EXPECT_EQ(library.error().find("_PluginFunc_SupportCheck"), std::string::npos);
  EXPECT_FALSE(library.loaded());
}

}  // namespace
