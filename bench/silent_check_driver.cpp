// The silent whole-text check of a file, as an application runs it without a dialog:
// CheckString on the file's text, each stop answered with Ignore. Prints the misspelt
// words one a line in text order (the stops at repeated words are not listed), and the
// number of words read on standard error. bench/compare_text_check.sh times it beside
// qcheck, aspell and hunspell.
//
// Usage: silent_check_driver [--memo] DICT_DIR FILE
//   --memo checks the text in a memo through CheckEditControl instead.
#include <iostream>
#include <string>
#include <utility>

#include "engine/spell_base.h"
#include "platform/forms.h"
#include "platform/file_services.h"
#include "platform/paths.h"
#include "tools/qcheck/check_text.h"

int main(int argc, char** argv) {
  const bool memo = argc == 4 && std::string(argv[1]) == "--memo";
  if (memo) {
    --argc;
    ++argv;
  }
  if (argc != 3) {
    std::cerr << "usage: silent_check_driver [--memo] DICT_DIR FILE\n";
    return 1;
  }
  std::string bytes;
  if (platform::Files().ReadFile(platform::FromNativePath(argv[2]), bytes) !=
      platform::FileReadResult::Ok) {
    std::cerr << "silent_check_driver: " << argv[2] << ": cannot be read\n";
    return 1;
  }
  platform::AnsiString text = std::move(bytes);
  qcheck::TextForm form;
  std::string why;
  if (!qcheck::DecodeTextInPlace(text, form, why)) {
    std::cerr << "silent_check_driver: " << argv[2] << ": " << why << "\n";
    return 1;
  }

  lexium::TLexiumSpellBase spell(nullptr);
  spell.ChangeConfigStorage(lexium::csNone);
  platform::TStringList folders;
  folders.Add(platform::FromNativePath(argv[1]));
  spell.ChangeConfigDictionaryDir(folders);
  spell.ChangeSuggestionsLearning(false);
  spell.SetUIType(lexium::suiSilent);
  // The application answers each stop itself, after the check returns to it.
  spell.SetSynchronousCheck(false);
  spell.SetMaxUndo(0);
  if (!spell.AcceptsWord("house")) {
    std::cerr << "silent_check_driver: no main dictionary in " << argv[1] << "\n";
    return 1;
  }
  std::string out;
  platform::TForm window(nullptr);
  auto* edit = new platform::TMemo(&window);
  if (memo) {
    edit->SetText(std::move(text));
    spell.CheckEditControl(edit, 2);
  } else {
    spell.CheckString(text);
  }
  while (spell.CheckRunning) {
    if (!spell.RepeatPrompt) {
      out += platform::AnsiToUtf8(spell.CheckedWord);
      out += '\n';
    }
    spell.CommandIgnore();
  }
  std::cout << out;
  std::cerr << spell.CheckedWordCount << " words\n";
  return 0;
}
