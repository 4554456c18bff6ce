// Whether the main dictionaries the spelling configuration names can be used. Without one,
// every word is answered "NOT FOUND", so the plug-in says so at every start and whenever the
// options window opens, for as long as it lasts.
#include <exception>

#include "engine/configuration.h"
#include "engine/main_dictionary.h"
#include "engine/spell.h"
#include "platform/file_services.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/user_path.h"
#include "plugin/adv_config_form.h"

namespace quorspell {

using namespace platform;

namespace {

bool HasBackslash(const AnsiString& s) { return s.find('\\') != AnsiString::npos; }

// The open dictionary that came from the configured name, if any.
lexium::TMainDictionary* OpenedFrom(lexium::TLexiumSpell& spell, const AnsiString& name) {
  const AnsiString expanded = spell.ExpandPathMacros(name);
  for (int i = 0; i < spell.MainDictionaries.Count(); ++i) {
    lexium::TMainDictionary* d = spell.MainDictionaries[i];
    if (HasBackslash(name) ? d->FilePath() == expanded
                           : AnsiLowerCase(ExtractFileName(d->FilePath())) == AnsiLowerCase(name))
      return d;
  }
  return nullptr;
}

// What is at the place of a name that opened nowhere: the first file of that name in the
// search folders, else nothing, and then the folders it was looked for in.
AnsiString WhyNotOpened(lexium::TLexiumSpell& spell, const AnsiString& name, AnsiString& path) {
  IFileServices& files = Files();
  auto there = [&](const AnsiString& p) {
    return files.FileExists(p) || files.IsSpecialFile(p) || DirectoryExists(p);
  };
  path = spell.ExpandPathMacros(name);
  AnsiString searched;
  if (!HasBackslash(name)) {
    path = name;
    for (int i = 0; i < spell.DictionarySearchFolders.Count(); ++i) {
      const AnsiString folder = spell.ExpandPathMacros(ExcludeTrailingBackslash(spell.DictionarySearchFolders[i]));
      searched += (i ? ", " : "") + UserPath(folder);
      if (there(folder + "\\" + name)) {
        path = folder + "\\" + name;
        break;
      }
    }
  }
  if (files.IsSpecialFile(path)) return "is not a regular file (a device, pipe or socket)";
  if (DirectoryExists(path)) return "is a folder, not a dictionary file";
  if (!files.FileExists(path)) return searched.empty() ? AnsiString("is missing") : "is missing (looked for in " + searched + ")";
  std::string data;
  if (files.ReadFile(path, data) != FileReadResult::Ok) return "cannot be read";
  return data.empty() ? "is empty" : "is damaged (it is no main dictionary, or cut short)";
}

}  // namespace

AnsiString TAdvConfigForm::MainDictionaryWarning() {
  if (!LexiumSpell || !LexiumSpell->ConfigStore) return AnsiString();
  lexium::TLexiumSpell& spell = *LexiumSpell;
  if (!spell.ConfigStore->IsLoaded) spell.ConfigStore->SetLoaded(true);
  const TStringList names = *spell.ConfigStore->GetMainList();
  AnsiString text;
  for (int i = 0; i < names.Count(); ++i) {
    if (names[i].empty()) continue;
    AnsiString path, why;
    if (lexium::TMainDictionary* d = OpenedFrom(spell, names[i])) {
      // The header was fine; the rest of the file is read at the first look-up.
      d->SetMapped(true);
      if (d->Mapped()) continue;
      path = d->FilePath();
      why = "is damaged (cut short)";
    } else {
      why = WhyNotOpened(spell, names[i], path);
    }
    text += (text.empty() ? "" : "\n") + AnsiString("Warning: the main dictionary ") + UserPath(path) + " " +
            why + ".";
  }
  if (names.Count() == 0) text = "Warning: no main dictionary is configured.";
  int usable = 0;
  for (int i = 0; i < spell.MainDictionaries.Count(); ++i) usable += spell.MainDictionaries[i]->Mapped() ? 1 : 0;
  if (!text.empty() && usable == 0)
    text += "\nWords cannot be checked: every word is answered \"NOT FOUND\".";
  return text;
}

void TAdvConfigForm::WarnWhenMainDictionaryUnusable() {
  AnsiString text;
  try {
    text = MainDictionaryWarning();
  } catch (const std::exception&) {
    return;  // a warning that cannot be worked out must not end the start
  }
  if (!text.empty()) ShowMessage(text);
}

}  // namespace quorspell
