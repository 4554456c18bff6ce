// The plug-in's face to the launcher, through the loaded library.
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/application.h"
#include "plugin/adv_config_form.h"
#include "plugin/library_main.h"
#include "plugin/plugin_api.h"
#include "plugin/plugin_state.h"
#include "tests/plugin/plugin_fixture.h"

namespace quorspell_test {
namespace {

const char* const kLongDescription =
    "This plugin spellchecks words and provides a thesaurus for looking up word synonyms.\n\n"
    " Powered by Lexium Spell and Kadom's Thesaurus.\n\n Type qspell ` to open advanced "
    "configuration dialog.";

using ExportsTest = PluginTest;

TEST_F(ExportsTest, DescriptiveValuesByteForByte) {
  // The buffers below are sized from this length: 188 characters and the zero byte make 189. A
  // longer text must raise both numbers.
  ASSERT_EQ(std::strlen(kLongDescription), 188u);
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"displayname", "QuorSpell"},
      {"versionstring", "1.04.01"},
      {"releasedatestring", "February 14th, 2012"},
      {"author", "QuorSpell authors - quorspell@lexium-software.test"},
      {"updateurl", ""},
      {"homepageurl", "https://quorspell.lexium-software.test/"},
      {"shortdescription", "Quor Spell Checker/Thesaurus"},
      {"longdescription", kLongDescription},
      {"advconfigstring", "Advanced Options"},
      {"readmestring", "View Help File"},
      {"iconfilename", "QuorSpell.ico"},
      {"regexstr", ""},
      {"regexfilterstr", ""},
      {"keywordstr", ""},
      {"scorestr", "999"},
      {"aliasstr", "qspell"},
  };
  for (const Case& c : cases) {
    char buffer[189];
    std::memset(buffer, 'x', sizeof buffer);
    // A capacity of 0 sets no limit: even the longest text arrives whole.
    EXPECT_EQ(launcher.exports().GetStrVal(c.key, buffer, 0), 1) << c.key;
    EXPECT_STREQ(buffer, c.value) << c.key;
    // Index of the first byte after the terminator. For the long description it is 189, the size
    // of the buffer, so there is no byte left to check.
    const std::size_t end = std::strlen(c.value) + 1;
    if (end < sizeof buffer) {
      EXPECT_EQ(buffer[end], 'x') << c.key << ": written past its zero byte";
    }
  }
}

TEST_F(ExportsTest, UnknownKeysAndOtherCaseLeaveTheDestinationAlone) {
  // Keys are compared exactly: capitals, a trailing blank or an empty key all count as unknown,
  // and the result 0 tells the caller that the buffer was not filled.
  for (const char* key : {"DisplayName", "displayname ", "", "unknown", "AUTHOR"}) {
    char buffer[16] = "untouched";
    EXPECT_EQ(launcher.exports().GetStrVal(key, buffer, sizeof buffer), 0) << key;
    EXPECT_STREQ(buffer, "untouched") << key;
  }
}

TEST_F(ExportsTest, CapacityInArgumentThreeCutsTheAnswer) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // The capacity counts the zero byte, so 5 leaves room for the four letters of "Quor", and the
  // byte at index 5 stays untouched.
  EXPECT_EQ(launcher.exports().GetStrVal("shortdescription", buffer, 5), 1);
  EXPECT_STREQ(buffer, "Quor");
  EXPECT_EQ(buffer[5], 'x');
}

TEST_F(ExportsTest, FeatureAndSupportQuestions) {
  const quor::PluginExports& e = launcher.exports();
  for (int f : {0, 1, 3}) EXPECT_EQ(e.Ask_WantFeature(f), 1) << f;
  for (int f : {2, 4, 5, 6, 7, 100, -1, -100}) EXPECT_EQ(e.Ask_WantFeature(f), 0) << f;
  EXPECT_EQ(e.SupportCheck("quorapi", 0), 1);
  EXPECT_EQ(e.SupportCheck("QuorApi", 0), 0);
  EXPECT_EQ(e.SupportCheck("", 0), 0);
  EXPECT_EQ(e.SupportCheck(nullptr, 0), 0);
  EXPECT_EQ(e.Ask_IsAnyResultAvailable(), 0);
  EXPECT_EQ(e.Inform_RegexSearchMatchV2(), 0);
  EXPECT_EQ(e.Do_AdjustResultScore(), 0);
  EXPECT_EQ(e.ReceiveKey(), 0);
  EXPECT_EQ(e.IdleTime(), 0);
  EXPECT_EQ(e.SetState(5), 1);
  EXPECT_EQ(e.DoShutDown(), 1);
  // Starts as a pointer that is not null, so the check below proves that the call cleared it.
  char* text = reinterpret_cast<char*>(1);
  EXPECT_EQ(e.Request_TextResultCharp(&text), 0);
  EXPECT_EQ(text, nullptr);
}

