// What the fuzz targets of the spelling component share: a component on the fuzz main
// dictionary with its configuration kept in a map (see fuzz_dictionaries.h), and what a
// user dictionary holds for one word.
#pragma once

#include <map>
#include <string>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/spell_base.h"
#include "fuzz/fuzz_dictionaries.h"
#include "platform/string_list.h"

namespace fuzzing {

// A component whose configuration lives in `stored`, searching C:\dict (the caller puts the
// main dictionary there), with that learning dictionary (none when empty).
inline lexium::TLexiumSpellBase* NewFuzzSpell(std::map<std::string, std::string>& stored,
                                              const platform::AnsiString& learning) {
  using platform::AnsiString;
  auto* spell = new lexium::TLexiumSpellBase(nullptr);
  spell->OnConfigReadString = [&stored](platform::TObject*, const AnsiString&,
                                        const AnsiString& key, const AnsiString&,
                                        AnsiString& value) {
    auto it = stored.find(key);
    if (it != stored.end()) value = it->second;
  };
  spell->OnConfigWriteString = [&stored](platform::TObject*, const AnsiString&,
                                         const AnsiString& key, const AnsiString& value) {
    stored[key] = value;
  };
  spell->ChangeConfigStorage(lexium::csCallback);
  platform::TStringList folders;
  folders.Add("C:\\dict");
  spell->ChangeConfigDictionaryDir(folders);
  spell->ChangeSuggestionsLearningDict(learning);
  spell->ConfigStore->SetLoaded(true);
  return spell;
}

// What a dictionary holds for a word: kind 0 for nothing, and the replacement of an 'A'.
struct EntryState {
  char kind = 0;
  platform::AnsiString replacement;
  bool operator==(const EntryState& o) const {
    return kind == o.kind && replacement == o.replacement;
  }
};

// Kind '?' when a damaged file holds the word under more than one kind.
inline EntryState StateOf(lexium::TCustomDictionary& dict, const platform::AnsiString& word) {
  EntryState s;
  int kinds = 0;
  if (dict.HasIgnoreWord(word)) s.kind = 'I', ++kinds;
  if (dict.HasExcludeWord(word)) s.kind = 'E', ++kinds;
  if (dict.GetAutoCorrect(word, s.replacement)) s.kind = 'A', ++kinds;
  if (kinds > 1) s = {'?', platform::AnsiString()};
  return s;
}

}  // namespace fuzzing
