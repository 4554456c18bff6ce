/*
 * Checks how a parsing engine cuts text into words. The engine holds the character sets, French
 * rules, partial-word flag and hooks, while a parser holds the source text, the cursor and an
 * optional end limit. A typical test attaches a text to a parser, may place the cursor or limit,
 * then calls NextWord until it answers the empty word, which is the only end signal. Since each
 * call resumes where the last one left the cursor, cursor positions are tested as closely as the
 * words. Later tests vary the language, the parser class and the hooks over the same loop.
 */
#include "engine/parsing_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/string_parser.h"
#include "engine/window_parser.h"
#include "platform/code_page.h"

namespace lexium {
namespace {

using Words = std::vector<std::string>;

// Every word up to the empty one; a bound keeps a fault from hanging the test.
Words Cut(TParsingEngine& engine, TControlParser& parser) {
  Words words;
  AnsiString word;
  // The bound counts words, and the texts here hold far fewer than 1000. Running out records a
  // failure but still returns what was cut, so the caller's comparison shows the repeated words.
  for (int guard = 0; guard < 1000; ++guard) {
    engine.NextWord(&parser, word);
    if (word.empty()) return words;
    words.push_back(word);
  }
  ADD_FAILURE() << "NextWord never answered the empty word";
  return words;
}

// The text is taken by value because the parser is given its address: copy and parser both live
// until the last word is cut. Mode 2 starts at the beginning of the text with no end limit.
Words CutText(TParsingEngine& engine, AnsiString text) {
  TStringParser parser;
  parser.AttachSource(&text);
  engine.StartParse(&parser, 2);
  return Cut(engine, parser);
}

// Gives the column alone, which the string parser counts from 1, so 1 is the first character and
// length + 1 lies just behind the last.
std::int32_t Cursor(TControlParser& parser) {
  std::int32_t x = 0, y = 0;
  parser.CursorPosition(x, y);
  return x;
}

struct TextCase {
  const char* text;
  Words words;
};

// One engine serves all the cases in turn, so a text must leave nothing behind in it that changes
// the next one. The texts are C strings and end at their first zero byte.
void ExpectWords(TParsingEngine& engine, const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) EXPECT_EQ(CutText(engine, c.text), c.words) << c.text;
}

// In these cases a period stays inside a word when a word character follows it, and a final period
// stays only if the word already holds one: "e.g." and "2.4.1." keep theirs, "end." loses it.
// Apostrophes survive inside a word and are trimmed at its ends.
TEST(ParsingEngine, TextToWords) {
  TMainParsingEngine engine;
  // The literal "\xA3" "5" is written in two pieces because a hex escape takes every hex digit
  // that follows, so the 5 would otherwise become part of the escape.
  ExpectWords(engine, {
      // apostrophes
      {"don't", {"don't"}},
      {"rock'n'roll", {"rock'n'roll"}},
      {"'quoted'", {"quoted"}},
      {"\"quoted\"", {"quoted"}},
      {"rock' don't.", {"rock", "don't"}},
      {"It\x92s \x92tis\x92", {"It\x92s", "tis"}},
      {"l'homme", {"l'homme"}},
      // periods
      {"e.g. i.e.", {"e.g.", "i.e."}},
      {"U.S.A.", {"U.S.A."}},
      {"the end.", {"the", "end"}},
      {"pi 3.14", {"pi", "3.14"}},
      {"version 2.4.1.", {"version", "2.4.1."}},
      {"end.. next", {"end", "next"}},
      {"www.example.com/path", {"www.example.com", "path"}},
      {"... .,;:!? --", {}},
      // hyphens, underscores, digits
      {"well-known", {"well", "known"}},
      {"snake_case", {"snake", "case"}},
      {"abc123 4you 42", {"abc123", "4you", "42"}},
      // markup characters
      {"AT&T", {"AT", "&T"}},
      {"&amp;", {"&amp"}},
      {"a & b", {"a", "&", "b"}},
      {"<b>bold</b>", {"b", "bold", "b"}},
      // code page letters, blanks and controls
      {"caf\xE9 na\xEFve \xC6sir", {"caf\xE9", "na\xEFve", "\xC6sir"}},
      {"one\ttwo\r\nthree", {"one", "two", "three"}},
      {"\xA3" "5", {"5"}},
      {"", {}},
      {"   ", {}},
  });
}

TEST(ParsingEngine, ByteZeroInsideTheTextSeparatesWords) {
  TMainParsingEngine engine;
  // The explicit length 5 carries the text past its zero byte. The zero must act as a separator
  // and not as the end of the text, or "cd" would be lost.
  EXPECT_EQ(CutText(engine, AnsiString("ab\0cd", 5)), (Words{"ab", "cd"}));
}

// With French rules on, the plain apostrophe splits a word and is dropped. "aujourd'hui" in three
// casings and "entr'acte" are exceptions that stay whole, yet "entr'" with nothing behind it is
// still trimmed.
TEST(ParsingEngine, FrenchRules) {
  TMainParsingEngine engine;
  engine.SetFrenchRules(true);
  ExpectWords(engine, {
      {"l'homme", {"l", "homme"}},
      {"qu'il", {"qu", "il"}},
      {"aujourd'hui Aujourd'hui AUJOURD'HUI", {"aujourd'hui", "Aujourd'hui", "AUJOURD'HUI"}},
      {"entr'acte", {"entr'acte"}},
      {"entr'", {"entr"}},
      {"l\x92homme", {"l\x92homme"}},  // the typographic apostrophe never breaks a word
      {"don't", {"don", "t"}},
  });
}

// The cursor stops on the first character not given out, so the next call can use it. In "AT&T" it
// stands at 3, on the "&", which then starts "&T". In "'quoted' x" the closing apostrophe at 8 was
// read but trimmed, and the cursor goes back to it.
TEST(ParsingEngine, CursorAfterEachWord) {
  struct Case {
    const char* text;
    const char* word;
    std::int32_t cursor;
  } cases[] = {
      {"'quoted' x", "quoted", 8},  // on the trimmed apostrophe
      {"end. x", "end", 4},         // on the period
      {"e.g. x", "e.g.", 5},
      {"word", "word", 5},  // just behind the last character
      {"AT&T", "AT", 3},
  };
  for (const Case& c : cases) {
    TMainParsingEngine engine;
    AnsiString text = c.text;
    TStringParser parser;
    // Attaching a source is enough to begin at the first character; StartParse isn't needed here.
    parser.AttachSource(&text);
    AnsiString word;
    engine.NextWord(&parser, word);
    EXPECT_EQ(word, c.word) << c.text;
    EXPECT_EQ(Cursor(parser), c.cursor) << c.text;
  }
}

// The limit is the last position that may be read. In "hello world" the "w" is at 7, so limit 8
// leaves "wo", which is dropped or kept by the flag. With limit 11 the word touches the limit and
// counts as cut; only 12 shows that it ended. In "ab.cd" with limit 3 the period at 3 already ends
// "ab", so it is whole, while "2.4." runs up to limit 4 and is dropped.
TEST(ParsingEngine, EndLimitAndKeepPartialLastWord) {
  struct Case {
    const char* text;
    std::int32_t limit;
    bool keep;
    Words words;
  } cases[] = {
      {"hello world", 8, false, {"hello"}},
      {"hello world", 8, true, {"hello", "wo"}},
      {"hello world", 11, false, {"hello"}},  // ends on the limit: cut all the same
      {"hello world", 11, true, {"hello", "world"}},
      {"hello world", 12, false, {"hello", "world"}},
      {"hello wor'd", 10, true, {"hello", "wor"}},  // the kept part is trimmed too
      {"U.S.A. x", 6, true, {"U.S.A."}},
      {"ab.cd", 3, false, {"ab"}},  // the peek past the period sees nothing beyond the limit
      {"2.4.1", 4, false, {}},
      {"hello world", 0, true, {}},
  };
  for (const Case& c : cases) {
    TMainParsingEngine engine;
    engine.KeepPartialLastWord = c.keep;
    AnsiString text = c.text;
    TStringParser parser;
    parser.AttachSource(&text);
    // This sets the limit and leaves the cursor at the start, which is why "hello" still comes
    // first.
    parser.PlaceCursor(c.limit, 0, kPlaceEndLimit);
    EXPECT_EQ(Cut(engine, parser), c.words) << c.text << " limit " << c.limit << " " << c.keep;
  }
}

TEST(ParsingEngine, LastWordOfAStringIsWholeWithoutKeepPartial) {
  TMainParsingEngine engine;
  // With the flag on, the last word would come out in any case and the test would prove nothing.
  // With it off, the end of the text, unlike an end limit, must not count as cutting a word.
  ASSERT_FALSE(engine.KeepPartialLastWord);
  EXPECT_EQ(CutText(engine, "one two"), (Words{"one", "two"}));
}

TEST(ParsingEngine, WordCharTableCoversEveryByte) {
  // The extra word bytes, as ranges.
  const unsigned ranges[][2] = {
      {0x26, 0x27}, {0x30, 0x39}, {0x41, 0x5A}, {0x61, 0x7A}, {0x8A, 0x8A}, {0x8C, 0x8F},
      {0x92, 0x92}, {0x9A, 0x9A}, {0x9C, 0x9F}, {0xA1, 0xA2}, {0xA5, 0xA6}, {0xA8, 0xA8},
      {0xAC, 0xAC}, {0xAF, 0xAF}, {0xB1, 0xB3}, {0xB6, 0xB9}, {0xBC, 0xBC}, {0xBF, 0xFF},
  };
  TMainParsingEngine engine;
  // The ranges above are inclusive and add up to exactly 155 bytes, 65 of them in 0xBF to 0xFF.
  EXPECT_EQ(engine.WordCharSet().size(), 155u);
  int word_bytes = 0;
  for (unsigned b = 0; b < 256; ++b) {
    bool in_set = false;
    for (const auto& r : ranges) in_set |= b >= r[0] && b <= r[1];
    // Where char is signed, bytes from 0x80 turn negative here: 0xE9 becomes -23. Asking both the
    // table, by unsigned index, and IsWordChar, by char, shows that the two agree on such bytes.
    const char c = static_cast<char>(b);
    const bool expected = b != 0 && (in_set || platform::IsCharAlphaNumericA(c));
    EXPECT_EQ(engine.WordCharTable()[b], expected) << std::hex << b;
    EXPECT_EQ(engine.IsWordChar(c), expected) << std::hex << b;
    word_bytes += expected;
  }
  // All 155 listed bytes count, as zero isn't among them. The code page may add alphanumerics
  // outside the list, so this is only a lower bound.
  EXPECT_GE(word_bytes, 155);
}

// Start, mid and end narrow the word class: a byte that is no word character has none of them.
// Apostrophes are mid only, which gets them trimmed at the ends, and "&" is anything but mid,
// which splits "AT&T" before it.
TEST(ParsingEngine, CharacterClasses) {
  struct Case {
    char b;
    bool word, start, mid, end;
  } cases[] = {
      {'a', 1, 1, 1, 1},    {'Z', 1, 1, 1, 1},    {'7', 1, 1, 1, 1},
      {'\'', 1, 0, 1, 0},   {'\x92', 1, 0, 1, 0}, {'&', 1, 1, 0, 1},
      {'"', 0, 0, 0, 0},    {'.', 0, 0, 0, 0},    {'-', 0, 0, 0, 0},
      {'_', 0, 0, 0, 0},    {'\0', 0, 0, 0, 0},   {'\xA3', 0, 0, 0, 0},
      {'\xE9', 1, 1, 1, 1}, {'\xD7', 1, 1, 1, 1},  // in the extra set though not a letter
  };
  TMainParsingEngine engine;
  for (const Case& c : cases) {
    // The cast prints the byte as a number, since several of these characters would be unreadable
    // in a failure message.
    EXPECT_EQ(engine.IsWordChar(c.b), c.word) << int(c.b);
    EXPECT_EQ(engine.IsWordStartChar(c.b), c.start) << int(c.b);
    EXPECT_EQ(engine.IsMidWordChar(c.b), c.mid) << int(c.b);
    EXPECT_EQ(engine.IsWordEndChar(c.b), c.end) << int(c.b);
  }
}

TEST(ParsingEngine, SetCharSet) {
  TMainParsingEngine engine;
  engine.SetCharSet("");
  EXPECT_FALSE(engine.IsWordChar('\''));
  EXPECT_TRUE(engine.IsWordChar('a'));  // alphanumerics always count
  EXPECT_EQ(CutText(engine, "don't AT&T"), (Words{"don", "t", "AT", "T"}));
  // Length 2 puts the zero byte into the set on purpose. It must still be refused as a word
  // character, so that a zero in the text goes on separating words.
  engine.SetCharSet(AnsiString("-\0", 2));
  EXPECT_TRUE(engine.IsWordChar('-'));
  EXPECT_FALSE(engine.IsWordChar('\0'));
  EXPECT_EQ(CutText(engine, "well-known"), (Words{"well-known"}));
}

// With the period in the set, "..." is read as a word and then trimmed to nothing. Handing out
// that empty result would tell the caller the text is over, so the engine has to go on to "word".
TEST(ParsingEngine, AWordTrimmedAwayIsNotTakenForTheEnd) {
  TMainParsingEngine engine;
  engine.SetCharSet(engine.WordCharSet() + '.');  // the period may now start a word
  EXPECT_EQ(CutText(engine, "... word"), (Words{"word"}));
}

TEST(ParsingEngine, SetLanguage) {
  // Counts occurrences instead of testing for presence, so that a byte added twice shows up.
  auto count = [](const AnsiString& s, char b) {
    return std::count(s.begin(), s.end(), b);
  };
  TMainParsingEngine engine;
  // 1045 comes twice so that a repeated call must not add the byte again, and the next two
  // languages must not pile up further copies either.
  for (int langid : {1045, 1045, 1029, 1038}) {
    engine.SetLanguage(langid);
    EXPECT_EQ(count(engine.WordCharSet(), '\xA3'), 1) << langid;
    EXPECT_TRUE(engine.IsWordChar('\xA3')) << langid;
    EXPECT_FALSE(engine.FrenchRules()) << langid;
  }
  engine.SetLanguage(1033);
  EXPECT_EQ(count(engine.WordCharSet(), '\xA3'), 0);
  EXPECT_FALSE(engine.IsWordChar('\xA3'));
  // Back to the starting size: the byte was taken out and nothing else went with it.
  EXPECT_EQ(engine.WordCharSet().size(), 155u);

  // Set twice to check that the apostrophe enters the break characters once, and so leaves them
  // completely on the change to 1033 below.
  engine.SetLanguage(1036);
  engine.SetLanguage(1036);
  EXPECT_TRUE(engine.FrenchRules());
  EXPECT_EQ(count(engine.WordBreakChars(), '\''), 1);
  EXPECT_EQ(CutText(engine, "l'homme"), (Words{"l", "homme"}));
  engine.SetLanguage(1033);
  EXPECT_FALSE(engine.FrenchRules());
  EXPECT_EQ(engine.WordBreakChars(), "&");
  EXPECT_EQ(CutText(engine, "l'homme"), (Words{"l'homme"}));

  // The low ten bits of a language id name the language and the rest the country: 0x080C and 1036,
  // which is 0x040C, share 0x0C.
  engine.SetLanguage(0x080C);  // French of another country
  EXPECT_TRUE(engine.FrenchRules());
  // Switching the rules off directly takes the apostrophe out of the break characters too, without
  // a change of language.
  engine.SetFrenchRules(false);
  EXPECT_EQ(engine.WordBreakChars(), "&");
}

// A string parser whose user has selected a stretch of the text.
class SelectionParser : public TStringParser {
 public:
  // Columns counted from 1, set by the test before StartParse asks for them.
  std::int32_t x1 = 1, x2 = 1;
  void SelectionBounds(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                       std::int32_t& Y2) override {
    X1 = x1;
    X2 = x2;
    Y1 = Y2 = 0;
  }
};

// Mode 0 reads the selection, mode 1 from the selection's start to the end of the text, mode 2 the
// whole text, and other values move nothing. A start inside a word goes back to include it: x1 = 6
// is the "w" of "two", and "two" comes whole. The end is not widened: x2 = 10 is the "h" of
// "three", leaving "th".
TEST(ParsingEngine, StartParseModes) {
  struct Case {
    int mode;
    bool keep;
    Words words;
  } cases[] = {
      {0, false, {"two"}},  // "three" runs over the selection's end
      {0, true, {"two", "th"}},
      {1, false, {"two", "three", "four"}},
      {2, false, {"one", "two", "three", "four"}},
      {3, false, {"hree", "four"}},  // left where it was
      {-1, false, {"hree", "four"}},
  };
  for (const Case& c : cases) {
    TMainParsingEngine engine;
    engine.KeepPartialLastWord = c.keep;
    AnsiString text = "one two three four";
    SelectionParser parser;
    parser.AttachSource(&text);
    // Position 10 is inside "three", so a mode that leaves the cursor alone gives itself away by
    // "hree" as its first word.
    parser.PlaceCursor(10, 0, kPlaceCursor);
    parser.x1 = 6;  // inside "two"
    parser.x2 = 10;
    engine.StartParse(&parser, c.mode);
    EXPECT_EQ(parser.EndLimitSet(), c.mode == 0) << c.mode;
    EXPECT_EQ(Cut(engine, parser), c.words) << c.mode << " " << c.keep;
  }
}

// The engine's own parsers, read directly, and descendants of them, read through the
// interface, give the same words and leave the cursor in the same place, with or without
// an end limit inside a word.
class PlainStringParser : public TStringParser {};
// Adds nothing, so it differs from its base in dynamic type alone; any difference in the results
// comes from the route the engine takes to read it.
class PlainWindowParser : public TWinAPIControlParser {};

TEST(ParsingEngine, OwnParsersReadDirectlyAsThroughTheInterface) {
  const char* const texts[] = {"one two. three", "a.b.c. d'e&f", "x", "", "e.g. wordy.\r\nnext",
                               "l'homme aujourd'hui", "tail..."};
  for (const char* text : texts) {
    // Limits 0 to 15 are set on the parsers; 16 stands for no limit at all.
    for (int limit = 0; limit <= 16; ++limit) {
      for (bool keep : {false, true}) {
        SCOPED_TRACE(testing::Message() << text << " / " << limit << " / " << keep);
        TMainParsingEngine engine;
        engine.KeepPartialLastWord = keep;
        // Odd limits run with French rules and even ones without, which covers both settings
        // without a further loop.
        engine.SetFrenchRules(limit % 2 == 1);
        // Each parser gets a source of its own, so none can influence what another reads.
        AnsiString direct_text = text, plain_text = text;
        TStringParser direct;
        PlainStringParser plain;
        direct.AttachSource(&direct_text);
        plain.AttachSource(&plain_text);
        platform::TMemo direct_memo(nullptr), plain_memo(nullptr);
        direct_memo.SetText(text);
        plain_memo.SetText(text);
        TWinAPIControlParser direct_window;
        PlainWindowParser plain_window;
        direct_window.AttachSource(&direct_memo);
        plain_window.AttachSource(&plain_memo);
        TControlParser* const parsers[] = {&direct, &plain, &direct_window, &plain_window};
        for (TControlParser* parser : parsers) {
          // The string parser counts from 1, the window parser from 0.
          const bool window = parser == &direct_window || parser == &plain_window;
          // The same character is meant for both kinds: limit 5 goes to the window parsers as 4.
          // Limit 0 becomes -1 there, before the first character.
          if (limit < 16) parser->PlaceCursor(limit - (window ? 1 : 0), 0, kPlaceEndLimit);
        }
        const Words words = Cut(engine, direct);
        EXPECT_EQ(Cut(engine, plain), words);
        // Window parsers are compared with each other only; nothing here demands the same words as
        // from the string parsers.
        const Words window_words = Cut(engine, direct_window);
        EXPECT_EQ(Cut(engine, plain_window), window_words);
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        direct.CursorPosition(x1, y1);
        plain.CursorPosition(x2, y2);
        EXPECT_EQ(x1, x2);
        direct_window.CursorPosition(x1, y1);
        plain_window.CursorPosition(x2, y2);
        // The row counts as well here, because a window text may have several lines.
        EXPECT_EQ(std::make_pair(x1, y1), std::make_pair(x2, y2));
      }
    }
  }
}

TEST(ParsingEngine, NullParser) {
  TMainParsingEngine engine;
  // Starts non-empty so that the check below proves NextWord overwrites the word even without a
  // parser; a leftover would keep a loop like Cut running.
  AnsiString word = "stale";
  engine.StartParse(nullptr, 2);
  engine.SetParsePosition(nullptr, 3, 0);
  engine.NextWord(nullptr, word);
  EXPECT_EQ(word, "");
}

// Moving back to the blank before a word lets the next call give that word whole: 9 is the "r" of
// "world", the cursor goes to 6, and "world" follows. The first word has no blank before it, so
// the cursor stops at 1, which is also where 0 ends up. A position behind the text is left as it
// is and gives the empty word.
TEST(ParsingEngine, SetParsePosition) {
  struct Case {
    std::int32_t x;
    std::int32_t cursor;
    const char* next;
  } cases[] = {
      {9, 6, "world"},  // inside a word: onto the blank before it
      {7, 6, "world"},
      {3, 1, "hello"},  // in the first word: onto the first character
      {0, 1, "hello"},
      {6, 6, "world"},  // on a blank: stays
      {50, 50, ""},
  };
  for (const Case& c : cases) {
    TMainParsingEngine engine;
    AnsiString text = "hello world";
    TStringParser parser;
    parser.AttachSource(&text);
    engine.SetParsePosition(&parser, c.x, 4);
    EXPECT_EQ(Cursor(parser), c.cursor) << c.x;
    AnsiString word;
    engine.NextWord(&parser, word);
    EXPECT_EQ(word, c.next) << c.x;
  }
}

// Hooks as the ignore rules use them: a markup skipper and word filters.
class HookTest : public ::testing::Test {
 protected:
  // The text is copied into a member because the parser keeps pointing at it after this call
  // returns. Attaching again also restarts at the first character, so one fixture can run many
  // texts.
  Words Run(const AnsiString& s) {
    text = s;
    parser.AttachSource(&text);
    return Cut(engine, parser);
  }

