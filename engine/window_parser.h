// The window parser: the text source over an edit control of the platform (a TEdit or a
// TMemo, platform/forms.h), for the check's window entry points. Lines and the positions
// within them are numbered from 0; the control's selection is the user's caret and
// selection, and the check's current word is selected in the control as it goes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/control_parser.h"
#include "platform/forms.h"

namespace lexium {

// A window handle of this platform: the address of a control.
std::intptr_t WindowHandle(platform::TControl* control);

class TWinAPIControlParser : public TControlParser2 {
 public:
  // Source is a control: an edit, or a window whose first owned edit holds the text.
  void AttachSource(void* Source) override;
  // A bare window handle: the same, but no control is reported (ParserControl is none).
  void AttachWindow(std::intptr_t Window);
  platform::TComponent* ParserControl() override { return control_; }
  platform::TCustomEdit* Edit() const { return edit_; }
  // The control is a rich-edit control.
  bool RichEdit = false;
  // For the tokenizer's runs through a word: the characters that the coming MoveNext and
  // CurrentChar calls would read one by one (those behind the cursor, up to the end limit),
  // and the cursor moved over Count of them.
  std::string_view ReadableAhead() const {
    const std::int32_t end = end_limit_set_ ? std::min(Size(), end_limit_ + 1) : Size();
    if (cursor_ + 1 >= end) return {};
    return std::string_view(edit_->Text()).substr(static_cast<std::size_t>(cursor_) + 1,
                                                  static_cast<std::size_t>(end - cursor_ - 1));
  }
  void StepOver(std::size_t Count) { cursor_ += static_cast<std::int32_t>(Count); }
  // Where the end limit stands now (it moves with replacements before it); false when
  // none is in force.
  bool EndLimitPosition(std::int32_t& X, std::int32_t& Y) const;

  // The walk's operations are here, so that the tokenizer's calls on this class inline.
  char CurrentChar() override {
    if (cursor_ < 0 || cursor_ >= Size()) return 0;
    if (end_limit_set_ && cursor_ > end_limit_) return 0;
    return edit_->Text()[static_cast<std::size_t>(cursor_)];
  }
  void CurrentLine(AnsiString& Line) override;
  bool MoveNext() override {
    // As the string parser: the move onto the place just behind the text succeeds, the one
    // past the end limit (the last position that can be read) does not; the cursor moves
    // either way.
    const bool inside = cursor_ < Size() && (!end_limit_set_ || cursor_ + 1 <= end_limit_);
    if (cursor_ < std::numeric_limits<std::int32_t>::max()) ++cursor_;
    return inside;
  }
  bool MovePrevious() override {
    if (cursor_ <= 0) return false;
    cursor_ = std::min(cursor_ - 1, Size());
    return true;
  }
  void PlaceCursor(std::int32_t X, std::int32_t Y, std::uint8_t Kind) override;
  void CursorPosition(std::int32_t& X, std::int32_t& Y) override { Position(cursor_, X, Y); }
  void SelectWord(std::int32_t Length) override;
  void ReplaceWord(const AnsiString& NewText, std::int32_t State) override;
  void SkipWord(std::int32_t State) override;
  void HighlightWord() override;
  void CaretPosition(std::int32_t& X, std::int32_t& Y) override;
  void SelectionBounds(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                       std::int32_t& Y2) override;
  void GetControlRect(TRect& R) override;
  void GetWordRect(TRect& R) override;
  void UndoParser(std::int32_t, TSpellAction, std::int32_t&) override {}

 private:
  void Bind(platform::TControl* control);
  std::int32_t Size() const { return edit_ ? edit_->TextLength() : 0; }
  // Offset of (X, Y); X is kept within its line, Y within the text.
  std::int32_t Offset(std::int32_t X, std::int32_t Y) const;
  void Position(std::int32_t offset, std::int32_t& X, std::int32_t& Y) const {
    X = Y = 0;
    if (!edit_) return;
    offset = std::clamp(offset, 0, Size());
    // An offset on the LF of a CR LF still belongs to the line.
    const std::size_t line = LineOf(offset);
    Y = static_cast<std::int32_t>(line);
    X = offset - line_starts_[line];
  }
  // The lines' first offsets, in step with the control's text: built again when the text
  // changed other than through this parser, moved along by the parser's own replacements.
  const std::vector<std::int32_t>& LineStarts() const;
  bool LinesIndexed() const { return indexed_ && edit_ && indexed_changes_ == edit_->TextChanges(); }
  // As a rule the walk asks for the line it asked for last.
  std::size_t LineOf(std::int32_t offset) const {
    if (offset >= last_line_start_ && offset < last_line_end_ && LinesIndexed()) return last_line_;
    return FindLine(offset);
  }
  std::size_t FindLine(std::int32_t offset) const;
  // The part [start, start + removed) became inserted bytes.
  void FollowReplacement(std::int32_t start, std::int32_t removed, std::int32_t inserted);

  platform::TComponent* control_ = nullptr;  // not owned
  platform::TCustomEdit* edit_ = nullptr;    // not owned
  std::int32_t cursor_ = 0;                  // offset into the control's text
  std::int32_t end_limit_ = 0;
  bool end_limit_set_ = false;
  std::int32_t word_length_ = 0;
  mutable std::vector<std::int32_t> line_starts_;
  mutable bool indexed_ = false;
  mutable unsigned indexed_changes_ = 0;  // the control's change count the index is for
  mutable std::size_t last_line_ = 0;     // where the last look-up ended: walks go on from it
  mutable std::int32_t last_line_start_ = 0, last_line_end_ = 0;  // its offsets, its end's not
};

}  // namespace lexium
