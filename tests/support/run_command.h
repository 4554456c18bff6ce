// Runs a shell command line for a test and collects its standard output and exit code.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct CommandResult {
  int code = -1;  // the exit code; -1 when it did not exit by itself
  std::string out;
};

inline CommandResult RunCommand(const std::string& command) {
  CommandResult r;
#ifdef _WIN32
  // Windows' command interpreter: only for commands without POSIX shell syntax.
  FILE* p = ::_popen(command.c_str(), "rb");
#else
  FILE* p = ::popen(command.c_str(), "r");
#endif
  if (!p) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
#ifdef _WIN32
  r.code = ::_pclose(p);
#else
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return r;
}

}  // namespace testing_support
