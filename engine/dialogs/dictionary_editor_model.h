// What the dictionary editor does to one custom dictionary: it lists the entries of each
// kind (added words, excluded words, auto-corrections with their replacements) and adds,
// changes and removes them in the dictionary at once; Close writes the changes to the
// file. Each operation answers an empty text when done, else the message for the user.
// The form (dictionary_editor_form.h) only shows the entries and calls these.
#pragma once

#include <vector>

#include "engine/spell_base.h"

namespace lexium {

struct TDictionaryEntry {
  AnsiString Word;
  AnsiString Replacement;  // auto-corrections only
};

class TDictionaryEditorModel {
 public:
  TDictionaryEditorModel(TLexiumSpellBase& spell, TCustomDictionary& dictionary)
      : spell_(spell), dictionary_(dictionary) {}

  TCustomDictionary& Dictionary() { return dictionary_; }
  // The entries of one kind (kIgnoreEntry, kExcludeEntry, kAutoCorrectEntry), sorted.
  std::vector<TDictionaryEntry> Entries(char kind);

  AnsiString Add(char kind, const AnsiString& word, const AnsiString& replacement);
  // Replaces the entry of old_word by one of the new texts; a refused change leaves the
  // old entry as it was.
  AnsiString Change(char kind, const AnsiString& old_word, const AnsiString& word,
                    const AnsiString& replacement);
  AnsiString Remove(char kind, const AnsiString& word);
  // Writes the changes to the dictionary's file.
  AnsiString Close();

 private:
  // Trims the texts and checks them for the kind; empty when they may be stored.
  AnsiString CheckEntry(char kind, AnsiString& word, AnsiString& replacement);
  bool Holds(const AnsiString& word);
  bool Store(char kind, const AnsiString& word, const AnsiString& replacement);

  TLexiumSpellBase& spell_;
  TCustomDictionary& dictionary_;
};

}  // namespace lexium
