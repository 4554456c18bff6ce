#include "platform/posix/case_ignoring_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/paths.h"

namespace platform {
namespace {

bool Exists(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0;
}

// The one entry of the folder that matches the name; empty with none or several.
std::string UniqueMatch(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string found;
  int matches = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    if (entry == "." || entry == ".." || !SameNameIgnoringCase(entry, name)) continue;
    if (++matches > 1) break;
    found = entry;
  }
  ::closedir(dir);
  return matches == 1 ? found : std::string();
}

}  // namespace

// Only ASCII letters fold: Linux names are UTF-8 bytes, and folding them as Windows-1252
// would join names whose letters differ.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string ResolveNativePath(std::string_view path) {
  const std::string native = ToNativePath(path);
  if (native.empty() || Exists(native)) return native;
  // Walk the parts from the start; the folders that exist as written cost one stat each.
  std::string resolved;
  std::size_t pos = 0;
  if (native[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  while (pos < native.size()) {
    std::size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    const std::string_view part = std::string_view(native).substr(pos, end - pos);
    const std::string folder = resolved;
    if (!part.empty() && !Exists(folder + std::string(part))) {
      const std::string match = UniqueMatch(folder, part);
      if (match.empty()) return folder + native.substr(pos);
      resolved = folder + match;
    } else {
      resolved = folder + std::string(part);
    }
    if (end < native.size()) resolved += '/';
    pos = end + 1;
  }
  return resolved;
}

}  // namespace platform