  TMainParsingEngine engine;
  AnsiString text;
  TStringParser parser;
  std::vector<std::string> seen;  // what the pre-word hook was given
};

TEST_F(HookTest, PreCharHookSkipsMarkup) {
  engine.PreCharHook = [this](char ch, TControlParser* p, bool& ignore) {
    EXPECT_EQ(p, &parser);
    EXPECT_EQ(ch, p->CurrentChar());
    if (ch != '<') return;
    // Stops on the ">" and leaves it to the engine to step over the claimed character. MoveNext
    // failing at the end of the text ends the loop for a tag that is never closed, and the rest of
    // the text is swallowed.
    while (p->CurrentChar() != '>' && p->MoveNext()) {
    }
    ignore = true;
  };
  EXPECT_EQ(Run("<b>bold</b> text <i unclosed"), (Words{"bold", "text"}));
}

TEST_F(HookTest, PreWordHookRejects) {
  engine.PreWordHook = [this](const AnsiString& word, TControlParser* p, bool& ignore) {
    EXPECT_EQ(p, &parser);
    seen.push_back(word);
    // Only the first byte decides, so a word such as "4you" would be rejected too.
    ignore = platform::IsCharAlphaNumericA(word[0]) && word[0] >= '0' && word[0] <= '9';
  };
  EXPECT_EQ(Run("a 1 b 22 c"), (Words{"a", "b", "c"}));
  // Every word reaches the hook once and in order, the rejected ones included.
  EXPECT_EQ(seen, (Words{"a", "1", "b", "22", "c"}));
}

TEST_F(HookTest, PreWordHookMovesPastAnAddress) {
  engine.PreWordHook = [](const AnsiString& word, TControlParser* p, bool& ignore) {
    // When the hook runs, the cursor already stands behind the word, so the hook can look at what
    // follows before deciding.
    if (word != "http" || p->CurrentChar() != ':') return;
    // Moving to the blank is what drops the rest of the address; rejecting "http" alone would
    // still let "x.example" and "path" through as words.
    while (p->CurrentChar() != ' ' && p->MoveNext()) {
    }
    ignore = true;
  };
  EXPECT_EQ(Run("see http://x.example/path now"), (Words{"see", "now"}));
}

TEST_F(HookTest, RejectingEveryWordEndsWithTheEmptyWord) {
  engine.PreWordHook = [this](const AnsiString& word, TControlParser*, bool& ignore) {
    seen.push_back(word);
    ignore = true;
  };
  EXPECT_EQ(Run("one two three"), Words{});
  EXPECT_EQ(seen, (Words{"one", "two", "three"}));
  // A word cut off by the limit reaches the hook as the empty word.
  seen.clear();
  text = "one two";
  parser.AttachSource(&text);
  // Position 5 is the "t" of "two", so that word is cut, and with KeepPartialLastWord off it is
  // emptied before the hook sees it. Rejecting this empty word must end the parse and not start
  // another search.
  parser.PlaceCursor(5, 0, kPlaceEndLimit);
  EXPECT_EQ(Cut(engine, parser), Words{});
  EXPECT_EQ(seen, (Words{"one", ""}));
}

// After a hook claims a character or rejects a word, the engine must continue beyond that point,
// wherever the hook left the cursor. Otherwise the same character or word would come up again
// without end.
TEST_F(HookTest, HooksThatMakeNoProgressCannotHang) {
  struct Case {
    const char* name;
    TPreCharHook pre_char;
    TPreWordHook pre_word;
    Words words;
  } cases[] = {
      {"claims every character, moves nowhere",
       [](char, TControlParser*, bool& ignore) { ignore = true; }, nullptr, {}},
      {"claims blanks, moves nowhere",
       [](char ch, TControlParser*, bool& ignore) { ignore = ch == ' '; }, nullptr,
       {"ab", "cd"}},
      {"walks on past the end",
       [](char ch, TControlParser* p, bool& ignore) {
         // A hook is given 0 behind the end of the text. The "|| true" claims it even when
         // MoveNext fails, while still making the call.
         if (ch == 0) ignore = p->MoveNext() || true;
       },
       nullptr, {"ab", "cd"}},
      {"steps back",
       [](char ch, TControlParser* p, bool& ignore) {
         // Going back from "c" lands on the blank before it. The claimed "c" must still be passed
         // over, which is why "d" is all that remains of the word.
         if (ch == 'c') ignore = p->MovePrevious();
       },
       nullptr, {"ab", "d"}},
      {"rejects and goes back to the word", nullptr,
       [](const AnsiString& word, TControlParser* p, bool& ignore) {
         ignore = word == "ab";
         if (ignore) p->SelectWord(static_cast<std::int32_t>(word.size()));
       },
       {"cd"}},
      {"rejects and goes back to the start", nullptr,
       [](const AnsiString&, TControlParser* p, bool& ignore) {
         // Back at the start after every word, the hook would meet "ab" forever if the engine took
         // the cursor as it finds it.
         p->PlaceCursor(0, 0, kPlaceCursor);
         ignore = true;
       },
       {}},
  };
  for (const Case& c : cases) {
    // Both hooks are set for each case, so a null entry also removes the hook of the case before.
    engine.PreCharHook = c.pre_char;
    engine.PreWordHook = c.pre_word;
    EXPECT_EQ(Run("ab cd"), c.words) << c.name;
  }
}

}  // namespace
}  // namespace lexium
