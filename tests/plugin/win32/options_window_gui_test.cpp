// QuorSpell.dll as the launcher loads it, with a display: the options window and every
// dialog reached from it are real windows, worked by their controls' ids through window
// messages while this thread runs the launcher's message loop; OK writes the options file
// and the spelling configuration in the registry, Cancel and the title bar write nothing,
// and what was confirmed is there again after the library is loaded anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/launcher.h"
#include "platform/registry.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/win32/window_driver.h"

namespace {

using testing_support::WindowDriver;
using Driver = WindowDriver;

constexpr const char* kWindow = "QuoSpell - Advanced Options";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The spelling configuration the plug-in keeps below HKCU\Software\Lexium Software\<program>
// (in the test program's own registry, which the library is given too).
class Store {
 public:
  Store() {
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    key_ = "Software\\Lexium Software\\" + std::filesystem::path(program).stem().string();
    registry_.DeleteKey(key_);
  }
  ~Store() { registry_.DeleteKey(key_); }
  // A value of the one section (the user's), empty when there is none.
  std::string Value(const std::string& value) {
    platform::TStringList sections;
    if (!registry_.OpenKeyReadOnly(key_)) return "";
    registry_.GetKeyNames(sections);
    registry_.CloseKey();
    if (sections.Count() != 1 || !registry_.OpenKeyReadOnly(key_ + "\\" + sections[0])) return "";
    const std::string found = registry_.ReadString(value);
    registry_.CloseKey();
    return found;
  }

 private:
  platform::TRegistry registry_;
  std::string key_;
};

std::atomic<int> g_launcher_heard{0};
LRESULT CALLBACK LauncherWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) ++g_launcher_heard;
  return ::DefWindowProcA(hwnd, msg, wp, lp);
}

class OptionsWindowGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::win32::DisplayAvailable()) GTEST_SKIP() << "no display";
    // The plug-in's folder of its own: the library beside its dictionaries.
    const std::filesystem::path built = std::filesystem::path(QS_PLUGIN_PATH).parent_path();
    std::filesystem::create_directories(folder.Native("plugin/dict"));
    std::filesystem::copy_file(QS_PLUGIN_PATH, folder.Native("plugin/QuorSpell.dll"));
    std::filesystem::copy_file(built / "QuorSpell.ico", folder.Native("plugin/QuorSpell.ico"));
    for (const char* file : {"American.adm", "Kadom.adt"})
      std::filesystem::copy_file(built / "dict" / file, folder.Native("plugin/dict/") + file);
    std::filesystem::create_directories(folder.Native("more"));
    Start();
  }
  void TearDown() override {
    launcher.reset();
    // New custom dictionaries go to the first dictionary folder, the program's own.
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(program).parent_path() / "letters.adu", ignored);
  }

  void Start() {
    launcher = std::make_unique<quor::Launcher>();
    launcher->user_data_dir = folder.Native("user");
    ASSERT_TRUE(launcher->Start(folder.Native("plugin/QuorSpell.dll"))) << launcher->error();
  }
  void Restart() {
    launcher->Stop();
    Start();
  }
  // The window opened as the launcher opens it, the script beside the launcher's loop.
  void Drive(const Driver::Script& script) {
    const std::string failure = Driver::Run(script, [this] { launcher->exports().DoAdvConfig(); });
    EXPECT_EQ(failure, "");
  }
  std::string Options() { return ReadFile(folder.Native("user/QuorSpell_advoptions.cfg")); }

  testing_support::ScopedTempDir folder;
  Store store;
  std::unique_ptr<quor::Launcher> launcher;
};

