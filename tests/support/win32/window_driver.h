// A person at the Windows desktop, for the tests of real windows: a thread of its own that
// finds this process's windows and works their controls by id through window messages
// (WM_SETTEXT, BM_CLICK, LB_SETCURSEL, keys), never by screen positions, while the test's
// own thread runs the windows. A step that waits too long fails the script, which then
// closes every window so that the test's thread comes back.
#pragma once

#include "platform/win32/windows_api.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_forms.h"

namespace testing_support {

class WindowDriver {
 public:
  using Script = std::function<void(WindowDriver&)>;

  // Runs the script beside `body`, which runs on the calling thread and shows the windows
  // (a modal dialog runs its own loop; a modeless window is run by Pump). Answers the
  // script's failure, empty when it ran through.
  static std::string Run(const Script& script, const std::function<void()>& body) {
    WindowDriver driver;
    std::thread person([&] {
      try {
        script(driver);
      } catch (const std::exception& e) {
        driver.failure_ = e.what();
        driver.CloseAll();
      }
      driver.done_ = true;
    });
    try {
      body();
    } catch (...) {
      driver.done_ = true;
      person.join();
      throw;
    }
    driver.Pump();  // whatever the script still does to modeless windows
    person.join();
    return driver.failure_;
  }

  // The visible, enabled form window of this process (a modal dialog disables the others),
  // or the one whose caption begins with `caption`; with `cls` another window class.
  HWND WaitForWindow(const std::string& caption = "", const char* cls = platform::win32::kFormWindowClass) {
    HWND found = nullptr;
    WaitUntil("a window \"" + caption + "\"", [&] {
      found = Find(caption, cls);
      return found != nullptr;
    });
    return found;
  }
  void WaitGone(HWND window) {
    WaitUntil("the window to close", [window] { return !::IsWindow(window) || !::IsWindowVisible(window); });
  }

