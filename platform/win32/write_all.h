// The whole of a buffer written to a file handle, in chunks the system takes; false on the
// first failure. windows_api.h comes first.
#pragma once

#include <algorithm>
#include <string>

namespace platform::win32 {

inline bool WriteAll(HANDLE h, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(h, data.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace platform::win32
