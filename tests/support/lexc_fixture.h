// Runs the built lexc on files in a fresh folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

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
  // Runs lexc with args (the shell splits them); answers its exit code, with its output
  // and errors together in out.
  int Lexc(const std::string& args, std::string& out) {
    const std::string cmd = std::string(QS_LEXC_PATH) + " " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    out.clear();
    if (!pipe) return -1;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  ScopedTempDir temp_;
};

}  // namespace testing_support
