// The Linux desktop: xdg-open for "open", and the first clipboard tool found on the PATH.
// Programs are started directly, never through a shell, so no text can become a command.
// Without a desktop session a text file is shown on the terminal, as the message boxes and
// forms are.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/paths.h"
#include "platform/posix/case_ignoring_names.h"
#include "platform/shell.h"

extern char** environ;

namespace platform {
namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Starts argv with the input on its standard input and its standard output into output
// (each when given); waits for it unless detach.
bool Run(const std::vector<std::string>& args, const std::string* input, bool detach,
         std::string* output = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input) {
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  int outs[2] = {-1, -1};
  if (output) {
    if (::pipe2(outs, O_CLOEXEC) != 0) {
      if (input) {
        ::close(fds[0]);
        ::close(fds[1]);
      }
      return false;
    }
    posix_spawn_file_actions_adddup2(&actions, outs[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (input) ::close(fds[0]);
  if (output) ::close(outs[1]);
  if (rc != 0) {
    if (input) ::close(fds[1]);
    if (output) ::close(outs[0]);
    return false;
  }
  bool ok = true;
  if (input) {
    // A reader that quits early must not kill us with SIGPIPE.
    struct sigaction ignore{}, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    std::size_t done = 0;
    while (done < input->size()) {
      const ssize_t n = ::write(fds[1], input->data() + done, input->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    ::close(fds[1]);
    ::sigaction(SIGPIPE, &old, nullptr);
  }
  if (output) {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(outs[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      output->append(buf, static_cast<std::size_t>(n));
    }
    ::close(outs[0]);
  }
  if (detach) return ok;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool EndsWithTxt(const AnsiString& path) {
  return path.size() >= 4 && SameNameIgnoringCase(std::string_view(path).substr(path.size() - 4), ".txt");
}

class DesktopShell final : public IShell {
 public:
  bool Open(const AnsiString& target) override {
    if (target.empty()) return false;
    // Web addresses go in UTF-8; file paths in the native form, byte for byte, as the file
    // services use them.
    if (target.find("://") != AnsiString::npos)
      return OnPath("xdg-open") && Run({"xdg-open", AnsiToUtf8(target)}, nullptr, false);
    if ((HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY")) && OnPath("xdg-open") &&
        Run({"xdg-open", ResolveNativePath(target)}, nullptr, false))
      return true;
    return EndsWithTxt(target) && ShowOnTerminal(target);
  }

 private:
  static bool ShowOnTerminal(const AnsiString& path) {
    std::string text;
    if (Files().ReadFile(path, text) != FileReadResult::Ok) return false;
    std::string shown;
    for (char c : AnsiToUtf8(text))
      if (c != '\r') shown += c;
    std::cout << shown << (shown.empty() || shown.back() == '\n' ? "" : "\n") << std::flush;
    return true;
  }
};

// The clipboard tools in the order they are tried; each needs its desktop session.
struct ClipboardTool {
  std::vector<std::string> copy, paste;
  const char* session;
};

const ClipboardTool kClipboardTools[] = {
    {{"wl-copy"}, {"wl-paste", "--no-newline"}, "WAYLAND_DISPLAY"},
    {{"xclip", "-selection", "clipboard"}, {"xclip", "-selection", "clipboard", "-o"}, "DISPLAY"},
    {{"xsel", "--clipboard", "--input"}, {"xsel", "--clipboard", "--output"}, "DISPLAY"},
};

const ClipboardTool* FindClipboardTool() {
  for (const ClipboardTool& tool : kClipboardTools)
    if (OnPath(tool.copy[0]) && HasEnv(tool.session)) return &tool;
  return nullptr;
}

class DesktopClipboard final : public IClipboard {
 public:
  bool SetText(const AnsiString& text) override {
    const ClipboardTool* tool = FindClipboardTool();
    const std::string utf8 = AnsiToUtf8(text);
    return tool && Run(tool->copy, &utf8, false);
  }
  bool GetText(AnsiString& text) override {
    const ClipboardTool* tool = FindClipboardTool();
    std::string utf8;
    if (!tool || !OnPath(tool->paste[0]) || !Run(tool->paste, nullptr, false, &utf8)) return false;
    text = Utf8ToAnsi(utf8);
    return true;
  }
};

}  // namespace

IShell& NativeShell() {
  static DesktopShell desktop;
  return desktop;
}

IClipboard& NativeClipboard() {
  static DesktopClipboard desktop;
  return desktop;
}

}  // namespace platform
