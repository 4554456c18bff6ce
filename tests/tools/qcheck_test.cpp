// qcheck, the whole-text check of a file: its text codec, and the program run end to end
// from a folder of its own (so its user dictionary and configuration are the test's),
// answering the terminal spelling dialog from standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/custom_dictionary.h"
#include "platform/paths.h"
#include "platform/system_services.h"
#include "tests/support/run_command.h"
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

// qcheck copied with the dictionary into a folder of the test, run there.
class QcheckRun : public ::testing::Test {
 protected:
  QcheckRun() : root(dir.Native()) {
    fs::create_directories(root + "/bin/dict");
    fs::copy_file(QS_QCHECK_PATH, root + "/bin/qcheck");
    fs::copy_file(std::string(QS_DICT_DIR) + "/American.adm", root + "/bin/dict/American.adm");
    env = "env HOME=" + root + " XDG_DATA_HOME=" + root + "/data XDG_CONFIG_HOME=" + root +
          "/config QUOR_REGISTRY_DIR=" + root + "/registry ";
  }
  void SetUp() override {
    if (testing_support::kWindows) GTEST_SKIP() << "runs qcheck through the POSIX shell, with its answers from a file";
  }
  testing_support::CommandResult Qcheck(const std::string& args, const std::string& answers) {
    std::ofstream(root + "/answers") << answers;
    return testing_support::RunCommand(env + root + "/bin/qcheck " + args + " <" + root +
                                       "/answers 2>&1");
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(root + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing_support::ScopedTempDir dir;
  std::string root, env;
};

TEST_F(QcheckRun, ChangeAddUndoChangeAllThroughTheDialog) {
  const std::string original = "The cat saw teh mat.\nA qzxv here, a qzxv there and a dogg.\n";
  Write("text.txt", original);
  // teh: Change (to its first suggestion); qzxv: Add; dogg: Undo, back at qzxv; qzxv: type
  // "quiz" and Change All (the second qzxv follows without a stop); dogg: Add.
  const auto r = Qcheck(root + "/text.txt", "7\n6\n10\n3 quiz\n8\n6\n");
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
  const auto again = Qcheck(root + "/text.txt", "");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_NE(again.out.find("nothing changed"), std::string::npos) << again.out;
  EXPECT_FALSE(fs::exists(root + "/text.txt.bak"));
}

TEST_F(QcheckRun, RefusesTextOutsideTheCodePageAndCountsWords) {
  const std::string foreign = "A teh \xE4\xB8\xAD word.\n";
  Write("foreign.txt", foreign);
  const auto refused = Qcheck(root + "/foreign.txt", "7\n");
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find("line 1, column 7: the character U+4E2D"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("nothing was changed"), std::string::npos);
  EXPECT_EQ(Read("foreign.txt"), foreign);
  EXPECT_FALSE(fs::exists(root + "/foreign.txt.bak"));

  Write("words.txt", "Hello world, hello\nteh end\n");
  const auto count = Qcheck("--count " + root + "/words.txt", "");
  EXPECT_EQ(count.code, 0);
  EXPECT_EQ(count.out, "5\n");
  const auto piped = Qcheck("--count -", "one two three");
  EXPECT_EQ(piped.out, "3\n");
  const auto missing = Qcheck(root + "/none.txt", "");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.out.find("no such file"), std::string::npos);
  EXPECT_EQ(Qcheck("", "").code, 2);
}

TEST_F(QcheckRun, CancelKeepsTheChangesMadeBefore) {
  Write("text.txt", "teh cat dogg\n");
  const auto r = Qcheck(root + "/text.txt", "7\n11\n");  // Change, then Cancel
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(Read("text.txt"), "the cat dogg\n");
  EXPECT_EQ(r.out.find("The spelling check is complete."), std::string::npos);
  // An input that ends closes the dialog: the check is cancelled, nothing is lost.
  Write("more.txt", "teh cat\n");
  const auto ended = Qcheck(root + "/more.txt", "");
  EXPECT_EQ(ended.code, 0) << ended.out;
  EXPECT_EQ(Read("more.txt"), "teh cat\n");
}

TEST_F(QcheckRun, ListPrintsTheMisspeltWordsInTextOrderAndChangesNothing) {
  const std::string original = "The cat saw teh dogg.\nthe the end, qzx\xC3\xA9 AND teh\n";
  Write("text.txt", original);
  struct Case {
    std::string args, input;
    int code;
    std::string out;
  };
  const Case cases[] = {
      // A repeated word is no misspelling; a word keeps its accent; no dialog, no terminal.
      {"--list " + root + "/text.txt", "", 0, "teh\ndogg\nqzx\xC3\xA9\nteh\n"},
      {"--list -", original, 0, "teh\ndogg\nqzx\xC3\xA9\nteh\n"},
      {"--list -", "", 0, ""},
      {"--list " + root + "/none.txt", "", 1, "qcheck: " + root + "/none.txt: no such file\n"},
      {"--list -", "a\xC3", 1,
       "qcheck: standard input: line 1, column 2: the text is not valid UTF-8; nothing was changed\n"},
      {"--list --count -", "", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = Qcheck(c.args, c.input);
    EXPECT_EQ(r.code, c.code);
    if (c.code != 2) {
      EXPECT_EQ(r.out, c.out);
    }
  }
  EXPECT_EQ(Read("text.txt"), original);
  EXPECT_FALSE(fs::exists(root + "/text.txt.bak"));
  EXPECT_EQ(Qcheck("--list " + root + "/text.txt >/dev/full", "").code, 1);
}

TEST_F(QcheckRun, ListIncludesWordsTheCheckWouldCorrectOnItsOwn) {
  Write("text.txt", "teh cat\n");
  ASSERT_EQ(Qcheck(root + "/text.txt", "9\n").code, 0);  // AutoCorrect: teh becomes the
  ASSERT_EQ(Read("text.txt"), "the cat\n");
  Write("text.txt", "teh cat dogg\n");
  const auto r = Qcheck("--list " + root + "/text.txt", "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "teh\ndogg\n");
}

TEST_F(QcheckRun, UndoOfAChangeToTwoLinesGivesTheTextBack) {
  Write("text.txt", "teh cat\ndgo\n");
  // teh: type two lines and Change; Undo (back at teh); Cancel.
  const auto r = Qcheck(root + "/text.txt", "3 a\\nb\n7\n10\n11\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(Read("text.txt"), "teh cat\ndgo\n");
  EXPECT_NE(r.out.find("nothing changed"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(root + "/text.txt.bak"));
}

}  // namespace
}  // namespace qcheck
