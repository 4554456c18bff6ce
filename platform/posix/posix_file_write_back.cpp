#include "platform/file_write_back.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/posix/temporary_files.h"
#include "platform/posix/write_all.h"

namespace platform {
namespace {

std::string Reason() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Owner and group first: a change of owner may clear the set-id bits the mode then sets.
// Where the process may not give the file away, it keeps the group if it can, and the
// set-id bits go, so that they never come to apply to another owner.
bool TakeOwnerAndMode(int fd, const FileState& like) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  mode_t mode = like.mode & 07777;
  if (now.st_uid != like.owner || now.st_gid != like.group) {
    if (::fchown(fd, like.owner, like.group) != 0) {
      if (::fchown(fd, static_cast<uid_t>(-1), like.group) != 0) mode &= ~static_cast<mode_t>(S_ISGID);
      mode &= ~static_cast<mode_t>(S_ISUID);
    }
  }
  return ::fchmod(fd, mode) == 0;
}

// The new content in an open file, which is closed; false with the reason.
bool FillAndClose(int fd, const std::string& data, const FileState& like, std::string& why) {
  bool ok = TakeOwnerAndMode(fd, like);
  if (!ok) why = "its mode cannot be set: " + Reason();
  if (ok && !(ok = posix::WriteAll(fd, data))) why = Reason();
  if (ok && !(ok = ::fsync(fd) == 0)) why = Reason();
  if (::close(fd) != 0 && ok) {
    why = Reason();
    ok = false;
  }
  return ok;
}

void SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Named like every save's temporary file, so that the next save removes one a killed
// write-back left.
int MakeTemporary(const std::string& path, std::string& temp) {
  return CreateTemporaryBeside(path, 0600, temp);
}

}  // namespace

bool ResolveLinks(const std::string& path, std::string& resolved, std::string& why) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    why = errno == ENOENT ? "no such file" : Reason();
    return false;
  }
  if (!S_ISLNK(st.st_mode)) {
    resolved = path;  // as given: the folders on the way lead to the same file
    return true;
  }
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) {
    why = errno == ENOENT ? "it is a link to a file that does not exist" : Reason();
    return false;
  }
  resolved = real;
  std::free(real);
  return true;
}

bool GetFileState(const std::string& path, FileState& state, bool& folder) {
  struct stat st {};
  folder = false;
  if (::stat(path.c_str(), &st) != 0) return false;
  folder = S_ISDIR(st.st_mode);
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.size = st.st_size;
  state.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  state.links = static_cast<std::uint32_t>(st.st_nlink);
  state.mode = st.st_mode & 07777;
  state.owner = st.st_uid;
  state.group = st.st_gid;
  // A mode without write permission is kept even by root, who may write anyway.
  state.read_only = (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
  state.owner_settable = ::geteuid() == 0 || ::geteuid() == st.st_uid;
  return true;
}

bool CanCreateBeside(const std::string& path, std::string& why) {
  std::string temp;
  const int fd = MakeTemporary(path, temp);
  if (fd < 0) {
    why = Reason();
    return false;
  }
  ::close(fd);
  ::unlink(temp.c_str());
  return true;
}

bool CanWriteInPlace(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = Reason();
    return false;
  }
  ::close(fd);
  return true;
}

bool ReplaceFileLike(const std::string& path, const std::string& data, const FileState& like,
                     std::string& why) {
  RemoveStaleTemporaries(path);
  std::string temp;
  const int fd = MakeTemporary(path, temp);
  if (fd < 0) {
    why = Reason();
    return false;
  }
  bool ok = FillAndClose(fd, data, like, why);
  if (ok && !(ok = ::rename(temp.c_str(), path.c_str()) == 0)) why = Reason();
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

bool CreateFileLike(const std::string& path, const std::string& data, const FileState& like,
                    std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = Reason();
    return false;
  }
  if (!FillAndClose(fd, data, like, why)) {
    ::unlink(path.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

bool RewriteInPlace(const std::string& path, const std::string& data, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    why = Reason();
    return false;
  }
  bool ok = posix::WriteAll(fd, data);
  if (ok) ok = ::ftruncate(fd, static_cast<off_t>(data.size())) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (!ok) why = Reason();
  if (::close(fd) != 0 && ok) {
    why = Reason();
    ok = false;
  }
  return ok;
}

}  // namespace platform
