/*
 * Runs the command named by the first argument. Commands and dumpers enter two lists through the
 * Register constructors during start-up, before main looks anything up, while dump and help are
 * handled here by name. A command gets the arguments after its name and its result becomes the
 * exit code. The input and output helpers that the commands share also stand here, and put paths
 * into the system's form before files are opened.
 */
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/command_line.h"
#include "platform/file_services.h"
#include "platform/paths.h"
#include "tools/lexc/commands.h"

namespace lexc {
namespace {

// The list is built on the first call, so a registration from another source file works whichever
// file is initialised first.
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

// The order between source files is not fixed by the language, and Dump takes the first match, so
// two recognisers must not accept the same data.
std::vector<Dumper>& Dumpers() {
  static std::vector<Dumper> dumpers;
  return dumpers;
}

constexpr const char* kDumpUsage = "dump FILE    show what a dictionary or thesaurus file holds";

// Answers 2 so that callers can return it as the bad-usage exit code; main drops it when help was
// asked for.
int Usage(std::ostream& out) {
  out << "usage: lexc COMMAND ARGS...\n";
  out << "  " << kDumpUsage << "\n";
  for (const Command& c : Commands()) out << "  " << c.usage << "\n";
  return 2;
}

// "lexc help NAME": the command's usage and its longer help.
int Help(const std::string& name) {
  // dump is in no list, so its help is put together here from the registered dumpers.
  if (name == "dump") {
    std::cout << "usage: lexc " << kDumpUsage << "\n\nTells what kind of file it is (";
    for (std::size_t i = 0; i < Dumpers().size(); ++i) std::cout << (i ? ", " : "") << Dumpers()[i].kind;
    std::cout << ")\nand shows its header, counts and layout; a damaged file is shown as far as it can\n"
                 "be read.\n";
    return 0;
  }
  for (const Command& c : Commands())
    if (name == c.name) {
      std::cout << "usage: lexc " << c.usage << "\n";
      if (c.help) std::cout << "\n" << c.help;
      return 0;
    }
  std::cerr << "lexc help: no command " << name << "\n";
  return Usage(std::cerr);
}

int Dump(const Args& args) {
  if (args.size() != 1) {
    std::cerr << "usage: lexc dump FILE\n";
    return 2;
  }
  std::string data;
  if (!ReadInput("dump", args[0], data)) return 1;
  for (const Dumper& d : Dumpers())
    if (d.recognises(data)) return d.dump(data, std::cout);
  std::cerr << "lexc: " << args[0] << " is no dictionary or thesaurus file lexc knows\n";
  return 1;
}

}  // namespace

RegisterCommand::RegisterCommand(const Command& command) { Commands().push_back(command); }
RegisterDumper::RegisterDumper(const Dumper& dumper) { Dumpers().push_back(dumper); }

// The file is opened under the system's form of the path, but the message shows it as the user
// typed it.
bool ReadInput(const char* command, const std::string& path, std::string& data) {
  std::string why;
  if (ReadInputFile(platform::SystemPath(path), data, &why)) return true;
  std::cerr << "lexc " << command << ": " << path << ": " << why << "\n";
  return false;
}

bool WriteOutputFile(const std::string& path, const std::string& data) {
  return OutputPathFits(path) &&
         platform::Files().WriteFileAtomic(platform::FromNativePath(platform::SystemPath(path)), data);
}

// Tested before a path is handed to the file layer, so that the user sees this reason rather than
// a bare write failure.
bool OutputPathFits(const std::string& path) {
  if (platform::NativePathFits(path)) return true;
  std::cerr << "lexc: " << path << ": the path holds characters outside Windows-1252, which the file layer cannot name\n";
  return false;
}

// Without -o the answer is true and output is untouched. {"w.txt", "-o", "x.adu"} leaves {"w.txt"}
// and sets output to "x.adu". Only the first -o is taken; a second stays in args for the caller's
// own count to refuse.
bool TakeOutputOption(Args& args, std::string& output) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "-o") continue;
    if (i + 1 >= args.size()) return false;
    output = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return true;
}

}  // namespace lexc

int main(int argc, char** argv) {
  // Arguments are UTF-8 on every system; paths are handed to the system in its own form.
  const std::vector<std::string> all = platform::Utf8Arguments(argc, argv);
  if (all.size() < 2) return lexc::Usage(std::cerr);
  const std::string name = all[1];
  lexc::Args args(all.begin() + 2, all.end());
  if (name == "help" || name == "--help" || name == "-h") {
    if (args.size() == 1) return lexc::Help(args[0]);
    lexc::Usage(std::cout);
    std::cout << "lexc help COMMAND tells more of one command\n";
    return 0;
  }
  // "lexc adu --help" gives the same text as "lexc help adu", and the command is not run.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return lexc::Help(name);
  // An exception from a command ends here as a message and exit code 1.
  try {
    if (name == "dump") return lexc::Dump(args);
    for (const lexc::Command& c : lexc::Commands())
      if (name == c.name) return c.run(args);
  } catch (const std::exception& e) {
    std::cerr << "lexc " << name << ": " << e.what() << "\n";
    return 1;
  }
  std::cerr << "lexc: unknown command " << name << "\n";
  return lexc::Usage(std::cerr);
}
