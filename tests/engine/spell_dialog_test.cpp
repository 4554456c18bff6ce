// The dialog side of the whole-text check: the spelling dialog made, shown modeless or
// modal, told each stop through its bridge control, its buttons sending the commands as
// the dialog's contract lists them, resuming when it comes back to the front, and given
// up at the end.
#include <gtest/gtest.h>

#include <memory>

#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/dialogs/spell_dialog.h"
#include "engine/dialogs/ui_strings.h"
#include "engine/window_parser.h"
#include "tests/support/check_fixture.h"

namespace lexium {
namespace {

using platform::AnsiString;

// Logs every command the dialog sends, then acts as the base does.
class LoggingSpell : public TLexiumSpellBase {
 public:
  using TLexiumSpellBase::TLexiumSpellBase;
  // Each entry is the command name, then a space and the argument where there is one, as in
  // "Change tea". The tests compare these strings exactly, order included.
  std::vector<std::string> sent;
  // The comma runs Log before the base command. A base command may move the check on, so logging
  // first keeps the list in the order the commands were sent.
  void CommandIgnore() override { Log("Ignore"), TLexiumSpellBase::CommandIgnore(); }
  void CommandIgnoreOnce() override { Log("IgnoreOnce"), TLexiumSpellBase::CommandIgnoreOnce(); }
  void CommandIgnoreAll() override { Log("IgnoreAll"), TLexiumSpellBase::CommandIgnoreAll(); }
  void CommandChange(const AnsiString& r) override {
    Log("Change " + r), TLexiumSpellBase::CommandChange(r);
  }
  void CommandChangeEdited(const AnsiString& l) override {
    Log("ChangeEdited " + l), TLexiumSpellBase::CommandChangeEdited(l);
  }
  void CommandChangeAll(const AnsiString& r) override {
    Log("ChangeAll " + r), TLexiumSpellBase::CommandChangeAll(r);
  }
  void CommandAdd() override { Log("Add"), TLexiumSpellBase::CommandAdd(); }
  void CommandAutoCorrect(const AnsiString& r) override {
    Log("AutoCorrect " + r), TLexiumSpellBase::CommandAutoCorrect(r);
  }
  void CommandUndo() override { Log("Undo"), TLexiumSpellBase::CommandUndo(); }
  void CommandDeleteRepeated() override {
    Log("DeleteRepeated"), TLexiumSpellBase::CommandDeleteRepeated();
  }
  void CommandResume() override { Log("Resume"), TLexiumSpellBase::CommandResume(); }
  void CommandCancel() override { Log("Cancel"), TLexiumSpellBase::CommandCancel(); }

