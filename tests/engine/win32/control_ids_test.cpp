// Each control's window id comes from its name (tests and tools find it by that): within
// one dialog no two names may give one id, or GetDlgItem would find the wrong control.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/custom_dictionary.h"
#include "engine/dialogs/custom_dictionaries_form.h"
#include "engine/dialogs/dictionary_editor_form.h"
#include "engine/dialogs/folder_picker_form.h"
#include "engine/dialogs/options_dialog_form.h"
#include "engine/dialogs/spell_dialog.h"
#include "engine/spell.h"
#include "platform/win32/win32_forms.h"
#include "tests/support/spell_fixture.h"

namespace lexium {
namespace {

class ControlIdsTest : public testing_support::SpellTest<TLexiumSpell> {
 protected:
  // The names of the form's controls that share an id with another.
  static std::vector<std::string> Clashes(const platform::TComponent& form) {
    std::map<int, std::string> seen;
    std::vector<std::string> clashes;
    struct Walk {
      static void Controls(const platform::TComponent& root, std::map<int, std::string>& seen,
                           std::vector<std::string>& clashes) {
        for (int i = 0; i < root.ComponentCount(); ++i) {
          const platform::TComponent* c = root.Components(i);
          if (dynamic_cast<const platform::TControl*>(c)) {
            auto [at, fresh] = seen.emplace(platform::win32::ControlId(c->Name()), c->Name());
            if (!fresh) clashes.push_back(at->second + " and " + c->Name());
          }
          Controls(*c, seen, clashes);
        }
      }
    };
    Walk::Controls(form, seen, clashes);
    return clashes;
  }
};

TEST_F(ControlIdsTest, NoTwoControlsOfADialogShareAnId) {
  LoadWith({"alpha"});
  TCustomDictionary dictionary;
  dictionary.OpenCustomFile("C:\\dict\\own.adu");
  std::vector<std::unique_ptr<platform::TForm>> forms;
  forms.emplace_back(new TSpellCheckConfigDialogV4(nullptr));
  forms.emplace_back(new TCustomDictionariesDialog(nullptr));
  forms.emplace_back(new TFolderPickerDialog(nullptr));
  forms.emplace_back(new TDictionaryEditDialog(nullptr, kIgnoreEntry));
  forms.emplace_back(new TSpellDialog(nullptr));
  for (auto& form : forms) {
    spell->AttachDialogControl(form.get(), dynamic_cast<TDictionaryEditDialog*>(form.get()) ? &dictionary : nullptr);
    EXPECT_GT(form->ComponentCount(), 3) << form->Name();  // built
    EXPECT_EQ(Clashes(*form), std::vector<std::string>{}) << form->Name();
  }
}

}  // namespace
}  // namespace lexium
