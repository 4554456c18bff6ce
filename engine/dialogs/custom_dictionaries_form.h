// The custom dictionaries dialog: the custom dictionary files with the ones in use and the
// active one marked, a name to type, and buttons to use, create, rename and delete. It
// only shows the rows of its model (custom_dictionaries_model.h) and reports the model's
// messages in a message box.
#pragma once

#include <memory>
#include <vector>

#include "engine/dialogs/custom_dictionaries_model.h"
#include "platform/forms.h"

namespace lexium {

class TConfigurationDialogCtrl;

class TCustomDictionariesDialog : public platform::TForm {
 public:
  explicit TCustomDictionariesDialog(platform::TComponent* AOwner);
  ~TCustomDictionariesDialog() override;

  TConfigurationDialogCtrl* DialogCtrl = nullptr;

  AnsiString HelpFile;
  THelpContext HelpContext = 0;

 private:
  void Build();
  void Refresh();
  AnsiString Selected() const;
  // Shows the model's message, if any; true when there was none.
  bool Report(const AnsiString& error);

  TLexiumSpellBase* spell_ = nullptr;
  std::unique_ptr<TCustomDictionariesModel> model_;
  std::vector<TDictionaryRow> rows_;
  platform::TListBox* list_ = nullptr;
  platform::TEdit* name_ = nullptr;
  platform::TButton* use_ = nullptr;
};

}  // namespace lexium
