/*
 * Pins down the small text and clipboard helpers with tables of input and expected output. The
 * splitting and replacing helpers change the text they are given, so a row states the return value
 * as well as what is left in the text. The clipboard test puts a fake in place, so it neither
 * needs nor changes a real clipboard.
 */
#include "plugin/helper_funcs.h"

#include <gtest/gtest.h>

#include "platform/shell.h"

namespace quorspell {
namespace {

TEST(HelperFuncs, SplitFirstToken) {
  struct Case {
    const char* text;
    const char* separator;
    bool trim;
    bool answer;
    const char* head;
    const char* rest;
  } cases[] = {
      {"a,b,d", ",", false, true, "a", "b,d"},
      {"abc", ",", false, true, "abc", ""},
      {",abc", ",", false, true, "", "abc"},
      {"abc,", ",", false, true, "abc", ""},
      {"", ",", false, false, "", ""},
      {" a , b ", ",", true, true, "a", "b"},
      {" a ", ",", true, true, "a", ""},
      {"a||b", "||", false, true, "a", "b"},
      {"a,b", "", false, true, "a,b", ""},  // an empty separator is never found
      {"run|verb: run (dash,sprint)", "|", false, true, "run", "verb: run (dash,sprint)"},
  };
  for (const Case& c : cases) {
    // The head starts as "stale" so that the row with empty text shows it is emptied even when the
    // answer is false.
    AnsiString text = c.text, head = "stale";
    EXPECT_EQ(SplitFirstToken(text, head, c.separator, c.trim), c.answer) << c.text;
    EXPECT_EQ(head, c.head) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(HelperFuncs, ReplaceAllText) {
  // Matches are taken from left to right without overlap: "aaa" with "aa" removed counts 1 and
  // leaves "a".
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    int count;
    const char* result;
  } cases[] = {
      {"a\r\nb\r\nc\r\n", "\r\n", ",", 3, "a,b,c,"},
      {"aa", "a", "aa", 2, "aaaa"},  // inserted text is not searched again
      {"abc", "x", "y", 0, "abc"},
      {"abc", "", "y", 0, "abc"},  // nothing to find
      {"", "a", "b", 0, ""},
      {"aaa", "aa", "", 1, "a"},
  };
  for (const Case& c : cases) {
    AnsiString text = c.text;
    EXPECT_EQ(ReplaceAllText(text, c.find, c.replacement), c.count) << c.text;
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(HelperFuncs, TrimControlRemovesCodesUpTo32) {
  EXPECT_EQ(TrimControl(" \t\x01word\r\n "), "word");
  EXPECT_EQ(TrimControl("\x01\x02"), "");
  EXPECT_EQ(TrimControl("a b"), "a b");
  EXPECT_EQ(TrimControl("\xA0word\xA0"), "\xA0word\xA0");  // a no-break space is above 32
}

TEST(HelperFuncs, ClipboardThatCannotBeOpenedIsNoError) {
  platform::FakeClipboard clipboard;
  platform::SetClipboard(&clipboard);
  EXPECT_TRUE(CopyTextToClipboard("word"));
  EXPECT_EQ(clipboard.text, "word");
  // A refused copy answers false and leaves the earlier text in place.
  clipboard.fail = true;
  EXPECT_FALSE(CopyTextToClipboard("other"));
  EXPECT_EQ(clipboard.text, "word");
  // The fake is a local object, so its pointer is taken out before it goes out of scope.
  platform::SetClipboard(nullptr);
}

}  // namespace
}  // namespace quorspell
