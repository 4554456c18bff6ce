// Windows reads plain lines: the console edits them and keeps their history itself.
#include <iostream>
#include <utility>

#include "host/prompt.h"

namespace quor {

Prompt::Prompt(std::string history_file) : history_file_(std::move(history_file)) {}
Prompt::~Prompt() = default;

bool Prompt::ReadLine(const std::string& prompt, std::string& line) {
  std::cout << prompt << std::flush;
  return static_cast<bool>(std::getline(std::cin, line));
}

}  // namespace quor
