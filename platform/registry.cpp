// The file-backed registry of Linux: each root key is a file in RegistryDir(). Windows
// uses the real registry instead (win32/win32_registry.cpp).
#include "platform/registry.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/file_services.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/user_path.h"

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

// A root key file as last read. Each call of the registry asks for it again, so it is
// parsed only when the file changed on disk since (size, identity, change time). A change
// time too close to the read to tell a later write in the same clock tick apart is checked
// against the text itself.
struct Hive {
  FileReadResult result = FileReadResult::Missing;
  std::string text;
  TIniData data{kHiveQuoting};
};
using HivePtr = std::shared_ptr<const Hive>;

struct CachedHive {
  HivePtr hive;
  FileInfo info;
  std::int64_t read_ns = 0;
};
std::map<AnsiString, CachedHive> g_hives;

constexpr std::int64_t kTimestampSlackNs = 100'000'000;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.size == b.size && a.device == b.device && a.inode == b.inode && a.change_ns == b.change_ns;
}

HivePtr ReadHive(const AnsiString& file) {
  auto hive = std::make_shared<Hive>();
  if (file.empty()) return hive;
  FileInfo info;
  // Only a service that tells a file's identity is trusted to say it did not change.
  const bool known = Files().GetFileInfo(file, info) && info.inode != 0;
  const std::int64_t now = NowNs();
  auto cached = g_hives.find(file);
  if (known && cached != g_hives.end() && SameFile(cached->second.info, info) &&
      cached->second.read_ns - info.change_ns > kTimestampSlackNs)
    return cached->second.hive;
  hive->result = Files().ReadFile(file, hive->text);
  if (hive->result != FileReadResult::Ok || !known) {
    g_hives.erase(file);
    if (hive->result == FileReadResult::Ok) hive->data.Parse(hive->text);
    return hive;
  }
  if (cached != g_hives.end() && cached->second.hive->text == hive->text)
    hive = std::const_pointer_cast<Hive>(cached->second.hive);  // the same text: no new parse
  else
    hive->data.Parse(hive->text);
  g_hives[file] = {hive, info, now};
  return hive;
}

HivePtr LoadHive(HKEY root) { return ReadHive(HiveFile(root)); }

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
  AnsiString failure;
  FileLock lock = LockSharedFile(file, g_hive_lock_stuck ? kStuckLockWaitMs : kSharedFileLockWaitMs, failure);
  if (lock.IsHeld()) {
    g_hive_lock_stuck = false;
  } else if (!g_hive_lock_stuck) {
    g_hive_lock_stuck = true;
    ShowMessage(failure);
  }
  return lock;
}

// A change that could not be stored is said, naming the file (the caller keeps it
// pending); a file that cannot be read is said once until it can be again.
bool g_unreadable_said = false;

bool Refused(const AnsiString& message) {
  ShowMessage(message);
  return false;
}

bool NotWritten(const AnsiString& file) {
  return Refused("Error: " + UserPath(file) +
                 " could not be written (the disk may be full, or the folder read-only); the settings "
                 "changed were not saved.");
}

bool NotRead(const AnsiString& file) {
  if (g_unreadable_said) return false;
  g_unreadable_said = true;
  return Refused("Error: " + UserPath(file) + " cannot be read; it was not changed, and the settings changed were not saved.");
}

// Applies a change to the root key file: read, change and write back are one critical
// section across processes, so no process loses another's value. Only HKEY_CURRENT_USER
// is written; a file that cannot be read is left alone; a change that leaves the file's
// text as it was writes nothing (most writes store what is there already, and are
// answered without taking the lock). `change` may be called twice, so it must only set.
// Messages wait until the lock is let go: a box left open must hold up no other process.
template <class Change>
bool ChangeHive(HKEY root, Change change) {
  const AnsiString file = root == HKEY_CURRENT_USER ? HiveFile(root) : AnsiString();
  if (file.empty()) return false;
  HivePtr hive = ReadHive(file);
  TIniData data = hive->data;
  if (hive->result == FileReadResult::Unreadable) return NotRead(file);
  g_unreadable_said = false;
  if (!change(data)) return false;
  if (hive->result == FileReadResult::Ok && HiveText(data) == hive->text) return true;
  if (!ForceDir(ExtractFileDir(file))) return NotWritten(file);
  enum { kDone, kUnchanged, kNoLock, kUnreadable, kUnwritten } outcome;
  {
    const FileLock lock = LockHive(file);
    outcome = [&] {
      if (!lock.IsHeld()) return kNoLock;
      hive = ReadHive(file);
      data = hive->data;
      if (hive->result == FileReadResult::Unreadable) return kUnreadable;
      if (!change(data)) return kUnchanged;
      const std::string text = HiveText(data);
      if (hive->result == FileReadResult::Ok && text == hive->text) return kDone;
      return Files().WriteFileAtomic(file, text) ? kDone : kUnwritten;
    }();
  }
  switch (outcome) {
    case kDone: return true;
    case kUnreadable: return NotRead(file);
    case kUnwritten: return NotWritten(file);
    default: return false;
  }
}

