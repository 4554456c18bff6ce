// The search front end through the loaded library: what each kind of search text makes
// the plug-in say to the launcher, and in which order.
#include <algorithm>

#include "plugin/adv_config_form.h"
#include "tests/plugin/plugin_fixture.h"

namespace quorspell_test {
namespace {

using SearchFrontEndTest = PluginTest;
using Names = std::vector<std::string>;

std::string PluginDirOf(const quor::Launcher& l) {
  // The cut keeps the last backslash, so file names can be appended directly: "C:\a\b.dll" gives
  // "C:\a\".
  const std::string path = quor::ToPluginPath(quor::AbsolutePath(QS_PLUGIN_PATH));
  (void)l;
  return path.substr(0, path.rfind('\\') + 1);
}

// The whole value is compared because field order and line ends count: each of the four entries
// ends in a newline, the last included. The alias appears only in the launch of the configure
// entry.
TEST_F(SearchFrontEndTest, StatusBarMenuByteForByte) {
  launcher.alias = "sp";
  launcher.Search("xqzt");
  ASSERT_FALSE(launcher.commands.empty());
  const std::string dir = PluginDirOf(launcher);
  const std::string icon = dir + "QuorSpell.ico";
  EXPECT_EQ(launcher.commands[0].command, "addmenu.statusbar");
  EXPECT_EQ(launcher.commands[0].value,
            "type=submenu|caption=QuorSpell|hint=QuorSpell Plugin|icon=" + icon + "\n" +
                "type=item|caption=Configure QuorSpell|hint=Configure QuorSpell|launch=restartsearch sp `|icon=" +
                icon + "\n" + "type=item|caption=View QuorSpell ReadMe|hint=View QuorSpell ReadMe|launch=" +
                dir + "README.TXT|icon=" + icon + "\n" + "type=endmenu\n");
}

// In a menu '|' separates fields and a newline ends an entry. Each '|', newline and carriage
// return in the alias must become a blank, which leaves the four newlines of an ordinary menu and
// keeps "launch=evil" inside the one launch value.
TEST_F(SearchFrontEndTest, AnAliasCannotAddStatusBarMenuFieldsOrLines) {
  launcher.alias = "sp|launch=evil\nx\ry";
  launcher.Search("xqzt");
  ASSERT_FALSE(launcher.commands.empty());
  const std::string& menu = launcher.commands[0].value;
  EXPECT_EQ(std::count(menu.begin(), menu.end(), '\n'), 4) << menu;
  EXPECT_EQ(menu.find('\r'), std::string::npos);
  const auto entries = quor::Launcher::ParseMenu(menu);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1].launch, "restartsearch sp launch=evil x y `");
}

TEST_F(SearchFrontEndTest, EmptyTextShowsTheAboutText) {
  // The control character \x01 counts as blank just like spaces, tabs and line ends, so all three
  // texts are empty searches.
  for (const char* text : {"", "   ", " \t\r\n\x01 "}) {
    launcher.commands.clear();
    launcher.notices.clear();
    launcher.asked.clear();
    // The export is called directly to see its answer: 1 for a text handled as a special query,
    // where a word search answers 0. No notice of results may follow.
    EXPECT_EQ(launcher.exports().Inform_SearchBeginsV2("", text, 0, 0, 0), 1);
    EXPECT_EQ(launcher.asked, Names{"plugin_alias"});
    ASSERT_EQ(TakeCommandNames(), (Names{"addmenu.statusbar", "window.richeditmode"}));
    EXPECT_TRUE(launcher.notices.empty());
  }
  launcher.Search("");
  // The about text follows the menu, hence index 1. It mixes "\r\n" and "\n" line ends, and both
  // must match exactly.
  EXPECT_EQ(launcher.commands[1].value,
            "QuorSpell - 1.04.01 (February 14th, 2012) by QuorSpell authors - "
            "quorspell@lexium-software.test\r\n\r\nThis plugin spellchecks words and provides a "
            "thesaurus for looking up word synonyms.\n\n Powered by Lexium Spell and Kadom's "
            "Thesaurus.\n\n Type qspell ` to open advanced configuration dialog.\r\n\r\n");
}

// The empty text and the lone back-quote must return before the old results are cleared. The item
// of "xqzt" therefore stays countable and readable after both, and the search state stays 0.
TEST_F(SearchFrontEndTest, SpecialQueriesKeepThePreviousResults) {
  launcher.exports().Inform_SearchBeginsV2("", "xqzt", 0, 0, 0);
  ASSERT_EQ(launcher.exports().Ask_HowManyItemResultsAreReady(), 1);
  for (const char* special : {"", "`"}) {
    launcher.exports().Inform_SearchBeginsV2("", special, 0, 0, 0);
    EXPECT_EQ(launcher.exports().Ask_HowManyItemResultsAreReady(), 1) << special;
    EXPECT_EQ(launcher.exports().Ask_SearchState(), 0) << special;
  }
  char caption[64] = "";
  int index, zero, score, type;
  // Null is passed for the texts this test does not need, and 64 matches the size of the caption
  // array.
  launcher.exports().Request_ItemResultByIndex(0, nullptr, caption, nullptr, nullptr, &index, 64,
                                               &zero, &score, &type);
  EXPECT_STREQ(caption, "NOT FOUND (click for web search): xqzt");
}

