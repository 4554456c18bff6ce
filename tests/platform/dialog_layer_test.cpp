// Modal and modeless forms, the scripted and terminal message loops, the controls a dialog
// is built of, and message boxes with a choice.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"

namespace platform {
namespace {

// A small dialog: an edit, a list, a box, OK (mrOk) and Cancel (mrCancel).
struct Dialog {
  // Members are initialised in declaration order, so the form exists before the controls that take
  // it as owner. The order of the controls also gives the numbers the terminal shows: edit 1, list
  // 2, box 3, OK 4, Cancel 5.
  TForm* form = new TForm(nullptr);
  TEdit* edit = new TEdit(form);
  TListBox* list = new TListBox(form);
  TCheckBox* box = new TCheckBox(form);
  TButton* ok = new TButton(form);
  TButton* cancel = new TButton(form);
  // The names are what FindControl looks up; the captions are what the terminal prints, as in "2)
  // Words: 1 alpha, 2 beta".
  Dialog() {
    form->Caption = "Pick";
    edit->SetName("Edit");
    list->SetName("List");
    list->Caption = "Words";
    list->Items.Add("alpha");
    list->Items.Add("beta");
    box->SetName("Box");
    box->Caption = "Again";
    ok->SetName("Ok");
    ok->Caption = "OK";
    ok->ModalResult = mrOk;
    cancel->SetName("Cancel");
    cancel->Caption = "Cancel";
    cancel->ModalResult = mrCancel;
  }
  // Frees just the form: the controls are owned by it and go with it.
  ~Dialog() { FreeComponent(form); }
};

class DialogLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageLoop(&loop);
    SetFormBackend(&windows);
    SetMessageBoxes(&boxes);
  }
  // The services installed by SetUp are members of the fixture, so the global pointers must be
  // dropped before the fixture dies.
  void TearDown() override {
    SetMessageLoop(nullptr);
    SetFormBackend(nullptr);
    SetMessageBoxes(nullptr);
    SetTerminalStreams(nullptr, nullptr);
  }
  ScriptedMessageLoop loop;
  RecordingFormBackend windows;
  RecordingMessageBoxes boxes;
};

// The whole script is queued before ShowModal, because that call returns only once an action has
// ended the dialog.
TEST_F(DialogLayer, ModalFormRunsScriptedActionsUntilAButtonEndsIt) {
  Dialog d;
  int shows = 0;
  d.form->OnShow = [&](TObject*) { ++shows; };
  loop.Push([&] { FindControl<TEdit>(*d.form, "Edit").SetText("typed"); });
  loop.Push([&] { FindControl<TListBox>(*d.form, "List").Select(1); });
  loop.Push([&] { FindControl<TCheckBox>(*d.form, "Box").Toggle(); });
  loop.Push([&] { FindControl<TButton>(*d.form, "Ok").Click(); });
  EXPECT_EQ(d.form->ShowModal(), mrOk);
  EXPECT_EQ(d.edit->Text(), "typed");
  EXPECT_EQ(d.list->ItemIndex, 1);
  EXPECT_TRUE(d.box->Checked);
  EXPECT_FALSE(d.form->Visible);
  EXPECT_FALSE(d.form->Modal());
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(windows.shown, 1);
  EXPECT_EQ(windows.hidden, 1);
  // Ending the modal loop must also take the form off the stack of shown forms.
  EXPECT_EQ(TopmostForm(), nullptr);
}

TEST_F(DialogLayer, ModalFormEndsAsCancelWhenClosedOrHiddenAndDisabledButtonsDoNothing) {
  Dialog d;
  d.ok->Enabled = false;
  // A click that got through would end the dialog with mrOk and leave the Close below in the
  // queue.
  loop.Push([&] { d.ok->Click(); });
  loop.Push([&] { d.form->Close(); });
  EXPECT_EQ(d.form->ShowModal(), mrCancel);
  EXPECT_EQ(loop.Pending(), 0);

  loop.Push([&] { d.form->Hide(); });
  EXPECT_EQ(d.form->ShowModal(), mrCancel);

  // OnClose refusing keeps it open.
  d.form->OnClose = [](TObject*, TCloseAction& action) { action = caNone; };
  // With OnClose answering caNone this action must not end the loop. The result would be mrCancel
  // either way, so it is the empty queue checked at the end that shows the second action ran too.
  loop.Push([&] { d.form->Close(); });
  loop.Push([&] { d.cancel->Click(); });
  EXPECT_EQ(d.form->ShowModal(), mrCancel);
  EXPECT_EQ(loop.Pending(), 0);
}

TEST_F(DialogLayer, AScriptThatRunsDryFailsInsteadOfHangingAndHidesTheForm) {
  Dialog d;
  // Toggling the box sets no modal result, so the loop asks for another action and finds none.
  loop.Push([&] { d.box->Toggle(); });
  EXPECT_THROW(d.form->ShowModal(), ScriptRanDry);
  EXPECT_FALSE(d.form->Visible);
  EXPECT_FALSE(d.form->Modal());
  // The same holds outside a modal loop: one message asked of an empty script throws.
  EXPECT_THROW(HandleMessage(), ScriptRanDry);
}

