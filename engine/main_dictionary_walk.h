// What the phonetic walk of a main dictionary reads and keeps while it runs, shared by the
// walk through the graph (main_dictionary.cpp) and the walks from records (walk_record.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/main_dictionary.h"
#include "engine/suggestions_generator.h"
#include "engine/word_distance.h"

namespace lexium {
namespace walk_detail {

constexpr std::uint32_t kNoChildren = 0xFFFFF;  // the ref of a node without children

// A walk adds nothing once the list holds more than this.
constexpr int kWalkListLimit = 2500;

// The engine text of a word's bytes in the file, up to their zero byte.
void ToEngineText(int code_page, const char* bytes, AnsiString& text);

inline bool SimilarCode(std::string_view code, std::string_view target, int a) {
  const int l = static_cast<int>(target.size()), n = static_cast<int>(code.size());
  // Equal codes are at distance 0: the comparison comes last.
  return (l >= 3 && a <= l - 2) || (l == 2 && a == 1 && n > 2) || (a == 0 && code == target);
}

// A similar match n characters long, b from the word, whose code is a from the word's code
// of l bytes, is still too far from the word to be suggested.
inline bool FarMatch(int b, int n, int a, int l) {
  return b >= n - 1 || (b >= 5 && n < 2 * b + 1) || (b == 4 && n <= 6 && a > 1) || (b == 4 && a > 2) ||
         (b == 3 && a > 3) || (l == 2 && b > 3);
}

// The largest distance b from the word at which such a match is not too far, or -1: a
// distance surely larger rules the match out before it is weighed.
inline int MostDistance(int n, int a, int l) {
  // Past 4, a match needs n >= 2b + 1; two code bytes allow at most 3.
  for (int b = std::min(l == 2 ? 3 : std::max(4, (n - 1) / 2), n - 2); b >= 0; --b)
    if (!FarMatch(b, n, a, l)) return b;
  return -1;
}

// How many first characters two texts share, eight at a time.
inline std::uint16_t SharedLength(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= most; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x == y) continue;
    if constexpr (std::endian::native == std::endian::little)
      return static_cast<std::uint16_t>(i + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8);
    break;
  }
  while (i < most && a[i] == b[i]) ++i;
  return static_cast<std::uint16_t>(i);
}

// SharedLength of two texts that each have at least eight readable bytes past their end (a
// record's texts and codes): eight at a time to the end, without a byte-wise tail.
inline std::uint16_t SharedLengthPadded(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  if constexpr (std::endian::native != std::endian::little) return SharedLength(a, b);
  for (std::size_t i = 0; i < most; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y)
      return static_cast<std::uint16_t>(std::min(most, i + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8));
  }
  return static_cast<std::uint16_t>(most);
}

// A pattern's columns for every beginning of the last text weighed: a text that shares
// its first characters with it is weighed from where they end.
struct TColumnTrail {
  std::array<TDistanceColumn, TMainDictionary::kWalkBufferSize + 1> columns;
  std::size_t valid = 0;  // columns[0, valid] hold for the text at hand

  int DistanceTo(const TDistancePattern& pattern, std::string_view text) {
    if (!pattern.Stepwise() || text.size() >= columns.size()) {
      valid = 0;
      return pattern.DistanceTo(text);
    }
    pattern.StepThrough(columns.data(), valid, text);
    valid = text.size();
    return pattern.Finish(columns[text.size()], text);
  }
};

}  // namespace walk_detail

// A byte the walk cannot weigh as one engine character: part of a character of several
// bytes, or a zero (a damaged file: the word's text ends there). Its word is weighed whole.
inline bool TMainDictionary::WeighedWhole(char c) const {
  return (static_cast<unsigned char>(c) >= 0x80 && DictCodePage_ != kCodePageAnsi) || c == 0;
}

// The graph's accessors, read on every step of a walk.
inline bool TMainDictionary::NodeAt(std::uint64_t index, Node& node) const {
  // Indexes beyond the total are a corrupt file's dead ends.
  if (index >= NodeLimit_) return false;
  std::size_t k = 0;
  while (k < 8 && index >= NodeClassFirst_[k + 1]) ++k;
  const std::uint8_t* p = NodeArrays_[k] + (index - NodeClassFirst_[k]) * (4 + k);
  node.index = static_cast<std::uint32_t>(index);
  node.word = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  node.chain = p + 4;
  node.chain_length = static_cast<std::uint32_t>(k);
  return true;
}

