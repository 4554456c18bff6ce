// The dictionary editor: one custom dictionary's entries of a chosen kind (added words,
// excluded words, auto-corrections with their replacements), a word and a replacement to
// type, and buttons to add, change and remove. Once its bridge control has the component
// and the dictionary it shows what its model (dictionary_editor_model.h) lists and reports
// the model's messages in a message box.
#pragma once

#include <memory>
#include <vector>

#include "engine/dialogs/dictionary_editor_model.h"
#include "platform/forms.h"

namespace lexium {

class TConfigurationDialogCtrl;

class TDictionaryEditDialog : public platform::TForm {
 public:
  // Opens on the entries of the kind (kIgnoreEntry, kExcludeEntry, kAutoCorrectEntry).
  TDictionaryEditDialog(platform::TComponent* AOwner, char kind);
  ~TDictionaryEditDialog() override;

  TConfigurationDialogCtrl* DialogCtrl = nullptr;

  AnsiString HelpFile;
  THelpContext HelpContext = 0;

  // None until the bridge control has the dictionary.
  TDictionaryEditorModel* Model() { return model_.get(); }

 private:
  void Build();
  void ShowKind(char kind);
  void ShowEntries();
  AnsiString SelectedWord() const;
  void Report(const AnsiString& error);

  std::unique_ptr<TDictionaryEditorModel> model_;
  TLexiumSpellBase* spell_ = nullptr;
  char kind_;
  std::vector<TDictionaryEntry> entries_;
  platform::TListBox* kinds_ = nullptr;
  platform::TListBox* list_ = nullptr;
  platform::TEdit* word_ = nullptr;
  platform::TEdit* replacement_ = nullptr;
};

}  // namespace lexium