TEST_F(ExportsTest, SetStrValTakesOnlyTheNoticeCallback) {
  const quor::PluginExports& e = launcher.exports();
  // A null callback is refused even under the right name, and must not replace the one already
  // stored.
  EXPECT_EQ(e.SetStrVal("NotifySearchCallback", nullptr), 0);
  EXPECT_EQ(e.SetStrVal("other", nullptr), 0);
  // The earlier callback is kept: the notice still arrives.
  launcher.notices.clear();
  e.Inform_SearchEnds();
  ASSERT_EQ(launcher.notices.size(), 1u);
  EXPECT_EQ(launcher.notices[0].host_id, launcher.host_id);
  EXPECT_EQ(launcher.notices[0].count, 0);
  EXPECT_EQ(launcher.notices[0].state, 0);
}

TEST_F(ExportsTest, LockResults) {
  const quor::PluginExports& e = launcher.exports();
  launcher.Search("xqzt");
  EXPECT_EQ(e.Ask_HowManyItemResultsAreReady(), 0);  // the fetch unlocked with 0
  // Called directly instead of through launcher.Search, which would fetch the results and unlock
  // them. This way the item stays ready for the checks.
  e.Inform_SearchBeginsV2("", "xqzt", 0, 0, 0);
  ASSERT_EQ(e.Ask_HowManyItemResultsAreReady(), 1);
  launcher.notices.clear();
  // Locking keeps the results and sends no notice. Unlocking with 0 drops them and reports a count
  // of 0 to the launcher.
  EXPECT_EQ(e.Request_LockResults(1), 1);
  EXPECT_TRUE(launcher.notices.empty());
  EXPECT_EQ(e.Ask_HowManyItemResultsAreReady(), 1);
  EXPECT_EQ(e.Request_LockResults(0), 1);
  ASSERT_EQ(launcher.notices.size(), 1u);
  EXPECT_EQ(launcher.notices[0].count, 0);
  EXPECT_EQ(launcher.notices[0].state, 0);
  EXPECT_EQ(e.Ask_HowManyItemResultsAreReady(), 0);
}

TEST_F(ExportsTest, ItemRequestHonoursTheMaximumLength) {
  const quor::PluginExports& e = launcher.exports();
  e.Inform_SearchBeginsV2("", "xqzt", 0, 0, 0);
  char launch[16], caption[16], group[16], icon[16];
  for (char* b : {launch, caption, group, icon}) std::memset(b, 'x', 16);
  // None of the expected answers is -1, so a value the call did not write shows up at once.
  int index = -1, zero = -1, score = -1, type = -1;
  // The maximum of 8 includes the zero byte, so seven characters of each text arrive and the byte
  // at index 8 is left alone.
  EXPECT_EQ(e.Request_ItemResultByIndex(0, launch, caption, group, icon, &index, 8, &zero, &score, &type), 1);
  EXPECT_STREQ(caption, "NOT FOU");
  EXPECT_STREQ(group, "Not Fou");
  EXPECT_EQ(caption[8], 'x');
  EXPECT_EQ(index, 0);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(score, 100);
  EXPECT_EQ(type, 0);
  // A maximum of 0 writes nothing; null buffers are skipped; an index out of range is empty.
  std::memset(caption, 'x', 16);
  e.Request_ItemResultByIndex(0, launch, caption, group, icon, &index, 0, &zero, &score, &type);
  EXPECT_EQ(caption[0], 'x');
  EXPECT_EQ(e.Request_ItemResultByIndex(0, nullptr, nullptr, nullptr, nullptr, nullptr, 16, nullptr,
                                        nullptr, nullptr), 1);
  // The entry type is set to 6 before the look-up, and a look-up with no item there keeps it.
  zero = score = type = -1;
  // The index asked for is echoed back even though no item is there: 5 replaces the 0 left by the
  // calls above.
  e.Request_ItemResultByIndex(5, launch, caption, group, icon, &index, 16, &zero, &score, &type);
  EXPECT_STREQ(caption, "");
  EXPECT_STREQ(launch, "");
  EXPECT_EQ(index, 5);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(score, 100);
  EXPECT_EQ(type, 6);
}

