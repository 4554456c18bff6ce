/*
 * Routes file calls through one replaceable services pointer and puts the lock of a shared file in
 * a second file beside it.
 */
#include "platform/file_services.h"

namespace platform {
namespace {
IFileServices* g_services = nullptr;
}

IFileServices& Files() { return g_services ? *g_services : NativeFileServices(); }
void SetFileServices(IFileServices* services) { g_services = services; }

AnsiString SharedFileLockName(const AnsiString& file) { return file + ".lock"; }

FileLock LockSharedFile(const AnsiString& file, int timeout_ms) {
  // An empty name would lock a file called just ".lock"; the default FileLock has status Failed,
  // so IsHeld() is false.
  if (file.empty()) return FileLock();
  return Files().LockFile(SharedFileLockName(file), timeout_ms);
}

AnsiString LockFailureText(const AnsiString& file, LockStatus status) {
  if (status == LockStatus::TimedOut)
    return "Error: " + file + " is in use by another program (its lock " + SharedFileLockName(file) +
           " was not released within " + std::to_string(kSharedFileLockWaitMs / 1000) +
           " seconds); it was not changed.";
  return "Error: the lock file " + SharedFileLockName(file) + " cannot be created; " + file +
         " was not changed.";
}

}  // namespace platform
