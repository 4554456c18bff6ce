/*
 * Creation and cleanup meet through flock: the descriptor handed to the caller carries the lock
 * until it is closed, and cleanup must win that same lock before it unlinks. Cleanup first gathers
 * names by the pid in them, then opens and checks each file. It reports no failure to its caller.
 */
#include "platform/posix/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <random>
#include <vector>

#include "platform/temporary_names.h"

namespace platform {

int CreateTemporaryBeside(const std::string& native, mode_t mode, std::string& temp) {
  static std::mt19937 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = TemporaryName(native, static_cast<unsigned long>(::getpid()), rng() % 1000000);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      // Held while it is open: a later save never takes it for one a killed save left.
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    // Only a name already taken is worth another random number; other errors would recur.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void RemoveStaleTemporaries(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  // The slash stays, so "/a/b" gives "/a/" and "b", and "/b" still gives the root.
  const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? native : native.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir)) {
    unsigned long pid = 0;
    if (!ParseTemporaryName(e->d_name, base, pid) || pid == static_cast<unsigned long>(::getpid())) continue;
    // Signal 0 only probes; EPERM also means the process exists, so only ESRCH counts as gone.
    if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    stale.push_back((slash == std::string::npos ? std::string() : folder) + e->d_name);
  }
  ::closedir(dir);
  for (const std::string& tmp : stale) {
    // O_NONBLOCK keeps a FIFO of that name from blocking the open; O_NOFOLLOW refuses a symbolic
    // link.
    const int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    unsigned long pid = 0;
    ParseTemporaryName(tmp.substr(slash == std::string::npos ? 0 : folder.size()), base, pid);
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        (pid > 0 || std::time(nullptr) - st.st_mtime > kOldTemporaryAgeSeconds))
      ::unlink(tmp.c_str());
    ::close(fd);
  }
}

}  // namespace platform
