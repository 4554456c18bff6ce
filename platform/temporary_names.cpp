#include "platform/temporary_names.h"

#include <algorithm>

namespace platform {
namespace {

bool Digits(const std::string& t) {
  return !t.empty() && t.size() <= 10 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string TemporaryName(const std::string& file, unsigned long pid, unsigned n) {
  return file + ".~" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

bool ParseTemporaryName(const std::string& name, const std::string& base, unsigned long& pid) {
  const std::string prefix = base + ".~", suffix = ".tmp";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const std::size_t dash = middle.find('-');
  if (dash == std::string::npos) {
    pid = 0;
    return Digits(middle);
  }
  const std::string writer = middle.substr(0, dash), number = middle.substr(dash + 1);
  if (!Digits(writer) || !Digits(number)) return false;
  pid = std::stoul(writer);
  return pid != 0;
}

}  // namespace platform