TEST_F(DialogLayer, AnErrorInAHandlerGoesToAMessageBoxAndTheLoopGoesOn) {
  Dialog d;
  d.box->OnClick = [](TObject*) { throw std::runtime_error("box failed"); };
  // Toggle runs OnClick, whose exception must not leave ShowModal. The loop passes its text to the
  // message boxes and takes the next action, which ends the dialog with mrOk.
  loop.Push([&] { d.box->Toggle(); });
  loop.Push([&] { d.ok->Click(); });
  EXPECT_EQ(d.form->ShowModal(), mrOk);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "box failed");
}

TEST_F(DialogLayer, AFormReleasedByItsOwnButtonIsFreedAfterTheMessage) {
  // Made by hand rather than with Dialog, whose destructor would free the form a second time.
  auto* form = new TForm(nullptr);
  auto* button = new TButton(form);
  bool freed = false;
  // Owned by the form, so its destructor runs when the form is freed. The flag lives in the test
  // and outlasts both.
  struct Watch : TComponent {
    bool* flag;
    Watch(TComponent* owner, bool* f) : TComponent(owner), flag(f) {}
    ~Watch() override { *flag = true; }
  };
  new Watch(form, &freed);
  button->OnClick = [form](TObject*) { form->Release(); };
  form->Show();
  loop.Push([button] { button->Click(); });
  // The button belongs to the form, so freeing the form inside OnClick would destroy the button in
  // the middle of its own Click. Release puts it off until the action has returned, still within
  // this one message.
  HandleMessage();
  EXPECT_TRUE(freed);
  EXPECT_EQ(TopmostForm(), nullptr);

  // A modal form released from its own button ends its loop and is freed on the way out.
  freed = false;
  form = new TForm(nullptr);
  button = new TButton(form);
  new Watch(form, &freed);
  button->OnClick = [form](TObject*) { form->Release(); };
  loop.Push([button] { button->Click(); });
  // The form is gone once this returns, so nothing but the flag may be looked at afterwards.
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_TRUE(freed);
}

TEST_F(DialogLayer, ShownFormsStackAndModelessShowOnlyBringsForward) {
  Dialog a, b;
  a.form->Show();
  b.form->Show();
  EXPECT_EQ(TopmostForm(), b.form);
  // The form is already visible: it moves to the top without a second call to the backend, which
  // is why the count below stays at 2.
  a.form->Show();
  EXPECT_EQ(TopmostForm(), a.form);
  EXPECT_EQ(windows.shown, 2);
  a.form->Hide();
  EXPECT_EQ(TopmostForm(), b.form);
  EXPECT_THROW(FindControl<TEdit>(*b.form, "Missing"), std::logic_error);
  // A control named "Ok" exists but is a button; a wrong type fails like a missing name.
  EXPECT_THROW(FindControl<TEdit>(*b.form, "Ok"), std::logic_error);
}

TEST(EditControl, SelectionLinesAndReplacement) {
  TMemo memo(nullptr);
  memo.SetText("one two\r\nthree\r\n\r\nfour");
  // Offsets count both characters of each line break: "one two" and its break take 9, "three"
  // brings it to 16, the empty line to 18, where "four" starts.
  EXPECT_EQ(memo.LineCount(), 4);
  EXPECT_EQ(memo.LineIndex(1), 9);
  EXPECT_EQ(memo.LineIndex(3), 18);
  EXPECT_EQ(memo.LineIndex(4), -1);
  EXPECT_EQ(memo.Line(1), "three");
  EXPECT_EQ(memo.Line(2), "");
  EXPECT_EQ(memo.LineFromChar(0), 0);
  EXPECT_EQ(memo.LineFromChar(9), 1);
  // A position past the end belongs to the last line.
  EXPECT_EQ(memo.LineFromChar(1000), 3);
  memo.SetSel(4, 3);
  EXPECT_EQ(memo.SelText(), "two");
  // The text goes in at 4 and is one character long, so the caret lands at 5 with nothing
  // selected.
  memo.ReplaceSel("2");
  EXPECT_EQ(memo.Line(0), "one 2");
  EXPECT_EQ(memo.SelStart(), 5);
  EXPECT_EQ(memo.SelLength(), 0);
  memo.SetSel(-5, 1000);  // clamped
  EXPECT_EQ(memo.SelStart(), 0);
  EXPECT_EQ(memo.SelLength(), memo.TextLength());
  // The start is pulled back to the end of the text, which leaves no characters for the length to
  // cover.
  memo.SetSel(1000, 5);
  EXPECT_EQ(memo.SelStart(), memo.TextLength());
  EXPECT_EQ(memo.SelLength(), 0);
}

