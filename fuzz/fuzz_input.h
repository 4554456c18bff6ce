// What every fuzz target shares: a reader that takes the fuzzer's bytes apart into the
// pieces a target needs, and the check that stops a run when a property does not hold.
// Each *_fuzzer.cpp is one libFuzzer target; run_long.sh and .ci/run drive them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzing {

// Stops the run with a message; libFuzzer keeps the input that led here.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "property failed: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// QS_FUZZ_TRACE=1 makes a target tell what it does, to read a failing input.
inline void Trace(const std::string& what) {
  static const bool on = std::getenv("QS_FUZZ_TRACE") != nullptr;
  if (on) std::fprintf(stderr, "%s\n", what.c_str());
}

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : data_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return pos_ >= data_.size(); }
  std::uint8_t Byte() { return empty() ? 0 : static_cast<std::uint8_t>(data_[pos_++]); }
  bool Bool() { return Byte() & 1; }
  // A number below bound (bound > 0).
  std::size_t Below(std::size_t bound) { return Byte() % bound; }
  // Bytes up to the next separator (or the end); the separator is used up.
  std::string Piece(char separator = '\n') {
    const std::size_t end = data_.find(separator, pos_);
    const std::size_t stop = end == std::string_view::npos ? data_.size() : end;
    std::string out(data_.substr(pos_, stop - pos_));
    pos_ = end == std::string_view::npos ? data_.size() : end + 1;
    return out;
  }
  // A short word of lower-case letters (length 1 to max).
  std::string LowerWord(std::size_t max) {
    std::string w;
    const std::size_t n = 1 + Below(max);
    for (std::size_t i = 0; i < n; ++i) w += static_cast<char>('a' + Below(26));
    return w;
  }
  std::string Rest() {
    std::string out(data_.substr(pos_ < data_.size() ? pos_ : data_.size()));
    pos_ = data_.size();
    return out;
  }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

}  // namespace fuzzing
