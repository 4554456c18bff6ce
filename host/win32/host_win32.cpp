/*
 * Gives the launcher its Windows side: loading the plug-in library, finding paths and folders,
 * setting up the console and running the message loop. The functions keep no state between calls.
 * Paths are narrow ANSI strings, as the A functions take them. Failures come back as a null
 * pointer, an empty string or a fallback value, not as exceptions.
 */
#include "platform/win32/windows_api.h"
#include "platform/win32/system_message.h"

#include <cstdlib>
#include <vector>

#include "host/host_os.h"

namespace quor {

const char* const kDefaultPluginName = "QuorSpell.dll";
const char* const kClipboardNeeds = "";
const char kNativeSeparator = '\\';

void* OpenLibrary(const std::string& path, std::string& error) {
  HMODULE module = ::LoadLibraryA(path.c_str());
  if (!module) error = platform::win32::SystemMessage(::GetLastError());
  return reinterpret_cast<void*>(module);
}

void* LibrarySymbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name));
}

void CloseLibrary(void* handle) { ::FreeLibrary(static_cast<HMODULE>(handle)); }

std::string ProgramPath() {
  char buf[MAX_PATH * 4];
  const DWORD n = ::GetModuleFileNameA(nullptr, buf, sizeof buf);
  // A result equal to the buffer size means the path was cut short, so it counts as a failure.
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

std::string AbsolutePath(const std::string& path) {
  char buf[MAX_PATH * 4];
  const DWORD n = ::GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : path;
}

void MakeFolders(const std::string& path) {
  // Creates parents first: C:\a\b tries C:, C:\a and C:\a\b. Failures are ignored, as existing
  // folders fail too.
  for (std::size_t i = 1; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '\\' || path[i] == '/')
      ::CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

// quor writes UTF-8 and reads the typed lines as UTF-8.
void UseUtf8Console() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

// The plug-in's forms read this before they first show (platform/win32/win32_selectors.cpp).
void UseConsoleForms() { ::SetEnvironmentVariableA("QUORSPELL_FORMS", "console"); }

namespace {

BOOL CALLBACK FindShown(HWND hwnd, LPARAM found) {
  if (!::IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  // FALSE ends the enumeration: one visible window is enough.
  return FALSE;
}

bool AnyWindowShown() {
  bool found = false;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindShown, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

bool RunShownWindows() {
  if (!AnyWindowShown()) return false;
  MSG msg;
  // Tested again after each message, since GetMessageA would wait on with no window left to close.
  while (AnyWindowShown()) {
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    // 0 is WM_QUIT and -1 an error; both end the loop.
    if (got <= 0) break;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return true;
}

std::string UserDataBase() {
  if (const char* appdata = std::getenv("APPDATA"); appdata && *appdata) return appdata;
  char temp[MAX_PATH + 1];
  const DWORD n = ::GetTempPathA(sizeof temp, temp);
  std::string r = n > 0 && n < sizeof temp ? std::string(temp, n) : std::string(".");
  if (r.size() > 1 && r.back() == '\\') r.pop_back();
  return r;
}

}  // namespace quor
