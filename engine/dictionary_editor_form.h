// The dictionary editor: one custom dictionary's entries of a chosen kind (added words,
// excluded words, auto-corrections with their replacements), a word and a replacement to
// type, and buttons to add, change and remove. It only shows what its model
// (dictionary_editor_model.h) lists and reports the model's messages in a message box.
#pragma once

#include <vector>

#include "engine/dictionary_editor_model.h"
#include "platform/forms.h"

namespace lexium {

class TLexiumSpellDialogs;

class TDictionaryEditDialog : public platform::TForm {
 public:
  // Opens on the entries of the kind (kIgnoreEntry, kExcludeEntry, kAutoCorrectEntry).
  TDictionaryEditDialog(platform::TComponent* AOwner, TLexiumSpellDialogs& spell,
                        TCustomDictionary& dictionary, char kind);

  AnsiString HelpFile;
  THelpContext HelpContext = 0;

  TDictionaryEditorModel& Model() { return model_; }

 private:
  void ShowKind(char kind);
  void ShowEntries();
  AnsiString SelectedWord() const;
  void Report(const AnsiString& error);

  TDictionaryEditorModel model_;
  TLexiumSpellDialogs& spell_;
  char kind_;
  std::vector<TDictionaryEntry> entries_;
  platform::TListBox* kinds_ = nullptr;
  platform::TListBox* list_ = nullptr;
  platform::TEdit* word_ = nullptr;
  platform::TEdit* replacement_ = nullptr;
};

}  // namespace lexium
