#include "engine/dialogs/folder_picker_model.h"

#include "engine/configuration.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/file_services.h"
#include "platform/paths.h"
#include "platform/user_path.h"

namespace lexium {

namespace {

// A folder compared with the others as the file system sees it: macros expanded, normalised.
AnsiString FolderKey(TLexiumSpellBase& spell, const AnsiString& folder) {
  return platform::NormalisedFolder(spell.ExpandPathMacros(folder));
}

bool Listed(TLexiumSpellBase& spell, const TStringList& folders, const AnsiString& key) {
  for (int i = 0; i < folders.Count(); ++i)
    if (platform::AnsiSameText(FolderKey(spell, folders[i]), key)) return true;
  return false;
}

}  // namespace

AnsiString AddDictionaryFolder(TLexiumSpellBase& spell, const AnsiString& typed) {
  const AnsiString path = platform::TypedPath(platform::TrimControlChars(typed));
  if (path.empty()) return UIText(spell, lsNoFolderGiven);
  // Stored absolute: ".." kept as typed would mean whatever folder a later start runs in.
  const AnsiString folder = platform::NormalisedFolder(path);
  const AnsiString key = FolderKey(spell, folder);
  const AnsiString shown = platform::UserPath(key);
  if (!platform::DirectoryExists(key)) return UIText(spell, lsFolderMissing, shown);
  TStringList* added = spell.ConfigStore->GetNewPaths();  // loads the store first
  if (Listed(spell, spell.DictionarySearchFolders, key) || Listed(spell, *added, key))
    return UIText(spell, lsFolderAlreadySearched, shown);
  added->Add(folder);
  return AnsiString();
}

AnsiString SearchFoldersText(TLexiumSpellBase& spell) {
  AnsiString text = UIText(spell, lsDictionaryFoldersLabel);
  const TStringList& folders = spell.DictionarySearchFolders;
  for (int i = 0; i < folders.Count(); ++i)
    text += (i == 0 ? " " : "; ") + platform::UserPath(spell.ExpandPathMacros(folders[i]));
  return text;
}

}  // namespace lexium