// The status-bar menu's read-me line reveals the plug-in folder DoInit took from the path.
char last_folder[1024];

TEST_F(ExportsTest, DoInitTakesTheFolderOfThePath) {
  // The path is first cut to 259 characters and then after its last backslash; with no backslash
  // left, the whole remainder is kept. 258 letters and "\x" keep their backslash as character 259,
  // whereas after 259 letters it is cut off and the letters alone remain. A leading backslash
  // followed by 300 letters leaves just the backslash.
  struct Case {
    std::string path;
    std::string folder;
  } cases[] = {
      {"C:\\Quor\\Plugins\\QuorSpell\\QuorSpell.dll", "C:\\Quor\\Plugins\\QuorSpell\\"},
      {"QuorSpell.dll", "QuorSpell.dll"},
      {std::string("\\").append(300, 'a').append("\\x.dll"), "\\"},
      {std::string(250, 'b') + "\\" + std::string(20, 'c'), std::string(250, 'b') + "\\"},
      {std::string(258, 'd') + "\\x", std::string(258, 'd') + "\\"},
      {std::string(259, 'e') + "\\x", std::string(259, 'e')},
  };
  for (const Case& c : cases) {
    // A second DoInit stores its arguments again.
    launcher.exports().DoInit(c.path.c_str(), launcher.host_id, nullptr, nullptr, nullptr, nullptr);
    // The first call passed no callbacks, so this one has to supply them for the menu to reach the
    // test. The lambdas capture nothing, which lets them serve as plain function pointers; the
    // result therefore travels through the global last_folder.
    launcher.exports().DoInit(c.path.c_str(), launcher.host_id, nullptr, nullptr,
                              [](int, const char*, char* b, int) { b[0] = 0; return 1; },
                              [](int, const char* command, const char* value) {
                                if (std::strcmp(command, "addmenu.statusbar") == 0) {
                                  std::string menu = value;
                                  // Finds the first "launch=" after "ReadMe" and skips its seven
                                  // characters. What stands between there and "README.TXT" is the
                                  // folder.
                                  std::string line3 = menu.substr(menu.find("launch=", menu.find("ReadMe")) + 7);
                                  std::strcpy(last_folder, line3.substr(0, line3.find("README.TXT")).c_str());
                                }
                                return 1;
                              });
    // An empty search makes the plug-in send its status-bar menu, and with it the folder under
    // test.
    launcher.exports().Inform_SearchBeginsV2("", "", 0, 0, 0);
    EXPECT_EQ(std::string(last_folder), c.folder) << c.path.substr(0, 40);
  }
}

}  // namespace
}  // namespace quorspell_test

namespace quorspell_test {
namespace {

// Before DoInit there are no callbacks and no result lists: every call answers as if there
// were no results, and nothing crashes.
TEST(ExportsBeforeDoInit, AnswerAsIfThereWereNoResults) {
  ScopedNoTerminal no_terminal;
  ScopedHome home;
  quor::PluginLibrary library;
  ASSERT_TRUE(library.Load(QS_PLUGIN_PATH)) << library.error();
  const quor::PluginExports& e = library.exports();
  EXPECT_EQ(e.Inform_SearchBeginsV2("", "", 0, 0, 0), 1);
  EXPECT_EQ(e.Inform_SearchBeginsV2("", "`", 0, 0, 0), 1);
  // Only a real word gives 0 here; the empty search and the backquote above are answered with 1
  // even without callbacks.
  EXPECT_EQ(e.Inform_SearchBeginsV2("", "word", 0, 0, 0), 0);
  EXPECT_EQ(e.Ask_HowManyItemResultsAreReady(), 0);
  EXPECT_EQ(e.Ask_SearchState(), 0);
  char launch[64] = "x", caption[64] = "x", group[64] = "x", icon[64] = "x";
  int index = -1, zero = -1, score = -1, type = -1;
  // The result is 1 even with no item to return, so a caller cannot use it to tell whether one
  // exists; the emptied caption shows it.
  EXPECT_EQ(e.Request_ItemResultByIndex(0, launch, caption, group, icon, &index, 64, &zero, &score, &type), 1);
  EXPECT_STREQ(caption, "");
  EXPECT_EQ(e.Allow_ProcessTriggerV2("paste word", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr,
                                     nullptr, 1), 0);
  EXPECT_EQ(e.Allow_ProcessTriggerV2("paste word", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr,
                                     nullptr, 2), 0);
  EXPECT_EQ(e.Request_LockResults(0), 1);
  e.Inform_SearchEnds();
}

}  // namespace
}  // namespace quorspell_test

