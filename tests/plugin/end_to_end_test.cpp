// Real verdicts, suggestions and synonyms through the loaded library, on the shipped
// dictionaries in the dict folder beside it, as the launcher sees them.
#include <fstream>

#include "platform/registry.h"
#include "tests/plugin/plugin_fixture.h"

namespace quorspell_test {
namespace {

using EndToEndTest = PluginTest;

TEST_F(EndToEndTest, CorrectWordWithSynonyms) {
  // Two results are the least that proves anything: with the verdict alone, the loop from 1 would
  // run over nothing and pass without a single synonym.
  ASSERT_GE(launcher.Search("receive"), 2);
  const auto& items = launcher.items();
  EXPECT_EQ(items[0].caption, "CORRECT: receive");
  EXPECT_EQ(items[0].launch, "paste receive");
  EXPECT_EQ(items[0].group, "Spelled Correctly");
  EXPECT_EQ(items[0].entry_type, 6);
  EXPECT_EQ(items[0].score, 100);
  for (std::size_t i = 1; i < items.size(); ++i) {
    EXPECT_EQ(items[i].group, "Thesaurus") << i;
    // rfind from position 0 can match only at the start, so 0u means the launch text begins with
    // the keyword.
    EXPECT_EQ(items[i].launch.rfind("restartsearch qspell ", 0), 0u) << items[i].launch;
    EXPECT_NE(items[i].icon.find("icons\\Thesaurus.ico"), std::string::npos);
  }
}

TEST_F(EndToEndTest, MisspeltWordGetsRankedSuggestionsAndLaunchingSearchesAgain) {
  ASSERT_GE(launcher.Search("recieve"), 1);
  // A copy, because the search further down replaces the launcher's items while this suggestion is
  // still needed for its context menu.
  const quor::ResultItem first = launcher.items()[0];
  EXPECT_EQ(first.caption, "receive");
  EXPECT_EQ(first.group, "Spellcheck");
  EXPECT_EQ(first.launch, "restartsearch qspell receive");
  EXPECT_EQ(first.entry_type, 0);
  for (const auto& item : launcher.items()) EXPECT_NE(item.caption, "recieve");

  const quor::LaunchOutcome outcome = launcher.Launch(first);
  EXPECT_EQ(outcome.kind, quor::LaunchOutcome::kRestartSearch);
  EXPECT_EQ(outcome.text, "qspell receive");
  // Dropping 7 characters takes "qspell " off "qspell receive" and leaves the bare word that
  // Search expects.
  launcher.Search(outcome.text.substr(7));
  EXPECT_EQ(launcher.items()[0].caption, "CORRECT: receive");

  const auto menu = launcher.ContextMenu(first);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].caption, "Define receive within QUOR");
  EXPECT_EQ(menu[0].launch, "restartsearch define receive");
  EXPECT_EQ(menu[1].launch,
            "https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va=receive /STAYOPEN");
}

// The query is lower-cased, but a word the dictionary holds only with capitals is correct
// as typed, not its own suggestion (which, launched, would loop).
TEST_F(EndToEndTest, CapitalisedWordsAreCorrectAsTyped) {
  // The hex escapes end at n and m, which are no hex digits; a following letter from a to f would
  // be read into the escape.
  for (const char* word : {"London", "Paris", "NASA", "\xC5ngstr\xF6m", "  London "}) {
    ASSERT_GE(launcher.Search(word), 1) << word;
    const std::string typed = std::string(word).substr(std::string(word).find_first_not_of(' '));
    // "  London " has become "London " by now; its last non-blank is at index 5, so the first 6
    // characters, "London", are kept.
    const std::string trimmed = typed.substr(0, typed.find_last_not_of(' ') + 1);
    EXPECT_EQ(launcher.items()[0].caption, "CORRECT: " + trimmed) << word;
    EXPECT_EQ(launcher.items()[0].launch, "paste " + trimmed) << word;
    for (const auto& item : launcher.items()) EXPECT_NE(item.group, "Spellcheck") << word;
  }
  // Lower-case stays the first verdict: "receive" as typed in capitals is still correct.
  ASSERT_GE(launcher.Search("RECEIVE"), 2);
  EXPECT_EQ(launcher.items()[0].caption, "CORRECT: receive");
  // A misspelt capitalised word still gets suggestions.
  ASSERT_GE(launcher.Search("Londn"), 1);
  EXPECT_EQ(launcher.items()[0].group, "Spellcheck");
}

