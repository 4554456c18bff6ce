// What every registry store shares: key paths, the open key and the INI view.
#include "platform/registry.h"

namespace platform {
namespace {

AnsiString g_registry_dir;

}  // namespace

AnsiString NormalizeRegistryKey(std::string_view path) {
  AnsiString out;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find('\\', pos);
    if (end == std::string_view::npos) end = path.size();
    if (end > pos) {
      if (!out.empty()) out += '\\';
      out.append(path.substr(pos, end - pos));
    }
    pos = end + 1;
  }
  return out;
}

// An empty directory counts as not set, so SetRegistryDir with an empty string brings the default
// back.
AnsiString RegistryDir() { return g_registry_dir.empty() ? DefaultRegistryDir() : g_registry_dir; }
void SetRegistryDir(const AnsiString& dir) { g_registry_dir = dir; }

void TRegistry::SetRootKey(HKEY root) {
  // current_ is a path under the old root, so it must go before the root changes.
  CloseKey();
  root_ = root;
}

// A leading backslash makes the key absolute; otherwise it hangs below the open key. With A\B
// open, C gives A\B\C while \C gives C.
AnsiString TRegistry::Resolve(std::string_view key) const {
  if (!key.empty() && key.front() == '\\') return NormalizeRegistryKey(key);
  return NormalizeRegistryKey(current_ + '\\' + AnsiString(key));
}

bool TRegistry::Writable() const { return !read_only_ && root_ == HKEY_CURRENT_USER; }

bool TRegistry::Opened(const AnsiString& path) {
  current_ = path;
  open_ = true;
  read_only_ = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(std::string_view key) {
  if (!OpenKey(key, false)) return false;
  // Set only after OpenKey has succeeded, because Opened clears the flag.
  read_only_ = true;
  return true;
}

void TRegistry::CloseKey() {
  current_.clear();
  open_ = false;
  read_only_ = false;
}

TRegIniFile::TRegIniFile(std::string_view key, HKEY root) : key_(NormalizeRegistryKey(key)) {
  registry_.SetRootKey(root);
  opened_ = registry_.OpenKey('\\' + key_, true);
}

bool TRegIniFile::OpenSection(std::string_view section, bool can_create) {
  // The path is absolute because registry_ may still stand in the section of an earlier call.
  return registry_.OpenKey('\\' + key_ + '\\' + AnsiString(section), can_create);
}

AnsiString TRegIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view def) {
  // A section that cannot be opened and a value of another type both give def.
  if (!OpenSection(section, false) || registry_.GetDataType(ident) != rdString) return AnsiString(def);
  return registry_.ReadString(ident);
}

bool TRegIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  return OpenSection(section, true) && registry_.WriteString(ident, value);
}

void TRegIniFile::ReadSection(std::string_view section, TStringList& names) {
  if (OpenSection(section, false))
    registry_.GetValueNames(names);
  else
    names.Clear();
}

}  // namespace platform
