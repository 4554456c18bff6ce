// qcheck, the whole-text check of a file: its text codec, and the program run end to end
// from a folder of its own (so its user dictionary and configuration are the test's),
// answering the terminal spelling dialog through a pipe, step by step where another program
// acts during the check (on Linux also from a script that sends signals, and through a
// terminal of `script`).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/custom_dictionary.h"
#include "platform/paths.h"
#include "platform/system_services.h"
#include "tests/support/portable.h"
#include "tests/support/run_command.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/qcheck/check_text.h"

namespace qcheck {
namespace {

namespace fs = std::filesystem;

TEST(QcheckText, KeepsLineBreaksAndTheByteOrderMarkAndRefusesWhatTheCodePageLacks) {
  struct Case {
    std::string bytes;
    bool ok;
    std::string text_or_error;
  };
  const Case cases[] = {
      {"a\nb\r\nc", true, "a\r\nb\r\nc"},
      {"\xEF\xBB\xBF" "caf\xC3\xA9\n", true, "caf\xE9\r\n"},
      {"", true, ""},
      // Decoded in the bytes' own buffer: line breaks grow the text ahead of what is read,
      // characters of several bytes shrink it.
      {"\n\n\nab\xC3\xA9\r\n\n", true, "\r\n\r\n\r\nab\xE9\r\n\r\n"},
      {"\xC3\xA9\xE2\x82\xAC\n\n\n\n\nz", true, "\xE9\x80\r\n\r\n\r\n\r\n\r\nz"},
      {"\xEF\xBB\xBF\n\n\n\n\n", true, "\r\n\r\n\r\n\r\n\r\n"},
      {"ok\nx\xE4\xB8\xAD", false,
       "line 2, column 2: the character U+4E2D (\xE4\xB8\xAD) is outside the Windows-1252 characters "
       "the speller knows"},
      {"a\xC3", false, "line 1, column 2: the text is not valid UTF-8"},
      {"\xC0\xAF", false, "line 1, column 1: the text is not valid UTF-8"},  // overlong
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    platform::AnsiString text;
    TextForm form;
    std::string error;
    ASSERT_EQ(DecodeText(c.bytes, text, form, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_EQ(error, c.text_or_error);
      continue;
    }
    EXPECT_EQ(text, c.text_or_error);
    EXPECT_EQ(EncodeText(text, form), c.bytes);  // unchanged text, same bytes
  }
  platform::AnsiString text;
  TextForm form;
  std::string error;
  ASSERT_TRUE(DecodeText("a\r\nb\r\nc\n", text, form, error));
  EXPECT_EQ(EncodeText(text + "\r\nd", form), "a\r\nb\r\nc\n\r\nd");  // a new break: CR LF as most
}

TEST(QcheckText, DecodesInPlaceWhateverGrowsOrShrinksTheTextFirst) {
  // Pieces of a file and what each becomes; a LF takes a CR before it as its own.
  struct Piece {
    const char* bytes;
    const char* text;
  };
  const Piece pieces[] = {{"ab", "ab"}, {"\n", nullptr}, {"\r", "\r"}, {"\xC3\xA9", "\xE9"},
                          {"\xE2\x82\xAC", "\x80"}, {"x y", "x y"}};
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    platform::AnsiString expected;
    for (int n = static_cast<int>(random() % 40); n > 0; --n) {
      const Piece& piece = pieces[random() % std::size(pieces)];
      bytes += piece.bytes;
      if (piece.text) {
        expected += piece.text;
      } else {
        if (!expected.empty() && expected.back() == '\r') expected.pop_back();
        expected += "\r\n";
      }
    }
    SCOPED_TRACE(bytes);
    std::string buffer = bytes;
    TextForm form;
    std::string error;
    ASSERT_TRUE(DecodeTextInPlace(buffer, form, error)) << error;
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(EncodeText(buffer, form), bytes);
  }
}

// qcheck copied with the dictionary into a folder of the test, run there without a shell,
// its answers on standard input (on Windows under wine, in the build's own prefix).
class QcheckRun : public ::testing::Test {
 protected:
  static constexpr const char* kProgram = testing_support::kWindows ? "qcheck.exe" : "qcheck";

