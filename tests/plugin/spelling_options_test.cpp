// The options window's "Configure Spell Checker Options" as a user works it: the spelling
// options dialog changes what the next query answers and what the next start reads, and
// a word added through the dictionary editor is accepted.
#include <gtest/gtest.h>

#include "engine/configuration.h"
#include "engine/spell.h"
#include "platform/message_loop.h"
#include "tests/plugin/plugin_in_process.h"
#include "tests/support/spell_fixture.h"

namespace quorspell_test {
namespace {

using platform::FindControl;

class SpellingOptionsTest : public InProcessTest {
 protected:
  void SetUp() override {
    InProcessTest::SetUp();
    platform::SetMessageLoop(&loop);
    files.fake.folders.insert("C:\\Quor\\Plugins\\QuorSpell\\dict");
    files.fake.files["C:\\Quor\\Plugins\\QuorSpell\\dict\\American.adm"] =
        testing_support::MainDictionaryBytes({"hello", "world"});
    form->StartUp();
  }
  void TearDown() override {
    platform::SetMessageLoop(nullptr);
    InProcessTest::TearDown();
  }
  // The library unloaded and loaded again, over the same files and registry.
  void Restart() {
    platform::FreeComponent(form);
    quorspell::ResetModuleState();
    std::strcpy(quorspell::PluginDir, "C:\\Quor\\Plugins\\QuorSpell\\");
    std::strcpy(quorspell::UserDataDir, "C:\\Quor\\UserData\\");
    form = new quorspell::TAdvConfigForm(nullptr);
    quorspell::AdvConfigForm = form;
    form->StartUp();
  }
  bool Correct(const char* word) {
    form->ClearResults();
    return form->CheckWord(word);
  }
  template <class T>
  void Do(const char* name, std::function<void(T&)> action) {
    loop.Push([name, action] { action(FindControl<T>(*platform::TopmostForm(), name)); });
  }
  void Click(const char* name) {
    Do<platform::TButton>(name, [](platform::TButton& b) { b.Click(); });
  }

  platform::ScriptedMessageLoop loop;
};

TEST_F(SpellingOptionsTest, OptionsHoldFromTheNextQueryAndAfterARestart) {
  EXPECT_FALSE(Correct("abc123"));
  Do<platform::TCheckBox>("CheckBoxNumbers", [](platform::TCheckBox& b) { b.Toggle(); });
  Click("ButtonOk");
  form->ButtonConfigSpellCheckerOptions->Click();
  EXPECT_EQ(loop.Pending(), 0);
  EXPECT_EQ(form->FormStyle, platform::fsStayOnTop);
  EXPECT_TRUE(Correct("abc123"));
  Restart();
  EXPECT_TRUE(Correct("abc123"));

  // A word added through the dictionary editor is accepted at once and after a restart.
  EXPECT_FALSE(Correct("qzxv"));
  Click("ButtonEditAdded");
  Do<platform::TEdit>("EditWord", [](platform::TEdit& e) { e.SetText("qzxv"); });
  Click("ButtonAdd");
  Click("ButtonClose");
  Click("ButtonOk");
  form->ButtonConfigSpellCheckerOptions->Click();
  EXPECT_TRUE(Correct("qzxv"));
  Restart();
  EXPECT_TRUE(Correct("qzxv"));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SpellingOptionsTest, AUsersCapitalisedWordIsCorrectAsTyped) {
  Click("ButtonEditAdded");
  Do<platform::TEdit>("EditWord", [](platform::TEdit& e) { e.SetText("Quorblat"); });
  Click("ButtonAdd");
  Click("ButtonClose");
  Click("ButtonOk");
  form->ButtonConfigSpellCheckerOptions->Click();
  form->ClearResults();
  EXPECT_TRUE(form->CheckWord("quorblat", "Quorblat"));
  EXPECT_EQ(form->CurrentWord, "Quorblat");
  platform::AnsiString caption, launch, group;
  int type = 0;
  form->GetResultItem(0, caption, launch, group, type);
  EXPECT_EQ(caption, "CORRECT: Quorblat");
  EXPECT_EQ(form->SuggestionList->Count(), 0);
  // Typed in lower case it is not the user's word.
  form->ClearResults();
  EXPECT_FALSE(form->CheckWord("quorblat", "quorblat"));
}

}  // namespace
}  // namespace quorspell_test
