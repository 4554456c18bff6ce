// The spelling component's dialogs as real windows under a display: the options dialog,
// the custom dictionaries dialog, the dictionary editor, the system's folder dialog and the
// spelling dialog through a whole check, each worked by its controls' ids through window
// messages; what OK leaves in the store and the files, and that Cancel and Esc leave
// nothing. Without a display every case is skipped (the closed-box answers have their
// own case).
#include <gtest/gtest.h>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/dialogs/spell_dialog.h"
#include "engine/spell.h"
#include "platform/message_box.h"
#include "tests/support/spell_fixture.h"
#include "tests/support/win32/window_driver.h"

namespace lexium {
namespace {

using testing_support::Entries;
using testing_support::WindowDriver;
using Driver = WindowDriver;

class DialogWindowsTest : public testing_support::SpellTest<TLexiumSpell> {
 protected:
  void SetUp() override {
    if (!platform::win32::DisplayAvailable()) GTEST_SKIP() << "no display";
    platform::SetMessageBoxes(&boxes);  // notes recorded, not waited for
    PutMain("C:\\dict\\one.adm", {"alpha", "I", "saw", "the", "on", "mat", "cat"}, 0x0409);
    PutMain("C:\\dict\\two.adm", {"beta"}, 0x040C);
    stored = {{"_FirstRun", "+"},         {"_Main_count", "1"},        {"_Main_0", "one.adm"},
              {"_Custom_count", "2"},     {"_Custom_0", "own.adu"},    {"_Custom_1", "tester.adu"},
              {"_ActiveCustom", "tester.adu"}, {"_QuoteChars", ">"}, {"_soInternet", "+"}};
    TCustomDictionary own;
    own.OpenCustomFile("C:\\dict\\own.adu");
    own.SetHasChanges(true);
    ASSERT_TRUE(own.SaveChanges());
    spell->ConfigStore->SetLoaded(true);
  }
  void TearDown() override { platform::SetMessageBoxes(nullptr); }

  // The script beside the dialog the body opens; its failure fails the test.
  void Drive(const Driver::Script& script, const std::function<void()>& body) {
    const std::string failure = Driver::Run(script, body);
    EXPECT_EQ(failure, "");
  }
  std::vector<AnsiString> Main() { return Entries(spell->ConfigStore->MainNames); }

