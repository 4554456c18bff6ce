// Linux file services: paths arrive in the backslash form and are turned into the native
// form here, at the operating-system boundary, where a name that does not exist as written
// is also found by its case-ignoring match (case_ignoring_names.h).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/file_services.h"
#include "platform/paths.h"
#include "platform/posix/case_ignoring_names.h"
#include "platform/posix/temporary_files.h"
#include "platform/posix/write_all.h"

namespace platform {
namespace {

bool StatPath(const std::string& native, struct stat& st) { return ::stat(native.c_str(), &st) == 0; }

// Where a chain of symbolic links ends: the path itself when it is no link, or the last
// name of the chain when its target does not exist yet. A loop ends at its bound.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(n));
    if (target.empty()) return path;
    if (target[0] != '/') {
      const std::size_t slash = path.rfind('/');
      target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
    path = std::move(target);
  }
  return path;
}

// flock belongs to the open file description, so two lock objects of one process exclude
// each other too, and a process that dies lets go of its locks.
class FlockHolder final : public FileLock::Holder {
 public:
  explicit FlockHolder(int fd) : fd_(fd) {}
  ~FlockHolder() override { ::close(fd_); }

 private:
  int fd_;
};

FileLock TakeFlock(const std::string& native, int timeout_ms) {
  int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // flock needs no write access: a lock file made read-only still serves.
  if (fd < 0 && errno == EACCES) fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return FileLock(LockStatus::Failed);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  // Holders keep it for one read-modify-write (milliseconds), so a short poll that backs
  // off a little is enough and needs no signal to end the wait.
  std::chrono::microseconds pause(200);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FileLock(LockStatus::Held, std::make_unique<FlockHolder>(fd));
    if (errno == EINTR) continue;
    const bool busy = errno == EWOULDBLOCK;
    const Clock::time_point now = Clock::now();
    if (!busy || now >= deadline) {
      ::close(fd);
      return FileLock(busy ? LockStatus::TimedOut : LockStatus::Failed);
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
}

class PosixFileServices final : public IFileServices {
 public:
  bool FileExists(const AnsiString& path) override {
    struct stat st;
    return !path.empty() && StatPath(ResolveNativePath(path), st) && S_ISREG(st.st_mode);
  }

  bool DirectoryExists(const AnsiString& path) override {
    struct stat st;
    return !path.empty() && StatPath(ResolveNativePath(ExcludeTrailingBackslash(path)), st) &&
           S_ISDIR(st.st_mode);
  }

  FileReadResult ReadFile(const AnsiString& path, std::string& data) override {
    const std::string native = ResolveNativePath(path);
    struct stat st;
    if (path.empty() || !StatPath(native, st) || S_ISDIR(st.st_mode)) return FileReadResult::Missing;
    // Only regular files hold data with an end: a device reads forever, a FIFO blocks.
    if (!S_ISREG(st.st_mode)) return FileReadResult::Unreadable;
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FileReadResult::Unreadable;
    // The name may have been swapped for something else since the stat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return FileReadResult::Unreadable;
    }
    std::string out;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return FileReadResult::Unreadable;
      }
      if (n == 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    data = std::move(out);
    return FileReadResult::Ok;
  }

  bool WriteFileAtomic(const AnsiString& path, const std::string& data) override {
    if (path.empty()) return false;
    // A link stays a link: the file it names is the one replaced.
    const std::string native = FollowLinks(ResolveNativePath(path));
    struct stat st;
    const bool exists = StatPath(native, st);
    if (exists && !S_ISREG(st.st_mode)) return false;
    RemoveStaleTemporaries(native);
    std::string tmp;
    const int fd = CreateTemporaryBeside(native, 0644, tmp);
    if (fd < 0) return false;
    // Keep the old file's permissions where there is one.
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    const bool ok = posix::WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok || ::rename(tmp.c_str(), native.c_str()) != 0) {
      ::unlink(tmp.c_str());
      ::close(fd);
      return false;
    }
    ::close(fd);  // after the rename: its data is on the disk already
    return true;
  }

  bool CreateNewFile(const AnsiString& path) override {
    if (path.empty()) return false;
    const int fd = ::open(ResolveNativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }

  bool DeleteFile(const AnsiString& path) override {
    return FileExists(path) && ::unlink(ResolveNativePath(path).c_str()) == 0;
  }

  bool RenameFile(const AnsiString& from, const AnsiString& to) override {
    const std::string a = ResolveNativePath(from), b = ResolveNativePath(to);
    struct stat st;
    if (from.empty() || to.empty() || !StatPath(a, st) || StatPath(b, st)) return false;
    // link + unlink refuses an existing target atomically; folders fall back to rename.
    if (::link(a.c_str(), b.c_str()) == 0) return ::unlink(a.c_str()) == 0;
    if (StatPath(b, st)) return false;
    return ::rename(a.c_str(), b.c_str()) == 0;
  }

  bool CopyFile(const AnsiString& from, const AnsiString& to, bool fail_if_exists) override {
    std::string data;
    if (ReadFile(from, data) != FileReadResult::Ok) return false;
    if (fail_if_exists && (FileExists(to) || DirectoryExists(to))) return false;
    return WriteFileAtomic(to, data);
  }

  bool CreateDir(const AnsiString& path) override {
    return !path.empty() && ::mkdir(ResolveNativePath(ExcludeTrailingBackslash(path)).c_str(), 0755) == 0;
  }

  bool RemoveDir(const AnsiString& path) override {
    return !path.empty() && ::rmdir(ResolveNativePath(ExcludeTrailingBackslash(path)).c_str()) == 0;
  }

  bool IsSpecialFile(const AnsiString& path) override {
    struct stat st;
    return !path.empty() && StatPath(ResolveNativePath(path), st) && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
  }

  bool CanOpenForWriting(const AnsiString& path) override {
    if (path.empty()) return false;
    // No O_CREAT, no O_TRUNC: the file is left exactly as it was. O_NONBLOCK keeps a FIFO
    // from blocking the call.
    const int fd = ::open(ResolveNativePath(path).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
  }

  bool GetFileInfo(const AnsiString& path, FileInfo& info) override {
    struct stat st;
    if (path.empty() || !StatPath(ResolveNativePath(path), st) || !S_ISREG(st.st_mode)) return false;
    info.size = st.st_size;
    info.last_write = st.st_mtime;
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.change_ns = std::max(st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                              st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec);
    return true;
  }

  std::vector<AnsiString> ListFiles(const AnsiString& folder, const AnsiString& mask) override {
    std::vector<AnsiString> names;
    const std::string native = ResolveNativePath(IncludeTrailingBackslash(folder));
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      // A name the code page cannot hold could never be opened again under its '?' form.
      if (name == "." || name == ".." || !NativePathFits(name)) continue;
      const AnsiString ansi = FromNativePath(name);
      if (!MatchesMask(ansi, mask)) continue;
      struct stat st;
      if (StatPath(native + name, st) && S_ISREG(st.st_mode)) names.push_back(ansi);
    }
    ::closedir(dir);
    return names;
  }

  FileLock LockFile(const AnsiString& lock_path, int timeout_ms) override {
    if (lock_path.empty()) return FileLock(LockStatus::Failed);
    return TakeFlock(ResolveNativePath(lock_path), timeout_ms);
  }
};

}  // namespace

IFileServices& NativeFileServices() {
  static PosixFileServices services;
  return services;
}

}  // namespace platform
