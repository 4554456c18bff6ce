// The text source of the spelling engine: everything that reads, walks, marks or changes a
// text under check goes through a TControlParser. string_parser.h holds the engine's own
// implementation over a string; parsing_engine.h is the tokenizer that walks it.
#pragma once

#include <cstdint>

#include "platform/code_page.h"
#include "platform/component.h"
#include "platform/object.h"

namespace lexium {

using platform::AnsiString;

// The kind of an undo record of the interactive check.
enum TSpellAction : std::uint8_t {
  saIgnore = 0,       // the word was skipped once
  saIgnoreAll = 1,    // the word was skipped for the rest of the session
  saChange = 2,       // the word was replaced once
  saChangeAll = 3,    // every occurrence is replaced
  saAdd = 4,          // the word was added to a dictionary
  saAutoCorrect = 5,  // an auto-correction was recorded
};

// A screen rectangle; (-1, -1, -1, -1) means the text has no place on the screen.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

// PlaceCursor kinds.
constexpr std::uint8_t kPlaceCursor = 0;    // set the cursor
constexpr std::uint8_t kPlaceEndLimit = 1;  // set the end limit and put it in force

// Positions are (X, Y): Y a line, X a position within it; (0, 0) is the start of the text.
// Callers pass back only positions they obtained from the same parser.
class TControlParser : public platform::TObject {
 public:
  // Binds the parser to its text and resets it.
  virtual void AttachSource(void* Source) = 0;
  // The character at the cursor; 0 when the cursor is not on a readable character.
  virtual char CurrentChar() = 0;
  // The text of the cursor's line.
  virtual void CurrentLine(AnsiString& Line) = 0;
  // Advances one character; false once the move leaves the text or passes the end limit.
  virtual bool MoveNext() = 0;
  // Steps back one character (undoes one MoveNext); false at the start.
  virtual bool MovePrevious() = 0;
  virtual void PlaceCursor(std::int32_t X, std::int32_t Y, std::uint8_t Kind) = 0;
  virtual void CursorPosition(std::int32_t& X, std::int32_t& Y) = 0;
  // The Length characters just before the cursor become the current word; the cursor
  // moves back to its first character.
  virtual void SelectWord(std::int32_t Length) = 0;
  // Replaces the current word and leaves the cursor just behind the new text; an end limit
  // on the same line moves by the change of length. State is the caller's code.
  virtual void ReplaceWord(const AnsiString& NewText, std::int32_t State) = 0;
  // Puts the cursor just behind the current word, text unchanged.
  virtual void SkipWord(std::int32_t State) = 0;
  virtual void HighlightWord() = 0;
  // The user's caret.
  virtual void CaretPosition(std::int32_t& X, std::int32_t& Y) = 0;
  // The user's selection; start = end when nothing is selected.
  virtual void SelectionBounds(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                               std::int32_t& Y2) = 0;
  virtual void GetControlRect(TRect& R) = 0;
  virtual void GetWordRect(TRect& R) = 0;
  // Called when an undo record is made (UndoState 0; UndoData may be set), before an undo
  // is carried out (1) and after it (2).
  virtual void UndoParser(std::int32_t UndoState, TSpellAction UndoAction,
                          std::int32_t& UndoData) = 0;
};

// Moves the parser's cursor by Count characters (back when negative) along the text, over
// line breaks, where (X + Count, Y) would stay on the line.
inline void StepCursor(TControlParser& parser, std::int32_t Count) {
  for (; Count > 0; --Count) parser.MoveNext();
  for (; Count < 0; ++Count) parser.MovePrevious();
}

// A parser over a visual control.
class TControlParser2 : public TControlParser {
 public:
  // The control whose text is checked; null when there is none.
  virtual platform::TComponent* ParserControl() = 0;
};

}  // namespace lexium
