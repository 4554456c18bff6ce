// quor as a person runs it: one query, the descriptive values, and its errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/loader.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/portable.h"

namespace {

using QuorRun = testing_support::ProgramRun;

QuorRun Quor(const std::vector<std::string>& args, bool with_stderr = true) {
  return testing_support::RunProgram(QS_QUOR_PATH, args, with_stderr);
}

class QuorTest : public ::testing::Test {
 protected:
  quorspell_test::ScopedHome home;
};

TEST_F(QuorTest, InfoPrintsTheDescriptiveValues) {
  const QuorRun r = Quor({"--info"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("displayname: QuorSpell\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("versionstring: 1.04.01\n"), std::string::npos);
  EXPECT_NE(r.out.find("aliasstr: qspell\n"), std::string::npos);
}

TEST_F(QuorTest, EmptyQueryShowsTheAboutText) {
  const QuorRun r = Quor({"qspell", ""});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.rfind("QuorSpell - 1.04.01 (February 14th, 2012) by ", 0), 0u) << r.out;
}

TEST_F(QuorTest, JsonAnswer) {
  const QuorRun r = Quor({"--json", "qspell", "xqzt"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"caption\": \"NOT FOUND (click for web search): xqzt\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"launch\": \"https://www.google.com/search?q=\\\"xqzt\\\"\""), std::string::npos);
}

TEST_F(QuorTest, JsonAnswerIsOnlyJsonForEveryKindOfQuery) {
  for (const char* text : {"xqzt", "happy", "", "`"}) {
    const QuorRun r = Quor({"--json", "qspell", text}, false);
    EXPECT_EQ(r.code, 0) << text;
    EXPECT_EQ(r.out.rfind("{\"query\": ", 0), 0u) << text << "\n" << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << text << "\n" << r.out;
  }
}

TEST_F(QuorTest, Utf8ArgumentsReachThePluginInItsCodePage) {
  const QuorRun r = Quor({"--json", "qspell", "XQZ\xC3\x89T"});  // XQZÉT
  EXPECT_NE(r.out.find("xqz\xC3\xA9t"), std::string::npos) << r.out;
}

TEST_F(QuorTest, ErrorsExitNonZeroAndSayWhat) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--lib", "/nonexistent/libQuorSpell.so", "qspell", "word"}, "cannot load plug-in /nonexistent/libQuorSpell.so"},
      {{"--lib", QS_FAKE_PLUGIN_PATH, "qspell", "word"}, "_PluginFunc_GetStrVal"},
      {{"other", "word"}, "no plug-in answers the alias 'other'"},
      {{"--bogus"}, "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    const QuorRun r = Quor(c.args);
    EXPECT_NE(r.code, 0) << c.args[0];
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args[0] << "\n" << r.out;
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
