// Windows system services: the account name, the module files, the environment, the
// shell folders (SHGetSpecialFolderPathA, looked up in shell32.dll when first asked) and
// the recycle bin (SHFileOperationA with undo).
#include <vector>

#include "platform/win32/windows_api.h"

#include "platform/file_services.h"
#include "platform/paths.h"
#include "platform/system_services.h"

namespace platform {
namespace {

// GetModuleFileNameA into a buffer that grows until the name fits.
AnsiString ModulePath(HMODULE module) {
  std::vector<char> buf(MAX_PATH);
  for (;;) {
    const DWORD n = ::GetModuleFileNameA(module, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return AnsiString();
    if (n < buf.size()) return AnsiString(buf.data(), n);
    if (buf.size() >= 32768) return AnsiString();
    buf.resize(buf.size() * 2);
  }
}

using SHGetSpecialFolderPathAFunc = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);

SHGetSpecialFolderPathAFunc SpecialFolderFunction() {
  static const SHGetSpecialFolderPathAFunc f = [] {
    HMODULE shell32 = ::LoadLibraryA("shell32.dll");
    return shell32 ? reinterpret_cast<SHGetSpecialFolderPathAFunc>(
                         reinterpret_cast<void*>(::GetProcAddress(shell32, "SHGetSpecialFolderPathA")))
                   : nullptr;
  }();
  return f;
}

AnsiString FullPath(const AnsiString& path) {
  std::vector<char> buf(MAX_PATH);
  for (;;) {
    const DWORD n = ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    if (n == 0) return AnsiString();
    if (n < buf.size()) return AnsiString(buf.data(), n);
    buf.resize(n + 1);
  }
}

class Win32SystemServices final : public ISystemServices {
 public:
  AnsiString UserName() override {
    char buf[257];  // UNLEN + 1
    DWORD size = sizeof buf;
    return ::GetUserNameA(buf, &size) && size > 0 ? AnsiString(buf, size - 1) : AnsiString();
  }

  AnsiString ModuleFileName() override {
    HMODULE self = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(&ModulePath), &self))
      return AnsiString();
    return ModulePath(self);
  }

  AnsiString ProgramFileName() override { return ModulePath(nullptr); }

  bool GetEnvironmentVariable(const AnsiString& name, AnsiString& value) override {
    if (name.empty() || name.find('=') != AnsiString::npos) return false;
    std::vector<char> buf(256);
    for (;;) {
      ::SetLastError(ERROR_SUCCESS);
      const DWORD n = ::GetEnvironmentVariableA(name.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
      // An empty value answers 0 too; only the error tells it from a missing one.
      if (n == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
      if (n < buf.size()) {
        value.assign(buf.data(), n);
        return true;
      }
      buf.resize(n);
    }
  }

  AnsiString SpecialFolderPath(std::int32_t folder) override {
    const SHGetSpecialFolderPathAFunc get = SpecialFolderFunction();
    char buf[MAX_PATH + 1] = {};
    if (!get || !get(nullptr, buf, folder, FALSE)) return AnsiString();
    return ExcludeTrailingBackslash(buf);
  }

  bool RecycleFile(const AnsiString& path, bool confirm) override {
    if (!Files().FileExists(path)) return false;
    const AnsiString full = FullPath(path);
    if (full.empty()) return false;
    // A drive without a recycle bin would have the file deleted for good: refuse first.
    SHQUERYRBINFO bin{};
    bin.cbSize = sizeof bin;
    const AnsiString root = full.substr(0, full.find('\\') + 1);
    if (FAILED(::SHQueryRecycleBinA(root.c_str(), &bin))) return false;
    std::string from = full;
    from.push_back('\0');  // the list of names ends with a second NUL
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_WANTNUKEWARNING | FOF_NOERRORUI | FOF_SILENT;
    if (!confirm) op.fFlags |= FOF_NOCONFIRMATION;
    if (::SHFileOperationA(&op) != 0 || op.fAnyOperationsAborted) return false;
    return ::GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES;
  }
};

}  // namespace

ISystemServices& NativeSystemServices() {
  static Win32SystemServices services;
  return services;
}

}  // namespace platform
