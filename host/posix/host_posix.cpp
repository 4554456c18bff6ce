/*
 * Implements the launcher's system calls with the POSIX loader and file functions; the console and
 * window hooks have nothing to do here.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "host/host_os.h"

namespace quor {

const char* const kDefaultPluginName = "libQuorSpell.so";
const char* const kClipboardNeeds = " (it needs wl-copy, xclip or xsel and a desktop session)";
const char kNativeSeparator = '/';

void* OpenLibrary(const std::string& path, std::string& error) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* why = ::dlerror();
    error = why ? why : "unknown error";
  }
  return handle;
}

void* LibrarySymbol(void* handle, const char* name) { return ::dlsym(handle, name); }
void CloseLibrary(void* handle) { ::dlclose(handle); }

std::string ProgramPath() {
  char self[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  return n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
}

std::string AbsolutePath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

void MakeFolders(const std::string& path) {
  // Parents come first: "/a/b" makes "/a", then "/a/b". Results are ignored, so folders that
  // already exist do no harm.
  for (std::size_t i = 1; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
}

void UseUtf8Console() {}

void UseConsoleForms() {}
bool RunShownWindows() { return false; }

std::string UserDataBase() {
  // A relative XDG_DATA_HOME is passed over, as if it were unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share";
  return "/tmp";
}

}  // namespace quor