TEST_F(DialogLayer, MessageDlgAnswersFromTheQueueAndANoteNeedsNoAnswer) {
  // One answer for three calls: the first takes it, the box with just OK needs none, and the third
  // finds the queue empty and throws.
  boxes.answers = {mrYes};
  EXPECT_EQ(MessageDlg("Spelling", "More?", mtInformation, mbYes | mbNo), mrYes);
  EXPECT_EQ(MessageDlg("Spelling", "Done.", mtInformation, mbOK), mrOk);
  EXPECT_THROW(MessageDlg("Spelling", "More?", mtInformation, mbYes | mbNo), ScriptRanDry);
  // The call that threw is recorded as well.
  ASSERT_EQ(boxes.dialogs.size(), 3u);
  EXPECT_EQ(boxes.dialogs[0].type, mtInformation);
  EXPECT_EQ(boxes.dialogs[0].buttons, mbYes | mbNo);
  // Closing a box counts as Cancel where it has that button, and as No for a plain Yes/No.
  EXPECT_EQ(ClosedBoxAnswer(mbYes | mbNo), mrNo);
  EXPECT_EQ(ClosedBoxAnswer(mbOK | mbCancel), mrCancel);
}

// The terminal backends, fed from a string.
class TerminalDialog : public ::testing::Test {
 protected:
  // Nothing is read here; the typed lines wait until a form or a box asks for them. Output keeps
  // gathering in one stream over several calls.
  void Run(const std::string& typed) {
    in.str(typed);
    SetTerminalStreams(&in, &out);
  }
  // The terminal's boxes, forms and loop, also where the platform has windows of its own.
  void SetUp() override {
    SetMessageBoxes(&TerminalMessageBoxes());
    SetFormBackend(&TerminalFormBackend());
    SetMessageLoop(&TerminalMessageLoop());
  }
  void TearDown() override {
    SetTerminalStreams(nullptr, nullptr);
    SetMessageBoxes(nullptr);
    SetFormBackend(nullptr);
    SetMessageLoop(nullptr);
  }
  std::istringstream in;
  std::ostringstream out;
};

TEST_F(TerminalDialog, OneRendererDrivesEveryKindOfControl) {
  Dialog d;
  auto* memo = new TMemo(d.form);
  memo->Caption = "Text";
  memo->SetText("I saw teh\r\ndog");
  // Six characters in, three long: "teh", which the terminal shows in brackets.
  memo->SetSel(6, 3);
  d.cancel->Enabled = false;
  // Controls: 1 edit, 2 list, 3 box, 4 OK, 5 Cancel, 6 memo.
  Run("1 new text\n2 2\n3\n9\nxyz\n5\n6 a\\nb\n4\n");
  EXPECT_EQ(d.form->ShowModal(), mrOk);
  EXPECT_EQ(d.edit->Text(), "new text");
  EXPECT_EQ(d.list->ItemIndex, 1);
  EXPECT_TRUE(d.box->Checked);
  EXPECT_EQ(memo->Text(), "a\r\nb");
  const std::string shown = out.str();
  EXPECT_NE(shown.find("== Pick =="), std::string::npos);
  EXPECT_NE(shown.find("| I saw [teh]"), std::string::npos);
  EXPECT_NE(shown.find("5) <Cancel> (disabled)"), std::string::npos);
  EXPECT_NE(shown.find("2) Words: 1 alpha, 2 beta"), std::string::npos);
  EXPECT_NE(shown.find("(no control 9)"), std::string::npos);
  EXPECT_NE(shown.find("(that control is disabled)"), std::string::npos);
}

// Typed text the code page cannot hold ("日本" would become "??") is refused with a message
// and leaves the edit as it was; "café" arrives whole.
TEST_F(TerminalDialog, TypedTextOutsideTheCodePageIsRefused) {
  Dialog d;
  // The first line's UTF-8 pair C3 A9 is stored as the single byte E9. The second is refused as a
  // whole, so the edit still holds the first when 4 presses OK.
  Run("1 caf\xC3\xA9\n1 \xE6\x97\xA5\xE6\x9C\xAC\n4\n");
  EXPECT_EQ(d.form->ShowModal(), mrOk);
  EXPECT_EQ(d.edit->Text(), "caf\xE9");
  EXPECT_NE(out.str().find("holds characters outside Windows-1252"), std::string::npos) << out.str();
}

TEST_F(TerminalDialog, AnEmptyLineOrTheEndOfInputClosesAndNothingShownEndsTheLoop) {
  Dialog d;
  Run("\n");
  EXPECT_EQ(d.form->ShowModal(), mrCancel);
  Run("");
  EXPECT_EQ(d.form->ShowModal(), mrCancel);
  // Both dialogs have closed by now, so no form is left for the loop to serve.
  EXPECT_THROW(TerminalMessageLoop().HandleMessage(), MessageLoopEnded);
}

TEST_F(TerminalDialog, MessageDlgReadsTheAnswerAndAnEndedInputClosesTheBox) {
  // "maybe" is no answer to Yes/No, so the box reads on and takes the y. That uses up the input,
  // and the second box is closed with No.
  Run("maybe\ny\n");
  EXPECT_EQ(MessageDlg("Spelling", "More?", mtInformation, mbYes | mbNo), mrYes);
  EXPECT_NE(out.str().find("[information] Spelling: More?"), std::string::npos);
  EXPECT_EQ(MessageDlg("Spelling", "More?", mtInformation, mbYes | mbNo), mrNo);
}

}  // namespace
}  // namespace platform
