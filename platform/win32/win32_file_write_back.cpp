// Windows: a file's identity is its volume and file index; links and owners are the
// system's business (a replacement keeps the read-only attribute only), and no name is
// followed, since CreateFile opens what a link names.
#include <algorithm>

#include "platform/win32/windows_api.h"
#include "platform/win32/write_all.h"

#include "platform/file_write_back.h"
#include "platform/temporary_names.h"
#include "platform/win32/file_times.h"
#include "platform/win32/system_message.h"
#include "platform/win32/temporary_files.h"

namespace platform {
namespace {

// Reads the thread's last error, so it must be called before any cleanup call that could replace
// it.
std::string Reason() { return win32::SystemMessage(::GetLastError()); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Writes a file that must not exist yet. CREATE_NEW means a failure never harms an existing file,
// and the delete below can only hit the file made here.
bool WriteNew(const std::string& path, const std::string& data, std::string& why) {
  const HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    why = Reason();
    return false;
  }
  bool ok = win32::WriteAll(h, data) && ::FlushFileBuffers(h);
  // Before the close and the delete, which may set another error.
  if (!ok) why = Reason();
  ::CloseHandle(h);
  if (!ok) ::DeleteFileA(path.c_str());
  return ok;
}

// Named like every save's temporary file, so that the next save removes one a killed
// write-back left.
std::string TemporaryName(const std::string& path) {
  // The qualified name reaches the shared function; unqualified, this one would be found. The
  // remainder keeps the number below a million, as in WriteFileAtomic.
  return platform::TemporaryName(path, ::GetCurrentProcessId(), ::GetTickCount() % 1000000);
}

}  // namespace

bool ResolveLinks(const std::string& path, std::string& resolved, std::string&) {
  resolved = path;
  return true;
}

// For a folder only `folder` and `read_only` are filled in and the answer is true. False means
// that the path is absent or could not be queried.
bool GetFileState(const std::string& path, FileState& state, bool& folder) {
  folder = false;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  state.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (folder) return true;
  // Access 0 asks for no reading or writing, only for the file's details, so even a file another
  // process holds without sharing can be queried.
  const HANDLE h = ::CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info);
  ::CloseHandle(h);
  if (!ok) return false;
  state.device = info.dwVolumeSerialNumber;
  // Two halves of one 64-bit index. It identifies a file only together with the volume's serial
  // number in `device`.
  state.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  state.size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  state.modified_ns = win32::UnixNanoseconds(info.ftLastWriteTime);
  state.links = info.nNumberOfLinks;
  // Octal permission bits made up from the read-only attribute alone: everyone may read, and
  // everyone may write unless it is set.
  state.mode = state.read_only ? 0444 : 0666;
  return true;
}

// Finds out by doing it: an empty temporary file is created and deleted again, so the answer
// covers the folder's real permissions.
bool CanCreateBeside(const std::string& path, std::string& why) {
  const std::string temp = TemporaryName(path);
  if (!WriteNew(temp, std::string(), why)) return false;
  ::DeleteFileA(temp.c_str());
  return true;
}

bool CanWriteInPlace(const std::string& path, std::string& why) {
  // OPEN_EXISTING without truncation: the content stays, and a missing or read-only file fails
  // here with its reason.
  const HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    why = Reason();
    return false;
  }
  ::CloseHandle(h);
  return true;
}

bool ReplaceFileLike(const std::string& path, const std::string& data, const FileState& like,
                     std::string& why) {
  RemoveStaleTemporaries(path);
  const std::string temp = TemporaryName(path);
  if (!WriteNew(temp, data, why)) return false;
  // Set before the move, so that the new file appears under its final name with the attribute
  // already on it.
  if (like.read_only) ::SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_READONLY);
  if (!::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // The reason is taken first; then the read-only attribute must go, since DeleteFile refuses a
    // file that has it.
    why = Reason();
    ::SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(temp.c_str());
    return false;
  }
  return true;
}

// Writes straight under the final name, since there is nothing to replace; an existing file makes
// it fail untouched.
bool CreateFileLike(const std::string& path, const std::string& data, const FileState& like,
                    std::string& why) {
  if (!WriteNew(path, data, why)) return false;
  if (like.read_only) ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  return true;
}

bool RewriteInPlace(const std::string& path, const std::string& data, std::string& why) {
  const HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_WRITE_THROUGH, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    why = Reason();
    return false;
  }
  // Writing starts at offset 0 over the old bytes, and SetEndOfFile cuts what is left behind the
  // new end: 40 bytes written over 100 leave 40. A failure midway leaves the file partly
  // rewritten.
  bool ok = win32::WriteAll(h, data) && ::SetEndOfFile(h) && ::FlushFileBuffers(h);
  if (!ok) why = Reason();
  ::CloseHandle(h);
  return ok;
}

}  // namespace platform
