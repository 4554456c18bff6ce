// qcheck: checks the spelling of a UTF-8 text file with the engine's whole-text check,
// through the spelling dialog on the terminal, with the plug-in's dictionaries and
// configuration. The file is written back only when the text changed, keeping the
// original as FILE.bak (check_text_file.h says how nothing is lost); "-" reads standard
// input and writes the result to standard output. Exit status: 0 when the check ended,
// 1 on an error (a failed save included), 2 when the check was cancelled.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/spell.h"
#include "platform/command_line.h"
#include "platform/component.h"
#include "platform/file_services.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/paths.h"
#include "platform/system_services.h"
#include "plugin/engines.h"
#include "tools/qcheck/check_text.h"
#include "tools/qcheck/check_text_list.h"
#include "tools/qcheck/check_text_file.h"
#include "tools/qcheck/check_text_terminal.h"

namespace {

using platform::AnsiString;

// The plug-in's configuration lives under the name of the launcher that loads it.
constexpr char kLauncherRegistryKey[] = "Software\\Lexium Software\\quor";

constexpr char kUsage[] =
    "usage: qcheck [--count] FILE\n"
    "       qcheck [--count] -      (standard input to standard output)\n"
    "       qcheck --list FILE|-\n"
    "Checks the spelling of a UTF-8 text file through the spelling dialog, with the\n"
    "QuorSpell plug-in's dictionaries. --count prints the number of words only; --list\n"
    "prints the misspelt words one a line, without a dialog, and changes nothing.\n"
    "Exit status: 0 the check ended, 1 an error, 2 the check was cancelled.\n";

int Fail(const std::string& where, const std::string& message) {
  std::cerr << "qcheck: " << where << ": " << message << "\n";
  return 1;
}

// The plug-in's folder: the folder of this program, where the build puts the library and
// its dict folder, or in an installed copy (beside quor) its plugins\QuorSpell.
AnsiString PluginFolder() {
  const AnsiString folder = platform::ExtractFilePath(platform::System().ProgramFileName());
  const AnsiString installed = folder + "plugins\\QuorSpell\\";
  return platform::DirectoryExists(installed + "dict") ? installed : folder;
}

// The spelling component as the plug-in sets it up, in the plug-in's folder.
lexium::TLexiumSpell* NewPluginSpell() {
  auto* spell = new lexium::TLexiumSpell(nullptr);
  quorspell::ReadSpellResource(*spell);
  spell->ChangeConfigRegistryKey(kLauncherRegistryKey);
  spell->Loaded();
  quorspell::SetSpellEnginePaths(*spell, PluginFolder());
  return spell;
}

constexpr int kCancelled = 2;

// The user dictionary the configuration names, as a file name for people.
std::string UserDictionaryName(lexium::TLexiumSpell& spell) {
  const AnsiString name = spell.ConfigStore->GetActiveCustom();
  if (spell.DictionarySearchFolders.Count() == 0) return platform::AnsiToUtf8(name);
  return platform::ToNativePath(spell.ExpandPathMacros(
      platform::IncludeTrailingBackslash(spell.DictionarySearchFolders[0]) + name));
}

// Words added reach their files when the check ends. A save that fails is said once, with
// the file and the words, and not tried again on the way out.
bool SaveDictionaries(lexium::TLexiumSpell& spell) {
  std::vector<lexium::TCustomDictionary*> dictionaries{spell.ActiveUserDictionary,
                                                       spell.LearningDictionary};
  for (int i = 0; i < spell.CustomDictionaries.Count(); ++i)
    dictionaries.push_back(spell.CustomDictionaries[i]);
  bool saved = true;
  for (lexium::TCustomDictionary* dictionary : dictionaries) {
    if (!dictionary || !dictionary->HasChanges() || dictionary->SaveChanges()) continue;
    saved = false;
    std::string words;
    const platform::TStringList& added = dictionary->NewIgnoreWords();
    for (int i = 0; i < added.Count(); ++i) words += (i ? ", " : "") + platform::AnsiToUtf8(added[i]);
    const std::string file = dictionary->FilePath().empty()
                                 ? std::string("the user dictionary")
                                 : platform::ToNativePath(dictionary->FilePath());
    std::string why = "it or its folder cannot be written";
    if (!dictionary->FilePath().empty()) {
      const platform::LockStatus lock = platform::LockSharedFile(dictionary->FilePath(), 0).Status();
      if (lock == platform::LockStatus::TimedOut) why = "another program holds its lock, " + file + ".lock";
      if (lock == platform::LockStatus::Failed) why = "its lock file " + file + ".lock cannot be made";
    }
    std::cerr << "qcheck: " << file << ": cannot be saved (" << why << ")"
              << (words.empty() ? std::string() : "; the words added are not in it: " + words) << "\n";
    dictionary->SetHasChanges(false);
  }
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  bool count = false, list = false;
  std::string path;
  // The arguments as typed (UTF-8), whatever the system's code page holds.
  const std::vector<std::string> args = platform::Utf8Arguments(argc, argv);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--count") {
      count = true;
    } else if (arg == "--list") {
      list = true;
    } else if (path.empty() && (arg == "-" || arg[0] != '-')) {
      path = arg;
    } else {
      std::cerr << kUsage;
      return 1;
    }
  }
  if (path.empty() || (count && list)) {
    std::cerr << kUsage;
    return 1;
  }
  const bool piped = path == "-";
  const std::string shown_name = piped ? "standard input" : path;

  std::string bytes, why, note;
  qcheck::TextFile file;
  if (piped) {
#ifdef _WIN32
    // The text's bytes as they are: a text-mode stream would end it at a Ctrl-Z byte and
    // turn its LF line ends into CR LF on the way out.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    if (!count && !list) ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) return Fail(shown_name, "standard input cannot be read");
  } else if (file.Open(platform::SystemPath(path), why)) {
    // Without a write-back the file's bytes are not kept: one copy of a large file.
    if (count || list) {
      bytes = file.TakeBytes();
    } else {
      bytes = file.Bytes();
    }
  } else {
    return Fail(shown_name, why);
  }
  AnsiString text;
  qcheck::TextForm form;
  const bool silent = count || list;  // no dialog, and nothing is written back
  // Without a write-back the file's bytes are not kept: they become the text in place.
  if (silent) text = std::move(bytes);
  if (!(silent ? qcheck::DecodeTextInPlace(text, form, why) : qcheck::DecodeText(bytes, text, form, why)))
    return Fail(shown_name, why + "; nothing was changed");
  // What would keep the result from its file is said before the first stop.
  if (!piped && !silent && !file.CanKeepResult(why, note)) return Fail(path, why);

  // The person answers on the terminal; with the text on the standard streams, through
  // the terminal device itself. A stop signal ends the answers, as Cancel.
  std::unique_ptr<std::istream> dialog_in;
  std::unique_ptr<std::ostream> dialog_out;
  if (!silent) {
    qcheck::CatchStopSignals();
    dialog_in = qcheck::OpenDialogInput(piped, why);
    if (dialog_in && piped) dialog_out = qcheck::OpenDialogOutput(why);
    if (!dialog_in || (piped && !dialog_out))
      return Fail(shown_name, "checking standard input needs a terminal for the dialog: " + why);
    platform::SetTerminalStreams(dialog_in.get(), dialog_out.get());
    // The dialog and its messages are the terminal's, whatever the platform's own windows are.
    platform::SetFormBackend(&platform::TerminalFormBackend());
    platform::SetMessageLoop(&platform::TerminalMessageLoop());
    platform::SetMessageBoxes(&platform::TerminalMessageBoxes());
  }
  std::ostream& report = piped ? static_cast<std::ostream&>(std::cerr) : platform::TerminalOutput();
  if (!note.empty()) report << "qcheck: " << path << ": " << note << "\n";

  lexium::TLexiumSpell* spell = NewPluginSpell();
  platform::TForm window(nullptr);
  auto* memo = new platform::TMemo(&window);
  memo->SetText(silent ? std::move(text) : text);
  int status = 0;
  bool completed = false;
  spell->OnCompleteCheck = [&completed, spell](platform::TObject*) { completed = !spell->CheckCancelled; };
  // Words added while no user dictionary could be opened count for this check only.
  std::string unkept;
  if (!silent) {
    if (!spell->ConfigStore->IsLoaded) spell->ConfigStore->SetLoaded(true);
    if (!spell->ActiveUserDictionary && !spell->ConfigStore->GetActiveCustom().empty())
      report << "qcheck: " << UserDictionaryName(*spell)
             << ": the user dictionary cannot be opened; words added count for this check only\n";
    spell->OnParserIgnoreWord = [&unkept, spell](platform::TObject*, bool before, int state) {
      if (before && state == 12 && !spell->ActiveUserDictionary)
        unkept += (unkept.empty() ? "" : ", ") + platform::AnsiToUtf8(spell->CheckedWord);
    };
  }
  try {
    if (count) {
      std::cout << spell->WordCountOfControl(memo, 2) << "\n";
    } else if (list) {
      if (!qcheck::ListMisspeltWords(*spell, *memo, std::cout))
        status = Fail(shown_name, "standard output cannot be written");
    } else {
      spell->CheckEditControl(memo, 2);
    }
  } catch (const platform::MessageLoopEnded&) {
    if (!qcheck::StopSignal()) std::cerr << "qcheck: the input ended; the check was cancelled\n";
  } catch (const std::exception& e) {
    status = Fail(shown_name, e.what());
  }
  bool saved = SaveDictionaries(*spell);
  if (!unkept.empty()) {
    std::cerr << "qcheck: " << UserDictionaryName(*spell)
              << ": cannot be opened, so the words added are not kept: " << unkept << "\n";
    saved = false;
  }
  platform::FreeComponent(spell);  // writes the configuration
  platform::FreeReleasedForms();
  if (silent || status != 0) return status;
  // The text is written back even when the words could not be saved; the status tells.
  status = !saved ? 1 : completed ? 0 : kCancelled;

  if (const int signal = qcheck::StopSignal()) {
    report << "qcheck: " << shown_name << ": " << qcheck::SignalName(signal) << " ended the check as Cancel; "
           << (piped ? "the text goes out as it came in" : "the file is left as it was") << "\n";
    if (piped) std::cout << bytes << std::flush;
    return saved ? kCancelled : 1;
  }

  const AnsiString& checked = memo->Text();
  if (piped) {
    std::cout << qcheck::EncodeText(checked, form) << std::flush;
    return std::cout ? status : Fail(shown_name, "standard output cannot be written");
  }
  if (checked == text) {
    report << "qcheck: " << path << ": nothing changed\n";
    return status;
  }
  std::string message;
  const bool written = file.WriteBack(qcheck::EncodeText(checked, form), message);
  (written ? report : std::cerr) << "qcheck: " << message << "\n";
  return written ? status : 1;
}
