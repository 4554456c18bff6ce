// Windows: message boxes, forms, the message loop and the tick counter are the system's. A
// console program may ask for the terminal forms instead (QUORSPELL_FORMS=console, which
// quor.exe --console-forms sets); they are used only when a console is there to answer.
#include "platform/win32/windows_api.h"

#include <io.h>

#include <cstdio>

#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/tick_count.h"
#include "platform/win32/win32_forms.h"

namespace platform {
namespace {

class Win32MessageBoxes final : public IMessageBoxes {
 public:
  void ShowMessage(const AnsiString& text) override {
    if (!win32::DisplayAvailable()) {  // nobody could close it: the text goes to the log
      std::fprintf(stderr, "[message] %s\n", text.c_str());
      return;
    }
    const AnsiString title = ProgramTitle();
    ::MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL);
  }

  int MessageDlg(const AnsiString& caption, const AnsiString& text, TMsgDlgType type,
                 TMsgDlgButtons buttons) override {
    if (!win32::DisplayAvailable()) {
      std::fprintf(stderr, "[message] %s: %s\n", caption.c_str(), text.c_str());
      return ClosedBoxAnswer(buttons);
    }
    UINT style = MB_TASKMODAL;
    switch (type) {
      case mtWarning: style |= MB_ICONWARNING; break;
      case mtError: style |= MB_ICONERROR; break;
      case mtInformation: style |= MB_ICONINFORMATION; break;
      case mtConfirmation: style |= MB_ICONQUESTION; break;
      case mtCustom: break;
    }
    const bool yes_no = buttons & (mbYes | mbNo);
    if (yes_no)
      style |= (buttons & mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else
      style |= (buttons & mbCancel) ? MB_OKCANCEL : MB_OK;
    switch (::MessageBoxA(nullptr, text.c_str(), caption.c_str(), style)) {
      case IDOK: return mrOk;
      case IDYES: return mrYes;
      case IDNO: return mrNo;
      case IDCANCEL: return mrCancel;
      default: return ClosedBoxAnswer(buttons);  // no box could be shown
    }
  }

 private:
  // The running program's name without folder and extension, as the class library's
  // application title.
  static AnsiString ProgramTitle() {
    char buf[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, buf, sizeof buf);
    AnsiString name(buf, n < sizeof buf ? n : 0);
    name = name.substr(name.find_last_of("\\/") + 1);
    return name.substr(0, name.rfind('.'));
  }
};

class SystemTickCounter final : public ITickCounter {
 public:
  std::uint32_t GetTickCount() override { return ::GetTickCount(); }
};

}  // namespace

ITickCounter& NativeTickCounter() {
  static SystemTickCounter system;
  return system;
}

IMessageBoxes& NativeMessageBoxes() {
  static Win32MessageBoxes boxes;
  return boxes;
}

namespace {

bool ConsoleFormsAsked() {
  static const bool asked = [] {
    char value[16] = {};
    const DWORD n = ::GetEnvironmentVariableA("QUORSPELL_FORMS", value, sizeof value);
    return n > 0 && n < sizeof value && AnsiString(value) == "console" && StandardInputIsTerminal();
  }();
  return asked;
}

}  // namespace

IFormBackend& NativeFormBackend() {
  return ConsoleFormsAsked() ? TerminalFormBackend() : win32::WindowFormBackend();
}
IMessageLoop& NativeMessageLoop() {
  return ConsoleFormsAsked() ? TerminalMessageLoop() : win32::WindowMessageLoop();
}

// The null device counts as a character device for _isatty; only a console is a person.
bool StandardInputIsTerminal() {
  const int fd = ::_fileno(stdin);
  DWORD mode;
  return ::_isatty(fd) && ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &mode);
}

}  // namespace platform
