// The Linux desktop: xdg-open for "open", and the first clipboard tool found on the PATH.
// Programs are started directly, never through a shell, so no text can become a command.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/paths.h"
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

// Starts argv with the input on its standard input; waits for it unless detach.
bool Run(const std::vector<std::string>& args, const std::string* input, bool detach) {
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
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (input) ::close(fds[0]);
  if (rc != 0) {
    if (input) ::close(fds[1]);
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
  if (detach) return ok;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class DesktopShell final : public IShell {
 public:
  bool Open(const AnsiString& target) override {
    if (target.empty() || !OnPath("xdg-open")) return false;
    // Web addresses go in UTF-8; file paths in the native form, byte for byte, as the file
    // services use them.
    const bool url = target.find("://") != AnsiString::npos;
    const std::string arg = url ? AnsiToUtf8(target) : ToNativePath(target);
    return Run({"xdg-open", arg}, nullptr, false);
  }
};

class DesktopClipboard final : public IClipboard {
 public:
  bool SetText(const AnsiString& text) override {
    const std::string utf8 = AnsiToUtf8(text);
    const std::vector<std::vector<std::string>> tools = {
        {"wl-copy"}, {"xclip", "-selection", "clipboard"}, {"xsel", "--clipboard", "--input"}};
    for (const auto& tool : tools) {
      if (!OnPath(tool[0])) continue;
      if ((tool[0] == "wl-copy" && !std::getenv("WAYLAND_DISPLAY")) ||
          (tool[0] != "wl-copy" && !std::getenv("DISPLAY")))
        continue;
      return Run(tool, &utf8, false);
    }
    return false;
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
