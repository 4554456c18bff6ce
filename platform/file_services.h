// File services with Windows semantics where the system relies on them: a folder is not a
// file, rename and copy fail when the target exists, a missing file differs from one that
// cannot be read, and whole-file writes are atomic. Paths are in the backslash form.
// posix/posix_file_services.cpp is the Linux implementation; fake_file_services.h the one
// tests use to inject faults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace platform {

enum class FileReadResult {
  Ok,          // the whole file was read
  Missing,     // no file of that name (or it is a folder)
  Unreadable,  // the file exists but could not be read, or is no regular file
};

struct FileInfo {
  std::int64_t size = 0;
  std::int64_t last_write = 0;  // seconds since the epoch, for change detection only
  // Where the service can tell (0 otherwise): which file this is and when its content or
  // its inode last changed, in nanoseconds; with the size, whether it changed since read.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t change_ns = 0;
};

enum class LockStatus {
  Held,      // the lock is ours until the lock object goes
  TimedOut,  // another process held it for the whole wait
  Failed,    // the lock file could not be created or opened
};

// An exclusive advisory lock across processes (and across the open lock objects of one
// process), released when the object goes. It keeps out only those who take the same lock:
// it guards one read-modify-write of a file several programs share.
class FileLock {
 public:
  // What a file service hands over; destroying it releases the lock.
  class Holder {
   public:
    virtual ~Holder() = default;
  };

  explicit FileLock(LockStatus status = LockStatus::Failed, std::unique_ptr<Holder> holder = nullptr)
      : status_(status), holder_(std::move(holder)) {}
  LockStatus Status() const { return status_; }
  bool IsHeld() const { return status_ == LockStatus::Held; }

 private:
  LockStatus status_;
  std::unique_ptr<Holder> holder_;
};

class IFileServices {
 public:
  virtual ~IFileServices() = default;
  virtual bool FileExists(const AnsiString& path) = 0;
  virtual bool DirectoryExists(const AnsiString& path) = 0;
  virtual FileReadResult ReadFile(const AnsiString& path, std::string& data) = 0;
  // Writes a temporary file beside the target, flushes it and renames it over the target;
  // false, with the old file whole, on any failure. A link is followed: the file it names
  // is replaced and keeps its mode. Temporary files that earlier saves of the target left
  // when they were killed are removed first.
  virtual bool WriteFileAtomic(const AnsiString& path, const std::string& data) = 0;
  // Creates a new empty file; false when it exists already or cannot be created.
  virtual bool CreateNewFile(const AnsiString& path) = 0;
  virtual bool DeleteFile(const AnsiString& path) = 0;
  // Fails when the target exists.
  virtual bool RenameFile(const AnsiString& from, const AnsiString& to) = 0;
  virtual bool CopyFile(const AnsiString& from, const AnsiString& to, bool fail_if_exists) = 0;
  virtual bool CreateDir(const AnsiString& path) = 0;
  virtual bool RemoveDir(const AnsiString& path) = 0;
  virtual bool GetFileInfo(const AnsiString& path, FileInfo& info) = 0;
  // Whether the name (after links) is there but is neither a regular file nor a folder: a
  // device, FIFO or socket, which is never read or written as a file.
  virtual bool IsSpecialFile(const AnsiString& path) { (void)path; return false; }
  // Whether an existing file can be opened for writing; nothing is created or changed.
  virtual bool CanOpenForWriting(const AnsiString& path) { return FileExists(path); }
  // Names (without folder) of the files, not folders, in a folder that match the mask.
  virtual std::vector<AnsiString> ListFiles(const AnsiString& folder, const AnsiString& mask) = 0;
  // Takes the lock kept in the file `lock_path` (created when missing, never removed),
  // waiting at most `timeout_ms` for another holder to let go.
  virtual FileLock LockFile(const AnsiString& lock_path, int timeout_ms) = 0;
};

// The services in use; tests install a fake and restore the default with nullptr.
IFileServices& Files();
void SetFileServices(IFileServices* services);

// The operating system's services.
IFileServices& NativeFileServices();

// A shared file is changed under the lock in "<file>.lock" beside it. The wait is bounded
// so that a program that hangs while holding it costs the others seconds, not their work.
inline constexpr int kSharedFileLockWaitMs = 5000;
AnsiString SharedFileLockName(const AnsiString& file);
FileLock LockSharedFile(const AnsiString& file, int timeout_ms = kSharedFileLockWaitMs);
// A message for people that names the file: why its lock could not be taken, and how long
// it was waited for.
AnsiString LockFailureText(const AnsiString& file, LockStatus status, int waited_ms);
// LockSharedFile that, when the lock is not taken, sets `failure` to that message.
FileLock LockSharedFile(const AnsiString& file, int timeout_ms, AnsiString& failure);

inline bool FileExists(const AnsiString& path) { return Files().FileExists(path); }
inline bool DirectoryExists(const AnsiString& path) { return Files().DirectoryExists(path); }

}  // namespace platform
