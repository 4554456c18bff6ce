/*
 * Lists the files beside `path` that match its temporary name pattern, and deletes those whose
 * process has ended or, where the name gives no pid, whose last write is old enough.
 */
#include "platform/win32/temporary_files.h"

#include <cstdint>

#include "platform/temporary_names.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

bool ProcessRuns(unsigned long pid) {
  HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it is there
  // A process handle is signalled once the process ends, so a zero wait that times out means it
  // still runs.
  const bool runs = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  ::CloseHandle(h);
  return runs;
}

std::int64_t Seconds(const FILETIME& t) {
  return ((static_cast<std::int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000000;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
  // Command lines may give either slash.
  const std::size_t cut = path.find_last_of("\\/:") + 1;
  // Without a separator find_last_of gives npos and `cut` wraps to 0: no folder, all base.
  // "C:\d\a.txt" gives 5.
  const std::string folder = path.substr(0, cut), base = path.substr(cut);
  WIN32_FIND_DATAA found;
  HANDLE find = ::FindFirstFileA((path + ".~*.tmp").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  // `continue` jumps to the loop's condition, so a skipped entry still moves the search on.
  do {
    unsigned long pid = 0;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !ParseTemporaryName(found.cFileName, base, pid) ||
        pid == ::GetCurrentProcessId())
      continue;
    if (pid ? ProcessRuns(pid) : Seconds(now) - Seconds(found.ftLastWriteTime) <= kOldTemporaryAgeSeconds) continue;
    ::DeleteFileA((folder + found.cFileName).c_str());
  } while (::FindNextFileA(find, &found));
  ::FindClose(find);
}

}  // namespace platform
