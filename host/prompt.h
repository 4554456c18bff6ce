// quor's interactive prompt: one typed line at a time. At a terminal on Linux the line can
// be edited and earlier lines come back with the arrow keys (libedit), kept in a history
// file between sessions; piped input, and Windows, read plain lines.
#pragma once

#include <string>

namespace quor {

class Prompt {
 public:
  // The history file is read now and written when the prompt goes (empty: none).
  explicit Prompt(std::string history_file);
  ~Prompt();
  Prompt(const Prompt&) = delete;
  Prompt& operator=(const Prompt&) = delete;

  // Shows the prompt and reads one line without its end; false at the end of input.
  bool ReadLine(const std::string& prompt, std::string& line);
  // Whether lines are edited and kept in the history (standard input is a terminal).
  bool editing() const { return editing_; }

 private:
  std::string history_file_;
  bool editing_ = false;
  bool changed_ = false;
};

}  // namespace quor
