// Windows file services: the system's own calls, with sharing that lets another process
// read a file while it is replaced; whole-file writes go through a write-through
// temporary file in the same folder that is moved over the target.
#include <algorithm>
#include <memory>
#include <random>

#include "platform/win32/windows_api.h"
#include "platform/win32/write_all.h"

#include "platform/file_services.h"
#include "platform/paths.h"
#include "platform/temporary_names.h"
#include "platform/win32/file_times.h"
#include "platform/win32/temporary_files.h"

namespace platform {
namespace {

// Sharing delete access also lets another process rename or replace the file while a handle here
// is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD Attributes(const AnsiString& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path.c_str());
}

// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so both tests must rule it out
// first or a missing path would pass for a folder.
bool IsFileAttr(DWORD a) { return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY); }
bool IsDirAttr(DWORD a) { return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY); }

// Sole owner of a CreateFile handle, whose failure value is INVALID_HANDLE_VALUE and not null.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  // May be called twice: the handle is forgotten after the first close, so the destructor then
  // does nothing. The result tells a writer whether the close itself failed.
  bool Close() {
    const bool closed = !ok() || ::CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

// FileInfo wants seconds from 1970.
std::int64_t UnixSeconds(const FILETIME& t) { return win32::FileTimeTicks(t) / 10000000 - 11644473600LL; }

// A byte range lock of the lock file's handle: LockFileEx keeps out every other handle,
// of this process or another, and the system lets go when the handle closes.
class LockHolder final : public FileLock::Holder {
 public:
  // Takes over a handle whose lock is already held; LockFile makes a holder only after LockFileEx
  // succeeded.
  explicit LockHolder(HANDLE h) : h_(h) {}
  ~LockHolder() override {
    // Offset zero and one byte: the unlocked range must be exactly the one LockFile locked.
    OVERLAPPED at{};
    ::UnlockFileEx(h_, 0, 1, 0, &at);
    ::CloseHandle(h_);
  }

 private:
  HANDLE h_;
};

class Win32FileServices final : public IFileServices {
 public:
  bool FileExists(const AnsiString& path) override { return IsFileAttr(Attributes(path)); }

  bool DirectoryExists(const AnsiString& path) override {
    return !path.empty() && IsDirAttr(Attributes(ExcludeTrailingBackslash(path)));
  }

  // `data` is assigned only after the whole file was read, so on any failure the caller's string
  // keeps its content. A folder counts as Missing.
  FileReadResult ReadFile(const AnsiString& path, std::string& data) override {
    if (!FileExists(path)) return FileReadResult::Missing;
    Handle h(::CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.ok()) {
      // The file can vanish between the check above and the open, which is still Missing. Other
      // errors, such as a sharing violation, mean it is there but Unreadable.
      const DWORD e = ::GetLastError();
      return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? FileReadResult::Missing
                                                                     : FileReadResult::Unreadable;
    }
    std::string out;
    char buf[65536];
    for (;;) {
      DWORD n = 0;
      if (!::ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) return FileReadResult::Unreadable;
      // A successful read of zero bytes is the end of the file.
      if (n == 0) break;
      out.append(buf, n);
    }
    data = std::move(out);
    return FileReadResult::Ok;
  }

  // The target is touched only by the final move, so a failure before it leaves the old content
  // whole.
  bool WriteFileAtomic(const AnsiString& path, const std::string& data) override {
    if (path.empty() || IsDirAttr(Attributes(path))) return false;
    RemoveStaleTemporaries(path);
    static std::mt19937 rng{std::random_device{}()};
    AnsiString tmp;
    HANDLE raw = INVALID_HANDLE_VALUE;
    // Another number is tried only when the name is taken, 16 times at most. Any other error, such
    // as a folder that denies writing, would meet each name alike and ends the save.
    for (int attempt = 0; attempt < 16 && raw == INVALID_HANDLE_VALUE; ++attempt) {
      tmp = TemporaryName(path, ::GetCurrentProcessId(), rng() % 1000000);
      raw = ::CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
      if (raw == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    Handle h(raw);
    if (!h.ok()) return false;
    const bool ok = win32::WriteAll(h.get(), data) && ::FlushFileBuffers(h.get());
    // Close comes first in the condition so that it runs even after a failed write: the file was
    // opened without sharing, and neither the move nor the delete below could get at it while the
    // handle is open.
    if (!h.Close() || !ok ||
        !::MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ::DeleteFileA(tmp.c_str());
      return false;
    }
    return true;
  }

  bool CreateNewFile(const AnsiString& path) override {
    if (path.empty()) return false;
    // CREATE_NEW tests and creates in one step, so of two callers only one gets true; an existing
    // file is left as it is.
    Handle h(::CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    return h.ok();
  }

  bool DeleteFile(const AnsiString& path) override {
    return FileExists(path) && ::DeleteFileA(path.c_str());
  }

  bool RenameFile(const AnsiString& from, const AnsiString& to) override {
    // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target.
    return !from.empty() && !to.empty() && Attributes(from) != INVALID_FILE_ATTRIBUTES &&
           ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
  }

  bool CopyFile(const AnsiString& from, const AnsiString& to, bool fail_if_exists) override {
    if (!FileExists(from)) return false;
    // TRUE makes the system refuse an existing target too, in case one appears after the attribute
    // check.
    if (fail_if_exists) return Attributes(to) == INVALID_FILE_ATTRIBUTES && ::CopyFileA(from.c_str(), to.c_str(), TRUE);
    // Over an existing file, the copy replaces it whole or not at all.
    std::string data;
    // Only the bytes go over, held in memory in between; the target becomes a newly written file
    // with its own times.
    return ReadFile(from, data) == FileReadResult::Ok && WriteFileAtomic(to, data);
  }

  bool CreateDir(const AnsiString& path) override {
    return !path.empty() && ::CreateDirectoryA(ExcludeTrailingBackslash(path).c_str(), nullptr);
  }

  bool RemoveDir(const AnsiString& path) override {
    return !path.empty() && ::RemoveDirectoryA(ExcludeTrailingBackslash(path).c_str());
  }

  // Opens and closes without writing, so content and times stay. Device names such as NUL can be
  // opened as well, hence the test for a disk file.
  bool CanOpenForWriting(const AnsiString& path) override {
    if (!FileExists(path)) return false;
    Handle h(::CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    return h.ok() && ::GetFileType(h.get()) == FILE_TYPE_DISK;
  }

  bool GetFileInfo(const AnsiString& path, FileInfo& info) override {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (path.empty() || !::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a) ||
        (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return false;
    // The high half is widened before the shift: a high part of 1 and a low part of 5 give
    // 4294967301.
    info.size = (static_cast<std::int64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    info.last_write = UnixSeconds(a.ftLastWriteTime);
    // The same write time as above but in steps of 100 ns, which can tell apart two writes within
    // one second.
    info.change_ns = win32::UnixNanoseconds(a.ftLastWriteTime);
    return true;
  }

  // Tries the lock every 5 ms until it is held or the time is up. The first try comes before the
  // clock is looked at, so a timeout of zero or less still tries once.
  FileLock LockFile(const AnsiString& lock_path, int timeout_ms) override {
    if (lock_path.empty() || IsDirAttr(Attributes(lock_path))) return FileLock(LockStatus::Failed);
    // OPEN_ALWAYS creates the lock file when it is absent; releasing the lock does not remove it.
    HANDLE h = ::CreateFileA(lock_path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FileLock(LockStatus::Failed);
    // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const DWORD start = ::GetTickCount();
    for (;;) {
      OVERLAPPED at{};
      // From here the holder owns the handle; on the failing paths below it is closed by hand.
      if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return FileLock(LockStatus::Held, std::make_unique<LockHolder>(h));
      // Kept in a variable because CloseHandle may change the last error before the status is
      // chosen from it.
      const DWORD error = ::GetLastError();
      if ((error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) ||
          ::GetTickCount() - start >= static_cast<DWORD>(std::max(timeout_ms, 0))) {
        ::CloseHandle(h);
        return FileLock(error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockStatus::TimedOut
                                                                                   : LockStatus::Failed);
      }
      ::Sleep(5);
    }
  }

  std::vector<AnsiString> ListFiles(const AnsiString& folder, const AnsiString& mask) override {
    // Every name, matched here: the system's own mask would also match short 8.3 names.
    std::vector<AnsiString> names;
    WIN32_FIND_DATAA found;
    const AnsiString pattern = IncludeTrailingBackslash(folder) + "*";
    HANDLE find = ::FindFirstFileA(pattern.c_str(), &found);
    // A folder that cannot be listed gives an empty list, the same as one without matching files.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && MatchesMask(found.cFileName, mask))
        names.emplace_back(found.cFileName);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    // Bare names without the folder, in the order the file system gave them.
    return names;
  }
};

}  // namespace

IFileServices& NativeFileServices() {
  static Win32FileServices services;
  return services;
}

}  // namespace platform
