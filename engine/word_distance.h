// The edit distance that ranks suggestions and weighs phonetic matches: Levenshtein with
// unit costs plus a pass that forgives swapped neighbours at aligned positions. Used by
// the suggestion list (spell_base.h) and the phonetic walk (main_dictionary.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexium {

namespace distance_detail {

constexpr unsigned char AsciiUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// One text character, whose positions in the pattern are eq, through a column of a pattern
// of 1 to 64 characters whose last position is the bit Last (Myers' bit-vector method with
// the first row counting up, as the table's D[0][j] = j). Here so that the phonetic walk's
// steps are inlined.
inline void StepColumnBy(std::uint64_t eq, std::uint64_t last, std::uint64_t& plus, std::uint64_t& minus,
                         int& score) {
  const std::uint64_t xv = eq | minus;
  const std::uint64_t xh = (((eq & plus) + plus) ^ plus) | eq;
  std::uint64_t hplus = minus | ~(xh | plus);
  std::uint64_t hminus = plus & xh;
  score += static_cast<int>((hplus & last) != 0) - static_cast<int>((hminus & last) != 0);
  hplus = (hplus << 1) | 1;
  hminus <<= 1;
  plus = hminus | ~(xv | hplus);
  minus = hplus & xv;
}

inline void StepColumn(const std::uint64_t* equal, std::uint64_t last, char c,
                       std::uint64_t& plus, std::uint64_t& minus, int& score) {
  StepColumnBy(equal[AsciiUpper(static_cast<unsigned char>(c))], last, plus, minus, score);
}

// Aligned transpositions, exact bytes; positions count from 1 as in the table.
inline int LessSwaps(std::string_view A, std::string_view B, int r) {
  const std::size_t shorter = A.size() < B.size() ? A.size() : B.size();
  std::size_t p = 2;
  while (p <= shorter) {
    if (A[p - 1] == B[p - 2] && A[p - 2] == B[p - 1] && A[p - 1] != A[p - 2] && r > 0) {
      --r;
      p += 2;
    } else {
      ++p;
    }
  }
  return r;
}

// Texts of at most this length are compared; longer ones answer the longer length.
constexpr std::size_t kMaxCompared = 254;

inline bool TooLong(std::string_view A, std::string_view B) {
  return A.size() > kMaxCompared || B.size() > kMaxCompared;
}

inline int Longer(std::string_view A, std::string_view B) {
  return static_cast<int>(A.size() > B.size() ? A.size() : B.size());
}

}  // namespace distance_detail

// Texts of 255 characters or more are not compared: the answer is the longer length.
// Only the ASCII letters a to z compare without case; no allocation.
int WordDistance(std::string_view A, std::string_view B);
// The same answer from the whole table, row by row, whatever the lengths; WordDistance uses
// it for two texts longer than 64 characters.
int TableWordDistance(std::string_view A, std::string_view B);

// A text's characters counted by kind, for a bound of WordDistance: an edit changes one
// count by one, or two by one each, so the distance before swaps is at least what either
// text has more of than the other, kind by kind. ASCII letters count without case, as the
// distance compares them, each a kind of its own; other bytes share six kinds. A count
// stops at 15, which keeps the bound.
struct TKindCounts {
  alignas(16) std::uint8_t count[32] = {};  // as counted, modulo 256

  static constexpr std::array<std::uint8_t, 256> kKindOf = [] {
    std::array<std::uint8_t, 256> kind{};
    for (int c = 0; c < 256; ++c) {
      const unsigned char u = distance_detail::AsciiUpper(static_cast<unsigned char>(c));
      kind[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(u >= 'A' && u <= 'Z' ? u - 'A' : 26 + u % 6);
    }
    return kind;
  }();
  void Add(std::string_view text) {
    for (const char c : text) ++count[kKindOf[static_cast<unsigned char>(c)]];
  }
  void Remove(std::string_view text) {
    for (const char c : text) --count[kKindOf[static_cast<unsigned char>(c)]];
  }
  // Cuts each count short at 15, as a word's counts are compared; their sum.
  int Capped() {
    int total = 0;
    for (std::uint8_t& c : count) {
      c = c < 15 ? c : 15;
      total += c;
    }
    return total;
  }
};

// TKindCounts of a text of fewer than 256 characters, 15 at most: kind k in the low half
// of byte k, kind k + 16 in the high half.
struct TPackedCounts {
  alignas(16) std::uint8_t packed[16] = {};