  HWND Control(HWND form, const std::string& name) {
    HWND control = ::GetDlgItem(form, platform::win32::ControlId(name));
    if (!control) throw std::runtime_error("no control " + name);
    return control;
  }
  // Posted, so that a click opening a modal dialog does not hold the script up.
  void Click(HWND form, const std::string& name) { ::PostMessageA(Control(form, name), BM_CLICK, 0, 0); }
  void ClickId(HWND dialog, int id) { ::PostMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
  void Type(HWND form, const std::string& name, const std::string& text) {
    ::SendMessageA(Control(form, name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // Chooses the entry of that text (or the first that begins with it); LB_SETCURSEL
  // sends no notice, and the window must do without one.
  void Choose(HWND form, const std::string& name, const std::string& entry, bool exact = true) {
    HWND list = Control(form, name);
    const UINT find = exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING;
    LRESULT at = LB_ERR;
    WaitUntil("the entry " + entry + " in " + name, [&] {
      at = ::SendMessageA(list, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
      return at != LB_ERR;
    });
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  // A key pressed in the control that has it (Enter, Esc, Tab).
  void Key(HWND form, const std::string& name, WPARAM key) {
    HWND control = Control(form, name);
    ::PostMessageA(control, WM_KEYDOWN, key, 1);
    ::PostMessageA(control, WM_KEYUP, key, 1 | (3u << 30));
  }
  std::string Text(HWND window) {
    char text[4096] = {};
    ::SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  std::string Text(HWND form, const std::string& name) { return Text(Control(form, name)); }
  std::string Selected(HWND form, const std::string& edit) {
    DWORD start = 0, end = 0;
    HWND control = Control(form, edit);
    ::SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return Text(control).substr(start, end - start);
  }
  // Runs the call on the test's own thread between the messages its loop runs, as the
  // launcher calls the plug-in, and waits for it (only while Pump runs that loop).
  void AsHost(std::function<void()> call) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back(std::move(call));
    }
    WaitUntil("the launcher's call", [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      return calls_.empty() && !calling_;
    });
  }

  // Fails the script when two shown controls of the form overlap (frames and pages hold
  // others and do not count).
  void ExpectNoOverlap(HWND form) {
    const std::string overlap = Overlapping(form);
    if (!overlap.empty()) throw std::runtime_error("controls overlap: " + overlap);
  }
  // As "A over B"; empty when no two overlap.
  std::string Overlapping(HWND form) {
    struct Child {
      HWND hwnd;
      RECT rect;
    };
    std::vector<Child> children;
    struct Collect {
      static BOOL CALLBACK Visit(HWND hwnd, LPARAM lp) {
        char cls[64] = {};
        ::GetClassNameA(hwnd, cls, sizeof cls);
        const bool frame = std::string(cls) == "SysTabControl32" ||
                           (std::string(cls) == "Button" &&
                            (::GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX);
        RECT r{};
        ::GetWindowRect(hwnd, &r);
        if (::IsWindowVisible(hwnd) && !frame && r.right > r.left && r.bottom > r.top)
          reinterpret_cast<std::vector<Child>*>(lp)->push_back({hwnd, r});
        return TRUE;
      }
    };
    ::EnumChildWindows(form, Collect::Visit, reinterpret_cast<LPARAM>(&children));
    for (std::size_t i = 0; i < children.size(); ++i)
      for (std::size_t j = i + 1; j < children.size(); ++j) {
        RECT both{};
        if (::GetParent(children[i].hwnd) == form && ::GetParent(children[j].hwnd) == form &&
            ::IntersectRect(&both, &children[i].rect, &children[j].rect))
          return Text(children[i].hwnd) + " over " + Text(children[j].hwnd);
      }
    return "";
  }

  // The control that has the keyboard in the form's thread.
  HWND Focused(HWND form) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(form, nullptr), &info);
    return info.hwndFocus;
  }
  bool Checked(HWND form, const std::string& name) {
    return ::SendMessageA(Control(form, name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  // For tests/platform/win32/screenshots.sh: with QUORSPELL_SHOTS naming a folder, the
  // window's place goes to NAME.ready there and the script, which takes the picture off
  // the display, answers with NAME.done.
  void Shot(HWND window, const std::string& name) {
    char folder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableA("QUORSPELL_SHOTS", folder, MAX_PATH)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // painted by now
    RECT r{};
    ::GetWindowRect(window, &r);
    const std::string base = std::string(folder) + "\\" + name;
    const std::string place = std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) + " " +
                              std::to_string(r.left) + " " + std::to_string(r.top) + "\n";
    HANDLE file = ::CreateFileA((base + ".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + base + ".ready");
    DWORD written = 0;
    ::WriteFile(file, place.data(), static_cast<DWORD>(place.size()), &written, nullptr);
    ::CloseHandle(file);
    WaitUntil("the picture " + name, [&] {
      return ::GetFileAttributesA((base + ".done").c_str()) != INVALID_FILE_ATTRIBUTES;
    });
  }

  void WaitUntil(const std::string& what, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) throw std::runtime_error("waited in vain for " + what);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  struct Search {
    std::string caption;
    const char* cls;
    HWND found = nullptr;
  };
  static BOOL CALLBACK Visit(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    char cls[64] = {}, caption[512] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    ::GetWindowTextA(hwnd, caption, sizeof caption);
    if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(hwnd) || std::string(cls) != s->cls) return TRUE;
    const bool wanted = s->caption.empty() ? ::IsWindowEnabled(hwnd) != FALSE
                                           : std::string(caption).rfind(s->caption, 0) == 0;
    if (!wanted) return TRUE;
    s->found = hwnd;
    return FALSE;
  }
  static HWND Find(const std::string& caption, const char* cls) {
    Search s{caption, cls};
    ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  static BOOL CALLBACK CloseOne(HWND hwnd, LPARAM) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd)) ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
  }
  void CloseAll() {
    for (int i = 0; i < 100 && !done_; ++i) {
      ::EnumWindows(CloseOne, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // The host's message loop, until the script is over.
  void Pump() {
    while (!done_) {
      std::function<void()> call;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!calls_.empty()) {
          call = std::move(calls_.front());
          calls_.erase(calls_.begin());
          calling_ = true;
        }
      }
      if (call) {
        call();
        std::lock_guard<std::mutex> lock(mutex_);
        calling_ = false;
      }
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      MSG msg;
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
    }
  }

  std::atomic<bool> done_{false};
  std::string failure_;
  std::mutex mutex_;
  std::vector<std::function<void()>> calls_;
  bool calling_ = false;
};

}  // namespace testing_support
