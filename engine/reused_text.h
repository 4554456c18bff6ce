// A text buffer that a hot path of the spelling component reuses from call to call, so
// that the thousands of near misses of a long word cost no allocation each. A nested call
// (a handler that asks the component again) finds the buffer taken and gets its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/code_page.h"

namespace lexium {

class TReusedText {
 public:
  // The buffer for one call, or a fresh one when an outer call holds it.
  class Claim {
   public:
    explicit Claim(TReusedText& shared) : shared_(shared) {
      if (shared.taken_)
        text_ = &own_.emplace();
      else
        shared.taken_ = true;
    }
    ~Claim() {
      if (!own_) shared_.taken_ = false;
    }
    // Text's copy: a short text fits in a string's own room and is copied into a fresh one.
    Claim(TReusedText& shared, std::string_view text) : shared_(shared) {
      if (shared.taken_ || text.size() < kShort) {
        text_ = &own_.emplace(text);
      } else {
        shared.taken_ = true;
        text_->assign(text);
      }
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    platform::AnsiString& operator*() { return *text_; }
    platform::AnsiString* operator->() { return text_; }

   private:
    TReusedText& shared_;
    platform::AnsiString* text_ = &shared_.text_;
    std::optional<platform::AnsiString> own_;
  };

 private:
  static constexpr std::size_t kShort = 16;
  platform::AnsiString text_;
  bool taken_ = false;
};

}  // namespace lexium
