#include "engine/string_parser.h"

#include <algorithm>
#include <limits>

namespace lexium {
namespace {

// Positions are 32-bit; sums that would overflow stop at the bounds instead.
std::int32_t Saturate(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

void NoRect(TRect& R) { R = TRect{-1, -1, -1, -1}; }

}  // namespace

void TStringParser::AttachSource(void* Source) {
  text_ = static_cast<AnsiString*>(Source);
  end_limit_set_ = false;
  end_limit_ = 0;
  cursor_x_ = 1;
}

void TStringParser::CurrentLine(AnsiString& Line) {
  if (text_) {
    Line = *text_;
  } else {
    Line.clear();
  }
}

void TStringParser::PlaceCursor(std::int32_t X, std::int32_t, std::uint8_t Kind) {
  if (Kind == kPlaceCursor) {
    cursor_x_ = std::max<std::int32_t>(1, X);  // no upper clamp: past the end reads as 0
  } else if (Kind == kPlaceEndLimit) {
    end_limit_set_ = true;
    end_limit_ = X;
  }
}

void TStringParser::SelectWord(std::int32_t Length) {
  // The word never starts before the text, and covers only characters that exist.
  const std::int64_t wanted = std::clamp<std::int64_t>(Length, 0, cursor_x_ - 1);
  const std::int64_t start = cursor_x_ - wanted;
  const std::int64_t available = std::max<std::int64_t>(0, this->Length() - start + 1);
  cursor_x_ = Saturate(start);
  word_length_ = Saturate(std::min(wanted, available));
}

void TStringParser::ReplaceWord(const AnsiString& NewText, std::int32_t) {
  if (!text_) return;
  const std::int64_t length = Length();
  const std::int64_t start = cursor_x_;
  // The caller's variable may have changed since SelectWord: delete only what is there.
  // Past the end nothing is deleted and the new text is appended.
  const std::int64_t removed =
      start <= length ? std::min<std::int64_t>(word_length_, length - start + 1) : 0;
  const std::int64_t at = std::min(start, length - removed + 1);
  // NewText may be the attached variable itself: keep its value from before the delete.
  const AnsiString replacement = NewText;
  text_->erase(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(removed));
  text_->insert(static_cast<std::size_t>(at - 1), replacement);
  const std::int64_t inserted = static_cast<std::int64_t>(replacement.size());
  if (end_limit_set_) end_limit_ = Saturate(std::int64_t{end_limit_} + inserted - removed);
  cursor_x_ = Saturate(start + inserted);
  word_length_ = Saturate(inserted);
}

void TStringParser::SkipWord(std::int32_t) {
  cursor_x_ = Saturate(std::int64_t{cursor_x_} + word_length_);
}

void TStringParser::CaretPosition(std::int32_t& X, std::int32_t& Y) { CursorPosition(X, Y); }

void TStringParser::SelectionBounds(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                                    std::int32_t& Y2) {
  CursorPosition(X1, Y1);
  CursorPosition(X2, Y2);
}

void TStringParser::GetControlRect(TRect& R) { NoRect(R); }
void TStringParser::GetWordRect(TRect& R) { NoRect(R); }

}  // namespace lexium
