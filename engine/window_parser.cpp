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
  indexed_ = false;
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

const std::vector<std::int32_t>& TWinAPIControlParser::LineStarts() const {
  if (LinesIndexed()) return line_starts_;
  line_starts_.assign(1, 0);
  last_line_ = 0;
  last_line_start_ = last_line_end_ = 0;
  if (!edit_) return line_starts_;
  // A line ends at its CR LF.
  const AnsiString& text = edit_->Text();
  for (std::size_t at = text.find("\r\n"); at != AnsiString::npos; at = text.find("\r\n", at + 2))
    line_starts_.push_back(static_cast<std::int32_t>(at + 2));
  indexed_ = true;
  indexed_changes_ = edit_->TextChanges();
  return line_starts_;
}

std::size_t TWinAPIControlParser::FindLine(std::int32_t offset) const {
  const std::vector<std::int32_t>& starts = LineStarts();
  // The walk reads on from the last line looked up, as a rule into the next.
  const std::size_t next = last_line_ + 1;
  if (next < starts.size() && starts[next] <= offset &&
      (next + 1 == starts.size() || offset < starts[next + 1])) {
    last_line_ = next;
  } else {
    last_line_ = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                          starts.begin()) - 1;
  }
  last_line_start_ = starts[last_line_];
  last_line_end_ = last_line_ + 1 < starts.size() ? starts[last_line_ + 1]
                                                  : std::numeric_limits<std::int32_t>::max();
  return last_line_;
}

void TWinAPIControlParser::FollowReplacement(std::int32_t start, std::int32_t removed,
                                             std::int32_t inserted) {
  // A line start depends on the two bytes before it: those that touch the replaced part
  // are found anew in the new text, the ones behind it move by the change of length.
  std::vector<std::int32_t>& starts = line_starts_;
  const auto first = std::upper_bound(starts.begin(), starts.end(), start);
  const auto last = std::upper_bound(first, starts.end(), start + removed + 1);
  for (auto it = last; it != starts.end(); ++it) *it += inserted - removed;
  std::vector<std::int32_t> found;
  const AnsiString& text = edit_->Text();
  const std::int32_t end = std::min<std::int32_t>(start + inserted, Size() - 1);
  for (std::int32_t at = std::max(start - 1, 0); at < end; ++at)
    if (text[static_cast<std::size_t>(at)] == '\r' && text[static_cast<std::size_t>(at) + 1] == '\n')
      found.push_back(at + 2);
  starts.insert(starts.erase(first, last), found.begin(), found.end());
  last_line_ = 0;
  last_line_start_ = last_line_end_ = 0;
}

std::int32_t TWinAPIControlParser::Offset(std::int32_t X, std::int32_t Y) const {
  if (!edit_) return 0;
  const std::vector<std::int32_t>& starts = LineStarts();
  const std::size_t line = static_cast<std::size_t>(std::clamp<std::int32_t>(Y, 0, static_cast<std::int32_t>(starts.size()) - 1));
  const std::int32_t start = starts[line];
  // Up to the line's LF (where CursorPosition may report a cursor), or the text's end.
  const std::int32_t last = line + 1 < starts.size() ? starts[line + 1] - 1 : Size();
  return start + std::clamp(X, 0, last - start);
}

bool TWinAPIControlParser::EndLimitPosition(std::int32_t& X, std::int32_t& Y) const {
  if (!end_limit_set_) return false;
  Position(end_limit_, X, Y);
  return true;
}

void TWinAPIControlParser::CurrentLine(AnsiString& Line) {
  Line.clear();
  if (!edit_) return;
  const std::size_t line = LineOf(std::clamp(cursor_, 0, Size()));
  const std::int32_t start = line_starts_[line];
  const std::int32_t end = line + 1 < line_starts_.size() ? line_starts_[line + 1] - 2 : Size();
  Line.assign(edit_->Text(), static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void TWinAPIControlParser::PlaceCursor(std::int32_t X, std::int32_t Y, std::uint8_t Kind) {
  if (Kind == kPlaceCursor) {
    cursor_ = Offset(X, Y);
  } else if (Kind == kPlaceEndLimit) {
    end_limit_ = Offset(X, Y);
    end_limit_set_ = true;
  }
}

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
  const bool indexed = LinesIndexed();
  const unsigned changes = edit_->TextChanges();
  edit_->SetSel(cursor_, removed);
  edit_->ReplaceSel(NewText);
  // Unless a handler of the control's changed the text again meanwhile.
  if (indexed && edit_->TextChanges() == changes + 1) {
    FollowReplacement(cursor_, removed, inserted);
    indexed_changes_ = edit_->TextChanges();
  }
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
