#include "engine/dialogs/dictionary_editor_model.h"

#include <algorithm>

#include "engine/custom_dictionary.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/paths.h"

namespace lexium {

std::vector<TDictionaryEntry> TDictionaryEditorModel::Entries(char kind) {
  std::vector<TDictionaryEntry> entries;
  TCustomDictionary& d = dictionary_;
  const std::int32_t count = kind == kIgnoreEntry    ? d.IgnoreEntryCount()
                             : kind == kExcludeEntry ? d.ExcludeEntryCount()
                                                     : d.AutoCorrectEntryCount();
  for (std::int32_t i = 0; i < count; ++i) {
    TDictionaryEntry entry;
    if (kind == kIgnoreEntry) d.GetIgnoreWord(i, entry.Word);
    if (kind == kExcludeEntry) d.GetExcludeWord(i, entry.Word);
    if (kind == kAutoCorrectEntry) d.GetAutoCorrectPair(i, entry.Replacement, entry.Word);
    entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end(),
            [](const TDictionaryEntry& a, const TDictionaryEntry& b) {
              return platform::AnsiCompareText(a.Word, b.Word) < 0;
            });
  return entries;
}

AnsiString TDictionaryEditorModel::CheckEntry(char kind, AnsiString& word,
                                              AnsiString& replacement) {
  word = AnsiString(platform::TrimControlChars(word));
  replacement = kind == kAutoCorrectEntry ? AnsiString(platform::TrimControlChars(replacement))
                                          : AnsiString();
  if (word.empty()) return UIText(spell_, lsNoWordGiven);
  if (kind == kAutoCorrectEntry && replacement.empty()) return UIText(spell_, lsNoReplacementGiven);
  return AnsiString();
}

bool TDictionaryEditorModel::Holds(const AnsiString& word) {
  AnsiString replacement;
  return dictionary_.HasIgnoreWord(word) || dictionary_.HasExcludeWord(word) ||
         dictionary_.GetAutoCorrect(word, replacement);
}

bool TDictionaryEditorModel::Store(char kind, const AnsiString& word,
                                   const AnsiString& replacement) {
  if (kind == kIgnoreEntry) return dictionary_.AddIgnore(word);
  if (kind == kExcludeEntry) return dictionary_.AddExclude(word);
  return dictionary_.AddAutoCorrect(word, replacement);
}

AnsiString TDictionaryEditorModel::Add(char kind, const AnsiString& given_word,
                                       const AnsiString& given_replacement) {
  AnsiString word = given_word, replacement = given_replacement;
  if (AnsiString error = CheckEntry(kind, word, replacement); !error.empty()) return error;
  if (Holds(word)) return UIText(spell_, lsEntryExists, word);
  if (!Store(kind, word, replacement)) return UIText(spell_, lsWordNotStored, word);
  return AnsiString();
}

AnsiString TDictionaryEditorModel::Change(char kind, const AnsiString& old_word,
                                          const AnsiString& given_word,
                                          const AnsiString& given_replacement) {
  if (old_word.empty()) return UIText(spell_, lsNoEntrySelected);
  AnsiString word = given_word, replacement = given_replacement;
  if (AnsiString error = CheckEntry(kind, word, replacement); !error.empty()) return error;
  TDictionaryEntry old{old_word, AnsiString()};
  if (kind == kAutoCorrectEntry && !dictionary_.GetAutoCorrect(old_word, old.Replacement))
    return UIText(spell_, lsNoEntrySelected);
  if (word != old_word && Holds(word)) return UIText(spell_, lsEntryExists, word);
  if (AnsiString error = Remove(kind, old_word); !error.empty()) return error;
  if (Store(kind, word, replacement)) return AnsiString();
  Store(kind, old.Word, old.Replacement);  // put back what was there
  return UIText(spell_, lsWordNotStored, word);
}

AnsiString TDictionaryEditorModel::Remove(char kind, const AnsiString& word) {
  const bool removed = kind == kIgnoreEntry    ? dictionary_.RemoveIgnore(word)
                       : kind == kExcludeEntry ? dictionary_.RemoveExclude(word)
                                               : dictionary_.RemoveAutoCorrect(word);
  return removed ? AnsiString() : UIText(spell_, lsNoEntrySelected);
}

AnsiString TDictionaryEditorModel::Close() {
  if (dictionary_.SaveChanges()) return AnsiString();
  return UIText(spell_, lsCannotSaveDictionary, platform::ExtractFileName(dictionary_.FilePath()));
}

}  // namespace lexium
