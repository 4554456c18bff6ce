#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "tests/support/portable.h"

extern char** environ;

namespace testing_support {

std::optional<std::string> GetEnv(const std::string& name) {
  // A variable set to an empty text is still returned; only an unset one gives nullopt.
  const char* v = std::getenv(name.c_str());
  return v ? std::optional<std::string>(v) : std::nullopt;
}
void SetEnv(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }
void UnsetEnv(const std::string& name) { ::unsetenv(name.c_str()); }

namespace {

// Starts the program with a new pipe as its standard input and one as its output (standard
// error joined, or sent to /dev/null); the parent's ends come back in `in` and `out`.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, bool with_stderr, int& in,
            int& out) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int to_child[2], from_child[2];
  if (::pipe2(to_child, O_CLOEXEC) != 0) return -1;
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  if (with_stderr)
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  if (rc != 0) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    return -1;
  }
  in = to_child[1];
  out = from_child[0];
  return pid;
}

bool WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One read into `out`; false at its end.
bool ReadSome(int fd, std::string& out) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out.append(buf, static_cast<std::size_t>(n));
    return true;
  }
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool with_stderr,
                      const std::string& input) {
  ProgramRun r;
  int in = -1, out = -1;
  const pid_t pid = Spawn(program, args, with_stderr, in, out);
  if (pid < 0) return r;
  // A program that ends without reading it all must not end the test (SIGPIPE).
  const sighandler_t old = ::signal(SIGPIPE, SIG_IGN);
  WriteAll(in, input);
  ::signal(SIGPIPE, old);
  ::close(in);
  while (ReadSome(out, r.out)) {
  }
  ::close(out);
  r.code = Wait(pid);
  return r;
}

struct RunningProgram::Pipes {
  pid_t pid = -1;
  int in = -1, out = -1;
};

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args)
    : pipes_(std::make_unique<Pipes>()) {
  pipes_->pid = Spawn(program, args, true, pipes_->in, pipes_->out);
}

RunningProgram::~RunningProgram() { Finish(); }

bool RunningProgram::Started() const { return pipes_->pid > 0; }

bool RunningProgram::Write(const std::string& text) {
  if (pipes_->in < 0) return false;
  const sighandler_t old = ::signal(SIGPIPE, SIG_IGN);
  const bool ok = WriteAll(pipes_->in, text);
  ::signal(SIGPIPE, old);
  return ok;
}

bool RunningProgram::ReadMore() { return pipes_->out >= 0 && ReadSome(pipes_->out, run_.out); }

ProgramRun RunningProgram::Finish() {
  if (pipes_->pid > 0) {
    if (pipes_->in >= 0) ::close(pipes_->in);
    pipes_->in = -1;
    while (ReadMore()) {
    }
    if (pipes_->out >= 0) ::close(pipes_->out);
    pipes_->out = -1;
    run_.code = Wait(pipes_->pid);
    pipes_->pid = -1;
  }
  return run_;
}

std::string MakeTempDir(const std::string& prefix) {
  // mkdtemp replaces the six X characters in place, so `pattern` then holds the folder's real
  // name.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

int ProcessId() { return static_cast<int>(::getpid()); }

}  // namespace testing_support
