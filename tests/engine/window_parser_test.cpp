// The window parser over an edit control: positions by line from 0, the walk with its
// end limit, marking and replacing in the control, the user's caret and selection.
#include "engine/window_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// Each offset's position and line as a scan of the whole text from its start finds them.
struct Place {
  std::pair<int, int> at;
  AnsiString line;
  bool operator==(const Place&) const = default;
};
std::vector<Place> Scanned(const AnsiString& text) {
  std::vector<Place> places;
  int x = 0, y = 0;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const std::size_t end = text.find("\r\n", line_start);
    places.push_back({{x, y}, text.substr(line_start, end == AnsiString::npos ? end : end - line_start)});
    ++x;
    if (i >= 1 && text.compare(i - 1, 2, "\r\n") == 0) {
      x = 0;
      ++y;
      line_start = i + 1;
    }
  }
  return places;
}
std::vector<Place> Walked(TWinAPIControlParser& parser, int size) {
  std::vector<Place> places;
  parser.PlaceCursor(0, 0, kPlaceCursor);
  for (int i = 0; i <= size; ++i, parser.MoveNext()) {
    Place place;
    parser.CursorPosition(place.at.first, place.at.second);
    parser.CurrentLine(place.line);
    places.push_back(place);
  }
  return places;
}

TEST_F(WindowParser, PositionsFollowEveryEditOfTheText) {
  struct Edit {
    const char* what;
    const char* text;
    int x, y, length;  // the word: `length` characters before (x, y)
    const char* replacement;
  };
  const Edit edits[] = {
      {"longer, same lines", "ab cd\r\nefg\r\nh", 5, 0, 2, "wxyz"},
      {"shorter", "ab cd\r\nefg\r\nh", 3, 1, 3, "e"},
      {"line breaks in the new text", "ab cd\r\nefg\r\nh", 5, 0, 2, "c\r\nd\r\n"},
      {"a line break taken out", "ab cd\r\nefg\r\nh", 1, 1, 3, "-"},
      {"the same length, the line break elsewhere", "ab cd\r\nefg", 5, 0, 3, "\r\nc"},
      {"a CR before the word and a LF at the new text's start", "ab\rcd\r\ne", 5, 0, 2, "\nx"},
      {"a CR LF split", "ab\r\ncd", 0, 1, 1, "Z"},
      {"a CR LF split, its CR replaced", "ab\r\ncd", 3, 0, 2, "x"},
      {"at the text's start", "ab\r\ncd", 2, 0, 2, "\r\n"},
      {"at the text's end", "ab\r\ncd", 2, 1, 2, "x\r\n"},
      {"an empty text", "", 0, 0, 0, "\r\n\r\n"},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    memo.SetText(e.text);
    parser.AttachSource(&memo);
    ASSERT_EQ(Walked(parser, memo.TextLength()), Scanned(memo.Text()));
    parser.PlaceCursor(e.x, e.y, kPlaceCursor);
    parser.SelectWord(e.length);
    const AnsiString word = memo.SelText();
    parser.ReplaceWord(e.replacement, 0);
    std::int32_t x = 0, y = 0;
    parser.CursorPosition(x, y);  // behind the new text
    EXPECT_EQ(Walked(parser, memo.TextLength()), Scanned(memo.Text()));
    // Taken back as the check's undo does: the new text selected and replaced by the old.
    parser.PlaceCursor(x, y, kPlaceCursor);
    parser.SelectWord(static_cast<std::int32_t>(AnsiString(e.replacement).size()));
    parser.ReplaceWord(word, 3);
    EXPECT_EQ(memo.Text(), e.text);
    EXPECT_EQ(Walked(parser, memo.TextLength()), Scanned(memo.Text()));
  }
}

TEST_F(WindowParser, PositionsFollowEditsMadeByOthers) {
  parser.PlaceCursor(0, 3, kPlaceCursor);
  struct Edit {
    const char* what;
    std::function<void()> edit;
  };
  const Edit edits[] = {
      {"the whole text set anew, of the same length",
       [&] { memo.SetText("abc d\r\nef\r\ng\r\nh"); }},
      {"the user types over a line break",
       [&] {
         memo.SetSel(5, 2);
         memo.ReplaceSel("XY");
       }},
      {"a handler of the control's changes it again while the parser replaces a word",
       [&] {
         memo.OnChange = [&](platform::TObject*) {
           memo.OnChange = nullptr;
           memo.SetText("a\r\nb\r\nc\r\nd\r\ne");
         };
         parser.PlaceCursor(2, 0, kPlaceCursor);
         parser.SelectWord(2);
         parser.ReplaceWord("x\r\n", 0);
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    ASSERT_EQ(Walked(parser, memo.TextLength()), Scanned(memo.Text()));
    e.edit();
    EXPECT_EQ(Walked(parser, memo.TextLength()), Scanned(memo.Text()));
  }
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
