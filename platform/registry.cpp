// The file-backed registry of Linux: each root key is a file in RegistryDir(). Windows
// uses the real registry instead (win32/win32_registry.cpp).
#include "platform/registry.h"

#include <cstdio>

#include "platform/file_services.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace platform {
namespace {

// A root key file: one section per key (its path from the root), one entry per value,
// the value's type before a colon.
constexpr std::string_view kString = "sz:";
// A value reads back exactly as it was written, blanks at its ends included.
constexpr TIniQuoting kHiveQuoting = TIniQuoting::Exact;
constexpr std::string_view kInteger = "dword:";

bool HasPrefix(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && AnsiSameText(s.substr(0, prefix.size()), prefix);
}

const char* RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return "HKCU";
  if (root == HKEY_LOCAL_MACHINE) return "HKLM";
  return nullptr;
}

AnsiString HiveFile(HKEY root) {
  const AnsiString dir = RegistryDir();
  const char* name = RootName(root);
  if (dir.empty() || !name) return AnsiString();
  return IncludeTrailingBackslash(dir) + name + ".reg";
}

FileReadResult ReadHive(const AnsiString& file, TIniData& data, std::string& text) {
  data.Clear();
  text.clear();
  if (file.empty()) return FileReadResult::Missing;
  const FileReadResult r = Files().ReadFile(file, text);
  if (r == FileReadResult::Ok) data.Parse(text);
  return r;
}

FileReadResult LoadHive(HKEY root, TIniData& data) {
  std::string text;
  return ReadHive(HiveFile(root), data, text);
}

std::string HiveText(const TIniData& data) {
  return "; QuorSpell registry: HKEY_CURRENT_USER\r\n\r\n" + data.Format();
}

bool ForceDir(const AnsiString& dir) {
  if (dir.empty() || Files().DirectoryExists(dir)) return !dir.empty();
  const AnsiString parent = ExtractFileDir(ExcludeTrailingBackslash(dir));
  if (parent.size() < dir.size() && !parent.empty() && !ForceDir(parent)) return false;
  return Files().CreateDir(dir) || Files().DirectoryExists(dir);
}

// After a lock that could not be taken, later changes wait only briefly until one gets
// it again, so that a program stuck holding it costs one wait (and one message), not one
// per value.
constexpr int kStuckLockWaitMs = 100;
bool g_hive_lock_stuck = false;

FileLock LockHive(const AnsiString& file) {
  FileLock lock = LockSharedFile(file, g_hive_lock_stuck ? kStuckLockWaitMs : kSharedFileLockWaitMs);
  if (lock.IsHeld()) {
    g_hive_lock_stuck = false;
  } else if (!g_hive_lock_stuck) {
    g_hive_lock_stuck = true;
    ShowMessage(LockFailureText(file, lock.Status()));
  }
  return lock;
}

// Applies a change to the root key file: read, change and write back are one critical
// section across processes, so no process loses another's value. Only HKEY_CURRENT_USER
// is written; a file that cannot be read is left alone; a change that leaves the file's
// text as it was writes nothing (most writes store what is there already, and are
// answered without taking the lock).
template <class Change>
bool ChangeHive(HKEY root, Change change) {
  const AnsiString file = root == HKEY_CURRENT_USER ? HiveFile(root) : AnsiString();
  if (file.empty()) return false;
  TIniData data(kHiveQuoting);
  std::string old;
  FileReadResult r = ReadHive(file, data, old);
  if (r == FileReadResult::Unreadable || !change(data)) return false;
  if (r == FileReadResult::Ok && HiveText(data) == old) return true;
  if (!ForceDir(ExtractFileDir(file))) return false;
  const FileLock lock = LockHive(file);
  if (!lock.IsHeld()) return false;
  r = ReadHive(file, data, old);
  if (r == FileReadResult::Unreadable || !change(data)) return false;
  const std::string text = HiveText(data);
  return (r == FileReadResult::Ok && text == old) || Files().WriteFileAtomic(file, text);
}

bool KeyExistsIn(const TIniData& data, const AnsiString& path) {
  if (path.empty() || data.SectionExists(path)) return true;
  for (const AnsiString& s : data.SectionNames())
    if (HasPrefix(s, path + '\\')) return true;
  return false;
}

