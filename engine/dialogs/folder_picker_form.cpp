/*
 * Sets up the folder dialog in two stages, because its captions and folder list come from the
 * spelling component. The constructor prepares only the form and a handler on the bridge control;
 * when a configuration becomes available, the handler keeps the component's pointer and calls
 * Build. From then on OK passes the typed text to AddDictionaryFolder.
 */
#include "engine/dialogs/folder_picker_form.h"

#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/dialogs/folder_picker_model.h"
#include "engine/dialogs/spell_dialogs.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/control_builder.h"
#include "platform/message_box.h"

namespace lexium {

using platform::NewControl;
using platform::TButton;

TFolderPickerDialog::TFolderPickerDialog(platform::TComponent* AOwner) : TForm(AOwner) {
  SetName("FolderPickerDialog");
  Position = platform::poScreenCenter;
  DialogCtrl = AddDialogCtrl(*this);
  DialogCtrl->OnConfigurationAvailable = [this](platform::TObject*) {
    // A set spell_ marks the dialog as filled; without this test a second notification would
    // create the controls again.
    if (spell_) return;
    spell_ = DialogCtrl->LexiumSpell();
    Build();
  };
}

void TFolderPickerDialog::Build() {
  Caption = UIText(*spell_, lsSelectFolderTitle);
  NewControl<platform::TLabel>(this, this, "LabelFolders", SearchFoldersText(*spell_));
  folder_ =
      NewControl<platform::TEdit>(this, this, "EditFolder", FieldCaption(*spell_, lsFolderLabel));
  auto* ok = NewControl<TButton>(this, this, "ButtonOk", UIText(*spell_, lsOK));
  auto* cancel = NewControl<TButton>(this, this, "ButtonCancel", UIText(*spell_, lsCancel));
  cancel->ModalResult = platform::mrCancel;
  ok->Default = true;
  // OK has no ModalResult of its own, unlike Cancel, so a refused folder leaves the form open.
  ok->OnClick = [this](platform::TObject*) {
    const AnsiString error = AddDictionaryFolder(*spell_, folder_->Text());
    if (error.empty()) {
      ModalResult = platform::mrOk;
    } else {
      platform::ShowMessage(error);
    }
  };
}

}  // namespace lexium
