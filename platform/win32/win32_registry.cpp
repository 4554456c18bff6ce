// The real registry behind TRegistry: each call opens the key it needs and closes it
// again, as the file-backed store of Linux reads its file anew. A registry folder set by a
// test maps HKEY_CURRENT_USER to a private key of its own (registry.h).
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "platform/win32/windows_api.h"

#include "platform/paths.h"
#include "platform/registry.h"

namespace platform {
namespace {

constexpr const char* kTestRegistries = "Software\\QuorSpell Test Registries";

class Key {
 public:
  Key() = default;
  ~Key() {
    if (h_) ::RegCloseKey(h_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ::HKEY* out() { return &h_; }
  ::HKEY get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  ::HKEY h_ = nullptr;
};

// The system key and subkey path that stand for (root, path).
bool Locate(HKEY root, const AnsiString& path, ::HKEY& system_root, AnsiString& system_path) {
  if (root == HKEY_LOCAL_MACHINE) {
    system_root = win32::LocalMachineRoot();
    system_path = path;
    return true;
  }
  if (root != HKEY_CURRENT_USER) return false;
  system_root = win32::CurrentUserRoot();
  // A key name holds no backslash: the folder's path is kept with slashes. A folder set
  // inside the process is the process's own (test programs run side by side with the same
  // names); one from the environment is shared with the programs it starts.
  const AnsiString set = RegistryDir();
  AnsiString dir = ExcludeTrailingBackslash(set);
  for (char& c : dir)
    if (c == '\\') c = '/';
  if (!dir.empty() && set != DefaultRegistryDir()) {
    dir = std::to_string(::GetCurrentProcessId()) + "/" + dir;
    // Process ids come again: what an earlier process left under this one's is gone
    // before it is first used, as a fresh folder would be empty.
    static std::set<AnsiString> cleared;
    if (cleared.insert(dir).second)
      ::RegDeleteTreeA(system_root, (AnsiString(kTestRegistries) + '\\' + dir).c_str());
  }
  system_path = dir.empty() ? path : AnsiString(kTestRegistries) + '\\' + dir + (path.empty() ? "" : "\\" + path);
  return true;
}

bool OpenPath(HKEY root, const AnsiString& path, REGSAM access, bool create, Key& key) {
  ::HKEY system_root;
  AnsiString system_path;
  if (!Locate(root, path, system_root, system_path)) return false;
  if (create)
    return ::RegCreateKeyExA(system_root, system_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             access, nullptr, key.out(), nullptr) == ERROR_SUCCESS;
  return ::RegOpenKeyExA(system_root, system_path.c_str(), 0, access, key.out()) == ERROR_SUCCESS;
}

// The raw value: its type and bytes; false when missing.
bool QueryValue(HKEY root, const AnsiString& path, std::string_view name, DWORD& type, std::string& data) {
  Key key;
  if (!OpenPath(root, path, KEY_QUERY_VALUE, false, key)) return false;
  const AnsiString n(name);
  // The value may grow between the two calls; then ask again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    if (::RegQueryValueExA(key.get(), n.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    data.resize(size);
    DWORD got = size;
    const LONG rc = ::RegQueryValueExA(key.get(), n.c_str(), nullptr, &type,
                                       size ? reinterpret_cast<BYTE*>(data.data()) : nullptr, &got);
    if (rc == ERROR_SUCCESS) {
      data.resize(got);
      return true;
    }
    if (rc != ERROR_MORE_DATA) return false;
  }
  return false;
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

AnsiString DefaultRegistryDir() {
  const char* dir = std::getenv("QUOR_REGISTRY_DIR");
  return dir ? FromNativePath(dir) : AnsiString();
}

bool TRegistry::OpenKey(std::string_view key, bool can_create) {
  const AnsiString path = Resolve(key);
  Key k;
  if (!OpenPath(root_, path, KEY_READ, false, k) &&
      !(can_create && root_ == HKEY_CURRENT_USER && OpenPath(root_, path, KEY_READ | KEY_WRITE, true, k)))
    return false;
  return Opened(path);
}

bool TRegistry::KeyExists(std::string_view key) {
  Key k;
  return OpenPath(root_, Resolve(key), KEY_READ, false, k);
}

bool TRegistry::CreateKey(std::string_view key) {
  Key k;
  return !read_only_ && root_ == HKEY_CURRENT_USER && OpenPath(root_, Resolve(key), KEY_WRITE, true, k);
}

bool TRegistry::DeleteKey(std::string_view key) {
  const AnsiString path = Resolve(key);
  if (path.empty() || read_only_ || root_ != HKEY_CURRENT_USER) return false;
  Key k;
  if (!OpenPath(root_, path, KEY_READ | KEY_WRITE | DELETE, false, k)) return false;
  if (::RegDeleteTreeA(k.get(), nullptr) != ERROR_SUCCESS) return false;
  ::HKEY system_root;
  AnsiString system_path;
  Locate(root_, path, system_root, system_path);
  return ::RegDeleteKeyA(system_root, system_path.c_str()) == ERROR_SUCCESS;
}

void TRegistry::GetKeyNames(TStringList& names) {
  names.Clear();
  Key k;
  if (!OpenPath(root_, current_, KEY_ENUMERATE_SUB_KEYS, false, k)) return;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    if (::RegEnumKeyExA(k.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.Add(AnsiString(name, size));
  }
}

void TRegistry::GetValueNames(TStringList& names) {
  names.Clear();
  Key k;
  if (!OpenPath(root_, current_, KEY_QUERY_VALUE, false, k)) return;
  std::vector<char> name(16384);  // the longest value name the registry allows
  for (DWORD i = 0;; ++i) {
    DWORD size = static_cast<DWORD>(name.size());
    if (::RegEnumValueA(k.get(), i, name.data(), &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    names.Add(AnsiString(name.data(), size));
  }
}

bool TRegistry::ValueExists(std::string_view name) {
  DWORD type;
  std::string data;
  return QueryValue(root_, current_, name, type, data);
}

TRegDataType TRegistry::GetDataType(std::string_view name) {
  DWORD type = REG_NONE;
  std::string data;
  if (!QueryValue(root_, current_, name, type, data)) return rdUnknown;
  if (IsText(type)) return rdString;
  if (type == REG_DWORD) return rdInteger;
  return rdUnknown;
}

AnsiString TRegistry::ReadString(std::string_view name) {
  DWORD type = REG_NONE;
  std::string data;
  if (!QueryValue(root_, current_, name, type, data) || !IsText(type)) return AnsiString();
  // Stored texts end with a NUL, or with none when another program wrote them so.
  const std::size_t end = data.find('\0');
  return end == std::string::npos ? data : data.substr(0, end);
}

int TRegistry::ReadInteger(std::string_view name, int def) {
  DWORD type = REG_NONE;
  std::string data;
  if (!QueryValue(root_, current_, name, type, data) || type != REG_DWORD || data.size() != sizeof(DWORD))
    return def;
  DWORD v = 0;
  std::memcpy(&v, data.data(), sizeof v);
  return static_cast<int>(v);
}

bool TRegistry::WriteString(std::string_view name, std::string_view value) {
  Key k;
  if (!Writable() || !OpenPath(root_, current_, KEY_SET_VALUE, false, k)) return false;
  const AnsiString n(name), v(value);
  return ::RegSetValueExA(k.get(), n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                          static_cast<DWORD>(v.size() + 1)) == ERROR_SUCCESS;
}

bool TRegistry::WriteInteger(std::string_view name, int value) {
  Key k;
  if (!Writable() || !OpenPath(root_, current_, KEY_SET_VALUE, false, k)) return false;
  const AnsiString n(name);
  const DWORD v = static_cast<DWORD>(value);
  return ::RegSetValueExA(k.get(), n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) ==
         ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(std::string_view name) {
  Key k;
  if (!Writable() || !OpenPath(root_, current_, KEY_SET_VALUE, false, k)) return false;
  return ::RegDeleteValueA(k.get(), AnsiString(name).c_str()) == ERROR_SUCCESS;
}

namespace {

// The real registry stores each value on its own; a batch is its values one by one, the
// first that fails ending it.
class KeyValues final : public TKeyValues {
 public:
  explicit KeyValues(TRegistry& registry) : registry_(registry) {}
  AnsiString ReadString(std::string_view ident, std::string_view def) override {
    return registry_.GetDataType(ident) == rdString ? registry_.ReadString(ident) : AnsiString(def);
  }
  void WriteString(std::string_view ident, std::string_view value) override {
    if (ok_ && (registry_.GetDataType(ident) != rdString || registry_.ReadString(ident) != value))
      ok_ = registry_.WriteString(ident, value);
  }
  bool ok() const { return ok_; }

 private:
  TRegistry& registry_;
  bool ok_ = true;
};

}  // namespace

bool TRegistry::UpdateValues(const TSectionChange& change) {
  if (!Writable()) return false;
  KeyValues values(*this);
  change(values);
  return values.ok();
}

bool TRegIniFile::UpdateSection(std::string_view section, const TSectionChange& change) {
  return OpenSection(section, true) && registry_.UpdateValues(change);
}

}  // namespace platform
