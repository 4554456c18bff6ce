#include "engine/dialogs/custom_dictionaries_form.h"

#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/dialogs/spell_dialogs.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/control_builder.h"
#include "platform/message_box.h"

namespace lexium {

using platform::NewControl;
using platform::TButton;

TCustomDictionariesDialog::TCustomDictionariesDialog(platform::TComponent* AOwner) : TForm(AOwner) {
  SetName("CustomDictionariesDialog");
  Position = platform::poScreenCenter;
  DialogCtrl = AddDialogCtrl(*this);
  DialogCtrl->OnConfigurationAvailable = [this](platform::TObject*) {
    if (model_) return;
    spell_ = DialogCtrl->LexiumSpell();
    model_ = std::make_unique<TCustomDictionariesModel>(*spell_);
    Build();
  };
}

TCustomDictionariesDialog::~TCustomDictionariesDialog() = default;

void TCustomDictionariesDialog::Build() {
  Caption = UIText(*spell_, lsCustomDictionariesTitle);
  list_ = NewControl<platform::TListBox>(this, this, "ListBoxDictionaries",
                                         FieldCaption(*spell_, lsCustomDictionariesLabel));
  name_ = NewControl<platform::TEdit>(this, this, "EditName",
                                      FieldCaption(*spell_, lsDictionaryNameLabel));
  use_ = NewControl<TButton>(this, this, "ButtonUse", UIText(*spell_, lsUseButton));
  auto* make = NewControl<TButton>(this, this, "ButtonNew", UIText(*spell_, lsNewButton));
  auto* rename = NewControl<TButton>(this, this, "ButtonRename", UIText(*spell_, lsRenameButton));
  auto* remove = NewControl<TButton>(this, this, "ButtonDelete", UIText(*spell_, lsDeleteButton));
  auto* close = NewControl<TButton>(this, this, "ButtonClose", UIText(*spell_, lsClose));
  close->ModalResult = platform::mrOk;

  list_->OnClick = [this](platform::TObject*) {
    const int at = list_->ItemIndex;
    const bool in_use = at >= 0 && rows_[static_cast<std::size_t>(at)].InUse;
    use_->Caption = UIText(*spell_, in_use ? lsStopUsingButton : lsUseButton);
    if (at >= 0) name_->SetText(rows_[static_cast<std::size_t>(at)].Name);
  };
  use_->OnClick = [this](platform::TObject*) {
    const int at = list_->ItemIndex;
    if (at < 0) {
      Report(UIText(*spell_, lsNoDictionarySelected));
      return;
    }
    const TDictionaryRow row = rows_[static_cast<std::size_t>(at)];
    model_->Use(row.Name, !row.InUse);
    Refresh();
  };
  make->OnClick = [this](platform::TObject*) {
    if (Report(model_->New(name_->Text()))) Refresh();
  };
  rename->OnClick = [this](platform::TObject*) {
    if (Report(model_->Rename(Selected(), name_->Text()))) Refresh();
  };
  remove->OnClick = [this](platform::TObject*) {
    const AnsiString name = Selected();
    if (name.empty()) {
      Report(UIText(*spell_, lsNoDictionarySelected));
      return;
    }
    if (platform::MessageDlg(Caption, UIText(*spell_, lsConfirmDelete, name),
                             platform::mtConfirmation,
                             platform::mbYes | platform::mbNo) != platform::mrYes)
      return;
    Report(model_->Delete(name));
    Refresh();
  };
  Refresh();
}

void TCustomDictionariesDialog::Refresh() {
  const AnsiString selected = Selected();
  rows_ = model_->Rows();
  list_->Items.Clear();
  list_->ItemIndex = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    list_->Items.Add(DictionaryRowText(*spell_, rows_[i]));
    if (!selected.empty() && rows_[i].Name == selected) list_->ItemIndex = static_cast<int>(i);
  }
  use_->Caption = UIText(*spell_, lsUseButton);
  if (list_->ItemIndex >= 0) list_->OnClick(list_);
}

AnsiString TCustomDictionariesDialog::Selected() const {
  const int at = list_->ItemIndex;
  if (at < 0 || at >= static_cast<int>(rows_.size())) return AnsiString();
  return rows_[static_cast<std::size_t>(at)].Name;
}

bool TCustomDictionariesDialog::Report(const AnsiString& error) {
  if (error.empty()) return true;
  platform::ShowMessage(error);
  return false;
}

}  // namespace lexium
