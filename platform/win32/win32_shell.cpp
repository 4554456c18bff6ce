// The Windows desktop: ShellExecuteA for "open", the system clipboard for copies.
#include "platform/win32/windows_api.h"

#include <cstring>

#include "platform/shell.h"

namespace platform {
namespace {

class Win32Shell final : public IShell {
 public:
  bool Open(const AnsiString& target) override {
    if (target.empty()) return false;
    const HINSTANCE result = ::ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
  }
};

// Another program may hold the clipboard for a moment.
bool OpenClipboardSoon() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (::OpenClipboard(nullptr)) return true;
    ::Sleep(20);
  }
  return false;
}

// Plain text in the engine code page, which is the system's ANSI code page: the system
// makes the Unicode form from it for programs that ask for that.
class Win32Clipboard final : public IClipboard {
 public:
  bool SetText(const AnsiString& text) override {
    const std::size_t bytes = std::strlen(text.c_str()) + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    void* p = ::GlobalLock(memory);
    if (!p) {
      ::GlobalFree(memory);
      return false;
    }
    std::memcpy(p, text.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (!OpenClipboardSoon()) {
      ::GlobalFree(memory);
      return false;
    }
    const bool ok = ::EmptyClipboard() && ::SetClipboardData(CF_TEXT, memory);
    if (!ok) ::GlobalFree(memory);  // on success the clipboard owns it
    ::CloseClipboard();
    return ok;
  }

  bool GetText(AnsiString& text) override {
    if (!OpenClipboardSoon()) return false;
    bool ok = false;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
      if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
        text.assign(p, ::strnlen(p, ::GlobalSize(data)));
        ::GlobalUnlock(data);
        ok = true;
      }
    }
    ::CloseClipboard();
    return ok;
  }
};

}  // namespace

IShell& NativeShell() {
  static Win32Shell shell;
  return shell;
}

IClipboard& NativeClipboard() {
  static Win32Clipboard clipboard;
  return clipboard;
}

}  // namespace platform
