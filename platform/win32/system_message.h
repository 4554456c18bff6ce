// The system's text for an error code, without its closing line break and full stop.
// windows_api.h comes first.
#pragma once

#include <string>

namespace platform::win32 {

inline std::string SystemMessage(DWORD code) {
  char text[512] = {};
  const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                   text, sizeof text, nullptr);
  std::string why(text, n);
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.')) why.pop_back();
  return why.empty() ? "system error " + std::to_string(code) : why;
}

}  // namespace platform::win32