inline bool TMainDictionary::ReadLinkRef(std::uint64_t& offset, std::uint32_t& index) const {
  const std::uint64_t left = offset < LinkageLength_ ? LinkageLength_ - offset : 0;
  if (left < 2) return false;
  const std::uint8_t* p = Linkage_ + offset;
  if (NodeTotal_ < 65535) {
    index = p[0] | (p[1] << 8);
    offset += 2;
  } else if ((p[0] & 0x80) != 0) {
    index = ((p[0] - 128u) << 8) | p[1];
    offset += 2;
  } else {
    if (left < 3) return false;
    index = (p[0] << 16) | (p[1] << 8) | p[2];
    offset += 3;
  }
  return true;
}

inline TMainDictionary::ChildList TMainDictionary::ChildrenOf(const Node& node) const {
  ChildList list;
  const std::uint32_t ref = (node.word >> 8) & 0xFFFFF;
  const std::uint32_t count = (node.word >> 28) & 7;
  if (count == 1) {
    list.count = 1;
    list.direct = true;
    list.single = ref;
  } else if (count > 1) {
    list.count = count;
    list.offset = ref;
  } else if (ref != walk_detail::kNoChildren && ref < LinkageLength_) {
    list.count = Linkage_[ref];
    list.offset = std::uint64_t{ref} + 1;
  }
  return list;
}

inline bool TMainDictionary::FindChild(const ChildList& list, std::uint8_t character, Node& child) const {
  if (list.direct) return NodeAt(list.single, child) && child.Character() == character;
  const std::uint8_t* chars = NodeChars_.data();
  const std::size_t known = NodeChars_.size();
  // The common form: two-byte references inside the linkage area, read without bounds
  // work per reference; each child's character comes from the table made when mapping.
  if (!RefChars_.empty() && list.offset + 2 * std::uint64_t{list.count} <= LinkageLength_) {
    const std::uint8_t* c = RefChars_.data() + list.offset;
    for (std::uint32_t i = 0; i < 2 * list.count; i += 2) {
      if (c[i] != character) continue;
      const std::uint8_t* p = Linkage_ + list.offset + i;
      const std::uint32_t index = p[0] | (p[1] << 8);
      if (index < known) return NodeAt(index, child);  // else a damaged file's dead end
    }
    return false;
  }
  std::uint64_t offset = list.offset;
  for (std::uint32_t i = 0; i < list.count; ++i) {
    std::uint32_t index = 0;
    if (!ReadLinkRef(offset, index)) return false;
    if (index < known && chars[index] == character) return NodeAt(index, child);
  }
  return false;
}

// What the running walk keeps beside its list: the duplicate check, the word and its code
// prepared for weighing, and what reading codes along the path needs.
struct TMainDictionary::TWalkAids {
  TCandidateIndex index;
  TDistancePattern code;
  TDistancePattern word;
  AnsiString text;  // the word met, its room reused
  // Words are weighed along the path: the map is a plain one (its codes can be built a
  // character at a time), the word and its code fit a column of bits, and the file's bytes
  // are the engine's characters (a code page 0 file, or plain ASCII in a UTF-8 one).
  bool stepwise = false;
  int threshold = 0;  // the largest code distance a similar code can have
  // The walk ends: the list is past its limit, or the graph holds more words than the file
  // declares (a damaged file).
  bool ended = false;
  char lowered[kWalkBufferSize];  // WalkBuffer_ in lower case, where it is read stepwise
  // Beside the list, when asked for: each word added, its distance from the word as given
  // (the ranking's), or -1 where the pass weighed it against another form of the word.
  std::vector<int>* distances = nullptr;
  bool from_word = false;  // the pass weighs against the word as given
};

