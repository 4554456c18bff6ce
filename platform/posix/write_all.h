// The whole of a buffer written to a file from its start, in the pieces the system takes;
// false on the first failure (errno says why).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform::posix {

inline bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform::posix
