// cmake --install as a user runs it: the installed copy answers queries with its own plug-in
// folder, shows its read-me, and a second install leaves the user's files alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/custom_dictionary.h"
#include "platform/paths.h"
#include "platform/system_services.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/run_command.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunCommand;

TEST(Install, TheInstalledCopyWorksFromItsPrefix) {
  if (testing_support::kWindows) GTEST_SKIP() << "runs the host's cmake --install and the installed copy through the POSIX shell";
  quorspell_test::ScopedHome home;
  // A prefix a person may well have: not ASCII.
  const std::string prefix = home.root() + "/pre\xC3\xB1" "fix";
  const std::string install = std::string(QS_CMAKE_COMMAND) + " --install " + QS_BINARY_DIR + " --prefix '" +
                              prefix + "' 2>&1";
  auto r = RunCommand(install);
  ASSERT_EQ(r.code, 0) << r.out;

  const std::string plugin = prefix + "/lib/quor/plugins/QuorSpell";
  for (const char* file : {"bin/quor", "bin/lexc", "lib/quor/quor", "bin/qcheck", "lib/quor/qcheck"})
    EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
  for (const char* file : {"libQuorSpell.so", "README.txt", "QuorSpell.ico", "icons/Spelled Correctly.ico",
                           "icons/Spellcheck.ico", "icons/Thesaurus.ico", "icons/Not Found.ico",
                           "icons/Phrase.ico", "icons/Lookup.ico", "dict/American.adm", "dict/Kadom.adt"})
    EXPECT_TRUE(fs::is_regular_file(plugin + "/" + file)) << file;

  // Nothing of the build's own folder comes along: no test program, no user dictionary.
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(prefix)) files += !e.is_directory();
  EXPECT_EQ(files, 16u);

  const std::string quor = "env -u DISPLAY -u WAYLAND_DISPLAY '" + prefix + "/bin/quor'";
  r = RunCommand(quor + " qspell recieve 2>&1 </dev/null");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("0. receive\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;

  r = RunCommand(quor + " --json qspell happy 2>/dev/null </dev/null");
  // The icon paths name files that exist (JSON is UTF-8, as the system's names).
  std::string escaped;
  for (char c : plugin + "/icons/") escaped += c == '/' ? std::string("\\\\") : std::string(1, c);
  EXPECT_NE(r.out.find("\"icon\": \"" + escaped + "Spelled Correctly.ico\""), std::string::npos) << r.out;

  std::ofstream(home.root() + "/typed") << ":readme\n";
  r = RunCommand(quor + " <'" + home.root() + "/typed' 2>&1");
  std::ifstream readme(plugin + "/README.txt");
  const std::string text(std::istreambuf_iterator<char>(readme), {});
  ASSERT_FALSE(text.empty());
  EXPECT_NE(r.out.find(text), std::string::npos) << r.out;

  // qcheck works on the installed plug-in folder, and its user's words go where quor's do.
  std::ofstream(home.root() + "/text.txt") << "teh qzxv\n";
  std::ofstream(home.root() + "/answers") << "7\n6\n";
  r = RunCommand("'" + prefix + "/bin/qcheck' '" + home.root() + "/text.txt' <'" + home.root() + "/answers' 2>&1");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("cannot"), std::string::npos) << r.out;
  std::ifstream checked(home.root() + "/text.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(checked), {}), "the qzxv\n");
  lexium::TCustomDictionary words;
  words.OpenCustomFile(platform::FromNativePath(prefix + "/lib/quor/" + platform::System().UserName() + ".adu"));
  EXPECT_TRUE(words.HasIgnoreWord("qzxv"));

  // Installing again puts back what is shipped and keeps what the user made.
  std::ofstream(plugin + "/dict/mine.adu") << "words of my own";
  fs::remove(plugin + "/dict/Kadom.adt");
  r = RunCommand(install);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(fs::exists(plugin + "/dict/Kadom.adt"));
  EXPECT_TRUE(fs::exists(plugin + "/dict/mine.adu"));
}

}  // namespace
