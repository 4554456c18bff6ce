// lexc, the dictionary builder: one command per file kind, each in its own file pair,
// registered here at start-up. "lexc dump FILE" asks each file kind whether the file is
// its own and hands it to the first that says yes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/lexc/input_text.h"

namespace lexc {

using Args = std::vector<std::string>;

struct Command {
  const char* name;   // first argument, e.g. "adm"
  const char* usage;  // one line, shown by "lexc help"
  int (*run)(const Args& args);  // args after the name; answers the exit code
  const char* help = nullptr;    // what "lexc help NAME" adds: options, input format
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

// Reads a whole input file; when it cannot, says why on standard error, prefixed by
// "lexc COMMAND: PATH: ", and answers false.
bool ReadInput(const char* command, const std::string& path, std::string& data);
// Writes an output file whole and atomically; false, with the old file kept, on failure.
bool WriteOutputFile(const std::string& path, const std::string& data);
// Whether the file layer can name the path (its characters are all in the code page); says
// why on standard error when it cannot.
bool OutputPathFits(const std::string& path);

}  // namespace lexc
