#include "engine/folder_picker_form.h"

#include "engine/folder_picker_model.h"
#include "engine/ui_strings.h"
#include "platform/control_builder.h"
#include "platform/message_box.h"

namespace lexium {

using platform::NewControl;
using platform::TButton;

TFolderPickerDialog::TFolderPickerDialog(platform::TComponent* AOwner, TLexiumSpellBase& spell)
    : TForm(AOwner), spell_(spell) {
  SetName("FolderPickerDialog");
  Caption = UIText(spell_, lsSelectFolderTitle);
  Position = platform::poScreenCenter;
  NewControl<platform::TLabel>(this, this, "LabelFolders", SearchFoldersText(spell_));
  folder_ = NewControl<platform::TEdit>(this, this, "EditFolder", UIText(spell_, lsFolderLabel));
  auto* ok = NewControl<TButton>(this, this, "ButtonOk", UIText(spell_, lsOK));
  auto* cancel = NewControl<TButton>(this, this, "ButtonCancel", UIText(spell_, lsCancel));
  cancel->ModalResult = platform::mrCancel;
  ok->OnClick = [this](platform::TObject*) {
    const AnsiString error = AddDictionaryFolder(spell_, folder_->Text());
    if (error.empty()) {
      ModalResult = platform::mrOk;
    } else {
      platform::ShowMessage(error);
    }
  };
}

}  // namespace lexium
