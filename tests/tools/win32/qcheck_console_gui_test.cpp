// qcheck - on the Windows console: the text on standard input and output (files here), the
// dialog on CONIN$/CONOUT$, answered by keys typed into a console of the test's own, where
// Ctrl-C cancels. Beside the Linux test that answers through the terminal of `script`.
// wine makes a console that takes keys only with a display (CI: xvfb-run); without one the
// test skips.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/custom_dictionary.h"
#include "platform/paths.h"
#include "platform/system_services.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A console of the test program's own, which qcheck inherits; its Ctrl-C reaches every
// program on it, the test program included, which lets it pass.
class OwnConsole {
 public:
  OwnConsole() {
    ::FreeConsole();
    if (!::AllocConsole()) return;
    ::SetConsoleCtrlHandler(PassCtrlC, TRUE);
    input_ = ::CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    output_ = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  }
  ~OwnConsole() {
    if (input_ != INVALID_HANDLE_VALUE) ::CloseHandle(input_);
    if (output_ != INVALID_HANDLE_VALUE) ::CloseHandle(output_);
    ::SetConsoleCtrlHandler(PassCtrlC, FALSE);
    ::FreeConsole();
  }
  // A console that takes keys: wine without a display gives one whose handles fail.
  bool TakesKeys() const {
    DWORD mode = 0;
    return input_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(input_, &mode);
  }
  void Type(const std::string& keys) {
    for (const char key : keys) {
      INPUT_RECORD press[2] = {};
      for (int i = 0; i < 2; ++i) {
        KEY_EVENT_RECORD& k = press[i].Event.KeyEvent;
        press[i].EventType = KEY_EVENT;
        k.bKeyDown = i == 0;
        k.wRepeatCount = 1;
        k.uChar.AsciiChar = key;
        k.wVirtualKeyCode = key == '\r' ? VK_RETURN : 0;
      }
      DWORD written = 0;
      ::WriteConsoleInputA(input_, press, 2, &written);
    }
  }
  // Ctrl-C as the console gives it to every program on it.
  static void CtrlC() { ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0); }
  // Waits (at most 30 s) until the screen shows `text`.
  bool Shows(const std::string& text) {
    for (int i = 0; i < 600; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void Clear() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(output_, &info);
    DWORD written = 0;
    ::FillConsoleOutputCharacterA(output_, ' ', info.dwSize.X * info.dwSize.Y, COORD{0, 0}, &written);
    ::SetConsoleCursorPosition(output_, COORD{0, 0});
  }

 private:
  static BOOL WINAPI PassCtrlC(DWORD event) { return event == CTRL_C_EVENT; }
  std::string Screen() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return {};
    std::string cells(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, ' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterA(output_, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, 0}, &read);
    cells.resize(read);
    return cells;
  }
  HANDLE input_ = INVALID_HANDLE_VALUE, output_ = INVALID_HANDLE_VALUE;
};

class QcheckConsole : public ::testing::Test {
 protected:
  QcheckConsole() : root(dir.Native()) {
    fs::create_directories(root + "\\bin\\dict");
    fs::copy_file(QS_QCHECK_PATH, root + "\\bin\\qcheck.exe");
    fs::copy_file(std::string(QS_DICT_DIR) + "\\American.adm", root + "\\bin\\dict\\American.adm");
  }
  // `qcheck -` with in.txt, out.txt and err.txt as its standard streams, on the console.
  PROCESS_INFORMATION Start() {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const auto open = [&](const char* name, DWORD access, DWORD how) {
      return ::CreateFileA((root + "\\" + name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                           how, 0, nullptr);
    };
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = open("in.txt", GENERIC_READ, OPEN_EXISTING);
    start.hStdOutput = open("out.txt", GENERIC_WRITE, CREATE_ALWAYS);
    start.hStdError = open("err.txt", GENERIC_WRITE, CREATE_ALWAYS);
    std::string command = "\"" + root + "\\bin\\qcheck.exe\" -";
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &started))
      ADD_FAILURE() << "qcheck.exe cannot be started: " << ::GetLastError();
    for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError}) ::CloseHandle(h);
    return started;
  }
  static int Finish(PROCESS_INFORMATION& started) {
    DWORD code = 1000;
    if (::WaitForSingleObject(started.hProcess, 30000) == WAIT_OBJECT_0) {
      ::GetExitCodeProcess(started.hProcess, &code);
    } else {
      ::TerminateProcess(started.hProcess, 1000);
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return static_cast<int>(code);
  }
  testing_support::ScopedTempDir dir;
  std::string root;
};

TEST_F(QcheckConsole, WithItsTextPipedTheDialogIsOnTheConsoleWhereCtrlCCancels) {
  OwnConsole console;
  if (!console.TakesKeys()) GTEST_SKIP() << "no console that takes keys can be made here (wine without a display)";
  // LF line ends, as the file has them.
  dir.Write("in.txt", "A zqxe and zqxf.\n");
  PROCESS_INFORMATION checked = Start();
  EXPECT_TRUE(console.Shows("[zqxe]"));
  console.Type("3 axe\r7\r");
  EXPECT_TRUE(console.Shows("[zqxf]"));
  console.Type("4\r");
  EXPECT_EQ(Finish(checked), 0) << dir.Read("err.txt");
  EXPECT_EQ(dir.Read("out.txt"), "A axe and zqxf.\n");

  console.Clear();
  PROCESS_INFORMATION interrupted = Start();
  EXPECT_TRUE(console.Shows("[zqxe]"));
  console.Type("6\r");
  EXPECT_TRUE(console.Shows("[zqxf]"));
  console.CtrlC();
  EXPECT_EQ(Finish(interrupted), 2) << dir.Read("err.txt");
  EXPECT_NE(dir.Read("err.txt").find("SIGINT ended the check as Cancel; the text goes out as it came in"),
            std::string::npos) << dir.Read("err.txt");
  EXPECT_EQ(dir.Read("out.txt"), "A zqxe and zqxf.\n");
  lexium::TCustomDictionary dictionary;
  dictionary.OpenCustomFile(platform::FromNativePath(root + "\\bin\\" + platform::System().UserName() + ".adu"));
  EXPECT_TRUE(dictionary.HasIgnoreWord("zqxe"));
}

}  // namespace