 private:
  void Log(const std::string& s) { sent.push_back(s); }
};

class SpellDialogTest : public testing_support::SpellTest<LoggingSpell> {
 protected:
  // The body runs after the members are built, so the addresses handed to the platform are valid.
  // The word list holds "tea" and "ten" as near matches for the misspelling "teh", and "dog" for
  // "dgo".
  SpellDialogTest() {
    platform::SetMessageLoop(&loop);
    platform::SetMessageBoxes(&boxes);
    platform::SetFormBackend(&windows);
    LoadWith({"I", "a", "the", "cat", "dog", "saw", "sat", "on", "mat", "tea", "ten"});
    spell->SetUIType(suiDialog);
    spell->SetEndMessage(emNever);
  }
  // Takes the three pointers back before the members they point to are destroyed, so the platform
  // keeps no address of a dead object.
  ~SpellDialogTest() override {
    platform::SetMessageLoop(nullptr);
    platform::SetMessageBoxes(nullptr);
    platform::SetFormBackend(nullptr);
  }
  // Looks the form up afresh at each call, since it exists only while a check shows it. A null
  // pointer and a form of another class both end in the exception, which names the cause.
  TSpellDialog& Dialog() {
    auto* dialog = dynamic_cast<TSpellDialog*>(spell->SpellDialogForm);
    if (!dialog) throw std::logic_error("no spelling dialog");
    return *dialog;
  }
  // A click of the named button of the spelling dialog, as a scripted user action.
  void Press(const char* button) {
    // The dialog is looked up when the action runs, not when it is queued: tests call Press before
    // CheckString has made any dialog. The captured pointer must outlive the queue, which string
    // literals do.
    loop.Push([this, button] { platform::FindControl<platform::TButton>(Dialog(), button).Click(); });
  }
  // Handed to CheckString, which writes the corrected text back into it.
  AnsiString text;
  platform::ScriptedMessageLoop loop;
  platform::RecordingMessageBoxes boxes;
  platform::RecordingFormBackend windows;
};

// Five stops are expected: "teh", "dgo", "the the", "cta" and "qqq". The whole script is queued
// first and is played while CheckString runs, so the number and order of actions must match the
// stops.
TEST_F(SpellDialogTest, ModelessDialogShowsEachStopAndItsButtonsSendTheCommands) {
  int shows = 0, hides = 0;
  spell->OnSpellDialogShow = [&](platform::TObject*) { ++shows; };
  spell->OnSpellDialogHide = [&](platform::TObject*) { ++hides; };
  text = "I saw teh dgo on the the mat cta qqq";
  loop.Push([this] {
    TSpellDialog& d = Dialog();
    EXPECT_TRUE(d.Visible);
    EXPECT_EQ(d.EditLine->Text(), "I saw teh dgo on the the mat cta qqq");
    EXPECT_EQ(d.EditLine->SelText(), "teh");
    EXPECT_EQ(d.LabelKind->Caption, "Not in Dictionary:");
    // A failed ASSERT leaves just this lambda. It guards the reads of Items[0] below, and the rest
    // of the script still runs.
    ASSERT_FALSE(d.ListSuggestions->Items.Empty());
    EXPECT_EQ(d.ListSuggestions->ItemIndex, 0);
    EXPECT_EQ(d.EditChangeTo->Text(), d.ListSuggestions->Items[0]);
    EXPECT_FALSE(d.ButtonUndo->Enabled);
    // Looked up by text because the rank of "tea" among the suggestions is not fixed here.
    // Selecting it is what makes the next press send "Change tea" instead of the first suggestion.
    const int tea = d.ListSuggestions->Items.IndexOf("tea");
    ASSERT_GE(tea, 0);
    d.ListSuggestions->Select(tea);
  });
  Press("ButtonChange");  // dgo: Change All to a typed word
  loop.Push([this] { Dialog().EditChangeTo->SetText("dog"); });
  Press("ButtonChangeAll");
  loop.Push([this] {
    TSpellDialog& d = Dialog();
    EXPECT_EQ(d.LabelKind->Caption, "Repeated Word:");
    EXPECT_EQ(d.EditLine->SelText(), "the the");
    // A repeated word cannot be added or ignored everywhere, while Undo is enabled because two
    // changes came before this stop.
    EXPECT_FALSE(d.ButtonAdd->Enabled);
    EXPECT_FALSE(d.ButtonIgnoreAll->Enabled);
    EXPECT_TRUE(d.ButtonUndo->Enabled);
    // The same button serves both cases: at a repeated word it reads "Delete" and sends
    // CommandDeleteRepeated instead of CommandChange.
    EXPECT_EQ(d.ButtonChange->Caption, "Delete");
  });
  Press("ButtonChange");  // the the: Delete
  loop.Push([this] {
    // After a repeated word the suggestions are there again, the first one chosen.
    TSpellDialog& d = Dialog();
    EXPECT_TRUE(d.ListSuggestions->Enabled);
    ASSERT_FALSE(d.ListSuggestions->Items.Empty());
    EXPECT_EQ(d.ListSuggestions->ItemIndex, 0);
    EXPECT_EQ(d.EditChangeTo->Text(), d.ListSuggestions->Items[0]);
  });
  // The expected log shows that this button sends CommandIgnore here, not CommandIgnoreOnce.
  Press("ButtonIgnoreOnce");  // cta: Ignore
  Press("ButtonAdd");        // qqq
  // With a synchronous check CheckString returns after the check has ended, so the results can be
  // read on the next lines.
  spell->SetSynchronousCheck(true);
  spell->CheckString(text);
  EXPECT_EQ(text, "I saw tea dog on the mat cta qqq");
  // The exact list also proves that no Resume was sent when the dialog first appeared and no
  // Cancel when it was given up.
  EXPECT_EQ(spell->sent, (std::vector<std::string>{"Change tea", "ChangeAll dog", "DeleteRepeated",
                                                   "Ignore", "Add"}));
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_EQ(spell->SpellDialogForm, nullptr);  // given up at the end
  EXPECT_EQ(spell->DialogControl, nullptr);
  EXPECT_FALSE(spell->SpellDialogShowing);
  // One show and one hide for five stops: the dialog stays open from stop to stop.
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(hides, 1);
  // Nothing is left over, so the check used up all nine queued actions.
  EXPECT_EQ(loop.Pending(), 0);
  EXPECT_EQ(spell->BusyCount, 0);
}

TEST_F(SpellDialogTest, TheLineEditedInTheDialogIsAChangeOfTheWordOrAnEditedLine) {
  text = "I saw teh dogg.";
  // "teh" became "thee" and the rest of the line is the same, so the press sends CommandChange
  // with that word alone.
  loop.Push([this] { Dialog().EditLine->SetText("I saw thee dogg."); });  // only the word
  Press("ButtonChange");
  // "thee" is read again and stops; now more than the word changes.
  loop.Push([this] { Dialog().EditLine->SetText("I saw thee dog!"); });
  Press("ButtonChange");
  spell->SetSynchronousCheck(true);
  spell->CheckString(text);
  // There is no third command, although "thee" is still in the text and not in the loaded word
  // list.
  EXPECT_EQ(spell->sent, (std::vector<std::string>{"Change thee", "ChangeEdited I saw thee dog!"}));
  EXPECT_EQ(text, "I saw thee dog!");
}

TEST_F(SpellDialogTest, IgnoreAllUndoAutoCorrectCancelAndTheTitleBar) {
  // None of these words is loaded. IgnoreAll moves past "xzx", and Undo takes the check back to it
  // for the AutoCorrect press.
  text = "xzx qqq zzq www";
  Press("ButtonIgnoreAll");
  Press("ButtonUndo");
  Press("ButtonAutoCorrect");  // to the first suggestion of xzx, if any
  Press("ButtonCancel");
  spell->SetSynchronousCheck(true);
  spell->CheckString(text);
  // Three or four entries are right: AutoCorrect is logged only if "xzx" has a suggestion. That is
  // why the last entry is read with back() and not by index.
  ASSERT_GE(spell->sent.size(), 3u);
  EXPECT_EQ(spell->sent[0], "IgnoreAll");
  EXPECT_EQ(spell->sent[1], "Undo");
  EXPECT_EQ(spell->sent.back(), "Cancel");
  EXPECT_FALSE(spell->CheckRunning);
  spell->sent.clear();
  // Closing the window during a check must send the same single Cancel as the button does.
  loop.Push([this] { Dialog().Close(); });
  spell->CheckString(text);
  EXPECT_EQ(spell->sent, (std::vector<std::string>{"Cancel"}));
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_TRUE(spell->CheckCancelled);
}

TEST_F(SpellDialogTest, ModalDialogRunsTheCheckInsideItsOwnLoop) {
  spell->SetDialogShowModal(true);
  // Both settings must give the same prompts and the same clean-up.
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    spell->SetDialogShowImmediate(immediate);
    spell->sent.clear();
    text = "teh cat dgo";
    std::vector<std::string> prompts;
    // The handler refers to the prompts list of this pass, so it is set anew in each one.
    spell->OnPromptWord = [&](platform::TObject*, const AnsiString& w, bool) {
      prompts.push_back(w);
      // The dialog must already be modal when the word is announced, whichever setting is in
      // force.
      EXPECT_TRUE(Dialog().Modal());
    };
    Press("ButtonIgnoreOnce");
    Press("ButtonIgnoreOnce");
    spell->SetSynchronousCheck(false);  // the modal loop alone carries the check
    spell->CheckString(text);
    // "cat" is loaded, so three words give two stops, one for each queued press.
    EXPECT_EQ(prompts, (std::vector<std::string>{"teh", "dgo"}));
    EXPECT_FALSE(spell->CheckRunning);
    EXPECT_EQ(spell->SpellDialogForm, nullptr);
    EXPECT_EQ(loop.Pending(), 0);
    EXPECT_EQ(spell->BusyCount, 0);
  }
  // A modal dialog with nothing to stop at opens and closes at once.
  text = "the cat";
  // No action is queued, so nothing but the end of the check can close the modal dialog.
  spell->CheckString(text);
  EXPECT_FALSE(spell->CheckRunning);
}

TEST_F(SpellDialogTest, TheDialogComingBackToTheFrontResumes) {
  platform::TMemo memo(nullptr);
  memo.SetText("xzx cat\r\nqqq");
  int activations = 0;
  spell->OnDialogActivate = [&](platform::TObject*) { ++activations; };
  spell->SetSynchronousCheck(false);
  // The check is not synchronous, so this call returns while the check is still running, stopped
  // with its dialog open.
  spell->CheckEditControl(&memo, 2);
  ASSERT_TRUE(spell->CheckRunning);
  // "xzx cat" takes offsets 0 to 6 and the line break 7 and 8, so 9 is the start of "qqq".
  memo.SetSel(9, 0);
  // Makes the resume start from the caret set above instead of from where the check stopped, which
  // is why "qqq" is selected below.
  spell->SetResumeFromLastPosition(false);
  Dialog().Activate();
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(spell->sent, (std::vector<std::string>{"Resume"}));
  EXPECT_EQ(memo.SelText(), "qqq");
  // Ends the check while the memo still exists, as it is a local of this test.
  spell->CommandCancel();
}

TEST_F(SpellDialogTest, BridgeControlAndAFormOfTheApplication) {
  platform::TForm form(nullptr);
  // Placed before the bridge control, so AttachDialogControl has to look past a component of
  // another class.
  new platform::TButton(&form);
  auto* ctrl = new TConfigurationDialogCtrl(&form);
  int available = 0, dictionaries = 0;
  ctrl->OnConfigurationAvailable = [&](platform::TObject*) { ++available; };
  ctrl->OnCustomDictionaryAvailable = [&](platform::TObject*) { ++dictionaries; };
  EXPECT_EQ(spell->AttachDialogControl(&form, nullptr), ctrl);
  EXPECT_EQ(ctrl->LexiumSpell(), spell);
  // The first call gave no dictionary, so this one raises the dictionary event for the first time
  // but must not raise the configuration event again.
  EXPECT_EQ(spell->AttachDialogControl(&form, spell->ActiveUserDictionary), ctrl);
  EXPECT_EQ(available, 1);  // taken only once
  EXPECT_EQ(dictionaries, 1);
  EXPECT_EQ(ctrl->CustomDictionary(), spell->ActiveUserDictionary);
  // A form without a bridge control gives null, and so does no form at all.
  platform::TForm empty(nullptr);
  EXPECT_EQ(spell->AttachDialogControl(&empty, nullptr), nullptr);
  EXPECT_EQ(spell->AttachDialogControl(nullptr, nullptr), nullptr);

  // The application's own dialog through OnCreateSpellDialog, given back at the end.
  std::vector<bool> creates;
  auto* own = new platform::TForm(nullptr);
  auto* own_ctrl = new TConfigurationDialogCtrl(own);
  own_ctrl->OnPromptWord = [&](platform::TObject*, const AnsiString& w, bool) {
    // Queued instead of called directly, so the command arrives after the prompt handler has
    // returned.
    loop.Push([own_ctrl] { own_ctrl->CommandIgnore(); });
    EXPECT_EQ(w, "xzx");
  };
  // Called twice in a check: with true to supply the form, and with false to hand it back at the
  // end.
  spell->OnCreateSpellDialog = [&](platform::TObject*, platform::TObject*& dialog, bool create) {
    creates.push_back(create);
    if (create) dialog = own;
  };
  text = "xzx";
  spell->SetSynchronousCheck(true);
  spell->CheckString(text);
  EXPECT_EQ(creates, (std::vector<bool>{true, false}));
  // The form is hidden but still alive after the check. The test made it and deletes it itself.
  EXPECT_FALSE(own->Visible);
  delete own;
}

// The dialog's texts are the component's UI texts, so a handler replaces them too.
TEST_F(SpellDialogTest, TheDialogsTextsComeFromGetUIString) {
  spell->OnGetString = [](platform::TObject*, TSpellLanguageString id, AnsiString& t) {
    if (id == lsIgnoreOnceButton) t = "Einmal ignorieren";
    if (id == lsRepeatedWordLabel) t = "Doppelt:";
  };
  loop.Push([this] { EXPECT_EQ(Dialog().ButtonIgnoreOnce->Caption, "Einmal ignorieren"); });
  Press("ButtonIgnoreOnce");
  loop.Push([this] { EXPECT_EQ(Dialog().LabelKind->Caption, "Doppelt:"); });
  Press("ButtonCancel");
  text = "xzx the the";
  spell->SetSynchronousCheck(true);
  spell->CheckString(text);
  EXPECT_EQ(loop.Pending(), 0);
}

// A form the application keeps and hands out for every check: the check's handlers are set
// once, taken off when the form is given back, and never outlive the component.
TEST_F(SpellDialogTest, AFormHandedOutAgainIsHookedOnce) {
  auto own = std::make_unique<platform::TForm>(nullptr);
  auto* own_ctrl = new TConfigurationDialogCtrl(own.get());
  int own_shows = 0, own_activations = 0;
  own->OnShow = [&](platform::TObject*) { ++own_shows; };
  own->OnActivate = [&](platform::TObject*) { ++own_activations; };
  spell->OnCreateSpellDialog = [&](platform::TObject*, platform::TObject*& dialog, bool create) {
    if (create) dialog = own.get();
  };
  platform::TMemo memo(nullptr);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    // Modeless: one resume per activation.
    spell->SetDialogShowModal(false);
    spell->SetSynchronousCheck(false);
    spell->sent.clear();
    memo.SetText("xzx cat");
    spell->CheckEditControl(&memo, 2);
    ASSERT_TRUE(spell->CheckRunning);
    own->Activate();
    EXPECT_EQ(spell->sent, (std::vector<std::string>{"Resume"}));
    EXPECT_EQ(own_activations, round);
    spell->CommandCancel();
    // Modal: one prompt per stop.
    spell->SetDialogShowModal(true);
    int prompts = 0;
    own_ctrl->OnPromptWord = [&](platform::TObject*, const AnsiString&, bool) {
      ++prompts;
      loop.Push([own_ctrl] { own_ctrl->CommandIgnore(); });
    };
    text = "xzx";
    spell->CheckString(text);
    own_ctrl->OnPromptWord = nullptr;
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(spell->CheckRunning);
    EXPECT_EQ(own_shows, 2 * round);
  }
  // Given back, the form holds only its own handlers and no component.
  EXPECT_EQ(own_ctrl->LexiumSpell(), nullptr);
  platform::FreeComponent(spell);
  own->Show();
  own->Activate();
  EXPECT_EQ(own_shows, 7);
  EXPECT_EQ(own_activations, 4);
}

// The component going while its check still shows the application's form.
TEST_F(SpellDialogTest, AKeptFormOutlivesTheComponent) {
  auto own = std::make_unique<platform::TForm>(nullptr);
  auto* own_ctrl = new TConfigurationDialogCtrl(own.get());
  spell->OnCreateSpellDialog = [&](platform::TObject*, platform::TObject*& dialog, bool create) {
    if (create) dialog = own.get();
  };
  spell->SetSynchronousCheck(false);
  text = "xzx cat";
  spell->CheckString(text);
  ASSERT_TRUE(own->Visible);
  platform::FreeComponent(spell);
  own->Activate();
  own->Hide();
  own->Show();
  own_ctrl->CommandIgnore();
  EXPECT_EQ(own_ctrl->LexiumSpell(), nullptr);
}

}  // namespace
}  // namespace lexium
