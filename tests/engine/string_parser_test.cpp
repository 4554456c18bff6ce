/*
 * Drives TStringParser through its public calls and checks the text, cursor, word length and end
 * limit that result. Positions count from 1. The usual order is to attach a string, place the
 * cursor just behind a word, select the word backwards, then replace or skip it. Selecting sets
 * the word length that the later replace or skip works with, so each test builds on the state left
 * by its earlier calls.
 */
#include "engine/string_parser.h"

#include <gtest/gtest.h>

#include <limits>

namespace lexium {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class StringParserTest : public ::testing::Test {
 protected:
  // The parser is handed an address, so the string is first copied into the member; edits then
  // show up in text, and a test can change it behind the parser's back.
  void Attach(const AnsiString& s) {
    text = s;
    parser.AttachSource(&text);
  }
  std::int32_t Cursor() {
    // Starting from -1 makes the check of y prove that the call wrote a 0.
    std::int32_t x = -1, y = -1;
    parser.CursorPosition(x, y);
    EXPECT_EQ(y, 0);
    return x;
  }
  // Marks the length characters before position behind and replaces them, as the check does.
  void ReplaceAt(std::int32_t behind, std::int32_t length, const AnsiString& with) {
    // SelectWord counts back from the cursor, so the cursor has to stand behind the word first.
    // Kind 0 moves only the cursor and keeps an end limit set earlier.
    parser.PlaceCursor(behind, 0, 0);
    parser.SelectWord(length);
    parser.ReplaceWord(with, 0);
  }