  platform::RecordingMessageBoxes boxes;
};

TEST_F(DialogWindowsTest, OptionsDialogOkStoresTheChangesAndEscLeavesTheStoreAsItWas) {
  bool confirmed = true;
  // Esc after changes: nothing reaches the store.
  Drive(
      [](Driver& d) {
        HWND dialog = d.WaitForWindow("Spelling Options");
        d.Click(dialog, "CheckBoxNumbers");
        d.WaitUntil("the tick", [&] { return d.Checked(dialog, "CheckBoxNumbers"); });
        d.Type(dialog, "EditQuoteChars", "#");
        d.Key(dialog, "EditQuoteChars", VK_ESCAPE);
        d.WaitGone(dialog);
      },
      [&] { confirmed = spell->ShowOptionsDialog(); });
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(stored["_soNumbers"], "");
  EXPECT_EQ(stored["_QuoteChars"], ">");

  // A second main dictionary in use, an option, the quote characters; Enter is OK.
  Drive(
      [](Driver& d) {
        HWND dialog = d.WaitForWindow("Spelling Options");
        d.ExpectNoOverlap(dialog);
        d.Choose(dialog, "ListBoxMain", "two.adm", false);
        d.Click(dialog, "ButtonMainUse");
        d.Click(dialog, "CheckBoxNumbers");
        d.WaitUntil("the tick", [&] { return d.Checked(dialog, "CheckBoxNumbers"); });
        d.Type(dialog, "EditQuoteChars", " |> ");
        d.Key(dialog, "EditQuoteChars", VK_RETURN);
        d.WaitGone(dialog);
      },
      [&] { confirmed = spell->ShowOptionsDialog(); });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(Main(), (std::vector<AnsiString>{"one.adm", "two.adm"}));
  EXPECT_EQ(stored["_soNumbers"], "+");
  EXPECT_EQ(stored["_QuoteChars"], "|>");
}

TEST_F(DialogWindowsTest, CustomDictionariesDialogMakesADictionaryAndClosingMakesNone) {
  Drive(
      [](Driver& d) {
        HWND dialog = d.WaitForWindow("Custom Dictionaries");
        d.Type(dialog, "EditName", "letters");
        d.Key(dialog, "EditName", VK_ESCAPE);
        d.WaitGone(dialog);
      },
      [&] { spell->ShowCustomDictionariesDialog(); });
  EXPECT_FALSE(files.fake.FileExists("C:\\dict\\letters.adu"));
  Drive(
      [](Driver& d) {
        HWND dialog = d.WaitForWindow("Custom Dictionaries");
        d.ExpectNoOverlap(dialog);
        d.Type(dialog, "EditName", "letters");
        d.Click(dialog, "ButtonNew");
        d.WaitUntil("the new dictionary listed", [&] {
          return ::SendMessageA(d.Control(dialog, "ListBoxDictionaries"), LB_GETCOUNT, 0, 0) == 3;
        });
        d.Click(dialog, "ButtonClose");
        d.WaitGone(dialog);
      },
      [&] { spell->ShowCustomDictionariesDialog(); });
  EXPECT_TRUE(files.fake.FileExists("C:\\dict\\letters.adu"));
  EXPECT_EQ(Entries(spell->ConfigStore->CustomNames),
            (std::vector<AnsiString>{"own.adu", "tester.adu", "letters.adu"}));
}

TEST_F(DialogWindowsTest, DictionaryEditorFromTheOptionsDialogWritesTheWordItAdds) {
  auto edit = [](const std::string& word, bool add) {
    return [word, add](Driver& d) {
      HWND options = d.WaitForWindow("Spelling Options");
      d.Choose(options, "ListBoxCustom", "own.adu", false);
      d.Click(options, "ButtonEditAdded");
      HWND editor = nullptr;
      d.WaitUntil("the editor", [&] {
        editor = d.WaitForWindow();
        return editor != options;
      });
      d.ExpectNoOverlap(editor);
      d.Type(editor, "EditWord", word);
      if (add) {
        d.Click(editor, "ButtonAdd");
        d.WaitUntil("the word listed", [&] {
          return ::SendMessageA(d.Control(editor, "ListBoxEntries"), LB_GETCOUNT, 0, 0) == 1;
        });
      }
      d.Key(editor, "EditWord", VK_ESCAPE);
      d.WaitGone(editor);
      d.Click(options, "ButtonCancel");
      d.WaitGone(options);
    };
  };
  Drive(edit("zebra", false), [&] { spell->ShowOptionsDialog(); });
  EXPECT_FALSE(FileHasIgnoreWord("C:\\dict\\own.adu", "zebra"));
  Drive(edit("zebra", true), [&] { spell->ShowOptionsDialog(); });
  EXPECT_TRUE(FileHasIgnoreWord("C:\\dict\\own.adu", "zebra"));
}

TEST_F(DialogWindowsTest, TheSystemFolderDialogAddsTheFolderChosenAndCancelNone) {
  // The fake files know the real folder that the shell's dialog picks.
  char windows_dir[MAX_PATH] = {};
  ::GetWindowsDirectoryA(windows_dir, MAX_PATH);
  const std::string folder = windows_dir;
  files.fake.folders.insert(folder);
  auto pick = [folder](int button) {
    return [folder, button](Driver& d) {
      HWND dialog = d.WaitForWindow("Select a folder", "#32770");
      ::SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
      d.ClickId(dialog, button);
      d.WaitGone(dialog);
    };
  };
  Drive(pick(IDCANCEL), [&] { spell->ShowAddDictionaryDir(); });
  EXPECT_EQ(spell->ConfigStore->GetNewPaths()->Count(), 0);
  Drive(pick(IDOK), [&] { spell->ShowAddDictionaryDir(); });
  EXPECT_EQ(Entries(*spell->ConfigStore->GetNewPaths()), (std::vector<AnsiString>{folder}));
  EXPECT_GE(spell->DictionarySearchFolders.IndexOf(folder), 0);
}

TEST_F(DialogWindowsTest, SpellingDialogRunsAWholeCheckWithChangeIgnoreAddAndUndo) {
  AnsiString text = "I saw teh cat qqq xxx zzz";
  spell->SetSynchronousCheck(true);
  Drive(
      [](Driver& d) {
        HWND dialog = d.WaitForWindow("Spelling");
        auto at = [&](const std::string& word) {
          d.WaitUntil("the stop at " + word, [&] { return d.Selected(dialog, "EditLine") == word; });
        };
        at("teh");
        d.ExpectNoOverlap(dialog);
        d.Choose(dialog, "ListSuggestions", "the");
        d.Shot(dialog, "spelling-dialog");
        d.Click(dialog, "ButtonChange");
        at("qqq");
        d.Click(dialog, "ButtonAdd");
        at("xxx");
        d.Click(dialog, "ButtonAdd");
        at("zzz");
        d.Click(dialog, "ButtonUndo");  // back to xxx, no longer added
        at("xxx");
        d.Click(dialog, "ButtonIgnoreOnce");
        at("zzz");
        d.Type(dialog, "EditChangeTo", "mat");
        d.Click(dialog, "ButtonChange");
        d.WaitGone(dialog);
      },
      [&] { spell->CheckString(text); });
  EXPECT_EQ(text, "I saw the cat qqq xxx mat");
  ASSERT_NE(spell->ActiveUserDictionary, nullptr);
  EXPECT_TRUE(spell->ActiveUserDictionary->HasIgnoreWord("qqq"));
  EXPECT_FALSE(spell->ActiveUserDictionary->HasIgnoreWord("xxx"));
  EXPECT_FALSE(spell->CheckRunning);
}

// The stops of "I saw teh cat qqq": teh changed to the, qqq ignored, and the dialog gone.
void ChangeTehIgnoreQqq(Driver& d) {
  HWND dialog = d.WaitForWindow("Spelling");
  d.WaitUntil("the stop at teh", [&] { return d.Selected(dialog, "EditLine") == "teh"; });
  d.Choose(dialog, "ListSuggestions", "the");
  d.Click(dialog, "ButtonChange");
  d.WaitUntil("the stop at qqq", [&] { return d.Selected(dialog, "EditLine") == "qqq"; });
  d.Click(dialog, "ButtonIgnoreOnce");
  d.WaitGone(dialog);
}

// A modal dialog runs the check inside its own loop.
TEST_F(DialogWindowsTest, AModalSpellingDialogRunsTheCheckInItsOwnLoop) {
  AnsiString text = "I saw teh cat qqq";
  spell->SetDialogShowModal(true);
  Drive(ChangeTehIgnoreQqq, [&] { spell->CheckString(text); });
  EXPECT_EQ(text, "I saw the cat qqq");
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_EQ(spell->SpellDialogForm, nullptr);
}

// A check that does not wait: the dialog lives in the host's own loop, and once the check
// is over the form it gave up is freed there too.
TEST_F(DialogWindowsTest, ACheckThatDoesNotWaitRunsInTheHostsLoopAndItsDialogIsFreed) {
  AnsiString text = "I saw teh cat qqq";
  spell->SetSynchronousCheck(false);
  auto dialogs = [this] {
    int n = 0;
    for (int i = 0; i < spell->ComponentCount(); ++i) n += dynamic_cast<TSpellDialog*>(spell->Components(i)) != nullptr;
    return n;
  };
  Drive(
      ChangeTehIgnoreQqq, [&] { spell->CheckString(text); });
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_EQ(text, "I saw the cat qqq");
  EXPECT_EQ(dialogs(), 0);
}

}  // namespace
}  // namespace lexium
