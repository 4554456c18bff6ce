// Runs the built lexc on files in a fresh folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/portable.h"
#include "tests/support/scoped_temp_dir.h"

namespace testing_support {

class LexcFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.ok()); }
  // The file's native path, after writing text into it.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(temp_.Native(name), std::ios::binary) << text;
    return temp_.Native(name);
  }
  std::string Path(const std::string& name) const { return temp_.Native(name); }
  // Runs lexc with args split at blanks, 'single quotes' keeping one argument whole (no
  // shell between); answers its exit code, with its output and errors together in out.
  int Lexc(const std::string& args, std::string& out) {
    std::vector<std::string> argv;
    std::string arg;
    bool quoted = false, started = false;
    for (const char c : args) {
      if (c == '\'') {
        quoted = !quoted;
        started = true;
      } else if (c == ' ' && !quoted) {
        if (started) argv.push_back(arg);
        arg.clear();
        started = false;
      } else {
        arg += c;
        started = true;
      }
    }
    if (started) argv.push_back(arg);
    const ProgramRun r = RunProgram(QS_LEXC_PATH, argv);
    out = r.out;
    return r.code;
  }

 private:
  ScopedTempDir temp_;
};

}  // namespace testing_support