TEST_F(OptionsWindowGuiTest, OkSavesTheOptionsTheTitleBarNothingAndTheyHoldAfterARestart) {
  Drive([](Driver& d) {
    HWND window = d.WaitForWindow(kWindow);
    d.Click(window, "CheckBoxTriggerSpellingResearch");
    d.WaitUntil("the box cleared", [&] { return !d.Checked(window, "CheckBoxTriggerSpellingResearch"); });
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    d.WaitGone(window);
  });
  EXPECT_EQ(Options(), "");  // never written
  // Asked for again while it is open (and minimised), the one window comes back to the front.
  Drive([this](Driver& d) {
    HWND window = d.WaitForWindow(kWindow);
    ::ShowWindow(window, SW_MINIMIZE);
    d.WaitUntil("the window minimised", [&] { return ::IsIconic(window) != FALSE; });
    ::SetForegroundWindow(::GetDesktopWindow());
    d.AsHost([this] { launcher->exports().DoAdvConfig(); });
    d.WaitUntil("the window at the front", [&] { return !::IsIconic(window) && ::GetForegroundWindow() == window; });
    if (d.WaitForWindow(kWindow) != window) throw std::runtime_error("a second options window");
    d.Click(window, "CheckBoxTriggerPasteIntoActiveWindow");
    d.WaitUntil("the box ticked", [&] { return d.Checked(window, "CheckBoxTriggerPasteIntoActiveWindow"); });
    d.Click(window, "ButtonOk");
    d.WaitGone(window);
  });
  EXPECT_NE(Options().find("TriggerPasteIntoActiveWindow=1"), std::string::npos) << Options();
  // The title bar's close kept the spelling box's change in force until the unload.
  EXPECT_NE(Options().find("TriggerSpellingResearch=0"), std::string::npos) << Options();

  Restart();
  Drive([](Driver& d) {
    HWND window = d.WaitForWindow(kWindow);
    if (!d.Checked(window, "CheckBoxTriggerPasteIntoActiveWindow") ||
        d.Checked(window, "CheckBoxTriggerSpellingResearch") ||
        !d.Checked(window, "CheckBoxTriggerThesaurusResearch"))
      throw std::runtime_error("the options read again differ from those saved");
    // The keyboard in the launcher's loop: Tab from OK to the next control, Esc closes.
    d.WaitUntil("OK with the keyboard", [&] { return d.Focused(window) == d.Control(window, "ButtonOk"); });
    d.Key(window, "ButtonOk", VK_TAB);
    d.WaitUntil("the next control with the keyboard",
                [&] { return d.Focused(window) == d.Control(window, "ButtonConfigSpellCheckerOptions"); });
    d.Key(window, "ButtonConfigSpellCheckerOptions", VK_ESCAPE);
    d.WaitGone(window);
  });
}

// Where the form puts them, in the form's font, and after a resize where their anchors
// take them: OK keeps its distance from the lower right corner, the pages grow.
TEST_F(OptionsWindowGuiTest, ControlsSitWhereTheFormPutsThemAndFollowTheirAnchors) {
  Drive([](Driver& d) {
    HWND window = d.WaitForWindow(kWindow);
    auto place = [&](const char* name) {
      RECT r{};
      HWND control = d.Control(window, name);
      ::GetWindowRect(control, &r);
      ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    auto expect = [](const RECT& r, int left, int top, int width, int height, const char* what) {
      if (r.left != left || r.top != top || r.right - r.left != width || r.bottom - r.top != height)
        throw std::runtime_error(std::string(what) + " is at " + std::to_string(r.left) + ", " +
                                 std::to_string(r.top) + ", " + std::to_string(r.right - r.left) + " x " +
                                 std::to_string(r.bottom - r.top));
    };
    RECT client{};
    ::GetClientRect(window, &client);
    expect(client, 0, 0, 446, 404, "the client area");
    expect(place("ButtonOk"), 363, 371, 75, 25, "OK");
    expect(place("PageControlOptions"), 0, 0, 446, 358, "the pages");
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(d.Control(window, "ButtonOk"), WM_GETFONT, 0, 0)),
                 sizeof font, &font);
    if (std::string(font.lfFaceName) != "MS Sans Serif" || font.lfHeight != -11)
      throw std::runtime_error(std::string("the font is ") + font.lfFaceName);
    if (::IsWindowVisible(d.Control(window, "CheckBoxFirstUse")))
      throw std::runtime_error("the first-use box shows");
    if (!::SendMessageA(window, WM_GETICON, ICON_BIG, 0) || !::SendMessageA(window, WM_GETICON, ICON_SMALL, 0))
      throw std::runtime_error("the window has no icon of its own");
    RECT frame{};
    ::GetWindowRect(window, &frame);
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 60,
                   SWP_NOMOVE | SWP_NOZORDER);
    d.WaitUntil("OK moved", [&] { return place("ButtonOk").left == 463; });
    expect(place("ButtonOk"), 463, 431, 75, 25, "OK after the resize");
    expect(place("PageControlOptions"), 0, 0, 546, 418, "the pages after the resize");
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    d.WaitGone(window);
  });
}

