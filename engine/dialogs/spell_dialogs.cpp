#include "engine/dialogs/spell_dialogs.h"

#include <memory>

#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/dialogs/custom_dictionaries_form.h"
#include "engine/custom_dictionary.h"
#include "engine/dialogs/dictionary_editor_form.h"
#include "engine/dialogs/folder_picker_form.h"
#include "engine/dialogs/folder_picker_model.h"
#include "engine/dialogs/options_dialog_form.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/message_box.h"

namespace lexium {

namespace {

// A dialog form owned by the component for as long as it is shown.
template <class Form>
struct FormScope {
  Form* form;
  ~FormScope() { platform::FreeComponent(form); }
};

}  // namespace

TLexiumSpellDialogs::TLexiumSpellDialogs(TComponent* Owner) : TLexiumSpellBase(Owner) {
  FUIType = suiDialog;
}

platform::TFont TLexiumSpellDialogs::DefaultUIFont() {
  platform::TFont font;
  font.Name = "Tahoma";
  font.Height = -11;
  font.Color = platform::clWindowText;
  return font;
}

void TLexiumSpellDialogs::ChangeUILanguage(TSpellLanguageType value) {
  TLexiumSpellBase::ChangeUILanguage(value);
  // The pack picks its dialog style with the language; both styles look alike here.
}

TConfigurationDialogCtrl* AddDialogCtrl(platform::TForm& form) {
  auto* control = new TConfigurationDialogCtrl(&form);
  control->SetName("DialogCtrl");
  return control;
}

void ApplyDialogCommand(const TLexiumSpellBase& spell, platform::TControl& control,
                        TSpellDialogCommand command) {
  control.Visible = (spell.CommandsVisible() >> command) & 1u;
  control.Enabled = (spell.CommandsEnabled() >> command) & 1u;
}

bool TLexiumSpellDialogs::ShowOptionsDialog() {
  config_confirmed_ = false;
  TLexiumSpellBase::ShowOptionsDialog();
  return config_confirmed_;
}

// An assigned event is the dialog; otherwise the pack's form is shown, bound to the
// component through its bridge control. Confirmed or not, and also when the dialog fails,
// the busiest main dictionary leads afterwards.
void TLexiumSpellDialogs::DoShowConfigDialog(TComponent* AOwner) {
  TLexiumSpellBase::DoShowConfigDialog(AOwner);
  if (OnShowConfigDialog) return;
  try {
    FormScope<TSpellCheckConfigDialog> scope{DialogTypeConfiguration == sdOffice
                                                 ? new TSpellCheckConfigDialogV4(AOwner)
                                                 : new TSpellCheckConfigDialog(AOwner)};
    scope.form->HelpFile = HelpFile();
    scope.form->HelpContext = HelpCtxConfigDialog;
    AttachDialogControl(scope.form, nullptr);
    if (scope.form->ShowModal() == platform::mrOk && scope.form->Model()) {
      scope.form->Model()->Confirm();
      config_confirmed_ = true;
    }
  } catch (...) {
    PromoteBusiestDictionary();
    throw;
  }
  PromoteBusiestDictionary();
}

void TLexiumSpellDialogs::DoShowCustomDictionariesDialog(TComponent* AOwner) {
  TLexiumSpellBase::DoShowCustomDictionariesDialog(AOwner);
  if (OnShowCustomDictionariesDialog) return;
  FormScope<TCustomDictionariesDialog> scope{new TCustomDictionariesDialog(AOwner)};
  scope.form->HelpFile = HelpFile();
  scope.form->HelpContext = HelpCtxDictionariesDialog;
  AttachDialogControl(scope.form, nullptr);
  scope.form->ShowModal();
}

// The editor's changes are written when it closes, before the configuration is applied
// again, so the dictionaries reopened then read them.
void TLexiumSpellDialogs::DoShowEditCustomDictionaryDialog(TComponent* AOwner,
                                                           TCustomDictionary* CustomDictionary) {
  TLexiumSpellBase::DoShowEditCustomDictionaryDialog(AOwner, CustomDictionary);
  if (OnShowEditCustomDictionaryDialog) return;
  if (CustomDictionary) {
    FormScope<TDictionaryEditDialog> scope{new TDictionaryEditDialog(AOwner, EditorEntryKind)};
    scope.form->HelpFile = HelpFile();
    scope.form->HelpContext = HelpCtxDictionaryEditDialog;
    AttachDialogControl(scope.form, CustomDictionary);
    TDictionaryEditorModel* model = scope.form->Model();
    try {
      scope.form->ShowModal();
    } catch (...) {
      if (model) model->Close();
      throw;
    }
    const AnsiString error = model ? model->Close() : AnsiString();
    if (!error.empty()) platform::ShowMessage(error);
  }
  ApplyConfigurationChange(true);
}

void TLexiumSpellDialogs::DoShowAddDictionaryDir(TComponent* AOwner) {
  TLexiumSpellBase::DoShowAddDictionaryDir(AOwner);
  if (OnShowAddDictionaryDir) return;
  // Where the system has a folder dialog, that is the picker; a folder that cannot be
  // added is reported and the dialog comes again.
  const AnsiString title = UIText(*this, lsSelectFolderTitle);
  AnsiString chosen;
  if (platform::SystemFolderDialog(title, chosen)) {
    while (!chosen.empty()) {
      const AnsiString error = AddDictionaryFolder(*this, chosen);
      if (error.empty()) return;
      platform::ShowMessage(error);
      platform::SystemFolderDialog(title, chosen);
    }
    return;
  }
  FormScope<TFolderPickerDialog> scope{new TFolderPickerDialog(AOwner)};
  AttachDialogControl(scope.form, nullptr);
  scope.form->ShowModal();
}

}  // namespace lexium
