// quor as a person runs it: one query, the descriptive values, and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/launcher_display.h"
#include "host/loader.h"
#include "platform/paths.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/portable.h"
#include "tests/support/run_command.h"
#include "tools/icons/ico_file.h"

namespace {

using QuorRun = testing_support::ProgramRun;

// quor started directly, with its arguments as they stand and an empty standard input.
QuorRun Quor(const std::vector<std::string>& args, bool with_stderr = true) {
  // The JSON tests pass false here so that nothing written to standard error can land in the text
  // they check. The error and warning tests keep the default, because they look for those messages
  // in the same output.
  return testing_support::RunProgram(QS_QUOR_PATH, args, with_stderr);
}

// Sessions go through the shell: its input from a file, the desktop taken away.
constexpr const char* kShellSession = "runs quor through the POSIX shell, with its input from a file";

class QuorTest : public ::testing::Test {
 protected:
  // An interactive session: the lines typed, with the environment given before quor (as
  // "NAME=value ..." for env) and without a desktop unless it says so.
  testing_support::CommandResult Session(const std::string& input, const std::string& env = "",
                                         const std::string& args = "") {
    const std::string typed = home.root() + "/typed";
    std::ofstream(typed) << input;
    return testing_support::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " + QS_QUOR_PATH + " " +
                                       args + " <'" + typed + "' 2>&1");
  }
  // The same at a terminal that `script` makes (ended after 20 s at the latest).
  testing_support::CommandResult TerminalSession(const std::string& input) {
    const std::string typed = home.root() + "/typed";
    std::ofstream(typed) << input;
    return testing_support::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 script -qec '" +
                                       std::string(QS_QUOR_PATH) + "' /dev/null <'" + typed + "' 2>&1");
  }
  static bool HasScript() { return testing_support::RunCommand("command -v script >/dev/null 2>&1").code == 0; }
  static std::string ReadMe() {
    std::ifstream in(std::string(QS_BINARY_DIR) + "/README.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  quorspell_test::ScopedHome home;
};

TEST_F(QuorTest, InfoPrintsTheDescriptiveValues) {
  const QuorRun r = Quor({"--info"});
  EXPECT_EQ(r.code, 0) << r.out;
  // The line break at the end of each searched text pins the whole value: a longer version string
  // or alias would not match.
  EXPECT_NE(r.out.find("displayname: QuorSpell\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("versionstring: 1.04.01\n"), std::string::npos);
  EXPECT_NE(r.out.find("aliasstr: qspell\n"), std::string::npos);
}

TEST_F(QuorTest, InfoAsJson) {
  const QuorRun r = Quor({"--json", "--info"}, false);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.rfind("{\"displayname\": \"QuorSpell\", \"versionstring\": \"1.04.01\", ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(", \"aliasstr\": \"qspell\"}\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
}

TEST_F(QuorTest, EmptyQueryShowsTheAboutText) {
  const QuorRun r = Quor({"qspell", ""});
  EXPECT_EQ(r.code, 0) << r.out;
  // rfind with position 0 can match only at the very start, so this is a "starts with" test, and a
  // warning printed ahead of the text would fail it.
  EXPECT_EQ(r.out.rfind("QuorSpell - 1.04.01 (February 14th, 2012) by ", 0), 0u) << r.out;
}

TEST_F(QuorTest, JsonAnswer) {
  const QuorRun r = Quor({"--json", "qspell", "xqzt"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"caption\": \"NOT FOUND (click for web search): xqzt\""), std::string::npos)
      << r.out;
  // The address has quotes around the word, and inside a JSON string each of them must appear as a
  // backslash and a quote.
  EXPECT_NE(r.out.find("\"launch\": \"https://www.google.com/search?q=\\\"xqzt\\\"\""), std::string::npos);
}

TEST_F(QuorTest, JsonAnswerIsOnlyJsonForEveryKindOfQuery) {
  for (const char* text : {"xqzt", "happy", "", "`"}) {
    const QuorRun r = Quor({"--json", "qspell", text}, false);
    EXPECT_EQ(r.code, 0) << text;
    EXPECT_EQ(r.out.rfind("{\"query\": ", 0), 0u) << text << "\n" << r.out;
    // The first line break must also be the last character, so the answer is exactly one line.
    // With empty output both sides would be npos and agree; the check above is the one that fails
    // then.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << text << "\n" << r.out;
  }
}

TEST_F(QuorTest, Utf8ArgumentsReachThePluginInItsCodePage) {
  const QuorRun r = Quor({"--json", "qspell", "XQZ\xC3\x89T"});  // XQZÉT
  EXPECT_NE(r.out.find("xqz\xC3\xA9t"), std::string::npos) << r.out;
  // A dictionary word with a letter beyond ASCII, typed on the command line.
  const QuorRun cafe = Quor({"qspell", "caf\xC3\xA9"});
  EXPECT_NE(cafe.out.find("CORRECT: caf\xC3\xA9\n"), std::string::npos) << cafe.out;
}

// A search text with an escape sequence comes back in the captions and launch strings;
// the terminal gets it written visibly, the JSON output as JSON escapes.
TEST_F(QuorTest, ControlCharactersReachTheTerminalVisiblyEscaped) {
  // Octal 033 is the escape byte 1B and 007 is the bell. Sent raw, the sequences would reset the
  // text colours and set the terminal's window title to "x".
  const std::vector<std::string> query = {"qspell", "hello\033[0m\033]0;x\007 there"};
  const QuorRun r = Quor(query);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("hello\\x1B[0m\\x1B]0;x\\x07 there"), std::string::npos) << r.out;
  std::vector<std::string> json_args = {"--json"};
  json_args.insert(json_args.end(), query.begin(), query.end());
  const QuorRun json = Quor(json_args, false);
  EXPECT_EQ(json.out.find('\x1B'), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("hello\\u001b[0m\\u001b]0;x\\u0007 there"), std::string::npos) << json.out;
}

// The function also converts from the code page to UTF-8, so E9 becomes C3 A9 and 80 becomes the
// three bytes of the euro sign. With keep_line_breaks set, tab, CR and LF pass unchanged, while an
// escape byte is still written out as \x1B.
TEST(TerminalText, WritesControlCharactersVisibly) {
  struct Case {
    const char* ansi;
    bool keep_line_breaks;
    const char* shown;
  } cases[] = {
      {"plain", false, "plain"},
      {"a\x1B[31mb", false, "a\\x1B[31mb"},
      {"tab\tline\r\n", false, "tab\\tline\\r\\n"},
      {"tab\tline\r\n\x1B", true, "tab\tline\r\n\\x1B"},
      {"del\x7F", false, "del\\x7F"},
      {"c1\x9D\x90", false, "c1\\x9D\\x90"},  // the code page's undefined bytes are C1 controls
      {"caf\xE9 \x80", false, "caf\xC3\xA9 \xE2\x82\xAC"},
  };
  for (const Case& c : cases) EXPECT_EQ(quor::TerminalText(c.ansi, c.keep_line_breaks), c.shown) << c.ansi;
}

TEST_F(QuorTest, ErrorsExitNonZeroAndSayWhat) {
  struct Case {
    std::vector<std::string> args;
    // Only a part of the message is compared, so its wording around this text may change.
    std::string says;
  } cases[] = {
      {{"--lib", "/nonexistent/libQuorSpell.so", "qspell", "word"}, "cannot load plug-in /nonexistent/libQuorSpell.so"},
      {{"--lib", QS_FAKE_PLUGIN_PATH, "qspell", "word"}, "_PluginFunc_GetStrVal"},
      {{"other", "word"}, "no plug-in answers the alias 'other'"},
      {{"--bogus"}, "unknown option --bogus"},
  };
  // The fake plug-in is a real library that exports just two functions, so its case gets past
  // opening the file and fails on a missing export. The alias case names no library and so runs
  // with quor's default one.
  for (const Case& c : cases) {
    const QuorRun r = Quor(c.args);
    EXPECT_NE(r.code, 0) << c.args[0];
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args[0] << "\n" << r.out;
  }
}

TEST_F(QuorTest, HelpListsEveryInteractiveCommand) {
  if (testing_support::kWindows) GTEST_SKIP() << kShellSession;
  const auto r = Session(":help\n");
  for (const char* command : {"qspell WORD", ":launch N", ":menu N", ":menu N K", ":bar", ":bar K", ":options",
                              ":readme", ":help", ":quit"})
    EXPECT_NE(r.out.find("  " + std::string(command) + " "), std::string::npos) << command << "\n" << r.out;
}

// A line that is meant as a command but is none, or lacks its number, says so instead of
// being searched for or passing in silence.
TEST_F(QuorTest, CommandsThatCannotBeDoneSayWhy) {
  if (testing_support::kWindows) GTEST_SKIP() << kShellSession;
  struct Case {
    std::string typed, says;
  } cases[] = {
      {":frobnicate\n", "no command :frobnicate; :help lists the commands\n"},
      {":launch\n", ":launch needs the number of an item: :launch N, N from 0 to the last item (search first)\n"},
      {"qspell xqzt\n:launch\n", ":launch needs the number of an item: :launch N, N from 0 to 0\n"},
      {"qspell xqzt\n:menu\n", ":menu needs the number of an item: :menu N, N from 0 to 0\n"},
      {"qspell xqzt\n:launch 1\n", "no such item\n"},
      {"qspell xqzt\n:launch 0x\n", "no such item\n"},
  };
  for (const Case& c : cases) {
    const auto r = Session(c.typed);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.typed << "\n" << r.out;
    EXPECT_EQ(r.out.find("no plug-in here answers"), std::string::npos) << c.typed << "\n" << r.out;
  }
}

// At a terminal the prompt keeps its lines in the user's data folder, for the arrow keys of
// the next session; piped input keeps none.
TEST_F(QuorTest, ThePromptKeepsItsHistoryAtATerminalOnly) {
  if (testing_support::kWindows) GTEST_SKIP() << kShellSession;
  const std::string history = home.root() + "/data/quor/history";
  Session("qspell receive\n:q\n");
  EXPECT_FALSE(std::filesystem::exists(history));
  if (!HasScript()) GTEST_SKIP() << "needs script (util-linux) for a terminal";
  const auto r = TerminalSession("qspell receive\nqspell receive\n:q\n");
  EXPECT_EQ(r.code, 0) << r.out;
  std::ifstream in(history);
  const std::string kept(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(kept.find("qspell\\040receive\n:q\n"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("receive"), kept.rfind("receive")) << "a repeated line is kept once\n" << kept;

  // The end of input read by a window ends the session too, instead of a prompt waiting.
  const auto ended = TerminalSession(":options\n");
  EXPECT_EQ(ended.code, 0) << ended.out;
}

// Alt and Shift with an arrow key move in the line (xterm's sequences), never type letters.
TEST_F(QuorTest, AltAndShiftArrowsMoveInTheLine) {
  if (testing_support::kWindows) GTEST_SKIP() << kShellSession;
  if (!HasScript()) GTEST_SKIP() << "needs script (util-linux) for a terminal";
  // Alt-Left to the word's start, Alt-Right to its end, Shift-Left one back.
  const auto r = TerminalSession("qspell Lodnon\x1b[1;3DX\x1b[1;3C\x1b[1;2DY\n:q\n");
  EXPECT_EQ(r.code, 0) << r.out;
  std::ifstream in(home.root() + "/data/quor/history");
  const std::string kept(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(kept.find("qspell\\040XLodnoYn\n"), std::string::npos) << kept;
}

// Windows' own text files end their lines in CR LF, Linux's in LF alone.
TEST_F(QuorTest, TheReadMeHasTheSystemsLineEnds) {
  std::ifstream in(std::string(QS_BINARY_DIR) + "/README.txt", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  ASSERT_NE(text.find('\n'), std::string::npos);
  std::size_t lf = 0, crlf = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') (i > 0 && text[i - 1] == '\r' ? crlf : lf) += 1;
  EXPECT_EQ(testing_support::kWindows ? lf : crlf, 0u) << lf << " LF, " << crlf << " CR LF";
}

TEST_F(QuorTest, ReadMeOpensFromTheExportAndFromTheStatusBarMenu) {
  if (testing_support::kWindows) GTEST_SKIP() << kShellSession;
  // The start is checked with an ASSERT because the searches below would pass on an empty read-me.
  // Session takes the desktop away, which is why the file's text turns up in quor's own output.
  const std::string readme = ReadMe();
  ASSERT_EQ(readme.rfind("QuorSpell 1.04.01", 0), 0u);
  // The export opens "README.txt", the menu "README.TXT": one file, as on Windows.
  const auto exported = Session(":readme\n");
  EXPECT_NE(exported.out.find(readme), std::string::npos) << exported.out;
  // The first :bar comes before any query and must be refused with "search first". After the query
  // the same command lists the menu, and ":bar 1" launches its read-me entry.
  const auto menu = Session(":bar\nqspell happy\n:bar\n:bar 1\n");
  EXPECT_NE(menu.out.find("search first"), std::string::npos) << menu.out;
  EXPECT_NE(menu.out.find("1. View QuorSpell ReadMe   launch: "), std::string::npos) << menu.out;
  EXPECT_NE(menu.out.find("README.TXT\n"), std::string::npos) << menu.out;
  EXPECT_NE(menu.out.find(readme), std::string::npos) << menu.out;
}

TEST_F(QuorTest, EveryIconPathOfTheAnswerNamesAnIconWithItsSizes) {
  std::set<std::string> groups, icons;
  // No single query gives all the groups; the four together must produce exactly the five named
  // below.
  for (const char* query : {"happy", "recieve", "xqzt", "xqzt qzxv"}) {
    const QuorRun r = Quor({"--json", "qspell", query}, false);
    ASSERT_EQ(r.code, 0) << query;
    for (const std::string field : {"\"group\": \"", "\"icon\": \""}) {
      // The search resumes one character after the last hit, so every occurrence in the one-line
      // answer is visited. The value runs to the next quote, which holds as long as no group name
      // or icon path contains one.
      for (std::size_t at = r.out.find(field); at != std::string::npos; at = r.out.find(field, at + 1)) {
        const std::size_t start = at + field.size();
        std::string value = r.out.substr(start, r.out.find('"', start) - start);
        // The field text starts with a quote, so index 1 is its first letter: g for a group, i for
        // an icon.
        if (field[1] == 'g') {
          groups.insert(value);
          continue;
        }
        std::string path;
        // JSON doubles each backslash. On the first of a pair the index steps on and the second is
        // kept, so icons\\Lookup.ico becomes icons\Lookup.ico.
        for (std::size_t i = 0; i < value.size(); ++i) path += value[i] == '\\' ? value[++i] : value[i];
        icons.insert(path);
      }
    }
  }
  EXPECT_EQ(groups, (std::set<std::string>{"Spelled Correctly", "Thesaurus", "Spellcheck", "Not Found", "Phrase"}));
  // One icon per group and the context menu's, all in the plug-in folder's icons.
  EXPECT_EQ(icons.size(), 6u);
  // The answer gives absolute paths with backslashes, so the build folder is brought into the same
  // form before it is looked up. Opening the files below needs the opposite conversion.
  EXPECT_TRUE(icons.count(platform::FromNativePath(quor::AbsolutePath(QS_BINARY_DIR)) + "\\icons\\Lookup.ico"));
  for (const std::string& icon : icons) {
    std::ifstream in(platform::ToNativePath(icon), std::ios::binary);
    ASSERT_TRUE(in) << icon;
    std::vector<icons::Image> images;
    ASSERT_TRUE(icons::ReadIco(std::string(std::istreambuf_iterator<char>(in), {}), images)) << icon;
    std::vector<int> sizes;
    for (const auto& image : images) sizes.push_back(image.size);
    // The vectors are compared in order, so an icon must hold these four sizes, once each, from
    // small to large.
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48})) << icon;
  }
}

TEST_F(QuorTest, WarnsWhenThePluginFolderHasNoDict) {
  // The plug-in in its usual place has to run without a warning; otherwise finding one below would
  // prove nothing about the missing folder.
  EXPECT_EQ(Quor({"qspell", "happy"}).out.find("warning"), std::string::npos);
  // A plug-in folder without dict.
  const std::string folder = quor::AbsolutePath(home.root() + "/plugin");
  std::filesystem::create_directories(folder);
  const std::string library = folder + quor::kNativeSeparator + quor::kDefaultPluginName;
  // Only the library is copied, so the new folder has nothing beside it. The query must still
  // succeed: a missing dict is worth a warning but is no error.
  std::filesystem::copy_file(QS_PLUGIN_PATH, library);
  const QuorRun r = Quor({"--lib", library, "qspell", "happy"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("quor: warning: " + folder + quor::kNativeSeparator +
                       "dict does not exist: the plug-in has no dictionary"),
            std::string::npos)
      << r.out;
}

// The user's dictionaries are made in the launcher's folder (quor's own, as an installed
// copy lays it out); the plug-in folder and its dict are only read.
TEST_F(QuorTest, WarnsWhenTheFolderOfTheUsersDictionariesIsNotWritable) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permissions; Windows lets anyone write into a read-only folder";
#else
  // Root writes to any folder: it runs quor as nobody, where setpriv can.
  std::string as_user;
  if (::geteuid() == 0) {
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (testing_support::RunCommand(as_user + "test -x " + QS_QUOR_PATH + " 2>&1").code != 0)
      GTEST_SKIP() << "as root, this needs setpriv and a build that nobody may run";
  }
  namespace fs = std::filesystem;
  fs::permissions(home.root(), fs::perms::all);
  const fs::perms read_only =
      fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec;
  struct Case {
    fs::perms own, plugin;  // quor's folder; the plug-in folder and its dict
    bool warned;
  } cases[] = {
      {fs::perms::all, fs::perms::all, false},
      {read_only, fs::perms::all, true},
      {fs::perms::all, read_only, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = home.root() + "/quor" + std::to_string(n++);
    const std::string plugin = folder + "/plugins/QuorSpell";
    fs::create_directories(plugin + "/dict");
    fs::copy_file(QS_QUOR_PATH, folder + "/quor");
    fs::copy_file(QS_PLUGIN_PATH, plugin + "/libQuorSpell.so");
    fs::permissions(plugin + "/dict", c.plugin);
    fs::permissions(plugin, c.plugin);
    fs::permissions(folder, c.own);
    const auto r = testing_support::RunCommand(as_user + folder + "/quor qspell happy 2>&1 </dev/null");
    EXPECT_EQ(r.code, 0) << r.out;
    if (!c.warned) {
      EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.out.rfind("quor: warning: " + folder +
                                " is not writable: your dictionaries cannot be created or saved there\n",
                            0),
                0u)
          << r.out;
      EXPECT_EQ(r.out.find("warning", r.out.find("warning") + 1), std::string::npos) << r.out;
    }
    fs::permissions(folder, fs::perms::all);
    fs::permissions(plugin, fs::perms::all);
  }
#endif
}

TEST_F(QuorTest, AClipboardTakeOverIsReportedOnlyWhenTheWordReachedTheClipboard) {
  if (testing_support::kWindows) GTEST_SKIP() << kShellSession << ", and a clipboard tool of the Linux desktop";
  // Launching a suggestion pastes it, and the plug-in takes the paste over.
  const std::string user_data = home.root() + "/data/quor";
  std::filesystem::create_directories(user_data);
  std::ofstream(user_data + "/QuorSpell_advoptions.cfg")
      << "[Information]\r\nFile Identification=QuorSpell\r\n[Settings]\r\nCheckBoxTriggerSpellingResearch=0\r\n"
         "CheckBoxTriggerPasteIntoActiveWindow=1\r\n";
  // A clipboard tool of our own: it keeps what it is given, or fails when told to.
  const std::string bin = home.root() + "/bin", store = home.root() + "/clipboard";
  std::filesystem::create_directories(bin);
  // The script fails while a file named like the store plus ".broken" exists. Otherwise an -o
  // among its arguments prints the store, and any other call fills the store from standard input.
  std::ofstream(bin + "/xclip") << "#!/bin/sh\n[ -e '" << store << ".broken' ] && exit 1\n"
                                << "case \"$*\" in *-o*) cat '" << store << "';; *) cat > '" << store << "';; esac\n";
  std::filesystem::permissions(bin + "/xclip", std::filesystem::perms::owner_all);
  const std::string typed = "qspell recieve\n:launch 0\n";
  const std::string copied = "copied to the clipboard: receive\n";
  const std::string not_copied = "but the word did not reach the clipboard";

  auto r = Session(typed);  // no desktop session: no tool runs
  EXPECT_NE(r.out.find(not_copied), std::string::npos) << r.out;
  // The script's folder comes first in PATH, so it is found before an installed xclip. The shell
  // expands $PATH, which keeps the commands the script itself uses, such as cat, within reach.
  const std::string with_tool = "DISPLAY=:9 PATH='" + bin + "':\"$PATH\"";
  r = Session(typed, with_tool);
  EXPECT_NE(r.out.find(copied), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(not_copied), std::string::npos) << r.out;
  std::ofstream(store + ".broken") << "";
  // The word from the run before is still in the store. It is removed so that old content cannot
  // pass for a successful copy.
  std::filesystem::remove(store);
  r = Session(typed, with_tool);
  EXPECT_NE(r.out.find(not_copied), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(copied), std::string::npos) << r.out;
}

// The error has to list the missing exports together instead of stopping at the first. A function
// the fake library does have must not be named, and a failed load leaves the object unloaded.
TEST(Loader, NamesEveryMissingExport) {
  quor::PluginLibrary library;
  ASSERT_FALSE(library.Load(QS_FAKE_PLUGIN_PATH));
  EXPECT_NE(library.error().find("_PluginFunc_Request_ItemResultByIndex"), std::string::npos);
  EXPECT_NE(library.error().find("_AdvConfigForm"), std::string::npos);
  EXPECT_EQ(library.error().find("_PluginFunc_SupportCheck"), std::string::npos);
  EXPECT_FALSE(library.loaded());
}

}  // namespace
