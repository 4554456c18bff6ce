// The prompt through libedit's readline interface when standard input is a terminal.
#include "host/prompt.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#ifdef QS_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

namespace quor {
namespace {

constexpr int kHistoryLines = 1000;

}  // namespace

Prompt::Prompt(std::string history_file) : history_file_(std::move(history_file)) {
#ifdef QS_HAVE_LIBEDIT
  editing_ = ::isatty(0) == 1;
  if (!editing_) return;
  // Multibyte characters ("café") are edited as one character only under the user's locale.
  std::setlocale(LC_CTYPE, "");
  ::rl_initialize();
  // Alt and Shift with an arrow key, as xterm and its kin send them, move by word and by
  // character: unbound, libedit would take the sequence's last letter as typed.
  for (const char* binding : {"bind '\\e[1;3D' ed-prev-word", "bind '\\e[1;3C' em-next-word",
                              "bind '\\e[1;2D' ed-prev-char", "bind '\\e[1;2C' ed-next-char",
                              "bind '\\e[1;3A' ed-prev-history", "bind '\\e[1;3B' ed-next-history",
                              "bind '\\e[1;2A' ed-prev-history", "bind '\\e[1;2B' ed-next-history"})
    ::rl_parse_and_bind(binding);
  ::using_history();
  ::stifle_history(kHistoryLines);
  if (!history_file_.empty()) ::read_history(history_file_.c_str());
#endif
}

// Written once, at the end, through a temporary file: a session cut short keeps the
// history as it was, and the save of other files sees no extra renames while it runs.
Prompt::~Prompt() {
#ifdef QS_HAVE_LIBEDIT
  if (!editing_ || !changed_ || history_file_.empty()) return;
  const std::string tmp = history_file_ + ".tmp";
  if (::write_history(tmp.c_str()) == 0 && std::rename(tmp.c_str(), history_file_.c_str()) == 0) return;
  std::remove(tmp.c_str());
  std::cerr << "quor: the history could not be written to " << history_file_ << "\n";
#endif
}

bool Prompt::ReadLine(const std::string& prompt, std::string& line) {
#ifdef QS_HAVE_LIBEDIT
  if (editing_) {
    // A window read the end of input through std::cin: the terminal has nothing more to
    // give, and readline would wait for it forever.
    if (!std::cin) return false;
    char* typed = ::readline(prompt.c_str());
    if (!typed) {
      std::cout << "\n";
      return false;
    }
    line = typed;
    std::free(typed);
    // A line repeated at once is kept once, as shells do.
    const HIST_ENTRY* last = ::history_length > 0 ? ::history_get(::history_base + ::history_length - 1) : nullptr;
    if (!line.empty() && (!last || !last->line || line != last->line)) {
      ::add_history(line.c_str());
      changed_ = true;
    }
    return true;
  }
#endif
  std::cout << prompt << std::flush;
  return static_cast<bool>(std::getline(std::cin, line));
}

}  // namespace quor