// The stored entry of a value, or null.
const AnsiString* FindValue(HKEY root, const AnsiString& path, std::string_view name, TIniData& data) {
  LoadHive(root, data);
  return data.Find(path, name);
}

}  // namespace

bool TRegistry::OpenKey(std::string_view key, bool can_create) {
  const AnsiString path = Resolve(key);
  TIniData data(kHiveQuoting);
  LoadHive(root_, data);
  if (!KeyExistsIn(data, path)) {
    if (!can_create) return false;
    if (!ChangeHive(root_, [&](TIniData& d) {
          if (!KeyExistsIn(d, path)) d.AddSection(path);
          return true;
        }))
      return false;
  }
  return Opened(path);
}

bool TRegistry::KeyExists(std::string_view key) {
  TIniData data(kHiveQuoting);
  LoadHive(root_, data);
  return KeyExistsIn(data, Resolve(key));
}

bool TRegistry::CreateKey(std::string_view key) {
  const AnsiString path = Resolve(key);
  return !read_only_ && ChangeHive(root_, [&](TIniData& d) {
    if (!KeyExistsIn(d, path)) d.AddSection(path);
    return true;
  });
}

bool TRegistry::DeleteKey(std::string_view key) {
  const AnsiString path = Resolve(key);
  return !path.empty() && !read_only_ && ChangeHive(root_, [&](TIniData& d) {
    if (!KeyExistsIn(d, path)) return false;
    for (const AnsiString& s : d.SectionNames())
      if (AnsiSameText(s, path) || HasPrefix(s, path + '\\')) d.EraseSection(s);
    return true;
  });
}

void TRegistry::GetKeyNames(TStringList& names) {
  names.Clear();
  TIniData data(kHiveQuoting);
  LoadHive(root_, data);
  const AnsiString prefix = current_.empty() ? AnsiString() : current_ + '\\';
  for (const AnsiString& s : data.SectionNames()) {
    if (s.size() <= prefix.size() || !HasPrefix(s, prefix)) continue;
    const AnsiString child = s.substr(prefix.size(), s.find('\\', prefix.size()) - prefix.size());
    if (names.IndexOf(child) < 0) names.Add(child);
  }
}

void TRegistry::GetValueNames(TStringList& names) {
  names.Clear();
  TIniData data(kHiveQuoting);
  LoadHive(root_, data);
  for (const AnsiString& k : data.KeyNames(current_)) names.Add(k);
}

bool TRegistry::ValueExists(std::string_view name) {
  TIniData data(kHiveQuoting);
  return FindValue(root_, current_, name, data) != nullptr;
}

TRegDataType TRegistry::GetDataType(std::string_view name) {
  TIniData data(kHiveQuoting);
  const AnsiString* v = FindValue(root_, current_, name, data);
  if (v && HasPrefix(*v, kString)) return rdString;
  if (v && HasPrefix(*v, kInteger)) return rdInteger;
  return rdUnknown;
}

AnsiString TRegistry::ReadString(std::string_view name) {
  TIniData data(kHiveQuoting);
  const AnsiString* v = FindValue(root_, current_, name, data);
  return v && HasPrefix(*v, kString) ? v->substr(kString.size()) : AnsiString();
}

int TRegistry::ReadInteger(std::string_view name, int def) {
  TIniData data(kHiveQuoting);
  const AnsiString* v = FindValue(root_, current_, name, data);
  if (!v || !HasPrefix(*v, kInteger)) return def;
  AnsiString hex = "$";
  hex.append(*v, kInteger.size());
  int value = def;
  return TryStrToInt(hex, value) ? value : def;
}

bool TRegistry::WriteString(std::string_view name, std::string_view value) {
  return Writable() && ChangeHive(root_, [&](TIniData& d) {
    d.Set(current_, name, AnsiString(kString) + AnsiString(value));
    return true;
  });
}

bool TRegistry::WriteInteger(std::string_view name, int value) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value));
  return Writable() && ChangeHive(root_, [&](TIniData& d) {
    d.Set(current_, name, AnsiString(kInteger) + hex);
    return true;
  });
}

bool TRegistry::DeleteValue(std::string_view name) {
  return Writable() && ChangeHive(root_, [&](TIniData& d) { return d.DeleteKey(current_, name); });
}

}  // namespace platform
