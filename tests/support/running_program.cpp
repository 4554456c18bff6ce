#include <string>

#include "tests/support/portable.h"

namespace testing_support {

bool RunningProgram::WaitFor(const std::string& text, int count) {
  for (;;) {
    int seen = 0;
    for (std::size_t at = run_.out.find(text); at != std::string::npos; at = run_.out.find(text, at + text.size()))
      if (++seen >= count) return true;
    if (!ReadMore()) return false;
  }
}

}  // namespace testing_support
