// A file time of the system (100 ns steps since 1601) on the Unix clock. windows_api.h
// comes first.
#pragma once

#include <cstdint>

namespace platform::win32 {

inline std::int64_t FileTimeTicks(const FILETIME& t) {
  return (static_cast<std::int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

inline std::int64_t UnixNanoseconds(const FILETIME& t) { return (FileTimeTicks(t) - 116444736000000000LL) * 100; }

}  // namespace platform::win32