TEST_F(SearchFrontEndTest, WordSearchOfAMisspeltWord) {
  launcher.notices.clear();
  // The surrounding blanks and line ends are stripped and the letters lowered before the check, so
  // the caption shows "xqzt". The count in the notice must agree with the one Search returns.
  const int count = launcher.Search(" \tXQZT\r\n");
  EXPECT_EQ(launcher.last_answer(), 0);
  // No "setshowallmode" for a word that is not accepted.
  EXPECT_EQ(TakeCommandNames(), Names{"addmenu.statusbar"});
  ASSERT_GE(launcher.notices.size(), 1u);
  EXPECT_EQ(launcher.notices[0].host_id, launcher.host_id);
  EXPECT_EQ(launcher.notices[0].count, count);
  EXPECT_EQ(launcher.notices[0].state, 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(launcher.items()[0].caption, "NOT FOUND (click for web search): xqzt");
}

// The alias is asked for once per search. An accepted word adds "setshowallmode" after the menu,
// in that order.
TEST_F(SearchFrontEndTest, WordSearchOfAnAcceptedWord) {
  launcher.asked.clear();
  launcher.notices.clear();
  launcher.Search("RECEIVE");
  EXPECT_EQ(launcher.asked, Names{"plugin_alias"});
  EXPECT_EQ(TakeCommandNames(), (Names{"addmenu.statusbar", "setshowallmode"}));
  // Only a minimum is required because thesaurus items may follow the correct word; the notice
  // must still carry the full count.
  ASSERT_GE(launcher.items().size(), 1u);
  EXPECT_EQ(launcher.items()[0].caption, "CORRECT: receive");
  ASSERT_GE(launcher.notices.size(), 1u);
  EXPECT_EQ(launcher.notices[0].count, static_cast<int>(launcher.items().size()));
  EXPECT_EQ(launcher.notices[0].state, 0);
}

TEST_F(SearchFrontEndTest, UpperCaseLettersOfTheCodePageAreLowered) {
  // C9 and DE become E9 and FE, a step of 0x20, but 8A becomes 9A, a step of 0x10. Lowering by a
  // fixed offset, or of ASCII letters only, would fail here.
  launcher.Search("XQZ\xC9\xDE\x8A");
  ASSERT_EQ(launcher.items().size(), 1u);
  EXPECT_EQ(launcher.items()[0].caption, "NOT FOUND (click for web search): xqz\xE9\xFE\x9A");
}

TEST_F(SearchFrontEndTest, BackQuoteAloneOpensTheOptionsWindow) {
  // The library's own window, through its data export.
  quorspell::TAdvConfigForm* window =
      *static_cast<quorspell::TAdvConfigForm**>(launcher.exports().AdvConfigForm);
  ASSERT_NE(window, nullptr);
  for (const char* text : {"`", "  `  "}) {
    launcher.notices.clear();
    // Hiding the window before each query makes a visible one afterwards proof that this very
    // query opened it.
    window->Visible = false;
    EXPECT_EQ(launcher.exports().Inform_SearchBeginsV2("", text, 0, 0, 0), 1) << text;
    EXPECT_TRUE(window->Visible) << text;
    const auto commands = launcher.commands;
    EXPECT_EQ(TakeCommandNames(), (Names{"addmenu.statusbar", "setsearch"}));
    // The search text is replaced by the alias and a blank, which removes the back-quote and
    // leaves the user ready to type a word.
    EXPECT_EQ(commands.back().value, "qspell ");
    EXPECT_TRUE(launcher.notices.empty());
  }
  launcher.alias = "sp";
  launcher.exports().Inform_SearchBeginsV2("", "`", 0, 0, 0);
  EXPECT_EQ(launcher.commands.back().value, "sp ");
  // Two back-quotes, or one with a word after it, are ordinary searches.
  for (const char* text : {"``", "` a"}) {
    launcher.commands.clear();
    window->Visible = false;
    EXPECT_EQ(launcher.exports().Inform_SearchBeginsV2("", text, 0, 0, 0), 0) << text;
    EXPECT_FALSE(window->Visible) << text;
  }
}

// An empty alias must not leave a gap in the restart command, so the default name takes its place.
TEST_F(SearchFrontEndTest, EmptyAliasMeansQspell) {
  launcher.alias = "";
  launcher.Search("xqzt");
  EXPECT_NE(launcher.commands[0].value.find("launch=restartsearch qspell `"), std::string::npos);
}

}  // namespace
}  // namespace quorspell_test
