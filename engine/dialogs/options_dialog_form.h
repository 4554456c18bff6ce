// The spelling options dialog: the option set as check boxes, the main, custom and
// word-processor dictionaries with the active one, the quote characters, buttons for the
// custom dictionaries dialog, the dictionary editor and the folder picker, OK and Cancel.
// It reaches the spelling component through its bridge control: once AttachDialogControl
// binds it, the dialog fills itself from its model (options_dialog_model.h) and hands the
// model the user's choices; TLexiumSpellDialogs (spell_dialogs.h) shows it and confirms
// the model on OK.
#pragma once

#include <memory>
#include <vector>

#include "engine/dialogs/options_dialog_model.h"
#include "platform/forms.h"

namespace lexium {

class TConfigurationDialogCtrl;

// The classic options dialog.
class TSpellCheckConfigDialog : public platform::TForm {
 public:
  explicit TSpellCheckConfigDialog(platform::TComponent* AOwner);
  ~TSpellCheckConfigDialog() override;

  TConfigurationDialogCtrl* DialogCtrl = nullptr;
  // None until the bridge control is bound.
  TOptionsDialogModel* Model() { return model_.get(); }

  AnsiString HelpFile;
  THelpContext HelpContext = 0;

  // Shows the model's dictionaries again (after another dialog changed them).
  void RefreshLists();

 private:
  struct DictionaryList {
    platform::TListBox* List = nullptr;
    platform::TButton* Use = nullptr;
    std::vector<TDictionaryRow> Rows;
  };
  void BuildOptions();
  void BuildDictionaries();
  void BuildButtons();
  platform::TButton* AddButton(const char* name, TSpellLanguageString caption,
                               TSpellDialogCommand command);
  void ShowRows(DictionaryList& list, std::vector<TDictionaryRow> rows);
  // The selected row's name, empty when none is selected.
  static AnsiString Selected(const DictionaryList& list);
  // The editor on the selected custom dictionary, or the active one.
  void EditDictionary(char kind);
  void ShowSearchFolders();

  TLexiumSpellBase* spell_ = nullptr;
  std::unique_ptr<TOptionsDialogModel> model_;
  DictionaryList main_, custom_, msword_;
  platform::TLabel* folders_ = nullptr;
};

// The Office-style options dialog; here it looks like the classic one.
class TSpellCheckConfigDialogV4 : public TSpellCheckConfigDialog {
 public:
  using TSpellCheckConfigDialog::TSpellCheckConfigDialog;
};

}  // namespace lexium
