#include "engine/dialogs/custom_dictionaries_model.h"

#include <memory>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/file_services.h"
#include "platform/paths.h"

namespace lexium {
namespace {

// Characters no file name may hold on either system, besides control characters.
constexpr std::string_view kBadNameChars = "\\/:*?\"<>|";

bool BadFileName(std::string_view name) {
  for (unsigned char c : name)
    if (c < 32 || kBadNameChars.find(static_cast<char>(c)) != std::string_view::npos) return true;
  return false;
}

}  // namespace

std::vector<TDictionaryRow> TCustomDictionariesModel::Rows() {
  const TStringList available = *spell_.ListCustomDictionaries();
  const TStringList& used = *spell_.ConfigStore->GetCustomList();
  const AnsiString active = spell_.ConfigStore->GetActiveCustom();
  std::vector<TDictionaryRow> rows;
  for (int i = 0; i < available.Count(); ++i)
    rows.push_back({available[i], used.IndexOf(available[i]) >= 0, available[i] == active});
  // A configured dictionary whose file is not written yet is listed too, so that it can be
  // given up.
  for (int i = 0; i < used.Count(); ++i)
    if (available.IndexOf(used[i]) < 0) rows.push_back({used[i], true, used[i] == active});
  return rows;
}

void TCustomDictionariesModel::Use(const AnsiString& name, bool use) {
  if (!name.empty()) spell_.UseCustomDictionary(name, use);
}

AnsiString TCustomDictionariesModel::CheckedFileName(const AnsiString& typed, AnsiString& error) {
  const AnsiString name(platform::TrimControlChars(typed));
  error.clear();
  if (name.empty()) {
    error = UIText(spell_, lsNoNameGiven);
    return AnsiString();
  }
  if (BadFileName(name)) {
    error = UIText(spell_, lsBadName, name);
    return AnsiString();
  }
  // ".", ".." and "..." name no file of their own; ".mine" would lose its name to the
  // extension and be hidden on Linux.
  if (name[0] == '.') {
    error = NameBeginsWithDotText(name);
    return AnsiString();
  }
  const AnsiString file_name = platform::ChangeFileExt(name, ".adu");
  if (spell_.ListCustomDictionaries()->IndexOf(file_name) >= 0 ||
      spell_.ConfigStore->GetCustomList()->IndexOf(file_name) >= 0) {
    error = UIText(spell_, lsNameExists, file_name);
    return AnsiString();
  }
  return file_name;
}

AnsiString TCustomDictionariesModel::New(const AnsiString& name) {
  AnsiString error;
  const AnsiString file_name = CheckedFileName(name, error);
  if (file_name.empty()) return error;
  spell_.NewCustomDictionary(file_name);
  if (spell_.ConfigStore->GetCustomList()->IndexOf(file_name) < 0)
    return UIText(spell_, lsCannotCreate, file_name);
  return AnsiString();
}

AnsiString TCustomDictionariesModel::Rename(const AnsiString& old_name,
                                            const AnsiString& new_name) {
  if (old_name.empty()) return UIText(spell_, lsNoDictionarySelected);
  AnsiString error;
  const AnsiString file_name = CheckedFileName(new_name, error);
  if (file_name.empty()) return error;
  if (!spell_.RenameCustomDictionary(old_name, file_name))
    return UIText(spell_, lsCannotRename, old_name);
  return AnsiString();
}

AnsiString TCustomDictionariesModel::Delete(const AnsiString& name) {
  if (name.empty()) return UIText(spell_, lsNoDictionarySelected);
  AnsiString file;
  {
    std::unique_ptr<TCustomDictionary> dictionary(spell_.OpenCustomDictionary(name));
    if (dictionary) file = dictionary->FilePath();
  }
  spell_.DeleteCustomDictionary(name, true);
  if ((!file.empty() && platform::FileExists(file)) ||
      spell_.ConfigStore->GetCustomList()->IndexOf(name) >= 0)
    return UIText(spell_, lsCannotDelete, name);
  return AnsiString();
}

}  // namespace lexium
