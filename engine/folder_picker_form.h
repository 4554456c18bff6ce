// The folder picker: the folders searched now, the folder to add, OK and Cancel. OK adds
// the folder through folder_picker_model.h and closes; a folder that cannot be added is
// reported and the dialog stays open.
#pragma once

#include "engine/spell_base.h"
#include "platform/forms.h"

namespace lexium {

class TFolderPickerDialog : public platform::TForm {
 public:
  TFolderPickerDialog(platform::TComponent* AOwner, TLexiumSpellBase& spell);

 private:
  TLexiumSpellBase& spell_;
  platform::TEdit* folder_ = nullptr;
};

}  // namespace lexium
