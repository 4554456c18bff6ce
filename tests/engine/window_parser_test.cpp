// The window parser over an edit control: positions by line from 0, the walk with its
// end limit, marking and replacing in the control, the user's caret and selection.
#include "engine/window_parser.h"

#include <gtest/gtest.h>

namespace lexium {
namespace {

class WindowParser : public ::testing::Test {
 protected:
  void SetUp() override {
    memo.SetText("ab cd\r\nefg\r\n\r\nh");
    parser.AttachSource(&memo);
  }
  std::pair<int, int> At() {
    std::int32_t x = 0, y = 0;
    parser.CursorPosition(x, y);
    return {x, y};
  }
  platform::TMemo memo{nullptr};
  TWinAPIControlParser parser;
};

TEST_F(WindowParser, PositionsAreLinesAndColumnsFromZero) {
  struct Case {
    int x, y;
    std::pair<int, int> at;
    char ch;
  };
  const Case cases[] = {
      {0, 0, {0, 0}, 'a'}, {4, 0, {4, 0}, 'd'}, {0, 1, {0, 1}, 'e'},  {2, 1, {2, 1}, 'g'},
      {9, 1, {4, 1}, '\n'},  // kept within the line, up to its line break
      {0, 2, {0, 2}, '\r'}, {0, 3, {0, 3}, 'h'}, {5, 9, {1, 3}, 0},  // beyond: the text's end
      {-4, -1, {0, 0}, 'a'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    parser.PlaceCursor(c.x, c.y, kPlaceCursor);
    EXPECT_EQ(At(), c.at);
    EXPECT_EQ(parser.CurrentChar(), c.ch);
  }
  parser.PlaceCursor(1, 1, kPlaceCursor);
  AnsiString line;
  parser.CurrentLine(line);
  EXPECT_EQ(line, "efg");
  EXPECT_EQ(parser.ParserControl(), &memo);
}

TEST_F(WindowParser, WalkingStopsBehindTheTextAndPastTheEndLimit) {
  memo.SetText("ab");
  parser.AttachSource(&memo);
  EXPECT_TRUE(parser.MoveNext());
  EXPECT_TRUE(parser.MoveNext());  // onto the place just behind the text
  EXPECT_EQ(parser.CurrentChar(), 0);
  EXPECT_FALSE(parser.MoveNext());
  parser.PlaceCursor(0, 0, kPlaceCursor);
  parser.PlaceCursor(0, 0, kPlaceEndLimit);  // only position 0 can be read
  EXPECT_EQ(parser.CurrentChar(), 'a');
  EXPECT_FALSE(parser.MoveNext());
  EXPECT_EQ(parser.CurrentChar(), 0);
  EXPECT_TRUE(parser.MovePrevious());
  EXPECT_FALSE(parser.MovePrevious());
}

TEST_F(WindowParser, MarkingAndReplacingWorkInTheControl) {
  parser.PlaceCursor(5, 0, kPlaceCursor);  // behind "cd"
  parser.PlaceCursor(1, 1, kPlaceEndLimit);
  parser.SelectWord(2);
  EXPECT_EQ(At(), (std::pair<int, int>{3, 0}));
  EXPECT_EQ(memo.SelText(), "cd");
  parser.ReplaceWord("wxyz", 0);
  EXPECT_EQ(memo.Text(), "ab wxyz\r\nefg\r\n\r\nh");
  EXPECT_EQ(At(), (std::pair<int, int>{7, 0}));
  // The end limit moved with the text: (1, 1) is still readable, (2, 1) not.
  parser.PlaceCursor(1, 1, kPlaceCursor);
  EXPECT_EQ(parser.CurrentChar(), 'f');
  EXPECT_FALSE(parser.MoveNext());
  parser.PlaceCursor(7, 0, kPlaceCursor);
  parser.SelectWord(4);
  parser.SkipWord(0);
  EXPECT_EQ(At(), (std::pair<int, int>{7, 0}));
  // The user's caret and selection are the control's.
  memo.SetSel(9, 5);
  std::int32_t x1, y1, x2, y2;
  parser.SelectionBounds(x1, y1, x2, y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 1, 0, 2}));
  parser.CaretPosition(x1, y1);
  EXPECT_EQ((std::vector<int>{x1, y1}), (std::vector<int>{0, 1}));
  // The user shortened the text meanwhile: nothing is read or removed beyond it.
  parser.PlaceCursor(0, 3, kPlaceCursor);
  memo.SetText("ab");
  parser.SelectWord(1);
  parser.ReplaceWord("Z", 0);
  EXPECT_EQ(memo.Text(), "aZ");
}

TEST_F(WindowParser, ABareWindowFindsItsEditAndReportsNoControl) {
  platform::TForm window(nullptr);
  new platform::TButton(&window);
  auto* edit = new platform::TMemo(&window);
  edit->SetText("xy");
  parser.AttachWindow(WindowHandle(&window));
  EXPECT_EQ(parser.CurrentChar(), 'x');
  EXPECT_EQ(parser.ParserControl(), nullptr);
  parser.AttachWindow(0);
  EXPECT_EQ(parser.CurrentChar(), 0);
  EXPECT_FALSE(parser.MoveNext());
}

}  // namespace
}  // namespace lexium
