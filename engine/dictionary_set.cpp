// The dictionary set: how the configuration's dictionary names become open dictionaries,
// which main dictionary leads, which dictionary files are available, and the management of
// custom dictionaries. Members of TLexiumSpellBase (spell_base.h).
#include <memory>
#include <string>
#include <utility>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/main_dictionary.h"
#include "engine/parsing_engine.h"
#include "engine/spell_base.h"
#include "engine/suggestions_generator.h"
#include "engine/util.h"
#include "platform/file_services.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/system_services.h"

namespace lexium {

namespace {

bool HasBackslash(const AnsiString& name) { return name.find('\\') != AnsiString::npos; }

// The word processor's keys that list its custom dictionaries, in search order.
struct WordKey {
  platform::HKEY root;
  const char* path;
};
constexpr WordKey kWordKeys[] = {
    {platform::HKEY_CURRENT_USER,
     "Software\\Microsoft\\Shared Tools\\Proofing Tools\\Custom Dictionaries"},
    {platform::HKEY_CURRENT_USER,
     "Software\\Microsoft\\Shared Tools\\Proofing Tools\\1.0\\Custom Dictionaries"},
    {platform::HKEY_LOCAL_MACHINE,
     "Software\\Microsoft\\Shared Tools\\Proofing Tools\\Custom Dictionaries"},
    {platform::HKEY_LOCAL_MACHINE,
     "Software\\Microsoft\\Shared Tools\\Proofing Tools\\1.0\\Custom Dictionaries"},
};

// Numbered values of one key are read until the first missing one; the bound only keeps a
// corrupt store from running on.
constexpr int kMaxWordValues = 100000;

// The folder without its trailing backslash, a backslash, the name.
AnsiString JoinFolderAndName(const AnsiString& folder, const AnsiString& name) {
  return platform::ExcludeTrailingBackslash(folder) + "\\" + name;
}

}  // namespace

TMainDictionary* TLexiumSpellBase::OpenMainDictionary(const AnsiString& name) {
  if (name.empty()) return nullptr;
  auto dictionary = std::make_unique<TMainDictionary>();
  AnsiString path = name;
  if (!HasBackslash(name)) {
    for (int i = 0; i < DictionarySearchFolders.Count(); ++i) {
      const AnsiString candidate =
          ExpandPathMacros(JoinFolderAndName(DictionarySearchFolders[i], name));
      dictionary->OpenDictionaryFile(candidate);
      if (dictionary->FilePath() == candidate) {
        path = candidate;
        break;
      }
    }
  } else {
    path = ExpandPathMacros(name);
    dictionary->OpenDictionaryFile(path);
  }
  if (dictionary->FilePath() != path) return nullptr;
  return dictionary.release();
}

TCustomDictionary* TLexiumSpellBase::OpenCustomDictionary(const AnsiString& name) {
  // An empty name means "no dictionary", never a file.
  if (name.empty()) return nullptr;
  TCustomDictionary* supplied = nullptr;
  if (OnCreateCustomDictionary) OnCreateCustomDictionary(this, supplied);
  std::unique_ptr<TCustomDictionary> dictionary(supplied ? supplied : new TCustomDictionary());

  AnsiString path;
  if (HasBackslash(name)) {
    path = ExpandPathMacros(name);
    ForceFolders(platform::ExtractFilePath(path));
  } else {
    bool found = false;
    for (int i = 0; i < DictionarySearchFolders.Count() && !found; ++i) {
      ForceFolders(ExpandPathMacros(DictionarySearchFolders[i]));
      const AnsiString candidate =
          ExpandPathMacros(JoinFolderAndName(DictionarySearchFolders[i], name));
      if (platform::FileExists(candidate)) {
        path = candidate;
        found = true;
      }
    }
    if (!found) {
      path = DictionarySearchFolders.Count() > 0
                 ? ExpandPathMacros(JoinFolderAndName(DictionarySearchFolders[0], name))
                 : name;
    }
  }

  // Open copies of the file write their changes first, so this one reads them.
  for (int i = 0; i < CustomDictionaries.Count(); ++i)
    if (CustomDictionaries[i]->FilePath() == path) CustomDictionaries[i]->SaveChanges();
  if (ActiveUserDictionary && ActiveUserDictionary->FilePath() == path)
    ActiveUserDictionary->SaveChanges();

  dictionary->OpenCustomFile(path);
  if (dictionary->FilePath() != path) return nullptr;
  return dictionary.release();
}

TCustomDictionary* TLexiumSpellBase::OpenWordListDictionary(const AnsiString& fileName) {
  if (fileName.empty() || !platform::FileExists(fileName)) return nullptr;
  TStringList lines;
  lines.LoadFromFile(fileName);  // a read error leaves the list empty
  auto* dictionary = new TCustomDictionary();
  for (int i = 0; i < lines.Count(); ++i) dictionary->AddIgnore(lines[i]);
  return dictionary;
}

void TLexiumSpellBase::OpenConfiguredDictionaries() {
  // The store's first use loads it, and that load opens the set; it must happen before the
  // lists are emptied, or the set would be opened on top of that one.
  EnsureConfigLoaded();
  EnglishPossessives = false;
  PromoteAfterWords = 100;

  MainDictionaries.Clear();
  // Copies: the store's lists may change while dictionaries open (event handlers).
  const TStringList main_names = *ConfigStore->GetMainList();
  for (int i = 0; i < main_names.Count(); ++i) {
    if (TMainDictionary* dictionary = OpenMainDictionary(main_names[i])) {
      MainDictionaries.Add(dictionary);
      if ((dictionary->Language() & 0xFF) == 9) EnglishPossessives = true;
    }
  }

  CustomDictionaries.Clear();
  const AnsiString active = ConfigStore->GetActiveCustom();
  const TStringList custom_names = *ConfigStore->GetCustomList();
  for (int i = 0; i < custom_names.Count(); ++i) {
    if (custom_names[i] == active) continue;
    if (TCustomDictionary* dictionary = OpenCustomDictionary(custom_names[i]))
      CustomDictionaries.Add(dictionary);
  }

  WordListDictionaries.Clear();
  const TStringList word_names = *ConfigStore->GetMSWordList();
  for (int i = 0; i < word_names.Count(); ++i) {
    if (TCustomDictionary* dictionary = OpenWordListDictionary(word_names[i]))
      WordListDictionaries.Add(dictionary);
  }

  // Out of its field before it is freed: freeing flushes, and the flush walks that field.
  delete std::exchange(ActiveUserDictionary, nullptr);
  ActiveUserDictionary = OpenCustomDictionary(active);

  if (!MappingDictionary && !FMappingDictionaryName.empty())
    MappingDictionary = OpenCustomDictionary(FMappingDictionaryName);
  if (!LearningDictionary && FSuggestionsLearning)
    LearningDictionary = OpenCustomDictionary(FSuggestionsLearningDict);

  DoDictionariesChanged();
}

void TLexiumSpellBase::PromoteBusiestDictionary() {
  if (MainDictionaries.Count() >= 2) {
    int best = 0;
    for (int i = 1; i < MainDictionaries.Count(); ++i) {
      if (static_cast<std::int32_t>(MainDictionaries[i]->HitCount()) >
          static_cast<std::int32_t>(MainDictionaries[best]->HitCount()))
        best = i;
    }
    if (best != 0) MainDictionaries.Insert(0, MainDictionaries.Extract(best));
  }
  if (MainDictionaries.Count() == 0) return;
  SuggestionsGenerator->SetLanguage(static_cast<int>(MainDictionaries[0]->Language()));
  if (auto* engine = dynamic_cast<TMainParsingEngine*>(Tokenizer))
    engine->SetLanguage(SuggestionsGenerator->GeneratorLanguage());
}

void TLexiumSpellBase::ListDictionaryFiles(const AnsiString& extension, TStringList& list) {
  EnsureConfigLoaded();
  for (int i = 0; i < DictionarySearchFolders.Count(); ++i) {
    const AnsiString pattern =
        ExpandPathMacros(JoinFolderAndName(DictionarySearchFolders[i], "*." + extension));
    // Only files: a folder is never a dictionary.
    for (const AnsiString& name : platform::Files().ListFiles(platform::ExtractFileDir(pattern),
                                                              platform::ExtractFileName(pattern)))
      list.Add(name);
  }
  for (int i = 0; i < list.Count(); ++i) {
    for (int k = list.Count() - 1; k > i; --k)
      if (list[k] == list[i]) list.Delete(k);
  }
}

TStringList* TLexiumSpellBase::ListMainDictionaries() {
  if (AvailableMain.Empty()) ListDictionaryFiles("adm", AvailableMain);
  return &AvailableMain;
}

TStringList* TLexiumSpellBase::ListCustomDictionaries() {
  if (!AvailableCustom.Empty()) return &AvailableCustom;
  ListDictionaryFiles("adu", AvailableCustom);
  const AnsiString active = ConfigStore->GetActiveCustom();
  if (!active.empty() && AvailableCustom.IndexOf(active) < 0) AvailableCustom.Insert(0, active);
  return &AvailableCustom;
}

TStringList* TLexiumSpellBase::ListMSWordCustomDictionaries() {
  if (!AvailableMSWord.Empty()) return &AvailableMSWord;
  platform::TRegistry registry;
  for (const WordKey& key : kWordKeys) {
    registry.SetRootKey(key.root);
    if (!registry.OpenKeyReadOnly(key.path)) continue;
    for (int n = 1; n <= kMaxWordValues; ++n) {
      const AnsiString value = registry.ReadString(std::to_string(n));
      if (value.empty()) break;
      TStringList candidates;
      if (HasBackslash(value)) {
        candidates.Add(value);
      } else {
        const AnsiString app_data = SpecialFolderPath(platform::CSIDL_APPDATA);
        candidates.Add(app_data + "\\Microsoft\\Proof\\" + value);
        candidates.Add(app_data + "\\Microsoft\\UProof\\" + value);
      }
      for (int c = 0; c < candidates.Count(); ++c) {
        if (platform::FileExists(candidates[c]) && AvailableMSWord.IndexOf(candidates[c]) < 0)
          AvailableMSWord.Add(candidates[c]);
      }
    }
    registry.CloseKey();
  }
  return &AvailableMSWord;
}

void TLexiumSpellBase::UseCustomDictionary(const AnsiString& given_name, bool use) {
  // A copy: the name may be an entry of the list it is deleted from.
  const AnsiString name = given_name;
  TStringList* names = ConfigStore->GetCustomList();
  const int index = names->IndexOf(name);
  if (index >= 0) {
    if (use) return;
    names->Delete(index);
    if (ConfigStore->GetActiveCustom() == name)
      ConfigStore->SetActiveCustom(names->Count() > 0 ? (*names)[0] : AnsiString());
  } else if (use && !name.empty()) {
    std::unique_ptr<TCustomDictionary> dictionary(OpenCustomDictionary(name));
    if (dictionary) names->Add(name);
  }
}

void TLexiumSpellBase::UseMSWordDictionary(const AnsiString& fileName, bool use) {
  TStringList* names = ConfigStore->GetMSWordList();
  const int index = names->IndexOf(fileName);
  if (index >= 0) {
    if (!use) names->Delete(index);
  } else if (use && platform::FileExists(fileName)) {
    names->Add(fileName);
  }
}

void TLexiumSpellBase::DeleteCustomDictionary(const AnsiString& given_name, bool confirm) {
  // A copy: the name may be an entry of the listing emptied here.
  const AnsiString name = given_name;
  AvailableCustom.Clear();
  std::unique_ptr<TCustomDictionary> dictionary(OpenCustomDictionary(name));
  if (!dictionary) return;
  const AnsiString file = dictionary->FilePath();
  // Closed before the file goes, so that nothing writes it back.
  dictionary.reset();
  if (!platform::FileExists(file) || RecycleFile(file, confirm)) UseCustomDictionary(name, false);
}

void TLexiumSpellBase::NewCustomDictionary(const AnsiString& name) {
  const AnsiString file_name = platform::ExtractFileName(name);
  if (file_name.empty()) return;
  const AnsiString n = platform::ChangeFileExt(file_name, ".adu");
  {
    std::unique_ptr<TCustomDictionary> dictionary(OpenCustomDictionary(n));
    if (!dictionary) return;
    dictionary->SetHasChanges(true);
    dictionary->SaveChanges();
  }
  TStringList* names = ConfigStore->GetCustomList();
  if (names->IndexOf(n) < 0) names->Add(n);
  AvailableCustom.Clear();
}

bool TLexiumSpellBase::RenameCustomDictionary(const AnsiString& given_old_name,
                                              const AnsiString& newName) {
  // A copy: the name may be an entry of the listing that the store's edits empty.
  const AnsiString oldName = given_old_name;
  if (oldName == newName) return false;
  const TStringList* available = ListCustomDictionaries();
  const int listed = available->IndexOf(oldName);
  if (listed < 0) return false;
  std::unique_ptr<TCustomDictionary> dictionary(OpenCustomDictionary((*available)[listed]));
  if (!dictionary || dictionary->FilePath().empty()) return false;
  const AnsiString source = dictionary->FilePath();
  // The new name loses any folder part, as in NewCustomDictionary.
  const AnsiString new_file = platform::ChangeFileExt(platform::ExtractFileName(newName), ".adu");
  const AnsiString target = platform::ExtractFilePath(source) + new_file;
  // A new name that comes to the same file renames nothing (and must not write it first).
  if (platform::ExtractFileName(newName).empty() || target == source ||
      platform::FileExists(target) || !CanCreateFile(target, true))
    return false;
  dictionary->SetHasChanges(true);
  dictionary->SaveChanges();
  dictionary.reset();
  // A failed rename changes nothing.
  if (!platform::Files().RenameFile(source, target)) return false;
  TStringList* names = ConfigStore->GetCustomList();
  const int index = names->IndexOf(oldName);
  if (index >= 0) {
    names->Delete(index);
    names->Add(new_file);
  }
  if (ConfigStore->GetActiveCustom() == oldName) ConfigStore->SetActiveCustom(new_file);
  AvailableCustom.Clear();
  return true;
}

}  // namespace lexium
