/*
 * Reads and edits the text of an edit control through one offset, the cursor, which is turned into
 * line and column and back on request. Attaching finds the edit and resets the cursor, the end
 * limit and the word length. SelectWord steps back from the end of a word to its start and keeps
 * its length; ReplaceWord and SkipWord rely on both to get past it. With no edit found, the text
 * counts as empty.
 */
#include "engine/window_parser.h"

#include <algorithm>
#include <limits>

namespace lexium {
namespace {

// Depth first, the root itself before what it owns, so the first edit in component order wins;
// null when there is none.
platform::TCustomEdit* FindEdit(platform::TComponent* root) {
  if (!root) return nullptr;
  if (auto* edit = dynamic_cast<platform::TCustomEdit*>(root)) return edit;
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (auto* edit = FindEdit(root->Components(i))) return edit;
  return nullptr;
}

}  // namespace

std::intptr_t WindowHandle(platform::TControl* control) {
  return reinterpret_cast<std::intptr_t>(control);
}

void TWinAPIControlParser::Bind(platform::TControl* control) {
  edit_ = FindEdit(control);
  cursor_ = 0;
  end_limit_ = 0;
  end_limit_set_ = false;
  word_length_ = 0;
}

// The cast from void* adjusts nothing, so Source must have been passed as a TControl pointer, not
// as a pointer to another base.
void TWinAPIControlParser::AttachSource(void* Source) {
  auto* control = static_cast<platform::TControl*>(Source);
  Bind(control);
  control_ = control;
}

// Window must be a value WindowHandle made from a live control, as it is turned straight back into
// a pointer.
void TWinAPIControlParser::AttachWindow(std::intptr_t Window) {
  Bind(reinterpret_cast<platform::TControl*>(Window));
  control_ = nullptr;
}

std::int32_t TWinAPIControlParser::Size() const { return edit_ ? edit_->TextLength() : 0; }

std::int32_t TWinAPIControlParser::Offset(std::int32_t X, std::int32_t Y) const {
  if (!edit_) return 0;
  Y = std::clamp(Y, 0, edit_->LineCount() - 1);
  const std::int32_t start = edit_->LineIndex(Y);
  // Up to the line's LF (where CursorPosition may report a cursor), or the text's end.
  const std::int32_t next = edit_->LineIndex(Y + 1);
  const std::int32_t last = next < 0 ? Size() : next - 1;
  return start + std::clamp(X, 0, last - start);
}

// The reverse of Offset: in "ab\r\ncd" offset 3 gives X 3, Y 0, and offset 4 gives X 0, Y 1.
void TWinAPIControlParser::Position(std::int32_t offset, std::int32_t& X, std::int32_t& Y) const {
  X = Y = 0;
  if (!edit_) return;
  const AnsiString& text = edit_->Text();
  offset = std::clamp(offset, 0, Size());
  std::int32_t line_start = 0;
  // A line ends at its CR LF; an offset on the LF still belongs to the line.
  for (std::size_t at = text.find("\r\n"); at != AnsiString::npos && static_cast<std::int32_t>(at) + 2 <= offset;
       at = text.find("\r\n", at + 2)) {
    ++Y;
    line_start = static_cast<std::int32_t>(at) + 2;
  }
  X = offset - line_start;
}

char TWinAPIControlParser::CurrentChar() {
  if (cursor_ < 0 || cursor_ >= Size()) return 0;
  // The end limit is inclusive: the character on it is still read.
  if (end_limit_set_ && cursor_ > end_limit_) return 0;
  return edit_->Text()[static_cast<std::size_t>(cursor_)];
}

void TWinAPIControlParser::CurrentLine(AnsiString& Line) {
  std::int32_t x = 0, y = 0;
  Position(cursor_, x, y);
  Line = edit_ ? edit_->Line(y) : AnsiString();
}

bool TWinAPIControlParser::MoveNext() {
  // As the string parser: the move onto the place just behind the text succeeds, the one
  // past the end limit (the last position that can be read) does not; the cursor moves
  // either way.
  const bool inside = cursor_ < Size() && (!end_limit_set_ || cursor_ + 1 <= end_limit_);
  // Stops at the largest value, where a further increment would overflow.
  if (cursor_ < std::numeric_limits<std::int32_t>::max()) ++cursor_;
  return inside;
}

bool TWinAPIControlParser::MovePrevious() {
  if (cursor_ <= 0) return false;
  // MoveNext may have run beyond the text: with size 5 and cursor 9 this lands on 5, not 8.
  cursor_ = std::min(cursor_ - 1, Size());
  return true;
}

void TWinAPIControlParser::PlaceCursor(std::int32_t X, std::int32_t Y, std::uint8_t Kind) {
  if (Kind == kPlaceCursor) {
    cursor_ = Offset(X, Y);
  } else if (Kind == kPlaceEndLimit) {
    end_limit_ = Offset(X, Y);
    end_limit_set_ = true;
  }
}

void TWinAPIControlParser::CursorPosition(std::int32_t& X, std::int32_t& Y) { Position(cursor_, X, Y); }

// Expects the cursor just behind the word: at 9 with Length 4 it goes to 5, and 5 to 8 are
// selected.
void TWinAPIControlParser::SelectWord(std::int32_t Length) {
  cursor_ = std::min(cursor_, Size());  // the user may have shortened the text meanwhile
  const std::int32_t wanted = std::clamp(Length, 0, cursor_);
  cursor_ -= wanted;
  word_length_ = wanted;
  if (edit_) edit_->SetSel(cursor_, word_length_);
}

void TWinAPIControlParser::ReplaceWord(const AnsiString& NewText, std::int32_t) {
  if (!edit_) return;
  cursor_ = std::min(cursor_, Size());
  const std::int32_t removed = std::min(word_length_, Size() - cursor_);
  const std::int32_t inserted = static_cast<std::int32_t>(NewText.size());
  // ReplaceSel acts on the selection, which the user may have moved since SelectWord, so the word
  // is selected again.
  edit_->SetSel(cursor_, removed);
  edit_->ReplaceSel(NewText);
  // A limit behind the word moves with the text: cursor 4, 3 removed, 5 inserted, limit 10 becomes
  // 12. A limit before the word's end stays.
  if (end_limit_set_ && end_limit_ >= cursor_ + removed) end_limit_ += inserted - removed;
  cursor_ += inserted;
  word_length_ = inserted;
}

void TWinAPIControlParser::SkipWord(std::int32_t) { cursor_ = std::min(cursor_ + word_length_, Size()); }

void TWinAPIControlParser::HighlightWord() {
  if (edit_) edit_->SetSel(cursor_, word_length_);
}

void TWinAPIControlParser::CaretPosition(std::int32_t& X, std::int32_t& Y) {
  Position(edit_ ? edit_->SelStart() : 0, X, Y);
}

// The second point lies just behind the selection; with nothing selected both points are the
// caret.
void TWinAPIControlParser::SelectionBounds(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                                           std::int32_t& Y2) {
  const std::int32_t start = edit_ ? edit_->SelStart() : 0;
  Position(start, X1, Y1);
  Position(start + (edit_ ? edit_->SelLength() : 0), X2, Y2);
}

void TWinAPIControlParser::GetControlRect(TRect& R) {
  auto* control = dynamic_cast<platform::TControl*>(edit_);
  if (!control) {
    R = TRect{-1, -1, -1, -1};
    return;
  }
  R = TRect{control->Left, control->Top, control->Left + control->Width, control->Top + control->Height};
}

// Characters have no place on a terminal: the word is somewhere in its control.
void TWinAPIControlParser::GetWordRect(TRect& R) { GetControlRect(R); }

}  // namespace lexium
