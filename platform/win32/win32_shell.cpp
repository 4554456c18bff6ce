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

class Win32Clipboard final : public IClipboard {
 public:
  bool SetText(const AnsiString& text) override {
    // As Unicode, converted by the engine code page's own table, so the system's code
    // page cannot change a word; the system makes the 8-bit forms from it.
    const std::u16string wide = AnsiToUtf16(text.c_str());
    const std::size_t bytes = (wide.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    void* p = ::GlobalLock(memory);
    if (!p) {
      ::GlobalFree(memory);
      return false;
    }
    std::memcpy(p, wide.c_str(), bytes);
    ::GlobalUnlock(memory);
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !(opened = ::OpenClipboard(nullptr)); ++attempt) ::Sleep(20);
    if (!opened) {
      ::GlobalFree(memory);
      return false;
    }
    const bool ok = ::EmptyClipboard() && ::SetClipboardData(CF_UNICODETEXT, memory);
    if (!ok) ::GlobalFree(memory);  // on success the clipboard owns it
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
