/*
 * Imitates a file system with maps from path to content and to a write time taken from a counter.
 * Writes, renames and deletes check the lasting fault flags first, then pass through TakeStep, and
 * alter the maps only if it lets them, so a failed step leaves the files as they were. Locks are
 * kept apart, as a set of paths from which a holder removes its own on release.
 */
#include "platform/fake_file_services.h"

#include "platform/paths.h"

namespace platform {

AnsiString FakeFileServices::ExcludeSlash(const AnsiString& path) {
  return ExcludeTrailingBackslash(path);
}

FileReadResult FakeFileServices::ReadFile(const AnsiString& path, std::string& data) {
  const auto it = files.find(path);
  // A path listed as unreadable but absent from files is still Missing. data changes only on Ok.
  if (it == files.end()) return FileReadResult::Missing;
  if (unreadable.count(path)) return FileReadResult::Unreadable;
  data = it->second;
  return FileReadResult::Ok;
}

bool FakeFileServices::TakeStep(Step step, const AnsiString& path) {
  // The step is logged and counted even when it is the one to fail.
  step_log.emplace_back(step, path);
  return ++steps != fail_step;
}

// With steps at 0 and fail_step at 2, the write is taken, the flush fails and the rename is not
// reached: two log entries and no change to files.
bool FakeFileServices::WriteFileAtomic(const AnsiString& path, const std::string& data) {
  if (fail_writes || path.empty() || folders.count(path)) return false;
  // The temporary file goes with a failed step; the target is untouched until the rename.
  if (!TakeStep(Step::Write, path) || !TakeStep(Step::Flush, path) || !TakeStep(Step::Rename, path))
    return false;
  files[path] = data;
  times_[path] = ++clock_;
  ++writes;
  return true;
}

bool FakeFileServices::CreateNewFile(const AnsiString& path) {
  if (fail_writes || path.empty() || files.count(path) || folders.count(path)) return false;
  if (!TakeStep(Step::Create, path)) return false;
  files[path];
  times_[path] = ++clock_;
  return true;
}

bool FakeFileServices::DeleteFile(const AnsiString& path) {
  // Deleting a missing file takes no step; the erase below then answers false.
  if (fail_deletes || (files.count(path) && !TakeStep(Step::Delete, path))) return false;
  times_.erase(path);
  return files.erase(path) != 0;
}

bool FakeFileServices::RenameFile(const AnsiString& from, const AnsiString& to) {
  if (fail_renames || !files.count(from) || files.count(to) || folders.count(to)) return false;
  if (!TakeStep(Step::Rename, to)) return false;
  files[to] = std::move(files[from]);
  files.erase(from);
  // The file keeps its write time under the new name.
  times_[to] = times_[from];
  times_.erase(from);
  return true;
}

bool FakeFileServices::CopyFile(const AnsiString& from, const AnsiString& to, bool fail_if_exists) {
  const auto it = files.find(from);
  if (it == files.end() || unreadable.count(from)) return false;
  if (fail_if_exists && files.count(to)) return false;
  const std::string data = it->second;
  // A copy is a full atomic write: three steps, a new write time and one more in writes.
  return WriteFileAtomic(to, data);
}

bool FakeFileServices::CreateDir(const AnsiString& path) {
  // A folder that exists takes no step, and the insert below answers false for it.
  if (fail_writes || (!folders.count(ExcludeSlash(path)) && !TakeStep(Step::Create, path))) return false;
  return folders.insert(ExcludeSlash(path)).second;
}

bool FakeFileServices::RemoveDir(const AnsiString& path) { return folders.erase(ExcludeSlash(path)) != 0; }

bool FakeFileServices::GetFileInfo(const AnsiString& path, FileInfo& info) {
  const auto it = files.find(path);
  if (it == files.end()) return false;
  info.size = static_cast<std::int64_t>(it->second.size());
  // A file put straight into files has no time yet and gets 0, older than the 2 of the first one
  // written.
  info.last_write = times_[path];
  return true;
}

std::vector<AnsiString> FakeFileServices::ListFiles(const AnsiString& folder, const AnsiString& mask) {
  std::vector<AnsiString> names;
  // The closing backslash keeps folder "\a" from matching "\ab\x.txt"; the search for a backslash
  // in the name drops files in subfolders.
  const AnsiString prefix = IncludeTrailingBackslash(folder);
  for (const auto& [path, data] : files) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const AnsiString name = path.substr(prefix.size());
    if (name.find('\\') == AnsiString::npos && MatchesMask(name, mask)) names.push_back(name);
  }
  return names;
}

namespace {

// Refers to the fake's own set, so a lock must be released before the fake is destroyed.
class FakeLockHolder final : public FileLock::Holder {
 public:
  FakeLockHolder(std::set<AnsiString>& held, AnsiString path) : held_(held), path_(std::move(path)) {}
  ~FakeLockHolder() override { held_.erase(path_); }

 private:
  std::set<AnsiString>& held_;
  AnsiString path_;
};

}  // namespace

FileLock FakeFileServices::LockFile(const AnsiString& lock_path, int) {
  // An injected fault answers first, whether or not the lock is held.
  const auto fault = lock_faults.find(lock_path);
  if (fault != lock_faults.end()) return FileLock(fault->second);
  if (lock_path.empty()) return FileLock(LockStatus::Failed);
  if (!held_locks.insert(lock_path).second) return FileLock(LockStatus::TimedOut);
  ++locks_taken;
  return FileLock(LockStatus::Held, std::make_unique<FakeLockHolder>(held_locks, lock_path));
}

}  // namespace platform
