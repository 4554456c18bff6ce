// qcheck: checks the spelling of a UTF-8 text file with the engine's whole-text check,
// through the spelling dialog on the terminal, with the plug-in's dictionaries and
// configuration. The file is written back only when the text changed, keeping the
// original as FILE.bak; "-" reads standard input and writes the result to standard output.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/spell.h"
#include "platform/component.h"
#include "platform/file_services.h"
#include "platform/forms.h"
#include "platform/message_loop.h"
#include "platform/paths.h"
#include "platform/system_services.h"
#include "plugin/engines.h"
#include "tools/qcheck/check_text.h"

namespace {

using platform::AnsiString;

// The plug-in's configuration lives under the name of the launcher that loads it.
constexpr char kLauncherRegistryKey[] = "Software\\Lexium Software\\quor";

constexpr char kUsage[] =
    "usage: qcheck [--count] FILE\n"
    "       qcheck [--count] -      (standard input to standard output)\n"
    "Checks the spelling of a UTF-8 text file through the spelling dialog, with the\n"
    "QuorSpell plug-in's dictionaries. --count prints the number of words only.\n";

int Fail(const std::string& where, const std::string& message) {
  std::cerr << "qcheck: " << where << ": " << message << "\n";
  return 1;
}

// The spelling component as the plug-in sets it up, beside the plug-in's folder (the
// folder of this program, where the build puts the library and its dict folder).
lexium::TLexiumSpell* NewPluginSpell() {
  auto* spell = new lexium::TLexiumSpell(nullptr);
  quorspell::ReadSpellResource(*spell);
  spell->ChangeConfigRegistryKey(kLauncherRegistryKey);
  spell->Loaded();
  const AnsiString folder = platform::ExtractFilePath(platform::System().ProgramFileName());
  quorspell::SetSpellEnginePaths(*spell, folder);
  return spell;
}

bool ReadAll(const std::string& path, std::string& bytes, std::string& why) {
  if (path == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) why = "standard input cannot be read";
    return !std::cin.bad();
  }
  if (!platform::NativePathFits(path)) {
    why = "its path holds characters outside Windows-1252, which the engine cannot name";
    return false;
  }
  switch (platform::Files().ReadFile(platform::FromNativePath(path), bytes)) {
    case platform::FileReadResult::Ok: return true;
    case platform::FileReadResult::Missing: why = "no such file"; return false;
    case platform::FileReadResult::Unreadable: why = "the file cannot be read"; return false;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bool count = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--count") {
      count = true;
    } else if (path.empty() && (arg == "-" || arg[0] != '-')) {
      path = arg;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (path.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  const bool piped = path == "-";
  const std::string shown_name = piped ? "standard input" : path;

  std::string bytes, why;
  if (!ReadAll(path, bytes, why)) return Fail(shown_name, why);
  AnsiString text;
  qcheck::TextForm form;
  if (!qcheck::DecodeText(bytes, text, form, why))
    return Fail(shown_name, why + "; nothing was changed");

  // The person answers on the terminal; with the text on the standard streams, through
  // the terminal device itself.
  std::ifstream tty_in;
  std::ofstream tty_out;
  if (piped && !count) {
    tty_in.open("/dev/tty");
    tty_out.open("/dev/tty");
    if (!tty_in || !tty_out)
      return Fail(shown_name, "checking standard input needs a terminal for the dialog");
    platform::SetTerminalStreams(&tty_in, &tty_out);
  }

  lexium::TLexiumSpell* spell = NewPluginSpell();
  platform::TForm window(nullptr);
  auto* memo = new platform::TMemo(&window);
  memo->SetText(text);
  int status = 0;
  try {
    if (count) {
      std::cout << spell->WordCountOfControl(memo, 2) << "\n";
    } else {
      spell->CheckEditControl(memo, 2);
    }
  } catch (const platform::MessageLoopEnded&) {
    std::cerr << "qcheck: the input ended; the check was cancelled\n";
  } catch (const std::exception& e) {
    status = Fail(shown_name, e.what());
  }
  platform::FreeComponent(spell);  // writes the user's dictionary and the configuration
  platform::FreeReleasedForms();
  if (count || status != 0) return status;

  const AnsiString& checked = memo->Text();
  std::ostream& report = piped ? static_cast<std::ostream&>(std::cerr) : platform::TerminalOutput();
  if (piped) {
    std::cout << qcheck::EncodeText(checked, form) << std::flush;
    return std::cout ? 0 : Fail(shown_name, "standard output cannot be written");
  }
  if (checked == text) {
    report << "qcheck: " << path << ": nothing changed\n";
    return 0;
  }
  // The original is kept first, so that at every moment one of the two files is whole.
  const AnsiString target = platform::FromNativePath(path);
  if (!platform::Files().WriteFileAtomic(target + ".bak", bytes))
    return Fail(path, "the copy " + path + ".bak cannot be written; the file is unchanged");
  if (!platform::Files().WriteFileAtomic(target, qcheck::EncodeText(checked, form)))
    return Fail(path, "cannot be written; it is unchanged, and " + path + ".bak holds it too");
  report << "qcheck: " << path << ": written; the original is kept as " << path << ".bak\n";
  return 0;
}
