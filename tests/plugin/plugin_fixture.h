// Drives the real plug-in library through its exports, as the launcher does, with the
// user's folders (data, configuration, registry) moved into a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/host_os.h"
#include "host/launcher.h"
#include "tests/support/scoped_temp_dir.h"

namespace quorspell_test {

class ScopedHome {
 public:
  ScopedHome() : root_(dir_.Native()) {
    testing_support::SetEnv("HOME", root_);
    testing_support::SetEnv("XDG_DATA_HOME", root_ + "/data");
    testing_support::SetEnv("XDG_CONFIG_HOME", root_ + "/config");
    testing_support::SetEnv("QUOR_REGISTRY_DIR", root_ + "/registry");
  }
  const std::string& root() const { return root_; }

 private:
  testing_support::ScopedTempDir dir_;
  std::string root_;
};

// The loaded library shows its window on the terminal when standard input is one; with
// the null device there a test run from a terminal never waits for a person.
class ScopedNoTerminal {
 public:
  ScopedNoTerminal() : saved_(::dup(0)) {
    const int null = ::open(testing_support::kNullDevice, O_RDONLY);
    ::dup2(null, 0);
    ::close(null);
  }
  ~ScopedNoTerminal() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }

 private:
  int saved_;
};

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    launcher.user_data_dir = home.root() + "/userdata/";
    ASSERT_TRUE(launcher.Start(QS_PLUGIN_PATH)) << launcher.error();
  }
  // The commands sent since the last call, names only.
  std::vector<std::string> TakeCommandNames() {
    std::vector<std::string> names;
    for (const auto& c : launcher.commands) names.push_back(c.command);
    launcher.commands.clear();
    return names;
  }

  ScopedNoTerminal no_terminal;
  ScopedHome home;
  quor::Launcher launcher;
};

}  // namespace quorspell_test
