#include "engine/dialogs/folder_picker_model.h"

#include "engine/configuration.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/file_services.h"
#include "platform/paths.h"
#include "platform/user_path.h"

namespace lexium {

AnsiString AddDictionaryFolder(TLexiumSpellBase& spell, const AnsiString& typed) {
  const AnsiString path = platform::FromNativePath(platform::TrimControlChars(typed));
  if (path.empty()) return UIText(spell, lsNoFolderGiven);
  // The root keeps its backslash; every other folder is held without one.
  const AnsiString folder = path.size() > 1 ? platform::ExcludeTrailingBackslash(path) : path;
  if (!platform::DirectoryExists(spell.ExpandPathMacros(folder)))
    return UIText(spell, lsFolderMissing, platform::UserPath(folder));
  TStringList* added = spell.ConfigStore->GetNewPaths();  // loads the store first
  if (spell.DictionarySearchFolders.IndexOf(folder) >= 0 || added->IndexOf(folder) >= 0)
    return UIText(spell, lsFolderAlreadySearched, platform::UserPath(folder));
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
