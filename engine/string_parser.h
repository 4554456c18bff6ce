// The engine's text source over a caller's string variable: the whole string is line 0 and
// X counts from 1. A check through it edits the caller's variable in place. See
// control_parser.h for the interface and parsing_engine.h for the tokenizer that walks it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/control_parser.h"

namespace lexium {

class TStringParser : public TControlParser {
 public:
  // Source is the address of an AnsiString that must outlive the parser.
  void AttachSource(void* Source) override;
  void AttachSource(AnsiString* Source) { AttachSource(static_cast<void*>(Source)); }

  // The walk's operations are here, so that the tokenizer's calls on this class inline.
  char CurrentChar() override {
    // Nothing beyond the end limit is readable, not even through a peek past it.
    if (cursor_x_ < 1 || cursor_x_ > Length()) return 0;
    if (end_limit_set_ && cursor_x_ > end_limit_) return 0;
    return (*text_)[static_cast<std::size_t>(cursor_x_ - 1)];
  }
  void CurrentLine(AnsiString& Line) override;
  bool MoveNext() override {
    const std::int64_t next = static_cast<std::int64_t>(cursor_x_) + 1;
    const bool inside = cursor_x_ <= Length() && (!end_limit_set_ || next <= end_limit_);
    // The cursor moves also when the move fails (MovePrevious undoes it either way), and
    // stops at the largest position.
    if (cursor_x_ < std::numeric_limits<std::int32_t>::max()) ++cursor_x_;
    return inside;
  }
  bool MovePrevious() override {
    if (cursor_x_ <= 1) return false;
    --cursor_x_;
    return true;
  }
  void PlaceCursor(std::int32_t X, std::int32_t Y, std::uint8_t Kind) override;
  void CursorPosition(std::int32_t& X, std::int32_t& Y) override {
    X = cursor_x_;
    Y = 0;
  }
  void SelectWord(std::int32_t Length) override;
  void ReplaceWord(const AnsiString& NewText, std::int32_t State) override;
  void SkipWord(std::int32_t State) override;
  void HighlightWord() override {}
  void CaretPosition(std::int32_t& X, std::int32_t& Y) override;
  void SelectionBounds(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                       std::int32_t& Y2) override;
  void GetControlRect(TRect& R) override;
  void GetWordRect(TRect& R) override;
  void UndoParser(std::int32_t, TSpellAction, std::int32_t&) override {}

  // For the tokenizer's runs through a word: the characters that the coming MoveNext and
  // CurrentChar calls would read one by one (those behind the cursor, up to the end limit),
  // and the cursor moved over Count of them.
  std::string_view ReadableAhead() const {
    const std::int64_t end = end_limit_set_ ? std::min<std::int64_t>(Length(), end_limit_) : Length();
    if (cursor_x_ >= end) return {};
    return std::string_view(*text_).substr(static_cast<std::size_t>(cursor_x_),
                                           static_cast<std::size_t>(end - cursor_x_));
  }
  void StepOver(std::size_t Count) { cursor_x_ += static_cast<std::int32_t>(Count); }

  std::int32_t EndLimit() const { return end_limit_; }
  bool EndLimitSet() const { return end_limit_set_; }
  std::int32_t WordLength() const { return word_length_; }

 private:
  std::int64_t Length() const { return text_ ? static_cast<std::int64_t>(text_->size()) : 0; }

  AnsiString* text_ = nullptr;  // not owned
  std::int32_t end_limit_ = 0;
  bool end_limit_set_ = false;
  std::int32_t cursor_x_ = 1;  // 1-based; length + 1 is just behind the last character
  std::int32_t word_length_ = 0;
};

}  // namespace lexium
