// What the custom dictionaries dialog does: it lists the custom dictionary files and takes
// them into use, creates, renames and deletes them through the dictionary set's
// operations, refusing names that would not make a plain dictionary file. Each operation
// answers an empty text when done, else the message for the user. The form
// (custom_dictionaries_form.h) only shows the rows and calls these.
#pragma once

#include <vector>

#include "engine/dialogs/options_dialog_model.h"

namespace lexium {

class TCustomDictionariesModel {
 public:
  explicit TCustomDictionariesModel(TLexiumSpellBase& spell) : spell_(spell) {}

  // ListCustomDictionaries, each marked when the configuration uses it and when it is the
  // active dictionary.
  std::vector<TDictionaryRow> Rows();

  void Use(const AnsiString& name, bool use);
  AnsiString New(const AnsiString& name);
  AnsiString Rename(const AnsiString& old_name, const AnsiString& new_name);
  // Moves the file to the trash and stops using it.
  AnsiString Delete(const AnsiString& name);

  // The dictionary file name a typed name gives ("mine" -> "mine.adu"), or empty with the
  // message in error when the name is empty, holds a folder or a character no file name
  // may hold, or names a dictionary that exists already.
  AnsiString CheckedFileName(const AnsiString& typed, AnsiString& error);

 private:
  TLexiumSpellBase& spell_;
};

}  // namespace lexium
