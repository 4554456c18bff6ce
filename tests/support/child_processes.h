// Runs a piece of a test in several real processes that start at the same moment, to show
// what happens when programs change a shared file at once.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <functional>
#include <vector>

namespace testing_support {

// Why a test that runs its pieces in forked children skips on Windows.
inline constexpr const char* kNeedsFork = "needs fork, which Windows does not have";

#ifdef _WIN32
// No fork: every child counts as failed, so a caller that forgot to skip fails.
inline int RunInChildren(int count, const std::function<bool(int)>&) { return count; }
#else

// Forks `count` children, lets them all go at once and waits for them. Each runs
// `body(index)`; the answer is the number of children that did not answer true.
inline int RunInChildren(int count, const std::function<bool(int)>& body) {
  int gate[2];
  if (::pipe(gate) != 0) return count;
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      while (::read(gate[0], &c, 1) < 0) {
      }  // the parent closing its end opens the gate for all
      ::_exit(body(i) ? 0 : 1);
    }
    if (pid > 0) children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  int failed = count - static_cast<int>(children.size());
  for (const pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  return failed;
}
#endif

}  // namespace testing_support
