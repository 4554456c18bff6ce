// The launcher stand-in acting on what the plug-in hands it: launches of result items and
// of context-menu entries.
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

}  // namespace
}  // namespace quorspell_test
