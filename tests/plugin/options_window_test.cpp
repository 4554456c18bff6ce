// The options window: what its start-up gives the engines, and its search state over a
// scripted spelling engine.
#include <array>
#include <set>

#include "plugin/engines.h"
#include "plugin/search_front_end.h"
#include "tests/plugin/plugin_in_process.h"

// Declared by hand with C linkage so that a test can call the exported entry point directly, in
// the same process.
extern "C" int _PluginFunc_DoInit(const char* path, int host_id, void*, void*,
                                  THostGetStrValCallback get, THostSetStrValCallback set);

namespace quorspell_test {
namespace {

// A spelling engine whose verdicts and suggestions the test writes.
class ScriptedSpell : public lexium::TLexiumSpell {
 public:
  using TLexiumSpell::TLexiumSpell;
  std::set<std::string> accepted;
  std::vector<std::string> suggestions;
  // A log of the calls in order: a checked word is noted as it is, a request for suggestions with
  // "?" in front.
  std::vector<std::string> asked;
  std::function<void()> on_accepts;
  bool AcceptsWord(const AnsiString& word) override {
    // Runs before the word is logged, so a hook that throws stands for an engine that fails before
    // giving a verdict.
    if (on_accepts) on_accepts();
    asked.push_back(word);
    return accepted.count(word) != 0;
  }
  std::function<void()> on_dialog;
  bool fail_paths = false;
  void ChangeConfigFilename(const AnsiString& value) override {
    // Thrown before the base class sees the value, so the component keeps its earlier file name.
    if (fail_paths) throw std::runtime_error("cannot take the path");
    TLexiumSpell::ChangeConfigFilename(value);
  }
  bool ShowOptionsDialog() override {
    if (on_dialog) on_dialog();
    return false;
  }
  void GetSuggestions(const AnsiString& word, platform::TStringList& list) override {
    asked.push_back("?" + word);
    for (const auto& s : suggestions) list.Add(s);
  }
};

class OptionsWindowTest : public InProcessTest {
 protected:
  // Puts a scripted engine in place of the form's own, which is freed. Paths given to the old
  // engine do not carry over, so a test that calls this after StartUp has an engine without them,
  // and one that calls it before lets StartUp configure the script.
  ScriptedSpell* Script() {
    auto* spell = new ScriptedSpell(form);
    platform::FreeComponent(form->LexiumSpell);
    form->LexiumSpell = spell;
    return spell;
  }
};

TEST_F(OptionsWindowTest, StartUpPointsTheEnginesAtTheDictFolder) {
  form->StartUp();
  const platform::TStringList& dirs = *form->LexiumSpell->ConfigDictionaryDir();
  ASSERT_EQ(dirs.Count(), 2);
  // This entry is there besides the folder that start-up adds. Placeholders such as %AppDir% and
  // %UserName% are stored as written, not expanded, in these properties.
  EXPECT_EQ(dirs[0], "%AppDir%");
  EXPECT_EQ(dirs[1], "C:\\Quor\\Plugins\\QuorSpell\\dict");
  EXPECT_EQ(form->LexiumSpell->ConfigFilename(), "C:\\Quor\\Plugins\\QuorSpell\\dict\\Spell.cfg");
  EXPECT_EQ(form->LexiumSpell->SuggestionsLearningDict(),
            "C:\\Quor\\Plugins\\QuorSpell\\dict\\%UserName%_sp.adl");
  EXPECT_EQ(form->LexiumThesaurus->Filename(), "C:\\Quor\\Plugins\\QuorSpell\\dict\\Kadom.adt");
  // A second start-up neither reads the options again nor adds the folder twice.
  form->StartUp();
  EXPECT_EQ(form->LexiumSpell->ConfigDictionaryDir()->Count(), 2);
}

// StartUp is not called, so these are the values the component has as soon as the form is built.
TEST_F(OptionsWindowTest, ResourceSettingsOfTheSpellingComponent) {
  lexium::TLexiumSpell& s = *form->LexiumSpell;
  EXPECT_EQ(s.ConfigStorage(), lexium::csRegistry);
  EXPECT_EQ(s.ConfigID(), "%UserName%");
  EXPECT_EQ(s.ConfigRegistryKey(), "Software\\Lexium Software\\%AppName%");
  // Text() puts a line end after every entry, the last included, so a list with one name reads as
  // that name and CRLF.
  EXPECT_EQ(s.ConfigDefaultMain().Text(), "American.adm\r\n");
  EXPECT_EQ(s.ConfigDefaultCustom().Text(), "Autocorrect.adu\r\n");
  EXPECT_EQ(s.ConfigDefaultActiveCustom(), "%ConfigID%.adu");
  EXPECT_EQ(s.ConfigDefaultOptions(), 1699);
  EXPECT_EQ(s.MaxSuggestions(), -1);
  EXPECT_EQ(s.AllowedCases(), lexium::cmInitialCapsOrUpcase);
  EXPECT_EQ(s.UIType(), lexium::suiDialog);
  EXPECT_EQ(s.QuoteChars(), ">");
  EXPECT_TRUE(s.SuggestionsLearning());
  // What only the dialogs and live spelling read.
  EXPECT_EQ(s.DialogTypeSpelling, lexium::sdOffice);
  EXPECT_EQ(s.DialogTypeConfiguration, lexium::sdOffice);
  EXPECT_EQ(s.DialogInitialPos(), lexium::ipLastUserPos);
  EXPECT_EQ(s.DialogSelectionAvoid(), lexium::saAvoid);
  EXPECT_EQ(s.DialogMisspelledWordColor, platform::clRed);
  EXPECT_EQ(s.DialogMisspelledWordStyle, platform::fsBold);
  // Shifting 1 by n and taking 1 away sets the n lowest bits: n = 3 gives 8 - 1 = 7, bits 0 to 2.
  // So all commands numbered below the edit dictionary button are on, and that button is off.
  EXPECT_EQ(s.CommandsVisible(), (1u << lexium::sdcConfigEditDictionaryButton) - 1);
  EXPECT_EQ(s.CommandsEnabled(), s.CommandsVisible());
  for (const platform::TFont* font : {&s.UILanguageFontControls, &s.UILanguageFontText}) {
    EXPECT_EQ(font->Name, "Tahoma");
    EXPECT_EQ(font->Height, -11);
    EXPECT_EQ(font->Color, platform::clWindowText);
    EXPECT_EQ(font->Style, 0u);
  }
  EXPECT_FALSE(s.UILanguageUseFonts);
  EXPECT_FALSE(s.ParentFont);
  EXPECT_FALSE(s.DoubleBuffered);
  EXPECT_EQ((std::array<int, 4>{s.TimingWindow, s.TimingBadTimeCount, s.TimingNoActivityRestart,
                                s.TimingCutoff}),
            (std::array<int, 4>{800, 2, 1600, 300}));
  EXPECT_EQ(s.URLDownloadDictionaries,
            "https://www.lexium-software.test/dl-dictionaries.htm?app=%AppName%");
  EXPECT_EQ(s.URLEditDictionaries,
            "https://www.lexium-software.test/ed-dictionaries.htm?app=%AppName%");
}

TEST_F(OptionsWindowTest, SearchStateOverAScriptedEngine) {
  form->StartUp();
  ScriptedSpell* spell = Script();
  spell->accepted = {"word"};
  spell->suggestions = {"their", "there"};

  struct Case {
    const char* word;
    bool correct;
    bool no_suggestions;
    int count;
    const char* first_caption;
  } cases[] = {
      {"word", true, false, 1, "CORRECT: word"},
      {"thier", false, false, 2, "their"},
  };
  for (const Case& c : cases) {
    // Results and log are emptied first, so the counts below belong to this word alone.
    form->ClearResults();
    spell->asked.clear();
    EXPECT_EQ(form->CheckWord(c.word), c.correct) << c.word;
    EXPECT_EQ(form->NoSuggestions, c.no_suggestions) << c.word;
    EXPECT_EQ(form->GetResultCount(), c.count) << c.word;
    AnsiString caption, launch, group;
    int type = 0;
    form->GetResultItem(0, caption, launch, group, type);
    // An accepted word still yields one item, with its caption marked as correct. A rejected word
    // yields one item per suggestion, in the engine's order.
    EXPECT_EQ(caption, c.first_caption) << c.word;
    // The engine is asked for suggestions only for a word it did not accept.
    EXPECT_EQ(spell->asked.size(), c.correct ? 1u : 2u) << c.word;
  }

  // With nothing to suggest the list still holds one item, so the count alone does not tell this
  // case from a correct word; NoSuggestions does.
  spell->suggestions.clear();
  form->ClearResults();
  EXPECT_FALSE(form->CheckWord("xqzt"));
  EXPECT_TRUE(form->NoSuggestions);
  EXPECT_EQ(form->GetResultCount(), 1);
  // The word reaches the engine exactly as handed over.
  form->ClearResults();
  form->CheckWord("  Two Words ");
  // The "?" comes from the script's log. The blanks around and inside the word are kept, so
  // CheckWord does no trimming of its own.
  EXPECT_EQ(spell->asked.back(), "?  Two Words ");
}

// Kept outside the test because the callback lambda captures nothing and can only reach a variable
// with static lifetime.
std::vector<std::array<int, 3>> notices;

TEST_F(OptionsWindowTest, ASearchWhoseEngineFailsStillEnds) {
  form->StartUp();
  ScriptedSpell* spell = Script();
  spell->accepted = {"word"};
  // Leaves a result from a good check, so the failing search starts with something old that must
  // not be reported as its own.
  form->CheckWord("word");
  ASSERT_EQ(form->GetResultCount(), 1);
  spell->on_accepts = [] { throw std::runtime_error("engine failed"); };
  notices.clear();
  // Comes back as the first number of the notice below.
  quorspell::HostId = 3;
  quorspell::NotifySearchCallback = [](int id, int count, int state) {
    notices.push_back({id, count, state});
    return 1;
  };
  // The engine's exception still reaches the caller. The state is put right and the launcher told
  // on the way out, not by swallowing the error.
  EXPECT_ANY_THROW(quorspell::PluginSearchBegins("word", 0));
  // Not left "running", no count of items that were never made, and the launcher is told.
  EXPECT_EQ(quorspell::SearchState, 0);
  EXPECT_EQ(quorspell::ItemResultCount, 0);
  // Exactly one notice: id 3, no items, state 0. A launcher waiting for the end of the search gets
  // it even though the engine failed.
  EXPECT_EQ(notices, (std::vector<std::array<int, 3>>{{3, 0, 0}}));
}

TEST_F(OptionsWindowTest, SpellingOptionsButtonDropsStayOnTopOnlyWhileTheDialogRuns) {
  form->StartUp();
  ScriptedSpell* spell = Script();
  // Starts with the value that is not expected, so the check for fsNormal can pass only if the
  // dialog hook really ran.
  platform::TFormStyle during = platform::fsStayOnTop;
  spell->on_dialog = [&] { during = form->FormStyle; };
  EXPECT_EQ(form->FormStyle, platform::fsStayOnTop);
  form->ButtonConfigSpellCheckerOptions->Click();
  EXPECT_EQ(during, platform::fsNormal);
  EXPECT_EQ(form->FormStyle, platform::fsStayOnTop);
  // A dialog that fails still gives the window its place back.
  spell->on_dialog = [] { throw std::runtime_error("dialog failed"); };
  // The failure does not escape from the click: it ends as the one message counted below, after
  // the window style has been put back.
  form->ButtonConfigSpellCheckerOptions->Click();
  EXPECT_EQ(form->FormStyle, platform::fsStayOnTop);
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(OptionsWindowTest, DoInitAnswersOneWhenTheStartUpFails) {
  // The script goes in before the start-up, so the exception comes from the moment the
  // configuration path is handed to the engine.
  Script()->fail_paths = true;
  // The exception is turned into the answer 1 instead of passing through the C interface to the
  // launcher.
  EXPECT_EQ(_PluginFunc_DoInit("C:\\Quor\\QuorSpell.dll", 3, nullptr, nullptr, nullptr, nullptr), 1);
  // Initialized stays false, so a start-up that broke off halfway is not taken for a finished one.
  EXPECT_FALSE(form->Initialized);
  EXPECT_EQ(form->GetResultCount(), 0);
}

}  // namespace
}  // namespace quorspell_test