  explicit TPackedCounts(const TKindCounts& counts = {}) {
#if defined(__SSE2__)
    const __m128i most = _mm_set1_epi8(15);
    const __m128i c0 = _mm_min_epu8(_mm_load_si128(reinterpret_cast<const __m128i*>(counts.count)), most);
    const __m128i c1 = _mm_min_epu8(_mm_load_si128(reinterpret_cast<const __m128i*>(counts.count + 16)), most);
    _mm_store_si128(reinterpret_cast<__m128i*>(packed), _mm_or_si128(c0, _mm_slli_epi16(c1, 4)));
#else
    for (std::size_t k = 0; k < 16; ++k)
      packed[k] = static_cast<std::uint8_t>(std::min<int>(counts.count[k], 15) |
                                            std::min<int>(counts.count[k + 16], 15) << 4);
#endif
  }
  // At most the larger of what this text, Size characters long, and Word (15 at most, Total
  // in all) have more of than the other.
  int Apart(const TKindCounts& Word, int Total, std::size_t Size) const {
#if defined(__SSE2__)
    int more = 0;  // what the text has more of
    const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(packed));
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i w0 = _mm_load_si128(reinterpret_cast<const __m128i*>(Word.count));
    const __m128i w1 = _mm_load_si128(reinterpret_cast<const __m128i*>(Word.count + 16));
    // Excesses of at most 15: the two halves' added bytewise fit a byte.
    const __m128i over = _mm_add_epi8(_mm_subs_epu8(_mm_and_si128(v, low), w0),
                                      _mm_subs_epu8(_mm_and_si128(_mm_srli_epi16(v, 4), low), w1));
    const __m128i sums = _mm_sad_epu8(over, _mm_setzero_si128());
    more = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
#else
    const int more = MoreByWords(Word);
#endif
    // What the word has more of follows from the totals; counts cut short only lower it.
    const int fewer = more - static_cast<int>(Size) + Total;
    return more > fewer ? more : fewer;
  }
  // What this text has more of than Word, four kinds at a time in a 32-bit word: without
  // SSE2 (the 32-bit Windows build).
  int MoreByWords(const TKindCounts& Word) const {
    // Bytes of at most 15: a byte's excess is its low seven bits where its high one stays.
    auto excess = [](std::uint32_t a, std::uint32_t w) {
      const std::uint32_t d = (a | 0x80808080u) - w;
      const std::uint32_t kept = ((d >> 7) & 0x01010101u) * 0xFFu;
      return static_cast<int>(((d & 0x7F7F7F7Fu & kept) * 0x01010101u) >> 24);
    };
    int more = 0;
    for (std::size_t k = 0; k < 16; k += 4) {
      std::uint32_t v, w0, w1;
      std::memcpy(&v, packed + k, 4);
      std::memcpy(&w0, Word.count + k, 4);
      std::memcpy(&w1, Word.count + 16 + k, 4);
      more += excess(v & 0x0F0F0F0Fu, w0) + excess((v >> 4) & 0x0F0F0F0Fu, w1);
    }
    return more;
  }
};

// The Levenshtein part of WordDistance against a prepared pattern of 1 to 64 characters,
// for a text read one character at a time: one column of the table, as bit vectors.
struct TDistanceColumn {
  std::uint64_t plus = ~std::uint64_t{0};  // vertical deltas
  std::uint64_t minus = 0;
  int score = 0;  // the distance of the text read so far from the whole pattern
  int read = 0;   // characters of text read
  // The swaps WordDistance takes off, found along the text as LessSwaps finds them: how
  // many so far, the position it looks at next, and the last character read.
  std::uint16_t swaps = 0;
  std::uint16_t next = 2;
  char previous = 0;
};

// One side of WordDistance prepared once for many texts: the phonetic walk weighs every code
// it meets against the code of the misspelt word, and every word against the word.
class TDistancePattern {
 public:
  void Prepare(std::string_view Pattern);
  // WordDistance(Text, the prepared pattern).
  int DistanceTo(std::string_view Text) const;

  // Whether the pattern can be read stepwise (1 to 64 characters).
  bool Stepwise() const { return !pattern_.empty() && pattern_.size() <= 64; }
  void Start(TDistanceColumn& Column) const;
  void Step(TDistanceColumn& Column, char Text) const {
    distance_detail::StepColumnBy(equal_[static_cast<unsigned char>(Text)], last_, Column.plus, Column.minus,
                                  Column.score);
    // Position k + 1 pairs the text's characters k - 1 and k with the pattern's k and k - 1.
    const std::size_t k = static_cast<std::size_t>(Column.read);
    if (k + 1 == Column.next && k + 1 <= pattern_.size()) {
      const bool swapped = Text == pattern_[k - 1] && Column.previous == pattern_[k] && Text != Column.previous;
      Column.swaps = static_cast<std::uint16_t>(Column.swaps + swapped);
      Column.next = static_cast<std::uint16_t>(k + (swapped ? 3 : 2));
    }
    Column.previous = Text;
    ++Column.read;
  }
  // Step's Levenshtein part alone, on a column the caller keeps in its own form.
  void StepScore(char Text, std::uint64_t& Plus, std::uint64_t& Minus, int& Score) const {
    distance_detail::StepColumnBy(equal_[static_cast<unsigned char>(Text)], last_, Plus, Minus, Score);
  }
  // The score StepScore would give, the column left as it is.
  int ScoreAfter(char Text, std::uint64_t Plus, std::uint64_t Minus, int Score) const {
    const std::uint64_t eq = equal_[static_cast<unsigned char>(Text)];
    const std::uint64_t xh = (((eq & Plus) + Plus) ^ Plus) | eq;
    const std::uint64_t hplus = Minus | ~(xh | Plus);
    const std::uint64_t hminus = Plus & xh;
    return Score + static_cast<int>((hplus & last_) != 0) - static_cast<int>((hminus & last_) != 0);
  }
  // The swaps Step finds reading all of Text from Column, which has read Text's first
  // characters. Text has eight readable bytes past its end. At least as many as
  // WordDistance takes off, which stops at the distance.
  int SwapsThrough(const TDistanceColumn& Column, std::string_view Text) const;
  // Columns[k], for k from From to Text's size, made from Columns[From], having read the
  // first k characters of Text: what Step gives, kept in registers along the way, but for
  // read and previous, which only Step needs (Text holds them).
  void StepThrough(TDistanceColumn* Columns, std::size_t From, std::string_view Text) const;
  // The least distance of the text read so far from any beginning of the pattern: what no
  // continuation of the text can go below, before the swaps WordDistance takes off.
  int Least(const TDistanceColumn& Column) const;
  // WordDistance(Text, the pattern), Column having read exactly Text.
  int Finish(const TDistanceColumn& Column, std::string_view Text) const {
    if (distance_detail::TooLong(Text, pattern_)) return distance_detail::Longer(Text, pattern_);
    // LessSwaps takes a swap off while the distance is above zero.
    return Column.score > Column.swaps ? Column.score - Column.swaps : 0;
  }
  const std::string& Pattern() const { return pattern_; }