  QcheckRun() : root(dir.Native()) {
    fs::create_directories(root + "/bin/dict");
    fs::copy_file(QS_QCHECK_PATH, root + "/bin/" + kProgram);
    fs::copy_file(std::string(QS_DICT_DIR) + "/American.adm", root + "/bin/dict/American.adm");
    if (!testing_support::kWindows)
      env = "env HOME=" + root + " XDG_DATA_HOME=" + root + "/data XDG_CONFIG_HOME=" + root +
            "/config QUOR_REGISTRY_DIR=" + root + "/registry ";
  }
  // While it lives, the programs started have the test's home and configuration (on
  // Windows the test program's own registry).
  class OwnHome {
   public:
    explicit OwnHome(const std::string& root) {
      if (testing_support::kWindows) return;
      for (const auto& [name, value] : {std::pair<const char*, std::string>{"HOME", root},
                                        {"XDG_DATA_HOME", root + "/data"},
                                        {"XDG_CONFIG_HOME", root + "/config"},
                                        {"QUOR_REGISTRY_DIR", root + "/registry"}})
        vars_.push_back(std::make_unique<testing_support::ScopedEnv>(name, value));
    }

   private:
    std::vector<std::unique_ptr<testing_support::ScopedEnv>> vars_;
  };
  testing_support::ProgramRun Qcheck(const std::vector<std::string>& args, const std::string& answers) {
    const OwnHome home(root);
    testing_support::ProgramRun r = testing_support::RunProgram(root + "/bin/" + kProgram, args, true, answers);
    std::erase(r.out, '\r');
    return r;
  }
  // qcheck started on `file`, answered by `steps`: each waits for its dialog's Nth stop,
  // does what another program would there, and types an answer.
  struct Step {
    int stop;
    std::function<void()> meanwhile;
    std::string answer;
  };
  testing_support::ProgramRun Drive(const std::string& file, const std::vector<Step>& steps) {
    const OwnHome home(root);
    testing_support::RunningProgram qcheck(root + "/bin/" + kProgram, {file});
    for (const Step& step : steps) {
      if (!qcheck.WaitFor("Not in Dictionary", step.stop)) break;
      if (step.meanwhile) step.meanwhile();
      qcheck.Write(step.answer + "\n");
    }
    testing_support::ProgramRun r = qcheck.Finish();
    std::erase(r.out, '\r');
    return r;
  }
  // The shell function `stops N`: waits (at most 30 s) until the dialog's output in `log`
  // shows its Nth prompt.
  static std::string StopsFunction(const std::string& log) {
    return "stops() { i=0; while [ \"$(grep -c '^> ' " + log + " 2>/dev/null)\" -lt \"$1\" ] && "
           "[ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; }\n";
  }
  // A shell script run beside a qcheck started in the background ($Q, its input the pipe
  // $IN, its output $OUT): `answer TEXT` sends a line, `stops N` waits until the dialog
  // made N stops, `finish` closes the input and waits for qcheck. The exit code is
  // qcheck's, the output what it printed.
  testing_support::CommandResult DriveByShell(const std::string& args, const std::string& script) {
    std::ofstream(root + "/drive.sh") << "cd " << root << "\n"
        << "IN=" << root << "/in OUT=" << root << "/out\n"
        << "rm -f $IN; mkfifo $IN\n"
        << env << root << "/bin/qcheck " << args << " <$IN >$OUT 2>&1 &\n"
        << "Q=$!\n"
        << "exec 3>$IN\n"
        << "answer() { printf '%s\\n' \"$1\" >&3; }\n"
        << StopsFunction("$OUT")
        << "finish() { exec 3>&-; wait $Q; status=$?; cat $OUT; exit $status; }\n"
        << script << "\nfinish\n";
    return testing_support::RunCommand("sh " + root + "/drive.sh");
  }
  void Write(const std::string& name, const std::string& bytes) { dir.Write(name, bytes); }
  std::string Read(const std::string& name) { return dir.Read(name); }

