// The folder picker: the folders searched now, the folder to add, OK and Cancel; it is
// filled once its bridge control is bound. OK adds
// the folder through folder_picker_model.h and closes; a folder that cannot be added is
// reported and the dialog stays open.
#pragma once

#include "engine/spell_base.h"
#include "platform/forms.h"

namespace lexium {

class TConfigurationDialogCtrl;

class TFolderPickerDialog : public platform::TForm {
 public:
  explicit TFolderPickerDialog(platform::TComponent* AOwner);

  TConfigurationDialogCtrl* DialogCtrl = nullptr;

 private:
  void Build();

  TLexiumSpellBase* spell_ = nullptr;
  platform::TEdit* folder_ = nullptr;
};

}  // namespace lexium