// Both queries must give exactly one item, so no suggestion comes with it. The blank decides
// which: a single unknown word is "Not Found", two words are a "Phrase" that pastes them as typed.
TEST_F(EndToEndTest, NonsenseAndPhrases) {
  ASSERT_EQ(launcher.Search("xqzt"), 1);
  EXPECT_EQ(launcher.items()[0].group, "Not Found");
  ASSERT_EQ(launcher.Search("zzqx qqzv"), 1);
  EXPECT_EQ(launcher.items()[0].caption, "zzqx qqzv");
  EXPECT_EQ(launcher.items()[0].launch, "paste zzqx qqzv");
  EXPECT_EQ(launcher.items()[0].group, "Phrase");
}

// Not built on PluginTest, whose SetUp starts the launcher at once: here the options file has to
// be in place before Start. The home is declared first, so it is destroyed after the launcher that
// uses it.
TEST(EndToEndOptions, OptionsFileDecidesHowSuggestionsLaunch) {
  ScopedHome home;
  quor::Launcher launcher;
  launcher.user_data_dir = home.root() + "/userdata/";
  std::filesystem::create_directories(launcher.user_data_dir);
  // The unnamed stream closes at the end of this statement, so the whole file is on disk before
  // the plug-in starts.
  std::ofstream(launcher.user_data_dir + "QuorSpell_advoptions.cfg")
      << "[Information]\r\nFile Identification=QuorSpell\r\n[Settings]\r\n"
         "CheckBoxTriggerSpellingResearch=0\r\n";
  ASSERT_TRUE(launcher.Start(QS_PLUGIN_PATH)) << launcher.error();
  ASSERT_GE(launcher.Search("recieve"), 1);
  EXPECT_EQ(launcher.items()[0].launch, "paste receive");
  EXPECT_EQ(launcher.items()[0].entry_type, 6);
  EXPECT_EQ(launcher.Launch(launcher.items()[0]).kind, quor::LaunchOutcome::kPaste);
}

TEST(EndToEndConfiguration, TheEngineConfigurationReachesTheRegistryAtUnload) {
  ScopedHome home;
  {
    // The inner scope ends the launcher before anything is read back, since the configuration is
    // expected in the registry only after the unload.
    quor::Launcher launcher;
    launcher.user_data_dir = home.root() + "/userdata/";
    ASSERT_TRUE(launcher.Start(QS_PLUGIN_PATH)) << launcher.error();
    launcher.Search("recieve");
  }
  // Read back as the engine would, whichever store the platform has, in the folder the
  // environment gives.
  platform::TRegistry reg;
  platform::TStringList launchers, users;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Lexium Software"));
  reg.GetKeyNames(launchers);
  // The home is fresh, so exactly one key may be here. Its name is taken as found, and opening it
  // without a leading backslash goes down from the key already open.
  ASSERT_EQ(launchers.Count(), 1) << launchers.CommaText();
  ASSERT_TRUE(reg.OpenKeyReadOnly(launchers[0]));
  reg.GetKeyNames(users);
  ASSERT_EQ(users.Count(), 1) << users.CommaText();
  ASSERT_TRUE(reg.OpenKeyReadOnly(users[0]));
  EXPECT_EQ(reg.ReadString("_Main_0"), "American.adm");
  EXPECT_EQ(reg.ReadString("_FirstRun"), "+");
}

}  // namespace
}  // namespace quorspell_test