namespace quorspell_test {
namespace {

TEST(EntryRoutine, ProcessAttachCreatesTheWindowOnce) {
  // The entry routine is called in the copy linked into this program, whose window pointer is
  // global. The test needs it null at the start and leaves it null at the end.
  ASSERT_EQ(quorspell::AdvConfigForm, nullptr);
  EXPECT_EQ(quorspell::DllEntryPoint(nullptr, quorspell::kDllProcessAttach, nullptr), 1);
  quorspell::TAdvConfigForm* first = quorspell::AdvConfigForm;
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->Visible);
  EXPECT_EQ(first->Owner(), platform::Application());
  // A second attach must keep the existing window instead of making another that would replace the
  // pointer.
  EXPECT_EQ(quorspell::DllEntryPoint(nullptr, quorspell::kDllProcessAttach, nullptr), 1);
  EXPECT_EQ(quorspell::AdvConfigForm, first);
  EXPECT_EQ(quorspell::DllEntryPoint(nullptr, quorspell::kDllProcessDetach, nullptr), 1);
  EXPECT_EQ(quorspell::AdvConfigForm, first);
  // Detaching left the window alone; it goes with the application object that owns it, and the
  // global pointer must be cleared with it.
  platform::DestroyApplication();
  EXPECT_EQ(quorspell::AdvConfigForm, nullptr);
}

TEST(EntryRoutine, TheLoadedLibraryExportsItsWindow) {
  ScopedHome home;
  quor::PluginLibrary library;
  ASSERT_TRUE(library.Load(QS_PLUGIN_PATH)) << library.error();
  // The export is the address of the library's own window variable, so it is dereferenced once to
  // reach the window pointer.
  EXPECT_NE(*static_cast<void**>(library.exports().AdvConfigForm), nullptr);
}

}  // namespace
}  // namespace quorspell_test

namespace quorspell_test {
namespace {

// A launcher that exits without unloading the library: the window and its engines are
// released, and save what they keep, while the state they save through still exists.
TEST(EntryRoutine, ExitWithoutUnloadReleasesTheWindowCleanly) {
#ifdef _WIN32
  GTEST_SKIP() << "needs fork; on Windows the loader detaches every library at exit";
#else
  ScopedNoTerminal no_terminal;
  ScopedHome home;
  // Carries the child's error output to the parent, where it is searched and shown if a check
  // fails.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    auto* launcher = new quor::Launcher;  // never destroyed: the library stays loaded
    launcher->user_data_dir = home.root() + "/userdata/";
    // Leaves at once without running exit handlers, and the status 3 sets a failed start apart
    // from a failure during exit.
    if (!launcher->Start(QS_PLUGIN_PATH)) ::_exit(3);
    launcher->Search("recieve");
    launcher->Search("happy");
    // Runs the exit handlers and static destructors, which are the subject of this test; _exit
    // would skip them. It also keeps the child from returning into the test runner.
    std::exit(0);
  }
  ::close(fds[1]);
  std::string err;
  char buf[4096];
  // Reading ends only when every write end is closed, which is why the parent closes its own
  // first. The pipe is drained before waiting, since a child blocked on a full pipe would never
  // exit.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal has no exit status, so both conditions are needed to tell a normal
  // end from a crash.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
  // The undefined behaviour sanitizer prints this phrase and by default lets the program go on, so
  // the exit status alone could hide such a report.
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
  // The file shows that the configuration was saved even though nobody unloaded the library.
  EXPECT_TRUE(std::filesystem::exists(home.root() + "/registry/HKCU.reg")) << err;
#endif
}

}  // namespace
}  // namespace quorspell_test