 private:
  std::string pattern_;
  std::array<char, 64 + 8> padded_{};  // a pattern read stepwise, with zeros past its end
  std::uint64_t last_ = 0;  // the bit of the pattern's last position
  std::uint64_t equal_[256] = {};  // of every byte, ASCII letters of either case alike
};

inline void TDistancePattern::StepThrough(TDistanceColumn* Columns, std::size_t From, std::string_view Text) const {
  const TDistanceColumn& start = Columns[From];
  std::uint64_t plus = start.plus, minus = start.minus;
  int score = start.score;
  std::size_t swaps = start.swaps, next = start.next;
  const char* pattern = pattern_.data();
  const std::size_t m = pattern_.size();
  const unsigned top = static_cast<unsigned>((m - 1) % 64);  // the last position's bit
  for (std::size_t k = From; k < Text.size(); ++k) {
    const char c = Text[k];
    // StepColumnBy, the last row's deltas taken by a shift.
    const std::uint64_t eq = equal_[static_cast<unsigned char>(c)];
    const std::uint64_t xv = eq | minus;
    const std::uint64_t xh = (((eq & plus) + plus) ^ plus) | eq;
    std::uint64_t hplus = minus | ~(xh | plus);
    std::uint64_t hminus = plus & xh;
    score += static_cast<int>(hplus >> top & 1) - static_cast<int>(hminus >> top & 1);
    hplus = (hplus << 1) | 1;
    hminus <<= 1;
    plus = hminus | ~(xv | hplus);
    minus = hplus & xv;
    if (k + 1 == next && k + 1 <= m) {
      const bool swapped = c == pattern[k - 1] && Text[k - 1] == pattern[k] && c != Text[k - 1];
      swaps += swapped;
      next = k + (swapped ? 3 : 2);
    }
    TDistanceColumn& out = Columns[k + 1];
    out.plus = plus;
    out.minus = minus;
    out.score = score;
    out.swaps = static_cast<std::uint16_t>(swaps);
    out.next = static_cast<std::uint16_t>(next);
  }
}

inline int TDistancePattern::SwapsThrough(const TDistanceColumn& Column, std::string_view Text) const {
  const std::size_t end = Text.size() < pattern_.size() ? Text.size() : pattern_.size();
  std::size_t p = Column.next;  // positions count from 1, as in the table
  if (p > end) return Column.swaps;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight pairs at a time, the text's q and q + 1 against the pattern's q + 1 and q: most
    // texts have none such, and then there is nothing to count.
    auto load = [](const char* at) {
      std::uint64_t v;
      std::memcpy(&v, at, 8);
      return v;
    };
    for (std::size_t q = p - 2;; q += 8) {
      constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Full;
      const std::uint64_t apart = (load(Text.data() + q + 1) ^ load(padded_.data() + q)) |
                                  (load(Text.data() + q) ^ load(padded_.data() + q + 1));
      std::uint64_t found = ~(((apart & kLow) + kLow) | apart) & ~kLow;  // the high bits of its zero bytes
      const std::size_t left = end - 2 - q;  // the pairs past q that are the text's and the pattern's
      if (left < 7) found &= (std::uint64_t{2} << (8 * left + 7)) - 1;
      if (found != 0) {
        p = q + 2;
        break;
      }
      if (left < 8) return Column.swaps;
    }
  }
  int swaps = Column.swaps;
  while (p <= end) {
    if (Text[p - 1] == pattern_[p - 2] && Text[p - 2] == pattern_[p - 1] && Text[p - 1] != Text[p - 2]) {
      ++swaps;
      p += 2;
    } else {
      ++p;
    }
  }
  return swaps;
}

}  // namespace lexium
