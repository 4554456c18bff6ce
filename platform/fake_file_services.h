// An in-memory file system for tests, with faults to inject: files that cannot be read,
// writes that fail (a full disk), renames and deletes that fail.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/file_services.h"

namespace platform {

class FakeFileServices final : public IFileServices {
 public:
  std::map<AnsiString, std::string> files;
  std::set<AnsiString> folders;
  std::set<AnsiString> unreadable;  // reading these fails
  std::set<AnsiString> read_only;   // opening these for writing fails
  bool fail_writes = false;
  bool fail_renames = false;
  bool fail_deletes = false;
  int writes = 0;  // successful writes, to tell a file was not written over
  // Counted faults: each step that changes files is numbered from 1 (an atomic write takes
  // three: the temporary file's write, its flush and its rename over the target), and the
  // step numbered `fail_step` fails; 0 fails none. `steps` counts the steps taken, so a
  // test fails each step of an operation in turn until one run takes no fault.
  enum class Step { Write, Flush, Rename, Delete, Create };
  int fail_step = 0;
  int steps = 0;
  std::vector<std::pair<Step, AnsiString>> step_log;
  // Lock files by what taking them answers: held by someone else (TimedOut), or that
  // cannot be created (Failed). Locks held through this fake are in `held_locks`.
  std::map<AnsiString, LockStatus> lock_faults;
  std::set<AnsiString> held_locks;
  int locks_taken = 0;

  bool FileExists(const AnsiString& path) override { return files.count(path) != 0; }
  bool DirectoryExists(const AnsiString& path) override {
    return folders.count(ExcludeSlash(path)) != 0;
  }
  FileReadResult ReadFile(const AnsiString& path, std::string& data) override;
  bool WriteFileAtomic(const AnsiString& path, const std::string& data) override;
  bool CreateNewFile(const AnsiString& path) override;
  bool DeleteFile(const AnsiString& path) override;
  bool RenameFile(const AnsiString& from, const AnsiString& to) override;
  bool CopyFile(const AnsiString& from, const AnsiString& to, bool fail_if_exists) override;
  bool CreateDir(const AnsiString& path) override;
  bool RemoveDir(const AnsiString& path) override;
  bool CanOpenForWriting(const AnsiString& path) override {
    return FileExists(path) && !fail_writes && !read_only.count(path);
  }
  bool GetFileInfo(const AnsiString& path, FileInfo& info) override;
  std::vector<AnsiString> ListFiles(const AnsiString& folder, const AnsiString& mask) override;
  // A lock this fake holds already answers TimedOut at once: tests run on one thread.
  FileLock LockFile(const AnsiString& lock_path, int timeout_ms) override;

 private:
  static AnsiString ExcludeSlash(const AnsiString& path);
  bool TakeStep(Step step, const AnsiString& path);
  std::int64_t clock_ = 1;
  std::map<AnsiString, std::int64_t> times_;
};

// Installs a fake for the lifetime of a scope.
class ScopedFakeFiles {
 public:
  ScopedFakeFiles() { SetFileServices(&fake); }
  ~ScopedFakeFiles() { SetFileServices(nullptr); }
  FakeFileServices fake;
};

}  // namespace platform
