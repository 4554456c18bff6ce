// Windows paths are the system's own form, in its own code page.
#include "platform/win32/windows_api.h"
#include "platform/paths.h"

namespace platform {

std::string ToNativePath(std::string_view path) { return std::string(path); }

AnsiString FromNativePath(std::string_view native) {
  AnsiString r(native);
  for (char& c : r)
    if (c == '/') c = '\\';
  return r;
}

bool NativePathFits(std::string_view) { return true; }

AnsiString CurrentFolder() {
  char cwd[MAX_PATH + 1];
  const DWORD n = ::GetCurrentDirectoryA(sizeof cwd, cwd);
  return ExcludeTrailingBackslash(n > 0 && n < sizeof cwd ? std::string_view(cwd, n) : std::string_view("C:\\"));
}

}  // namespace platform
