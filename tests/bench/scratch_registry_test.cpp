// Benchmarks keep the registry stand-in in a folder of their own unless told where it is.
#include "bench/scratch_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Points HOME and XDG_CONFIG_HOME at a temporary folder for each test, so that a registry written
// to a default place under them would show up in home_ and not among the real user's files.
class ScratchRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("QUOR_REGISTRY_DIR")) saved_ = v;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
      if (const char* v = std::getenv(name)) saved_env_.emplace_back(name, v);
    ::setenv("HOME", home_.Native().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home_.Native("config").c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset before has to be removed again, or the folder a test gave would
    // leak into later tests.
    if (saved_)
      ::setenv("QUOR_REGISTRY_DIR", saved_->c_str(), 1);
    else
      ::unsetenv("QUOR_REGISTRY_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME was cleared just above, so it stays unset unless it had a value at the
    // start.
    for (const auto& [name, value] : saved_env_) ::setenv(name.c_str(), value.c_str(), 1);
  }
  bool WriteOneValue() {
    platform::TRegistry reg;
    return reg.OpenKey("\\Software\\Bench", true) && reg.WriteString("v", "1");
  }
  testing_support::ScopedTempDir home_;
  std::optional<std::string> saved_;
  std::vector<std::pair<std::string, std::string>> saved_env_;
};

TEST_F(ScratchRegistryTest, UnsetRegistryFolderGoesToATemporaryOne) {
  ::unsetenv("QUOR_REGISTRY_DIR");
  // Declared outside the block because the folder is looked for again after scratch is gone.
  std::string dir;
  {
    const bench_support::ScratchRegistry scratch("some_bench");
    dir = scratch.dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(platform::RegistryDir(), platform::FromNativePath(dir));
    ASSERT_TRUE(WriteOneValue());
    // The file's presence shows that the write went to the temporary folder.
    EXPECT_TRUE(fs::exists(fs::path(dir) / "HKCU.reg"));
  }
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_FALSE(fs::exists(home_.Native("config")));  // the user's configuration is untouched
  EXPECT_EQ(std::getenv("QUOR_REGISTRY_DIR"), nullptr);
}

TEST_F(ScratchRegistryTest, AGivenRegistryFolderIsUsedAndKept) {
  ::setenv("QUOR_REGISTRY_DIR", home_.Native("given").c_str(), 1);
  {
    const bench_support::ScratchRegistry scratch("some_bench");
    // An empty dir() tells that no temporary folder was made, since one was given.
    EXPECT_TRUE(scratch.dir().empty());
    ASSERT_TRUE(WriteOneValue());
  }
  // Checked after scratch has ended: neither the given folder nor the variable may be cleared by
  // it.
  EXPECT_TRUE(fs::exists(home_.Native("given/HKCU.reg")));
  EXPECT_STREQ(std::getenv("QUOR_REGISTRY_DIR"), home_.Native("given").c_str());
}

}  // namespace
