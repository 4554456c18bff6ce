// What tests need of the operating system, the same on Linux and Windows: the
// environment (scoped_env.h keeps a change to one scope), child processes with their exit status (started without a shell, so no
// quoting or redirection syntax is involved), a fresh temporary folder and the platform
// a test runs on. Implemented in posix/ and win32/ beside this file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// True in the Windows build (tests that only make sense on one platform skip on the other).
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// The device that reads as empty and swallows what is written.
inline constexpr const char* kNullDevice = kWindows ? "NUL" : "/dev/null";

std::optional<std::string> GetEnv(const std::string& name);
void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

struct ProgramRun {
  int code = -1;    // the exit status; -1 when it could not start or did not exit normally
  std::string out;  // what it wrote on standard output (and standard error, when asked)
};

// Runs a program with its arguments (UTF-8 text) and `input` as its standard input (no more
// than a pipe holds, 64 KB: it is written before the output is read), and waits for it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      bool with_stderr = true, const std::string& input = std::string());

// A program started with a pipe on its standard input and one on its output (standard
// error joined), for a test that answers it step by step, acting between its answers.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& args);
  ~RunningProgram();  // as Finish
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const;
  bool Write(const std::string& text);
  // Reads its output until `text` has appeared `count` times; false if it ended before.
  bool WaitFor(const std::string& text, int count = 1);
  // Closes its input, reads the rest of its output and waits for its end.
  ProgramRun Finish();

  struct Pipes;

 private:
  bool ReadMore();
  std::unique_ptr<Pipes> pipes_;
  ProgramRun run_;
};

// A new, empty folder below the system's temporary folder (native form); empty on failure.
std::string MakeTempDir(const std::string& prefix);

// The process id, to keep names of parallel test runs apart.
int ProcessId();

}  // namespace testing_support