// Later walks from the same start differ only in the word they weigh against, so what the
// graph and the map give (the word ends in the walk's order, their texts and codes, and
// where each one's chain and children end) is kept. Only a plain map whose rules are a
// built set is recorded: its codes follow from the settings below.
struct TMainDictionary::TWalkRecord {
  std::uint32_t start = 0;
  std::string prefix;  // the bytes above the start node
  int language = 0, depth = 0, code_limit = 0;
  bool remove_duplicates = false;
  bool usable = true;     // false: the walk below meets a bound, and is walked as before
  bool recorded = false;  // false: walked once, not yet recorded
  std::uint64_t visits = 0;  // the nodes its recording visited
  // The entries whose path holds a byte weighed whole, with the path's length in bytes, in
  // order: any map weighs them whole. The other texts are their paths' bytes, so a record of
  // the same start under other map settings takes the texts and makes only the codes.
  struct TWholeEntry {
    std::uint32_t entry, bytes;
  };
  std::vector<TWholeEntry> whole;
  std::string texts, codes;  // each followed by kPadding zero bytes once recorded
  static constexpr std::size_t kPadding = 8;
  std::vector<std::uint32_t> text_end, code_end;  // entry i runs from entry i - 1's end
  std::vector<std::uint32_t> after;  // the first entry past entry i's chain and children
  // The distinct codes as a trie, made at the first replay and kept in depth-first order:
  // a replay weighs each code once, a character a step, and every entry by its code's
  // verdict. The codes are numbered in that order.
  struct TCodeStep {
    char character;       // the code's character at depth - 1
    bool coded;           // a distinct code ends here: number `code`
    std::uint16_t depth;  // the characters from the beginning, this one's included
    // The number of the codes ending at the steps before this one; without a code of its
    // own, the number of the first code below it.
    std::uint32_t code;
  };
  // What entry i shares with entry i - 1 (0 at both ends).
  std::vector<std::uint16_t> shared_before;
  std::vector<TPackedCounts> counts;  // entry i's characters by kind, if it is under 64
  void IndexTexts();
  // What IndexTexts makes, taken from a record of the same texts and order (false, with
  // nothing taken, where that one has not made it): a field IndexTexts gains goes here too.
  bool TakeTextIndex(const TWalkRecord& from);
  std::vector<TCodeStep> code_steps;
  std::uint32_t stepped_codes = 0;     // the codes ending at a step: numbers 0 to this - 1
  std::size_t deepest = 0;             // the longest code's length
  std::int32_t empty_code = -1;        // the distinct code that is empty, if an entry has one
  std::vector<std::uint32_t> code_of;  // entry i's code is distinct code code_of[i]
  std::uint32_t distinct_codes = 0;
  // The verdicts on the distinct codes of the last codes of a word weighed against them,
  // the newest first: the misspellings of one word often share its code.
  struct TVerdicts {
    bool held = false;
    std::string code;
    std::vector<int> verdicts;
  };
  std::array<TVerdicts, 2> recent;
  void IndexCodes();

  // Keeps only what the record stands for, and that it is of no use.
  void Drop() {
    usable = false;
    std::string().swap(texts);
    std::string().swap(codes);
    for (auto* v : {&text_end, &code_end, &after, &code_of}) std::vector<std::uint32_t>().swap(*v);
    std::vector<TCodeStep>().swap(code_steps);
    std::vector<std::uint16_t>().swap(shared_before);
    std::vector<TPackedCounts>().swap(counts);
    std::vector<TWholeEntry>().swap(whole);
    recent = {};
  }
  std::size_t Bytes() const {
    std::size_t bytes = texts.size() + codes.size() + 18 * after.size() + sizeof(TPackedCounts) * counts.size() +
                        sizeof(TCodeStep) * code_steps.size() +
                        sizeof(TWholeEntry) * whole.size() + prefix.size();
    for (const TVerdicts& kept : recent) bytes += sizeof(int) * kept.verdicts.size();
    return bytes;
  }
  std::string_view Text(std::size_t i) const { return Part(texts, text_end, i); }
  std::string_view Code(std::size_t i) const { return Part(codes, code_end, i); }
  static std::string_view Part(const std::string& all, const std::vector<std::uint32_t>& end, std::size_t i) {
    // The ends were taken from the text as it grew: no bounds to check.
    const std::uint32_t from = i == 0 ? 0 : end[i - 1];
    return std::string_view(all.data() + from, end[i] - from);
  }
};

// A replay's trail of the word's columns and the columns of the code at hand down the trie of
// codes (the verdicts on the record's distinct codes are kept by the record); one is kept by
// the dictionary between walks.
struct TMainDictionary::TReplay {
  walk_detail::TColumnTrail text;
  TKindCounts word_counts;  // the word's, 15 at most
  int word_total = 0;       // their sum
  // MostDistance(n, a, the word's code length) by n below 64 and a below 16, for this walk,
  // once asked; kUnknown before.
  static constexpr std::int8_t kUnknown = -2;
  std::array<std::array<std::int8_t, 16>, 64> most{};
  // The code at hand down the trie of codes, and its column for each of its beginnings:
  // a step reads the one above it, kept as it was while the steps below are weighed.
  struct TCodeColumn {
    std::uint64_t plus, minus;
    int score;
    std::uint16_t swaps, next;  // as in TDistanceColumn; next is 0 past the word's code
  };
  std::array<TCodeColumn, distance_detail::kMaxCompared + 1> code;
  // The code's characters, not as bytes: a byte stored may be anything to the compiler.
  std::array<std::uint16_t, distance_detail::kMaxCompared + 1> code_path;
  std::array<std::uint32_t, distance_detail::kMaxCompared + 1> code_swaps;  // see WeighCodesAnew
  std::string path;  // the code at hand, where codes are weighed whole
  // The entries of a replay with similar codes, and what each shares with the one before.
  struct TSimilar {
    std::uint32_t entry;
    std::uint16_t shares;
  };
  std::vector<TSimilar> similar;
};

}  // namespace lexium
