// The custom dictionaries dialog: the custom dictionary files with the ones in use and the
// active one marked, a name to type, and buttons to use, create, rename and delete. It
// only shows the rows of its model (custom_dictionaries_model.h) and reports the model's
// messages in a message box.
#pragma once

#include <vector>

#include "engine/custom_dictionaries_model.h"
#include "platform/forms.h"

namespace lexium {

class TLexiumSpellDialogs;

class TCustomDictionariesDialog : public platform::TForm {
 public:
  TCustomDictionariesDialog(platform::TComponent* AOwner, TLexiumSpellDialogs& spell);

  AnsiString HelpFile;
  THelpContext HelpContext = 0;

 private:
  void Refresh();
  AnsiString Selected() const;
  // Shows the model's message, if any; true when there was none.
  bool Report(const AnsiString& error);

  TLexiumSpellDialogs& spell_;
  TCustomDictionariesModel model_;
  std::vector<TDictionaryRow> rows_;
  platform::TListBox* list_ = nullptr;
  platform::TEdit* name_ = nullptr;
  platform::TButton* use_ = nullptr;
};

}  // namespace lexium
