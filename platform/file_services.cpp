/*
 * Holds the file services in use and takes locks on shared files through them, so an installed
 * fake also answers the locking; a failed lock can be turned into a message from its status and
 * the time waited.
 */
#include "platform/file_services.h"

#include <chrono>
#include <cstdio>

#include "platform/user_path.h"

namespace platform {
namespace {
IFileServices* g_services = nullptr;
}

IFileServices& Files() { return g_services ? *g_services : NativeFileServices(); }
void SetFileServices(IFileServices* services) { g_services = services; }

AnsiString SharedFileLockName(const AnsiString& file) { return file + ".lock"; }

FileLock LockSharedFile(const AnsiString& file, int timeout_ms) {
  // An empty name gets a default FileLock, whose status is Failed, and the file services are not
  // asked.
  if (file.empty()) return FileLock();
  return Files().LockFile(SharedFileLockName(file), timeout_ms);
}

AnsiString LockFailureText(const AnsiString& file, LockStatus status, int waited_ms) {
  const AnsiString shown = UserPath(file), lock = UserPath(SharedFileLockName(file));
  if (status == LockStatus::TimedOut) {
    // Shown to one decimal: a wait of 5003 ms reads as 5.0 seconds.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", waited_ms / 1000.0);
    return "Error: " + shown + " is in use by another program (its lock " + lock + " was not released within " +
           seconds + " seconds); it was not changed.";
  }
  return "Error: the lock file " + lock + " cannot be created; " + shown + " was not changed.";
}

FileLock LockSharedFile(const AnsiString& file, int timeout_ms, AnsiString& failure) {
  // The message gives the wait as measured, which can be shorter than timeout_ms; a steady clock
  // ignores changes of the system time.
  const auto start = std::chrono::steady_clock::now();
  FileLock lock = LockSharedFile(file, timeout_ms);
  if (!lock.IsHeld()) {
    const auto waited = std::chrono::steady_clock::now() - start;
    failure = LockFailureText(file, lock.Status(),
                              static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
  }
  return lock;
}

}  // namespace platform