  // Declared before the parser, and so destroyed after it: the address the parser holds outlives
  // it.
  AnsiString text;
  TStringParser parser;
};

TEST_F(StringParserTest, EmptyText) {
  Attach("");
  EXPECT_EQ(parser.CurrentChar(), 0);
  EXPECT_FALSE(parser.MovePrevious());
  EXPECT_FALSE(parser.MoveNext());
  // The failed move still stepped, from 1 to 2. Position 1 is already length + 1 here, so the
  // answer is false although the cursor moves.
  EXPECT_EQ(Cursor(), 2);
  EXPECT_FALSE(parser.MoveNext());  // keeps answering false
}

TEST_F(StringParserTest, WalkAndStepBack) {
  Attach("ab");
  EXPECT_EQ(parser.CurrentChar(), 'a');
  EXPECT_TRUE(parser.MoveNext());
  EXPECT_EQ(parser.CurrentChar(), 'b');
  EXPECT_TRUE(parser.MoveNext());  // onto length + 1, where the 0 ends a last word
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(parser.CurrentChar(), 0);
  EXPECT_FALSE(parser.MoveNext());
  EXPECT_EQ(Cursor(), 4);
  EXPECT_TRUE(parser.MovePrevious());
  EXPECT_TRUE(parser.MovePrevious());
  EXPECT_TRUE(parser.MovePrevious());
  EXPECT_EQ(parser.CurrentChar(), 'a');
  EXPECT_FALSE(parser.MovePrevious());
  EXPECT_EQ(Cursor(), 1);
}

TEST_F(StringParserTest, PlaceCursor) {
  // An x below 1 becomes 1, an x past the end is kept as it is, and y has no effect.
  struct Case {
    std::int32_t x, y;
    std::uint8_t kind;
    std::int32_t cursor;
    char current;
  } cases[] = {
      {0, 0, 0, 1, '0'},  {-5, 7, 0, 1, '0'},   {4, 3, 0, 4, '3'},
      {50, 0, 0, 50, 0},  {kMax, 0, 0, kMax, 0}, {2, 0, 2, 6, '5'},  // kind 2: no change
      {2, 0, 255, 6, '5'},
  };
  for (const Case& c : cases) {
    Attach("0123456789");
    // Starting at 6 tells an ignored call apart: kinds 2 and 255 leave the cursor there, on '5'.
    parser.PlaceCursor(6, 0, 0);
    parser.PlaceCursor(c.x, c.y, c.kind);
    EXPECT_EQ(Cursor(), c.cursor) << c.x << "," << int(c.kind);
    EXPECT_EQ(parser.CurrentChar(), c.current) << c.x << "," << int(c.kind);
    EXPECT_FALSE(parser.EndLimitSet());
  }
}

TEST_F(StringParserTest, MoveNextAtTheLargestPositionDoesNotOverflow) {
  Attach("abc");
  parser.PlaceCursor(kMax, 0, 0);
  // At the largest position the cursor stays put, since one more step would overflow a signed
  // integer.
  EXPECT_FALSE(parser.MoveNext());
  EXPECT_EQ(Cursor(), kMax);
  EXPECT_TRUE(parser.MovePrevious());
}

TEST_F(StringParserTest, EndLimitStopsTheWalkAndHidesWhatLiesBeyond) {
  Attach("abcdef");
  // Kind 1 sets the end limit to x and leaves the cursor at 1, so two moves reach 3. The limit is
  // inclusive: 'c' at 3 can still be read.
  parser.PlaceCursor(3, 9, 1);
  EXPECT_TRUE(parser.EndLimitSet());
  EXPECT_EQ(parser.EndLimit(), 3);
  EXPECT_TRUE(parser.MoveNext());
  EXPECT_TRUE(parser.MoveNext());
  EXPECT_EQ(parser.CurrentChar(), 'c');
  EXPECT_FALSE(parser.MoveNext());  // from 3 to 4
  EXPECT_EQ(Cursor(), 4);
  EXPECT_EQ(parser.CurrentChar(), 0);  // 'd' lies beyond the limit
  AnsiString line;
  // The line is returned whole; the limit affects only walking and reading characters.
  parser.CurrentLine(line);
  EXPECT_EQ(line, "abcdef");
  parser.AttachSource(&text);  // a new attach lifts the limit
  EXPECT_FALSE(parser.EndLimitSet());
  EXPECT_EQ(parser.EndLimit(), 0);
  parser.PlaceCursor(4, 0, 0);
  EXPECT_EQ(parser.CurrentChar(), 'd');
}

TEST_F(StringParserTest, ReplaceWord) {
  // "teh" starts at 5. The cursor ends at 5 plus the new length, and a limit shifts by the
  // difference in length: "there" gives 5 + 5 = 10 and 11 + 5 - 3 = 13. With no limit set,
  // EndLimit stays 0.
  struct Case {
    const char* replacement;
    bool limit;
    const char* result;
    std::int32_t cursor;
    std::int32_t end_limit;
  } cases[] = {
      {"the", false, "the the cat", 8, 0},
      {"there", true, "the there cat", 10, 13},
      {"t", true, "the t cat", 6, 9},
      {"", true, "the  cat", 5, 8},
  };
  for (const Case& c : cases) {
    Attach("the teh cat");
    if (c.limit) parser.PlaceCursor(11, 0, 1);
    parser.PlaceCursor(8, 0, 0);
    parser.SelectWord(3);
    EXPECT_EQ(Cursor(), 5);
    EXPECT_EQ(parser.CurrentChar(), 't');
    parser.ReplaceWord(c.replacement, 7);
    EXPECT_EQ(text, c.result) << c.replacement;
    EXPECT_EQ(Cursor(), c.cursor) << c.replacement;
    EXPECT_EQ(parser.EndLimit(), c.end_limit) << c.replacement;
    EXPECT_EQ(parser.WordLength(), static_cast<std::int32_t>(AnsiString(c.replacement).size()));
  }
}

TEST_F(StringParserTest, ReplaceSkipAndUndoInSequence) {
  Attach("teh cat sat on teh mat");
  parser.PlaceCursor(22, 0, 1);
  ReplaceAt(4, 3, "the");  // the first word
  EXPECT_EQ(Cursor(), 4);
  // Skip "cat".
  parser.PlaceCursor(8, 0, 0);
  parser.SelectWord(3);
  EXPECT_EQ(Cursor(), 5);
  parser.SkipWord(0);
  EXPECT_EQ(Cursor(), 8);
  // Change the second "teh" to a longer word; the limit follows.
  ReplaceAt(19, 3, "these");
  EXPECT_EQ(text, "the cat sat on these mat");
  EXPECT_EQ(parser.EndLimit(), 24);
  EXPECT_EQ(Cursor(), 21);
  // Undo it the way the check does: behind the replacement, select it, put the old back.
  parser.SelectWord(5);
  parser.ReplaceWord("teh", 0);
  EXPECT_EQ(text, "the cat sat on teh mat");
  EXPECT_EQ(parser.EndLimit(), 22);
  EXPECT_EQ(Cursor(), 19);
  // The current word is now the one put back; skipping it moves past "teh", not "these".
  parser.PlaceCursor(16, 0, 0);
  // PlaceCursor keeps the word length, now 3, so the skip goes from 16 to 19; a leftover 5 would
  // give 21.
  parser.SkipWord(0);
  EXPECT_EQ(Cursor(), 19);
}

TEST_F(StringParserTest, SelectWordClampsToTheText) {
  // The new cursor is the old one minus the length, but at least 1, and a negative length counts
  // as 0. The word length counts only positions inside the nine characters: 12 and 4 cover 8 to
  // 11, of which 8 and 9 exist.
  struct Case {
    std::int32_t cursor, length;
    std::int32_t new_cursor, word_length;
  } cases[] = {
      {4, 3, 1, 3},   {4, 10, 1, 3},   {4, 0, 4, 0},  {4, -2, 4, 0},
      {1, 1, 1, 0},   {9, 3, 6, 3},    // ends just behind the text
      {12, 4, 8, 2},  // only "hi" of the stretch exists
      {50, 3, 47, 0}, {kMax, kMax, 1, 9},
  };
  for (const Case& c : cases) {
    Attach("abc defhi");
    parser.PlaceCursor(c.cursor, 0, 0);
    parser.SelectWord(c.length);
    EXPECT_EQ(Cursor(), c.new_cursor) << c.cursor << "/" << c.length;
    EXPECT_EQ(parser.WordLength(), c.word_length) << c.cursor << "/" << c.length;
  }
}

TEST_F(StringParserTest, PastTheEndDeletesNothingAndAppends) {
  Attach("0123456789");
  parser.PlaceCursor(15, 0, 1);
  // The selection starts at 47 with word length 0, so nothing is deleted and the limit grows by
  // the full 3, from 15 to 18.
  ReplaceAt(50, 3, "xyz");
  EXPECT_EQ(text, "0123456789xyz");
  EXPECT_EQ(Cursor(), 50);  // behind the new text as the cursor counts, though past the end
  EXPECT_EQ(parser.EndLimit(), 18);

  // A word running over the end deletes only what is there.
  Attach("abcdef");
  parser.PlaceCursor(8, 0, 0);
  parser.SelectWord(3);
  // The selection held "ef" at 5 and 6. Both are gone now, so the replacement has to measure
  // against the present text, not the stored word length.
  text = "abcd";  // the caller's variable shrank meanwhile
  parser.ReplaceWord("XY", 0);
  EXPECT_EQ(text, "abcdXY");
}

TEST_F(StringParserTest, ReplacementThatIsTheTextItself) {
  Attach("ab cd");
  parser.PlaceCursor(11, 0, 1);
  parser.PlaceCursor(6, 0, 0);
  parser.SelectWord(2);
  // The argument is the string being edited. Removing "cd" must not shorten what is inserted: "ab
  // " plus "ab cd", with the limit at 11 + 5 - 2 = 14.
  parser.ReplaceWord(text, 0);  // the text as it was when the call was made
  EXPECT_EQ(text, "ab ab cd");
  EXPECT_EQ(Cursor(), 9);
  EXPECT_EQ(parser.WordLength(), 5);
  EXPECT_EQ(parser.EndLimit(), 14);
}

TEST_F(StringParserTest, EndLimitSaturates) {
  Attach("abc");
  parser.PlaceCursor(kMax - 1, 0, 1);
  // Sixteen characters for one would raise the limit by 15, past the largest value, so it stops
  // there.
  ReplaceAt(2, 1, "long replacement");
  EXPECT_EQ(parser.EndLimit(), kMax);
  EXPECT_EQ(text, "long replacementbc");

  Attach("abcdef");
  // A negative limit is stored unclamped, unlike a cursor; taking 6 off it stops at the smallest
  // value.
  parser.PlaceCursor(std::numeric_limits<std::int32_t>::min() + 1, 0, 1);
  ReplaceAt(7, 6, "");
  EXPECT_EQ(parser.EndLimit(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(text, "");
}

TEST_F(StringParserTest, SkipWordSaturates) {
  Attach("abc");
  parser.PlaceCursor(4, 0, 0);
  // Sets the word length to 3, which the skip then adds to kMax - 1.
  parser.SelectWord(3);
  parser.PlaceCursor(kMax - 1, 0, 0);
  parser.SkipWord(0);
  EXPECT_EQ(Cursor(), kMax);
}

TEST_F(StringParserTest, PositionsRectsAndNoOps) {
  Attach("hello world");
  parser.PlaceCursor(7, 3, 0);
  // The y values start at 9 so that the zeros below must come from the calls.
  std::int32_t x = 0, y = 9, x1 = 0, y1 = 9, x2 = 0, y2 = 9;
  parser.CaretPosition(x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 0);
  parser.SelectionBounds(x1, y1, x2, y2);
  EXPECT_EQ(x1, 7);
  EXPECT_EQ(x2, 7);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(y2, 0);
  TRect control, word;
  parser.GetControlRect(control);
  parser.GetWordRect(word);
  for (const TRect& r : {control, word}) {
    EXPECT_EQ(r.Left, -1);
    EXPECT_EQ(r.Top, -1);
    EXPECT_EQ(r.Right, -1);
    EXPECT_EQ(r.Bottom, -1);
  }
  // Neither call may touch the data, the cursor or the text.
  std::int32_t data = 42;
  parser.HighlightWord();
  parser.UndoParser(0, saChange, data);
  EXPECT_EQ(data, 42);
  EXPECT_EQ(Cursor(), 7);
  EXPECT_EQ(text, "hello world");
}

TEST(StringParser, WithoutASourceEverythingIsEmpty) {
  TStringParser parser;
  parser.AttachSource(static_cast<void*>(nullptr));
  EXPECT_EQ(parser.CurrentChar(), 0);
  EXPECT_FALSE(parser.MoveNext());
  // Starts non-empty to show that CurrentLine clears its argument when there is no source.
  AnsiString line = "x";
  parser.CurrentLine(line);
  EXPECT_EQ(line, "");
  parser.SelectWord(1);
  parser.ReplaceWord("abc", 0);
  parser.SkipWord(0);
  EXPECT_EQ(parser.CurrentChar(), 0);
}

}  // namespace
}  // namespace lexium
