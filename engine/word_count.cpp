// The word counts of TLexiumSpellBase: a walk of the text as the whole-text check's, with
// a tokenizer of its own, that counts the words (and, when asked, the errors) and shows
// nothing.
#include <memory>

#include "engine/hourglass.h"
#include "engine/parsing_engine.h"
#include "engine/spell_base.h"
#include "engine/string_parser.h"
#include "engine/window_parser.h"

namespace lexium {

// Walks the text word by word through a local engine. A null Parser or a Mode other than 0 and 2
// leaves both counts at zero, yet the parser is still freed when OwnsParser is set, so the caller
// must not touch it afterwards.
void TLexiumSpellBase::CountWordsAndErrors(TControlParser* Parser, std::uint8_t Mode,
                                           bool CheckErrors, bool StopAtFirstError,
                                           bool& HasErrors, std::int32_t& Errors,
                                           std::int32_t& Words) {
  Words = 0;
  Errors = 0;
  HasErrors = false;
  // On every way out: the cursor back, the parser freed when owned, HasErrors set.
  struct Finish {
    TLexiumSpellBase& spell;
    TControlParser* parser;
    bool& has_errors;
    std::int32_t& errors;
    ~Finish() {
      if (spell.OwnsParser) delete parser;
      has_errors = errors > 0;
    }
  } finish{*this, Parser, HasErrors, Errors};
  if (!Parser || (Mode != 0 && Mode != 2)) return;
  EnsureConfigLoaded();
  // Read before the walk starts, so that epOriginal can put the caret back.
  std::int32_t caret_x = 0, caret_y = 0;
  Parser->CaretPosition(caret_x, caret_y);
  TMainParsingEngine engine;
  BindPreCharHook(engine);
  engine.PreWordHook = [this](const AnsiString& word, TControlParser* parser, bool& ignore) {
    IgnorePreWord(word, parser, ignore);
  };
  engine.StartParse(Parser, Mode);
  THourglass hourglass;
  AnsiString word, previous;
  for (;;) {
    engine.NextWord(Parser, word);
    if (word.empty()) break;
    ++Words;
    hourglass.Tick(FUseHourglassCursor);
    // A plain word count stops here and looks no word up.
    if (!CheckErrors) continue;
    if (!AcceptsWord(word)) {
      ++Errors;
    } else if (RepeatCheck) {
      // The comparison runs first, so IsRepeatedWord is asked only when the word equals the last
      // accepted one.
      if (previous == word && IsRepeatedWord(word, Parser)) ++Errors;
      previous = word;
    }
    // Words then counts only up to and including the word in error: an error in the third word
    // gives 3.
    if (StopAtFirstError && Errors > 0) break;
  }
  switch (FEndCursorPosition) {
    case epHome: Parser->PlaceCursor(0, 0, kPlaceCursor); break;
    case epOriginal: Parser->PlaceCursor(caret_x, caret_y, kPlaceCursor); break;
    case epNoModify: break;
  }
  Parser->SelectWord(0);
}

std::int32_t TLexiumSpellBase::WordCountOfParser(TControlParser* Parser, std::uint8_t Mode) {
  bool has_errors = false;
  std::int32_t errors = 0, words = 0;
  CountWordsAndErrors(Parser, Mode, false, false, has_errors, errors, words);
  return words;
}

std::int32_t TLexiumSpellBase::WordCountOfString(const AnsiString& Text) {
  // The parser is given the address of this copy, which outlives the walk.
  AnsiString copy = Text;
  auto* parser = new TStringParser();
  parser->AttachSource(&copy);
  const std::int32_t words = WordCountOfParser(parser, 2);
  // With OwnsParser set the count has already freed the parser; a second delete would free it
  // twice.
  if (!OwnsParser) delete parser;
  return words;
}

std::int32_t TLexiumSpellBase::WordCountOfControl(TObject* Control, std::uint8_t Mode) {
  auto* parser = new TWinAPIControlParser();
  // A Control that is no TControl casts to null, and the parser is attached to null.
  parser->AttachSource(dynamic_cast<platform::TControl*>(Control));
  const std::int32_t words = WordCountOfParser(parser, Mode);
  if (!OwnsParser) delete parser;
  return words;
}

}  // namespace lexium