// The spelling options dialog over the options window, and from it the custom
// dictionaries dialog, the dictionary editor and the system's folder dialog.
TEST_F(OptionsWindowGuiTest, EachDialogFromTheWindowConfirmedHoldsAfterARestartCancelledLeavesNothing) {
  std::string more = folder.Native("more");
  std::replace(more.begin(), more.end(), '/', '\\');
  auto open_options = [](Driver& d, HWND window) {
    d.Click(window, "ButtonConfigSpellCheckerOptions");
    HWND dialog = nullptr;
    d.WaitUntil("the spelling options", [&] { return (dialog = d.WaitForWindow()) != window; });
    return dialog;
  };
  auto nested = [](Driver& d, HWND under) {
    HWND dialog = nullptr;
    d.WaitUntil("a dialog over it", [&] { return (dialog = d.WaitForWindow()) != under; });
    return dialog;
  };
  auto on_top = [](HWND window) { return (::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  // A window of the launcher's own, which must go on working while the dialog is modal.
  WNDCLASSA cls{};
  cls.lpfnWndProc = LauncherWindowProc;
  cls.hInstance = ::GetModuleHandleA(nullptr);
  cls.lpszClassName = "LauncherStandIn";
  ::RegisterClassA(&cls);
  HWND launcher_window = ::CreateWindowExA(0, "LauncherStandIn", "Quor", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                           nullptr, nullptr, cls.hInstance, nullptr);
  ::ShowWindow(launcher_window, SW_SHOWNA);
  // Cancelled: an option ticked and the dialog cancelled. The window stays on top, but
  // not while the dialog is open.
  Drive([&](Driver& d) {
    HWND window = d.WaitForWindow(kWindow);
    if (!on_top(window)) throw std::runtime_error("the options window is not on top");
    HWND options = open_options(d, window);
    d.WaitUntil("the window no longer on top", [&] { return !on_top(window); });
    ::PostMessageA(launcher_window, WM_APP, 0, 0);
    d.WaitUntil("the launcher's window at work", [&] { return g_launcher_heard > 0; });
    d.Click(options, "CheckBoxNumbers");
    d.WaitUntil("the tick", [&] { return d.Checked(options, "CheckBoxNumbers"); });
    d.Click(options, "ButtonCancel");
    d.WaitGone(options);
    d.WaitUntil("the window on top again", [&] { return on_top(window); });
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    d.WaitGone(window);
  });
  EXPECT_NE(store.Value("_soNumbers"), "+");
  ::DestroyWindow(launcher_window);

  Drive([&](Driver& d) {
    HWND window = d.WaitForWindow(kWindow);
    d.Shot(window, "options-window");
    HWND options = open_options(d, window);
    d.Click(options, "CheckBoxNumbers");
    d.WaitUntil("the tick", [&] { return d.Checked(options, "CheckBoxNumbers"); });
    d.Shot(options, "spelling-options");
    // A new custom dictionary.
    d.Click(options, "ButtonCustomDictionaries");
    HWND dictionaries = nested(d, options);
    d.Type(dictionaries, "EditName", "letters");
    d.Click(dictionaries, "ButtonNew");
    d.Choose(dictionaries, "ListBoxDictionaries", "letters.adu", false);
    d.Shot(dictionaries, "custom-dictionaries");
    d.Click(dictionaries, "ButtonClose");
    d.WaitGone(dictionaries);
    // A word in it.
    d.Choose(options, "ListBoxCustom", "letters.adu", false);
    d.Click(options, "ButtonEditAdded");
    HWND editor = nested(d, options);
    d.Type(editor, "EditWord", "qwertz");
    d.Click(editor, "ButtonAdd");
    d.Choose(editor, "ListBoxEntries", "qwertz");
    d.Shot(editor, "dictionary-editor");
    d.Click(editor, "ButtonClose");
    d.WaitGone(editor);
    // A folder of dictionaries.
    d.Click(options, "ButtonAddFolder");
    HWND browse = d.WaitForWindow("Select a folder", "#32770");
    ::SendMessageA(browse, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(more.c_str()));
    d.Shot(browse, "folder-dialog");
    d.ClickId(browse, IDOK);
    d.WaitGone(browse);
    d.Click(options, "ButtonOk");
    d.WaitGone(options);
    d.Click(window, "ButtonOk");
    d.WaitGone(window);
  });
  EXPECT_EQ(store.Value("_soNumbers"), "+");
  EXPECT_NE(store.Value("_NewPaths_count"), "");

  Restart();
  launcher->Search("qwertz");
  ASSERT_FALSE(launcher->items().empty());
  EXPECT_EQ(launcher->items()[0].caption, "CORRECT: qwertz");
  Drive([&](Driver& d) {
    HWND window = d.WaitForWindow(kWindow);
    HWND options = open_options(d, window);
    if (!d.Checked(options, "CheckBoxNumbers")) throw std::runtime_error("the option is not there again");
    d.Choose(options, "ListBoxCustom", "letters.adu", false);
    d.Key(options, "ListBoxCustom", VK_ESCAPE);
    d.WaitGone(options);
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    d.WaitGone(window);
  });
}

}  // namespace
