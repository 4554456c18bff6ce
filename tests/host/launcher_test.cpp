// The launcher stand-in acting on what the plug-in hands it: launches of result items and
// of context-menu entries.
#include <fstream>
#include <sstream>

#include "platform/shell.h"
#include "tests/support/scoped_env.h"
#include "tests/plugin/plugin_fixture.h"

namespace quorspell_test {
namespace {

using LauncherTest = PluginTest;

TEST_F(LauncherTest, WebDefineOpensTheAddressWithoutItsStayOpenFlag) {
  launcher.Search("happy");
  ASSERT_FALSE(launcher.items().empty());
  const auto menu = launcher.ContextMenu(launcher.items()[0]);
  ASSERT_EQ(menu.size(), 2u);
  quor::ResultItem entry;
  entry.launch = menu[1].launch;
  ASSERT_EQ(entry.launch.substr(entry.launch.size() - 10), " /STAYOPEN");
  const quor::LaunchOutcome outcome = launcher.Launch(entry);
  EXPECT_EQ(outcome.kind, quor::LaunchOutcome::kOpen);
  EXPECT_EQ(outcome.text, "https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va=happy");
}

using testing_support::ScopedEnv;

// A long session need not keep every query's records: without them each search begins anew.
TEST_F(LauncherTest, WithoutRecordsEachSearchKeepsOnlyItsOwn) {
  launcher.keep_records = false;
  launcher.Search("xqzt");
  const std::size_t asked = launcher.asked.size(), notices = launcher.notices.size(),
                    commands = launcher.commands.size();
  ASSERT_GT(asked, 0u);
  ASSERT_GT(notices, 0u);
  for (int i = 0; i < 3; ++i) launcher.Search("xqzt");
  EXPECT_EQ(launcher.asked.size(), asked);
  EXPECT_EQ(launcher.notices.size(), notices);
  EXPECT_EQ(launcher.commands.size(), commands);
}

// The plug-in cannot name a folder whose characters its code page lacks: quor says so
// instead of handing it a path of '?'s.
TEST(LauncherStart, AFolderTheCodePageCannotHoldIsRefused) {
  if (testing_support::kWindows) GTEST_SKIP() << "Windows paths are in the system's own code page";
  ScopedNoTerminal no_terminal;
  ScopedHome home;
  quor::Launcher launcher;
  launcher.user_data_dir = home.root() + "/\xE6\x97\xA5\xE6\x9C\xAC/";
  EXPECT_FALSE(launcher.Start(QS_PLUGIN_PATH));
  EXPECT_NE(launcher.error().find("outside Windows-1252"), std::string::npos) << launcher.error();
  launcher.user_data_dir = home.root() + "/caf\xC3\xA9/";
  EXPECT_TRUE(launcher.Start(QS_PLUGIN_PATH)) << launcher.error();
}

// The desktop's "open" gets file paths as the file services name them and web addresses, both
// in UTF-8.
TEST(DesktopShell, OpensFilesByTheirBytesAndAddressesInUtf8) {
  if (testing_support::kWindows) GTEST_SKIP() << "the stand-in for xdg-open is a shell script of the Linux desktop";
  ScopedHome home;
  ScopedEnv display("DISPLAY", ":9");
  const std::string bin = home.root() + "/bin";
  std::filesystem::create_directories(bin);
  const std::string seen = home.root() + "/seen";
  {
    std::ofstream script(bin + "/xdg-open");
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen << "'\n";
  }
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  testing_support::ScopedEnv path("PATH", bin + ":" + testing_support::GetEnv("PATH").value_or(""));
  struct Case {
    std::string target, argument;
  } cases[] = {
      {"\\opt\\caf\xE9\\README.txt", "/opt/caf\xC3\xA9/README.txt"},
      {"https://www.google.com/search?q=\"caf\xE9\"", "https://www.google.com/search?q=\"caf\xC3\xA9\""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(platform::Shell().Open(c.target)) << c.target;
    std::ifstream in(seen);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), c.argument) << c.target;
  }
}

// Without a desktop session a text file is shown on the terminal, found as the file
// services find it; anything else cannot be shown there.
TEST(DesktopShell, WithoutADesktopATextFileIsShownOnTheTerminal) {
  if (testing_support::kWindows) GTEST_SKIP() << "the Linux desktop without a session; Windows opens files through its shell";
  ScopedHome home;
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  std::ofstream(home.root() + "/README.txt", std::ios::binary) << "QuorSpell\r\n\r\nRead me.\r\n";
  std::ofstream(home.root() + "/QuorSpell.ico", std::ios::binary) << "icon";
  const std::string folder = platform::FromNativePath(home.root()) + "\\";
  struct Case {
    std::string name;
    bool shown;
    std::string output;
  } cases[] = {
      {"README.TXT", true, "QuorSpell\n\nRead me.\n"},
      {"readme.txt", true, "QuorSpell\n\nRead me.\n"},
      {"QuorSpell.ico", false, ""},
      {"missing.txt", false, ""},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    const bool shown = platform::Shell().Open(folder + c.name);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

}  // namespace
}  // namespace quorspell_test
