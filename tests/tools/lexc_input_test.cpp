// lexc on bad input: a clear error that names the file and line and quotes at most a
// short piece, never a crash, and nothing written.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/lexc_fixture.h"

namespace {

// Runs lexc from command lines and judges it by its exit code, the text it prints and, where a
// file is at stake, whether that file exists. Write puts an input into the test's folder and gives
// back the path for the command line, Path names a file there, and Lexc returns the exit code and
// fills `out`. The tests expect 1 for input or paths that are refused, 2 for a malformed option,
// and 0 for a finished run or a help text.
class LexcInputTest : public testing_support::LexcFixture {};

// Far above the 300 bytes allowed for a whole message, so quoting it in full fails the test. The
// first case also expects "(100000 bytes)", so the two change together.
const std::string kLong(100000, 'x');

TEST_F(LexcInputTest, BadInputIsAClearErrorAndWritesNothing) {
  // Each message is only the part that must appear, so many stop in the middle of a quote. In
  // "ba\x01" "d" the literal is split because \x01d would be read as a single hex escape.
  const struct {
    const char* command;
    std::string text;
    const char* message;  // "FILE" stands for the input's path
  } cases[] = {
      {"adt", "UTF-8\nhappy|1\n(adj)|" + kLong + "\n",
       "FILE: line 3: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (100000 bytes) is longer"},
      {"adt", "UTF-8\n" + kLong + "|1\n(adj)|glad\n", "FILE: line 2: \"xxxx"},
      {"adt", "UTF-8\nhappy|1\n" + kLong + "\n", "FILE: line 3: sense line 1 of 1 of the entry on line 2"},
      {"adt", "UTF-8\n" + kLong + "\n", "FILE: line 2: \"word|count\" expected, not \"xxx"},
      {"adt", "UTF-8\nhappy|1\n(adj)|caf\xE9\n", "FILE: line 3: \"caf\\xE9\" is not UTF-8"},
      {"adt", "UTF-8\n\n", "FILE: no head words in it"},
      {"adt", "", "FILE: line 1: no encoding line"},
      {"adt", "UTF-8\nrare|1\n(conj)|seldom\n", "no head word with a synonym to write"},
      {"adu", "fine\nba\x01" "d\n", "FILE: line 2: a control character in \"ba\\x01d\""},
      {"adu", "fine\ncaf\xE9\n", "FILE: line 2: \"caf\\xE9\" is not UTF-8"},
      {"adu", "\n\r\n", "FILE: no words in it"},
      {"adu", "fine\n" + std::string(600, 'y') + "\n", "FILE: line 2: \"yyyy"},
      {"adm", "", "FILE: no words in it"},
      {"adm", "a\nb\n" + kLong + "\n", "FILE: line 3: \"xxxx"},
      {"adu", "fine\n  spaced  \n", "FILE: line 2: \"  spaced  \" has blanks at its ends"},
      {"adu", "fine\nspaced \n", "FILE: line 2: \"spaced \" has blanks at its ends"},
      {"adm", "fine\nice cream\n", "FILE: line 2: \"ice cream\" holds a blank"},
  };
  for (const auto& c : cases) {
    const std::string input = Write("input.txt", c.text);
    // Cases with the same command share this name: a file left by one case also fails the later
    // ones.
    const std::string output = Path(std::string("out.") + c.command);
    std::string out;
    EXPECT_EQ(Lexc(std::string(c.command) + " '" + input + "' -o '" + output + "'", out), 1)
        << c.command << " " << c.message;
    std::string message = c.message;
    if (message.starts_with("FILE")) message.replace(0, 4, input);
    EXPECT_NE(out.find(message), std::string::npos) << out;
    // The limit covers everything printed, the input's path included.
    EXPECT_LT(out.size(), 300u) << out.substr(0, 300);
    EXPECT_FALSE(std::filesystem::exists(output)) << c.command << " " << c.message;
  }
}

TEST_F(LexcInputTest, FoldersAndBadOptions) {
  std::string out;
  for (const char* command : {"adt", "adu", "adm", "dump"}) {
    // The std::string makes this a comparison of text; two char pointers would compare addresses.
    // Only dump is run without -o.
    const std::string args = std::string(command) + " '" + Path("") + "'" +
                             (command == std::string("dump") ? "" : " -o '" + Path("o") + "'");
    EXPECT_EQ(Lexc(args, out), 1) << command;
    EXPECT_NE(out.find(Path("") + ": is a folder, not a file"), std::string::npos) << out;
  }
  // A valid thesaurus, so that the option is the only thing wrong and the code is 2 rather than 1.
  const std::string text = Write("th.txt", "UTF-8\nhappy|1\n(adj)|glad\n");
  EXPECT_EQ(Lexc("adt '" + text + "' -o '" + Path("t.adt") + "' --per-list abc", out), 2);
  EXPECT_NE(out.find("--per-list needs a number of words, not \"abc\""), std::string::npos) << out;
  EXPECT_EQ(Lexc("adt '" + text + "' -o '" + Path("t.adt") + "' --per-list -1", out), 2);
  EXPECT_EQ(Lexc("adt '" + text + "' -o '" + Path("t.adt") + "' --bogus", out), 2);
  // One check serves the three runs above, which all name t.adt.
  EXPECT_FALSE(std::filesystem::exists(Path("t.adt")));
}

// An output the file layer cannot name would be written under '?'s: refused instead.
TEST_F(LexcInputTest, AnOutputPathOutsideTheCodePageIsRefused) {
  if (testing_support::kWindows) GTEST_SKIP() << "Windows paths are in the system's own code page";
  const std::string input = Write("words.txt", "fine\n");
  for (const char* command : {"adu", "adm"}) {
    // The three bytes are one UTF-8 character, U+65E5, which Windows-1252 lacks; a lossy
    // conversion would give the "?.adu" or "?.adm" looked for below.
    const std::string output = Path(std::string("\xE6\x97\xA5.") + command);
    std::string out;
    EXPECT_EQ(Lexc(std::string(command) + " '" + input + "' -o '" + output + "'", out), 1) << command;
    EXPECT_NE(out.find("outside Windows-1252"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(Path(std::string("?.") + command))) << command;
  }
}

TEST_F(LexcInputTest, WhatIsLeftOutIsCounted) {
  // The (conj) and (prep) lines are the 2 sense lines counted. Without its (prep) line "rare" has
  // no synonym, which makes the 1 head word left out.
  const std::string text = Write("th.txt",
                                 "UTF-8\n"
                                 "happy|2\n(adj)|glad\n(conj)|x\n"
                                 "rare|1\n(prep)|y\n");
  std::string out;
  ASSERT_EQ(Lexc("adt '" + text + "' -o '" + Path("t.adt") + "'", out), 0) << out;
  EXPECT_NE(out.find("warning: 2 sense lines of a part of speech"), std::string::npos) << out;
  EXPECT_NE(out.find("warning: 1 head words left out with no synonym"), std::string::npos) << out;
  // Zero is accepted as a number, but it leaves "happy" without synonyms too: 2 head words are
  // left out, nothing remains to write, and the code is 1.
  EXPECT_EQ(Lexc("adt '" + text + "' -o '" + Path("z.adt") + "' --per-list 0", out), 1) << out;
  EXPECT_NE(out.find("2 head words left out with no synonym (--per-list 0)"), std::string::npos)
      << out;
}

// The 60,000 letters have to stay within the length lexc accepts for a synonym; the 100,000 in the
// first test are refused.
TEST_F(LexcInputTest, WordsLongerThanTheRecursionOnceHeldAreWritten) {
  // 60,000 letters: a chain of nodes far deeper than any stack would take recursively.
  const std::string text =
      Write("th.txt", "UTF-8\nhappy|1\n(adj)|glad|" + std::string(60000, 'x') + "\n");
  std::string out;
  ASSERT_EQ(Lexc("adt '" + text + "' -o '" + Path("t.adt") + "'", out), 0) << out;
  EXPECT_TRUE(std::filesystem::exists(Path("t.adt")));
}

// Every command the usage lists has its help, asked for either way.
TEST_F(LexcInputTest, HelpForEveryCommandTheUsageLists) {
  std::string out;
  struct Case {
    const char* args;
    const char* piece;
  } cases[] = {
      {"help dump", "usage: lexc dump FILE"},
      {"dump --help", "usage: lexc dump FILE"},
      {"adm -h", "usage: lexc adm WORDLIST"},
      {"help adm", "one word a line"},
      {"help adu", "one word a line"},
      {"adu --help", "one word a line"},
      {"-h", "usage: lexc COMMAND"},
      {"--help", "usage: lexc COMMAND"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lexc(c.args, out), 0) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.piece), std::string::npos) << c.args << "\n" << out;
    // A usage text could also accompany a complaint about a missing command, so finding the piece
    // is not enough for -h and --help.
    EXPECT_EQ(out.find("no command"), std::string::npos) << c.args << "\n" << out;
  }
}

TEST_F(LexcInputTest, HelpDocumentsTheThesaurusText) {
  std::string out;
  ASSERT_EQ(Lexc("help adt", out), 0);
  for (const char* piece : {"word|N", "(noun), (verb), (adj) or (adv)", "(antonym)", "UTF-8", "--per-list"})
    EXPECT_NE(out.find(piece), std::string::npos) << piece;
  // An unknown topic must fail, with whatever non-zero code.
  EXPECT_NE(Lexc("help nonesuch", out), 0);
}

}  // namespace