  testing_support::ScopedTempDir dir;
  std::string root, env;
};

TEST_F(QcheckRun, ChangeAddUndoChangeAllThroughTheDialog) {
  const std::string original = "The cat saw teh mat.\nA qzxv here, a qzxv there and a dogg.\n";
  Write("text.txt", original);
  // teh: Change (to its first suggestion); qzxv: Add; dogg: Undo, back at qzxv; qzxv: type
  // "quiz" and Change All (the second qzxv follows without a stop); dogg: Add.
  const auto r = Qcheck({root + "/text.txt"}, "7\n6\n10\n3 quiz\n8\n6\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(Read("text.txt"), "The cat saw the mat.\nA quiz here, a quiz there and a dogg.\n");
  EXPECT_EQ(Read("text.txt.bak"), original);
  EXPECT_NE(r.out.find("| The cat saw [teh] mat."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("| A [qzxv] here, a qzxv there and a dogg."), std::string::npos);
  EXPECT_NE(r.out.find("The spelling check is complete."), std::string::npos);
  EXPECT_NE(r.out.find("written; the original is kept as " + root + "/text.txt.bak"),
            std::string::npos);
  // The user's dictionary holds the word added, not the one whose Add was undone.
  const std::string user = platform::System().UserName();
  lexium::TCustomDictionary dictionary;
  dictionary.OpenCustomFile(platform::FromNativePath(root + "/bin/" + user + ".adu"));
  EXPECT_TRUE(dictionary.HasIgnoreWord("dogg"));
  EXPECT_FALSE(dictionary.HasIgnoreWord("qzxv"));
  // The next check accepts the added word: nothing to change, no new copy kept.
  fs::remove(root + "/text.txt.bak");
  const auto again = Qcheck({root + "/text.txt"}, "");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_NE(again.out.find("nothing changed"), std::string::npos) << again.out;
  EXPECT_FALSE(fs::exists(root + "/text.txt.bak"));
}

TEST_F(QcheckRun, RefusesTextOutsideTheCodePageAndCountsWords) {
  const std::string foreign = "A teh \xE4\xB8\xAD word.\n";
  Write("foreign.txt", foreign);
  const auto refused = Qcheck({root + "/foreign.txt"}, "7\n");
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find("line 1, column 7: the character U+4E2D"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("nothing was changed"), std::string::npos);
  EXPECT_EQ(Read("foreign.txt"), foreign);
  EXPECT_FALSE(fs::exists(root + "/foreign.txt.bak"));

  Write("words.txt", "Hello world, hello\nteh end\n");
  const auto count = Qcheck({"--count", root + "/words.txt"}, "");
  EXPECT_EQ(count.code, 0);
  EXPECT_EQ(count.out, "5\n");
  const auto piped = Qcheck({"--count", "-"}, "one two three");
  EXPECT_EQ(piped.out, "3\n");
  const auto missing = Qcheck({root + "/none.txt"}, "");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.out.find("no such file"), std::string::npos);
  fs::create_directory(root + "/folder");
  const auto folder = Qcheck({root + "/folder"}, "");
  EXPECT_EQ(folder.code, 1);
  EXPECT_NE(folder.out.find("it is a folder, not a file"), std::string::npos) << folder.out;
  EXPECT_EQ(Qcheck({}, "").code, 1);  // 2 is a cancelled check
}

TEST_F(QcheckRun, CancelKeepsTheChangesMadeBefore) {
  Write("text.txt", "teh cat dogg\n");
  const auto r = Qcheck({root + "/text.txt"}, "7\n11\n");  // Change, then Cancel
  EXPECT_EQ(r.code, 2) << r.out;  // cancelled
  EXPECT_EQ(Read("text.txt"), "the cat dogg\n");
  EXPECT_EQ(r.out.find("The spelling check is complete."), std::string::npos);
  // An input that ends closes the dialog: the check is cancelled, nothing is lost.
  Write("more.txt", "teh cat\n");
  const auto ended = Qcheck({root + "/more.txt"}, "");
  EXPECT_EQ(ended.code, 2) << ended.out;
  EXPECT_EQ(Read("more.txt"), "teh cat\n");
}

TEST_F(QcheckRun, ListPrintsTheMisspeltWordsInTextOrderAndChangesNothing) {
  const std::string original = "The cat saw teh dogg.\nthe the end, qzx\xC3\xA9 AND teh\n";
  Write("text.txt", original);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string out;
  };
  const Case cases[] = {
      // A repeated word is no misspelling; a word keeps its accent; no dialog, no terminal.
      {{"--list", root + "/text.txt"}, "", 0, "teh\ndogg\nqzx\xC3\xA9\nteh\n"},
      {{"--list", "-"}, original, 0, "teh\ndogg\nqzx\xC3\xA9\nteh\n"},
      {{"--list", "-"}, "", 0, ""},
      // Standard input is read as bytes: a Ctrl-Z is no end of the text (on Windows neither).
      {{"--list", "-"}, "teh\x1A dogg\n", 0, "teh\ndogg\n"},
      {{"--list", root + "/none.txt"}, "", 1, "qcheck: " + root + "/none.txt: no such file\n"},
      {{"--list", "-"}, "a\xC3", 1,
       "qcheck: standard input: line 1, column 2: the text is not valid UTF-8; nothing was changed\n"},
      {{"--list", "--count", "-"}, "", 1, ""},  // a usage error
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back() + " <" + c.input);
    const auto r = Qcheck(c.args, c.input);
    EXPECT_EQ(r.code, c.code);
    if (!c.out.empty() || c.code == 0) {
      EXPECT_EQ(r.out, c.out);
    }
  }
  EXPECT_EQ(Read("text.txt"), original);
  EXPECT_FALSE(fs::exists(root + "/text.txt.bak"));
  if (!testing_support::kWindows) {
    EXPECT_EQ(testing_support::RunCommand(env + root + "/bin/qcheck --list " + root + "/text.txt >/dev/full").code, 1);
  }
}

// A file name beyond ASCII, typed on the command line, names the file (on Windows too,
// where the program's narrow arguments would turn it into '?').
TEST_F(QcheckRun, AFileNameBeyondAsciiIsTheFileNamed) {
  const fs::path name = fs::path(root) / fs::path(std::u8string(u8"caf\u00e9 notes.txt"));
  std::ofstream(name, std::ios::binary) << "the dogg\n";
  const std::u8string utf8 = name.u8string();
  const auto r = Qcheck({"--list", std::string(utf8.begin(), utf8.end())}, "");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, "dogg\n");
}

