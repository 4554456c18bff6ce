// The desktop around the system: the shell's "open" verb and the clipboard. Each sits
// behind an interface so tests swap in a fake (a clipboard that cannot be opened, say).
// posix/posix_shell.cpp and win32/win32_shell.cpp are the desktops'.
#pragma once

#include <vector>

#include "platform/code_page.h"

namespace platform {

class IShell {
 public:
  virtual ~IShell() = default;
  // Opens a file or web address with the desktop's handler (without a desktop, a text file
  // is shown on the terminal); false when nothing could show it.
  virtual bool Open(const AnsiString& target) = 0;
};

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Replaces the clipboard's contents with plain text; false when it cannot be opened.
  virtual bool SetText(const AnsiString& text) = 0;
  // The clipboard's plain text; false when it cannot be read.
  virtual bool GetText(AnsiString&) { return false; }
};

IShell& Shell();
void SetShell(IShell* shell);  // nullptr restores the desktop's
IClipboard& Clipboard();
void SetClipboard(IClipboard* clipboard);  // nullptr restores the desktop's

// The operating system's.
IShell& NativeShell();
IClipboard& NativeClipboard();

class FakeShell final : public IShell {
 public:
  std::vector<AnsiString> opened;
  bool Open(const AnsiString& target) override {
    opened.push_back(target);
    return true;
  }
};

class FakeClipboard final : public IClipboard {
 public:
  AnsiString text;
  int writes = 0;
  bool fail = false;
  bool SetText(const AnsiString& t) override {
    if (fail) return false;
    text = t;
    ++writes;
    return true;
  }
  bool GetText(AnsiString& t) override {
    if (fail) return false;
    t = text;
    return true;
  }
};

}  // namespace platform
