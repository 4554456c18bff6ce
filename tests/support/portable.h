// What tests need of the operating system, the same on Linux and Windows: the
// environment (scoped_env.h keeps a change to one scope), child processes with their exit status (started without a shell, so no
// quoting or redirection syntax is involved), a fresh temporary folder and the platform
// a test runs on. Implemented in posix/ and win32/ beside this file.
#pragma once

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

// Runs a program with its arguments (UTF-8 text) and an empty standard input, and waits
// for it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      bool with_stderr = true);

// A new, empty folder below the system's temporary folder (native form); empty on failure.
std::string MakeTempDir(const std::string& prefix);

// The process id, to keep names of parallel test runs apart.
int ProcessId();

}  // namespace testing_support