TEST_F(QcheckRun, ListIncludesWordsTheCheckWouldCorrectOnItsOwn) {
  Write("text.txt", "teh cat\n");
  ASSERT_EQ(Qcheck({root + "/text.txt"}, "9\n").code, 0);  // AutoCorrect: teh becomes the
  ASSERT_EQ(Read("text.txt"), "the cat\n");
  Write("text.txt", "teh cat dogg\n");
  const auto r = Qcheck({"--list", root + "/text.txt"}, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "teh\ndogg\n");
}

TEST_F(QcheckRun, UndoOfAChangeToTwoLinesGivesTheTextBack) {
  Write("text.txt", "teh cat\ndgo\n");
  // teh: type two lines and Change; Undo (back at teh); Cancel.
  const auto r = Qcheck({root + "/text.txt"}, "3 a\\nb\n7\n10\n11\n");
  EXPECT_EQ(r.code, 2) << r.out;  // cancelled
  EXPECT_EQ(Read("text.txt"), "teh cat\ndgo\n");
  EXPECT_NE(r.out.find("nothing changed"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(root + "/text.txt.bak"));
}

TEST_F(QcheckRun, ControlCharactersAreShownEscapedAndALongLineAsAWindow) {
  Write("escapes.txt", "teh \x1B]0;TITLE\x07\x1B[2J end\n");
  const auto escaped = Qcheck({root + "/escapes.txt"}, "11\n");
  EXPECT_EQ(escaped.out.find('\x1B'), std::string::npos) << escaped.out;
  EXPECT_EQ(escaped.out.find('\x07'), std::string::npos);
  EXPECT_NE(escaped.out.find("| [teh] \\x1B]0;TITLE\\x07\\x1B[2J end"), std::string::npos) << escaped.out;

  // One paragraph per line: the stop shows the word with about 200 characters around it,
  // and a line typed there replaces what was shown, the rest of the line kept.
  std::string head, tail;
  for (int i = 0; i < 100; ++i) head += "one two three four five ";
  for (int i = 0; i < 100; ++i) tail += " six seven eight nine ten";
  Write("long.txt", head + "teh" + tail + "\n");
  const auto windowed = Qcheck({root + "/long.txt"}, "1 four five the six\n7\n");
  EXPECT_EQ(windowed.code, 0) << windowed.out.substr(0, 2000);
  const std::size_t shown = windowed.out.find("| \u2026");
  ASSERT_NE(shown, std::string::npos) << windowed.out.substr(0, 2000);
  const std::string line = windowed.out.substr(shown, windowed.out.find('\n', shown) - shown);
  EXPECT_LT(line.size(), 220u);
  EXPECT_NE(line.find("five [teh] six"), std::string::npos) << line;
  const std::string written = Read("long.txt");
  const std::string typed = "four five the six";
  EXPECT_LT(written.size(), head.size() + tail.size() - 150);  // the window, not the line
  EXPECT_EQ(written.find("teh"), std::string::npos);
  EXPECT_NE(written.find(" " + typed + " "), std::string::npos);
  EXPECT_EQ(written.compare(0, 2000, head, 0, 2000), 0);
  EXPECT_EQ(written.compare(written.size() - 2001, 2000, tail, tail.size() - 2000, 2000), 0);
}

TEST_F(QcheckRun, AFileChangedByAnotherProgramDuringTheCheckIsNotWrittenOver) {
  Write("shared.txt", "teh cat\n");
  const auto append = [&](const std::string& line) {
    std::ofstream(root + "/shared.txt", std::ios::binary | std::ios::app) << line << "\n";
  };
  const auto r = Drive(root + "/shared.txt", {{1, [&] { append("a line of theirs"); }, "7"}});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_EQ(Read("shared.txt"), "teh cat\na line of theirs\n");
  EXPECT_EQ(Read("shared.txt.qcheck-checked"), "the cat\n");
  EXPECT_NE(r.out.find("another program changed it during the check, so it is left as it is; the "
                       "checked text is in " + root + "/shared.txt.qcheck-checked"),
            std::string::npos) << r.out;
  // A second such run takes a name of its own.
  const auto again = Drive(root + "/shared.txt", {{1, [&] { append("more"); }, "7"}});
  EXPECT_EQ(Read("shared.txt.qcheck-checked-2"), "the cat\na line of theirs\n") << again.out;
  EXPECT_EQ(Read("shared.txt.qcheck-checked"), "the cat\n");
}

TEST_F(QcheckRun, WhatCannotBeWrittenIsSaidBeforeTheFirstStop) {
  // A read-only file stays as it is, as said at the start; the checked text goes beside it.
  Write("locked.txt", "teh cat\n");
  fs::permissions(root + "/locked.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto read_only = Qcheck({root + "/locked.txt"}, "7\n");
  EXPECT_EQ(read_only.code, 0) << read_only.out;
  const std::size_t said = read_only.out.find("the file is read-only: it stays as it is");
  ASSERT_NE(said, std::string::npos) << read_only.out;
  EXPECT_LT(said, read_only.out.find("Not in Dictionary"));
  EXPECT_EQ(Read("locked.txt"), "teh cat\n");
  EXPECT_EQ(Read("locked.txt.qcheck-checked"), "the cat\n");
  EXPECT_FALSE(fs::exists(root + "/locked.txt.bak"));

  // No room for the backup: nothing is checked.
  Write("text.txt", "teh cat\n");
  fs::create_directory(root + "/text.txt.bak");
  const auto no_backup = Qcheck({root + "/text.txt"}, "7\n");
  EXPECT_EQ(no_backup.code, 1);
  EXPECT_NE(no_backup.out.find("text.txt.bak is a folder, so the original could not be kept; nothing "
                               "was checked"),
            std::string::npos) << no_backup.out;
  EXPECT_EQ(no_backup.out.find("Not in Dictionary"), std::string::npos);
  EXPECT_EQ(Read("text.txt"), "teh cat\n");
}

TEST_F(QcheckRun, AFailedSaveOfTheWordsAddedIsReportedWithItsFile) {
  const std::string user_dictionary = root + "/bin/" + platform::System().UserName() + ".adu";
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  std::vector<Case> cases = {{"the dictionary a folder", [&] { fs::create_directory(user_dictionary); }}};
  if (!testing_support::kWindows)  // a symlink needs rights on Windows
    cases.push_back({"its lock a symlink", [&] { fs::create_symlink(root + "/nowhere/x", user_dictionary + ".lock"); }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(user_dictionary);
    fs::remove(user_dictionary + ".lock");
    Write("text.txt", "qzxa teh\n");
    c.spoil();
    const auto failed = Qcheck({root + "/text.txt"}, "6\n7\n");
    EXPECT_EQ(failed.code, 1) << failed.out;
    // Named as the system names it (on Windows with backslashes).
    EXPECT_NE(failed.out.find("qcheck: " + fs::path(user_dictionary).make_preferred().string() + ": cannot be"),
              std::string::npos)
        << failed.out;
    EXPECT_NE(failed.out.find(": qzxa\n"), std::string::npos) << failed.out;
    EXPECT_EQ(Read("text.txt"), "qzxa the\n");  // the text's own change is kept
  }
}

// Linux only: modes, owners, links, other users (setpriv), `script` terminals and stop
// signals, which a Windows console program has no equivalent of that a test could send.
#ifndef _WIN32
// The file's identity and what a replacement must keep.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST_F(QcheckRun, LinksAreFollowedAndKept) {
  fs::create_directory(root + "/real");
  Write("real/target.txt", "teh cat\n");
  fs::create_symlink(root + "/real/target.txt", root + "/link.txt");
  const auto symbolic = Qcheck({root + "/link.txt"}, "7\n");
  EXPECT_EQ(symbolic.code, 0) << symbolic.out;
  EXPECT_TRUE(fs::is_symlink(root + "/link.txt"));
  EXPECT_EQ(Read("real/target.txt"), "the cat\n");
  EXPECT_EQ(Read("real/target.txt.bak"), "teh cat\n");
  EXPECT_NE(symbolic.out.find("written; the original is kept as " + root + "/real/target.txt.bak"),
            std::string::npos) << symbolic.out;

  Write("one.txt", "teh dog\n");
  fs::create_hard_link(root + "/one.txt", root + "/two.txt");
  const ino_t inode = StatOf(root + "/one.txt").st_ino;
  const auto hard = Qcheck({root + "/one.txt"}, "3 a\n7\n");  // shorter: the rest is cut off
  EXPECT_EQ(hard.code, 0) << hard.out;
  EXPECT_EQ(Read("two.txt"), "a dog\n");
  EXPECT_EQ(StatOf(root + "/one.txt").st_ino, inode);
  EXPECT_EQ(StatOf(root + "/one.txt").st_nlink, 2u);
  EXPECT_EQ(Read("one.txt.bak"), "teh dog\n");
}

TEST_F(QcheckRun, TheBackupAndTheNewFileKeepModeOwnerAndGroup) {
  Write("private.txt", "teh cat\n");
  ::chmod((root + "/private.txt").c_str(), 0600);
  // Root may give a file away: a file of another user stays theirs.
  const bool root_user = ::geteuid() == 0;
  if (root_user) {
    ASSERT_EQ(::chown((root + "/private.txt").c_str(), 4321, 4322), 0);
  }
  const auto r = Qcheck({root + "/private.txt"}, "7\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(Read("private.txt"), "the cat\n");
  for (const std::string name : {"private.txt", "private.txt.bak"}) {
    SCOPED_TRACE(name);
    const struct stat st = StatOf(root + "/" + name);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root_user) {
      EXPECT_EQ(st.st_uid, 4321u);
      EXPECT_EQ(st.st_gid, 4322u);
    }
  }
}

TEST_F(QcheckRun, WithItsTextPipedTheDialogIsOnTheTerminalWhereCtrlCCancels) {
  if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "needs script (bsdutils) for a terminal";
  Write("in.txt", "A zqxe and zqxf.\n");
  // The answers reach qcheck through the terminal that script makes; Ctrl-C there is SIGINT.
  // `shows TEXT` waits until the terminal's log shows the text. The shell script starts
  // ($SHELL, often dash) is in the same group and would die of the SIGINT before it reports
  // qcheck's status; a trap keeps it alive, and qcheck still starts with SIGINT's default.
  const auto terminal = [&](const std::string& keys) {
    const std::string log = root + "/terminal.log";
    std::ofstream(root + "/keys.sh") << "shows() { i=0; while ! grep -qF \"$1\" " << log
                                     << " 2>/dev/null && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; }\n"
                                     << keys << "\nsleep 1\n";
    fs::remove(log);
    return testing_support::RunCommand("sh " + root + "/keys.sh | script -qfec \"trap : INT; " + env + root +
                                       "/bin/qcheck - <" + root + "/in.txt >" + root +
                                       "/out.txt; echo status \\$?\" " + log);
  };
  const auto checked = terminal("shows '[zqxe]'; printf '3 axe\\n7\\n'; shows '[zqxf]'; printf '4\\n'");
  EXPECT_NE(checked.out.find("status 0"), std::string::npos) << checked.out;
  EXPECT_EQ(Read("out.txt"), "A axe and zqxf.\n");
  const auto interrupted = terminal("shows '[zqxe]'; printf '6\\n'; shows '[zqxf]'; printf '\\003'");
  EXPECT_NE(interrupted.out.find("SIGINT ended the check as Cancel; the text goes out as it came in"),
            std::string::npos) << interrupted.out;
  EXPECT_NE(interrupted.out.find("status 2"), std::string::npos) << interrupted.out;
  EXPECT_EQ(Read("out.txt"), "A zqxe and zqxf.\n");
  lexium::TCustomDictionary dictionary;
  dictionary.OpenCustomFile(platform::FromNativePath(root + "/bin/" + platform::System().UserName() + ".adu"));
  EXPECT_TRUE(dictionary.HasIgnoreWord("zqxe"));
}

// Root writes anywhere and may give files away: what only another user meets is tried as
// that user (nobody), in folders of the test that user may use.
class QcheckAsUser : public QcheckRun {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) return;
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs setpriv to run as another user";
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    fs::permissions(root, fs::perms::all);
    fs::permissions(root + "/bin", fs::perms::all);
  }
  testing_support::CommandResult QcheckAsThem(const std::string& args, const std::string& answers) {
    std::ofstream(root + "/answers") << answers;
    return testing_support::RunCommand(as_user + env + root + "/bin/qcheck " + args + " <" + root +
                                       "/answers 2>&1");
  }
  std::string as_user;
};

