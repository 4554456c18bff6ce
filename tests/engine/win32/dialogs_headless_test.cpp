// Windows without a display (a service, a headless test run): nobody can answer a window,
// so every form and box answers at once as if its title bar's close button had been
// pressed, and nothing waits forever. With a display every case is skipped (the windows
// themselves are dialogs_gui_test.cpp's).
#include <gtest/gtest.h>

#include "engine/spell.h"
#include "platform/control_builder.h"
#include "platform/message_box.h"
#include "platform/win32/win32_forms.h"
#include "tests/support/spell_fixture.h"

namespace lexium {
namespace {

class HeadlessTest : public testing_support::SpellTest<TLexiumSpell> {
 protected:
  void SetUp() override {
    if (platform::win32::DisplayAvailable()) GTEST_SKIP() << "a display is there";
  }
};

TEST_F(HeadlessTest, FormsAndBoxesAnswerAsClosed) {
  platform::TForm form(nullptr);
  form.Caption = "A question";
  auto* ok = platform::NewControl<platform::TButton>(&form, &form, "ButtonOk", "OK");
  ok->ModalResult = platform::mrOk;
  EXPECT_EQ(form.ShowModal(), platform::mrCancel);
  EXPECT_FALSE(form.Visible);

  struct Case {
    platform::TMsgDlgButtons buttons;
    int answer;
  } const cases[] = {
      {platform::mbOK, platform::mrOk},
      {platform::mbYes | platform::mbNo, platform::mrNo},
      {platform::mbYes | platform::mbNo | platform::mbCancel, platform::mrCancel},
      {platform::mbOK | platform::mbCancel, platform::mrCancel},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::MessageDlg("Spelling", "Go on?", platform::mtConfirmation, c.buttons), c.answer)
        << c.buttons;

  AnsiString chosen = "left over";
  EXPECT_TRUE(platform::SystemFolderDialog("Select a folder", chosen));  // the system's, cancelled
  EXPECT_EQ(chosen, "");
}

TEST_F(HeadlessTest, TheDialogsAndAWaitingCheckComeBackUnchanged) {
  PutMain("C:\\dict\\American.adm", {"I", "saw", "the", "cat"});
  spell->ConfigStore->SetLoaded(true);
  const auto before = stored;
  EXPECT_FALSE(spell->ShowOptionsDialog());
  spell->ShowCustomDictionariesDialog();
  spell->ShowAddDictionaryDir();
  EXPECT_EQ(spell->ConfigStore->GetNewPaths()->Count(), 0);
  EXPECT_EQ(stored, before);

  spell->SetSynchronousCheck(true);
  AnsiString text = "I saw teh cat";
  spell->CheckString(text);  // the spelling dialog closed at once cancels the check
  EXPECT_EQ(text, "I saw teh cat");
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_EQ(spell->BusyCount, 0);
}

}  // namespace
}  // namespace lexium
