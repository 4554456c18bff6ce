// lexc, the dictionary builder: one command per file kind, each in its own file pair,
// registered here at start-up. "lexc dump FILE" asks each file kind whether the file is
// its own and hands it to the first that says yes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lexc {

using Args = std::vector<std::string>;

struct Command {
  const char* name;   // first argument, e.g. "adm"
  const char* usage;  // one line, shown by "lexc help"
  int (*run)(const Args& args);  // args after the name; answers the exit code
};

struct Dumper {
  const char* kind;  // what the file is, e.g. "main dictionary"
  bool (*recognises)(const std::string& data);
  int (*dump)(const std::string& data, std::ostream& out);
};

struct RegisterCommand {
  explicit RegisterCommand(const Command& command);
};
struct RegisterDumper {
  explicit RegisterDumper(const Dumper& dumper);
};

// Pulls "-o FILE" out of args; false when -o has no file after it.
bool TakeOutputOption(Args& args, std::string& output);

// Reads a whole input file; false when it cannot be read.
bool ReadInputFile(const std::string& path, std::string& data);
// Writes an output file whole and atomically; false, with the old file kept, on failure.
bool WriteOutputFile(const std::string& path, const std::string& data);

}  // namespace lexc