TEST_F(QcheckAsUser, AReadOnlyFolderIsFoundBeforeTheWork) {
  fs::create_directory(root + "/ro");
  Write("ro/text.txt", "teh cat\n");
  fs::permissions(root + "/ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const auto r = QcheckAsThem(root + "/ro/text.txt", "7\n");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("its folder cannot be written"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Not in Dictionary"), std::string::npos);
  EXPECT_EQ(Read("ro/text.txt"), "teh cat\n");
}

TEST_F(QcheckAsUser, AFileOfAnotherOwnerThatMayBeWrittenKeepsItsOwner) {
  if (as_user.empty()) GTEST_SKIP() << "needs root, to have a file of another owner";
  fs::create_directory(root + "/shared");
  fs::permissions(root + "/shared", fs::perms::all);
  Write("shared/text.txt", "teh cat\n");
  ::chmod((root + "/shared/text.txt").c_str(), 0666);
  const auto r = QcheckAsThem(root + "/shared/text.txt", "7\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(Read("shared/text.txt"), "the cat\n");
  EXPECT_EQ(StatOf(root + "/shared/text.txt").st_uid, 0u);
  EXPECT_EQ(Read("shared/text.txt.bak"), "teh cat\n");
}

TEST_F(QcheckRun, AStopSignalEndsTheCheckAsCancelAndKeepsTheWordsAdded) {
  const std::string original = "qzxa qzxb qzxc qzxd qzxe teh\n";
  const std::string user_dictionary = root + "/bin/" + platform::System().UserName() + ".adu";
  struct Case {
    const char* signal;
    const char* name;
  };
  for (const Case c : {Case{"TERM", "SIGTERM"}, Case{"HUP", "SIGHUP"}, Case{"INT", "SIGINT"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(user_dictionary);
    Write("text.txt", original);
    const auto r = DriveByShell(root + "/text.txt", "stops 1\nanswer 6; answer 6; answer 6; answer 6; answer 6\n"
                                             "stops 6\nkill -" + std::string(c.signal) + " $Q");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(std::string(c.name) + " ended the check as Cancel; the file is left as it was"),
              std::string::npos) << r.out;
    EXPECT_EQ(Read("text.txt"), original);
    lexium::TCustomDictionary dictionary;
    dictionary.OpenCustomFile(platform::FromNativePath(user_dictionary));
    for (const char* word : {"qzxa", "qzxb", "qzxc", "qzxd", "qzxe"})
      EXPECT_TRUE(dictionary.HasIgnoreWord(word)) << word;
  }
}

#endif

}  // namespace
}  // namespace qcheck