// The string values of one key as a batch change sees and sets them.
class HiveValues final : public TKeyValues {
 public:
  HiveValues(TIniData& data, const AnsiString& path) : data_(data), path_(path) {}
  AnsiString ReadString(std::string_view ident, std::string_view def) override {
    const AnsiString* v = data_.Find(path_, ident);
    return v && HasPrefix(*v, kString) ? v->substr(kString.size()) : AnsiString(def);
  }
  void WriteString(std::string_view ident, std::string_view value) override {
    data_.Set(path_, ident, AnsiString(kString) + AnsiString(value));
  }

 private:
  TIniData& data_;
  const AnsiString& path_;
};

bool KeyExistsIn(const TIniData& data, const AnsiString& path) {
  if (path.empty() || data.SectionExists(path)) return true;
  for (const AnsiString& s : data.SectionNames())
    if (HasPrefix(s, path + '\\')) return true;
  return false;
}

// The stored entry of a value, or null; `hive` keeps it alive.
const AnsiString* FindValue(HKEY root, const AnsiString& path, std::string_view name, HivePtr& hive) {
  hive = LoadHive(root);
  return hive->data.Find(path, name);
}

}  // namespace

bool TRegistry::OpenKey(std::string_view key, bool can_create) {
  const AnsiString path = Resolve(key);
  if (!KeyExistsIn(LoadHive(root_)->data, path)) {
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
  return KeyExistsIn(LoadHive(root_)->data, Resolve(key));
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
  const HivePtr hive = LoadHive(root_);
  const TIniData& data = hive->data;
  const AnsiString prefix = current_.empty() ? AnsiString() : current_ + '\\';
  for (const AnsiString& s : data.SectionNames()) {
    if (s.size() <= prefix.size() || !HasPrefix(s, prefix)) continue;
    const AnsiString child = s.substr(prefix.size(), s.find('\\', prefix.size()) - prefix.size());
    if (names.IndexOf(child) < 0) names.Add(child);
  }
}

void TRegistry::GetValueNames(TStringList& names) {
  names.Clear();
  for (const AnsiString& k : LoadHive(root_)->data.KeyNames(current_)) names.Add(k);
}

bool TRegistry::ValueExists(std::string_view name) {
  HivePtr hive;
  return FindValue(root_, current_, name, hive) != nullptr;
}

TRegDataType TRegistry::GetDataType(std::string_view name) {
  HivePtr hive;
  const AnsiString* v = FindValue(root_, current_, name, hive);
  if (v && HasPrefix(*v, kString)) return rdString;
  if (v && HasPrefix(*v, kInteger)) return rdInteger;
  return rdUnknown;
}

AnsiString TRegistry::ReadString(std::string_view name) {
  HivePtr hive;
  const AnsiString* v = FindValue(root_, current_, name, hive);
  return v && HasPrefix(*v, kString) ? v->substr(kString.size()) : AnsiString();
}

int TRegistry::ReadInteger(std::string_view name, int def) {
  HivePtr hive;
  const AnsiString* v = FindValue(root_, current_, name, hive);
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

bool TRegistry::UpdateValues(const TSectionChange& change) {
  return Writable() && ChangeHive(root_, [&](TIniData& d) {
    HiveValues values(d, current_);
    change(values);
    return true;
  });
}

bool TRegIniFile::UpdateSection(std::string_view section, const TSectionChange& change) {
  // The subkey is created by the same write when missing: one replacement of the file.
  const AnsiString path = NormalizeRegistryKey(key_ + '\\' + AnsiString(section));
  return opened_ && registry_.RootKey() == HKEY_CURRENT_USER && ChangeHive(registry_.RootKey(), [&](TIniData& d) {
    d.AddSection(path);
    HiveValues values(d, path);
    change(values);
    return true;
  });
}

}  // namespace platform
