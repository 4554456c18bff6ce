// Linux paths: the system's backslashes are the operating system's slashes, and its
// Windows-1252 names are the operating system's UTF-8 ones, both ways.
#include "platform/paths.h"

#include <unistd.h>

#include <climits>

namespace platform {

std::string ToNativePath(std::string_view path) {
  std::string r = AnsiToUtf8(path);
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

AnsiString FromNativePath(std::string_view native) {
  AnsiString r = Utf8ToAnsi(native);
  for (char& c : r)
    if (c == '/') c = '\\';
  return r;
}

bool NativePathFits(std::string_view native) { return Utf8FitsAnsi(native); }

AnsiString CurrentFolder() {
  char cwd[PATH_MAX];
  return ::getcwd(cwd, sizeof cwd) ? FromNativePath(cwd) : AnsiString("\\");
}

}  // namespace platform
