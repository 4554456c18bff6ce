// The phonetic walk from records of earlier walks (see TWalkRecord): what a walk through
// the graph would weigh, in its order, without the graph.
#include <algorithm>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "engine/case_table.h"
#include "engine/main_dictionary.h"
#include "engine/main_dictionary_walk.h"

namespace lexium {

using namespace walk_detail;

namespace {

// Records kept: a walk from each first letter in either case, under two rule sets.
constexpr std::size_t kWalkRecordLimit = 128;
constexpr std::size_t kWalkRecordBytes = std::size_t{32} << 20;  // at most, in all

// A distinct code's verdict in a replay, where it is not similar to the word's code (a
// similar code's verdict is its distance).
constexpr int kNotSimilar = -1;
constexpr int kPruned = -2;  // and longer than the word's code: nothing below is weighed

}  // namespace

// The running recording: the record it fills, the path in lower case, and its counts.
struct TMainDictionary::TRecording {
  TWalkRecord& record;
  char lowered[kWalkBufferSize];
  std::uint64_t visits = 0;
  // A node on the path whose subtree is being recorded: where its children's references
  // go on, and what they start from.
  struct TFrame {
    TCodeProgress code;  // read through the node's chain, where children are left
    std::uint64_t offset = 0;
    std::uint32_t left = 0;  // children still to come
    std::uint32_t entry = 0;
    std::uint16_t next = 0;  // the children's position
    bool two_byte = false;   // references of two bytes, all inside the linkage area
    bool stepwise = false, word_end = false;
  };
  std::vector<TFrame> stack;
  // The record's texts or codes while they are recorded, appended eight bytes at a time.
  struct TBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0, room = 0;
    // Reads and writes up to seven bytes past the n: from must hold them.
    void AppendWide(const char* from, std::size_t n) {
      char* to = Room(n + 8);
      for (std::size_t i = 0; i < n; i += 8) std::memcpy(to + i, from + i, 8);
      size += n;
    }
    void Append(std::string_view bytes) {
      if (!bytes.empty()) std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
      size += bytes.size();
    }
    char* Room(std::size_t n) {
      if (room - size < n) {
        room = std::max(size + n, 2 * room + 4096);
        auto more = std::make_unique_for_overwrite<char[]>(room);
        if (size > 0) std::memcpy(more.get(), data.get(), size);
        data = std::move(more);
      }
      return data.get() + size;
    }
    std::string_view View(std::size_t from) const { return std::string_view(data.get() + from, size - from); }
  };
  TBytes texts, codes;
};

bool TMainDictionary::WalkRecordable() const {
  // A descendant map, or rules changed from outside, may encode in ways the settings do
  // not tell. A damaged graph is walked within its own bounds only (found when recording).
  return (!Assessed_ || GraphSound_) && typeid(*WalkMap_) == typeid(TPhoneticsMap) && WalkMap_->RulesAsLoaded();
}

TMainDictionary::TWalkRecord* TMainDictionary::FindWalkRecord(std::uint32_t start, std::size_t position) const {
  const TPhoneticsMap& map = *WalkMap_;
  const std::string_view prefix(WalkBuffer_, position);
  for (const auto& record : WalkRecords_)
    if (record->start == start && record->prefix == prefix && record->language == map.RuleLanguage() &&
        record->depth == map.Depth() && record->code_limit == map.CodeLimit() &&
        record->remove_duplicates == map.RemoveDuplicates())
      return record.get();
  return nullptr;
}

void TMainDictionary::AddWalkRecord(std::uint32_t start, std::size_t position) {
  // The oldest records go first when there are too many, or too big together.
  std::size_t bytes = 0;
  for (const auto& kept : WalkRecords_) bytes += kept->Bytes();
  while (!WalkRecords_.empty() && (WalkRecords_.size() >= kWalkRecordLimit || bytes > kWalkRecordBytes)) {
    bytes -= WalkRecords_.front()->Bytes();
    WalkRecords_.erase(WalkRecords_.begin());
  }
  const TPhoneticsMap& map = *WalkMap_;
  auto record = std::make_unique<TWalkRecord>();
  record->start = start;
  record->prefix.assign(WalkBuffer_, position);
  record->language = map.RuleLanguage();
  record->depth = map.Depth();
  record->code_limit = map.CodeLimit();
  record->remove_duplicates = map.RemoveDuplicates();
  WalkRecords_.push_back(std::move(record));
}

bool TMainDictionary::RecordWalk(TWalkRecord& record, const Node& start, std::size_t position) {
  TPhoneticsMap& map = *WalkMap_;
  // A recording cut short by a failure (out of memory) starts over.
  record.texts.clear();
  record.codes.clear();
  for (auto* v : {&record.text_end, &record.code_end, &record.after}) v->clear();
  record.whole.clear();
  TRecording recording{record, {}, 0, {}, {}, {}};
  // The prefix above the start node begins every word's code.
  const TCaseTable& cases = CaseTable();
  bool stepwise = true;
  for (std::size_t i = 0; i < position; ++i) {
    const char c = WalkBuffer_[i];
    if (WeighedWhole(c)) stepwise = false;
    recording.lowered[i] = cases.Lower(c);
  }
  TCodeProgress code;
  map.StartCode(code);
  if (stepwise) map.AdvanceCode(code, recording.lowered, position);
  const TWalkRecord* sibling = stepwise && !code.overflow ? SiblingRecord(record) : nullptr;
  if (sibling != nullptr)
    RecordCodes(*sibling, position, code, recording);
  else
    RecordWords(start, position, code, stepwise && !code.overflow, recording);
  if (sibling == nullptr && record.usable)
    for (auto [to, from] : {std::pair{&record.texts, &recording.texts}, std::pair{&record.codes, &recording.codes}}) {
      to->reserve(from->size + TWalkRecord::kPadding);  // the padding below fits
      to->assign(from->View(0));
    }
  record.visits = recording.visits;
  if (!record.usable) {
    // Such a walk is walked as before, now and from then on.
    record.Drop();
    return false;
  }
  record.texts.append(TWalkRecord::kPadding, '\0');
  record.codes.append(TWalkRecord::kPadding, '\0');
  // Made from another record's texts, its texts' index is that record's. Only an indexed
  // record is a record: one whose indexing failed is recorded again.
  if (sibling == nullptr || !record.TakeTextIndex(*sibling)) record.IndexTexts();
  record.IndexCodes();
  record.recorded = true;
  ReplayWalk(record);
  return true;
}

void TMainDictionary::RecordWords(const Node& start, std::size_t position, TCodeProgress code, bool stepwise,
                                  TRecording& recording) {
  TWalkRecord& record = recording.record;
  const TCaseTable& cases = CaseTable();
  // Depth first, with a node's children kept on a stack of its own: a node with one child
  // hands its code on as it stands, and only a node with more keeps a copy for the rest.
  std::vector<TRecording::TFrame>& stack = recording.stack;
  stack.clear();
  auto read = [&](std::size_t from, std::size_t to) {
    if (!stepwise) return;
    for (std::size_t i = from; i < to; ++i) {
      const char c = WalkBuffer_[i];
      if (WeighedWhole(c)) {
        stepwise = false;
        return;
      }
      recording.lowered[i] = cases.Lower(c);
    }
    WalkMap_->AdvanceCode(code, recording.lowered, to);
    stepwise = !code.overflow;
  };
  // Its subtree recorded, an entry's children end at the entries recorded so far.
  auto close = [&record](const TRecording::TFrame& frame) {
    if (frame.word_end) record.after[frame.entry] = static_cast<std::uint32_t>(record.after.size());
  };
  Node node = start;
  for (;;) {
    // EnumerateWords' bounds, met without pruning: such a walk is not recorded.
    if (++recording.visits > WalkVisitBound_) {
      WalkVisits_ = recording.visits;
      if (!RaiseWalkBound()) {
        record.usable = false;
        return;
      }
    }
    if (position + 1 < kWalkBufferSize) {
      WalkBuffer_[position] = static_cast<char>(node.Character());
      WalkBuffer_[position + 1] = 0;
      read(position, position + 1);
      const auto entry = static_cast<std::uint32_t>(record.after.size());
      const bool word_end = node.EndOfWord();
      if (word_end && !RecordEntry(position, code, stepwise, recording)) return;
      const std::size_t next = position + 1 + node.chain_length;
      // A node whose children are not walked, or that has none, ends its entry's subtree here.
      bool closed = true;
      if (next < kWalkBufferSize) {
        if (node.chain_length > 0) {
          std::memcpy(WalkBuffer_ + position + 1, node.chain, node.chain_length);
          WalkBuffer_[next] = 0;
          read(position + 1, next);
        }
        const ChildList list = ChildrenOf(node);
        auto push = [&](std::uint32_t left) -> TRecording::TFrame& {
          TRecording::TFrame& frame = stack.emplace_back();
          frame.entry = entry;
          frame.word_end = word_end;
          frame.next = static_cast<std::uint16_t>(next);
          frame.stepwise = stepwise;
          frame.left = left;
          return frame;
        };
        if (list.direct) {
          // The child goes on with the code as it stands; the entry closes after it.
          if (NodeAt(list.single, node)) {
            if (word_end) push(0);
            position = next;
            continue;
          }
        } else if (list.count > 0) {
          TRecording::TFrame& frame = push(list.count);
          // The common form: two-byte references inside the linkage area, read without
          // bounds work per reference.
          frame.two_byte = NodeTotal_ < 65535 && list.offset + 2 * std::uint64_t{list.count} <= LinkageLength_;
          frame.offset = list.offset;
          frame.code = code;
          closed = false;
        }
      }
      if (closed && word_end) record.after[entry] = static_cast<std::uint32_t>(record.after.size());
    }
    // The next child of the nearest node with children left.
    for (;;) {
      if (stack.empty()) return;
      TRecording::TFrame& frame = stack.back();
      if (frame.left == 0) {
        close(frame);
        stack.pop_back();
        continue;
      }
      std::uint32_t index = 0;
      if (frame.two_byte) {
        const std::uint8_t* p = Linkage_ + frame.offset;
        index = p[0] | (p[1] << 8);
        frame.offset += 2;
      } else if (!ReadLinkRef(frame.offset, index)) {
        frame.left = 0;
        continue;
      }
      --frame.left;
      if (!NodeAt(index, node)) continue;
      position = frame.next;
      code = frame.code;
      stepwise = frame.stepwise;
      break;
    }
  }
}

[[gnu::always_inline]] inline bool TMainDictionary::RecordEntry(std::size_t position, const TCodeProgress& code, bool stepwise,
                                  TRecording& recording) {
  TWalkRecord& record = recording.record;
  const std::size_t entry = record.after.size();
  if (WordTotal_ > 0 && entry + 1 > WordTotal_) {
    record.usable = false;  // more words than the file holds
    return false;
  }
  // Read stepwise, the path's bytes are the engine's characters.
  TRecording::TBytes& texts = recording.texts;
  const std::size_t from = texts.size;
  if (stepwise) {
    // The buffer holds the bytes past the path that the wide copy reads.
    texts.AppendWide(WalkBuffer_, position + 1);
  } else {
    if (!CountWeighedWhole(position + 1)) {
      record.usable = false;  // EnumerateWords' budget of bytes weighed whole
      return false;
    }
    // Weighed whole for its bytes, not for its code: so under any map.
    if (std::any_of(WalkBuffer_, WalkBuffer_ + position + 1, [this](char c) { return WeighedWhole(c); }))
      record.whole.push_back({static_cast<std::uint32_t>(entry), static_cast<std::uint32_t>(position + 1)});
    ToEngineText(static_cast<int>(DictCodePage_), WalkBuffer_, WalkAids_->text);
    texts.Append(WalkAids_->text);
  }
  record.text_end.push_back(static_cast<std::uint32_t>(texts.size));
  const std::string_view text = texts.View(from);
  TCodeProgress finished = code;
  if (stepwise) WalkMap_->FinishCode(finished, recording.lowered, position + 1);
  if (stepwise && !finished.overflow) {
    recording.codes.AppendWide(finished.code, finished.length);  // of kMaxCode bytes
  } else {
    WalkMap_->EncodeWord(text, CandidateCode_);
    recording.codes.Append(CandidateCode_.View());
  }
  record.code_end.push_back(static_cast<std::uint32_t>(recording.codes.size));
  record.after.push_back(0);
  return true;
}

const TMainDictionary::TWalkRecord* TMainDictionary::SiblingRecord(const TWalkRecord& record) const {
  for (const auto& kept : WalkRecords_)
    if (kept.get() != &record && kept->recorded && kept->usable && kept->start == record.start &&
        kept->prefix == record.prefix)
      return kept.get();
  return nullptr;
}

void TMainDictionary::RecordCodes(const TWalkRecord& sibling, std::size_t position, const TCodeProgress& code,
                                  TRecording& recording) {
  TWalkRecord& record = recording.record;
  // The walk through the graph would visit as many nodes, and meet its bound as that one did.
  recording.visits = sibling.visits;
  if (recording.visits > WalkVisitBound_) {
    WalkVisits_ = recording.visits;
    if (!RaiseWalkBound()) {
      record.usable = false;
      return;
    }
  }
  // Without the sibling's padding, which the recording adds again.
  record.texts.assign(sibling.texts, 0, sibling.text_end.empty() ? 0 : sibling.text_end.back());
  record.text_end = sibling.text_end;
  record.after = sibling.after;
  record.whole = sibling.whole;
  const std::size_t total = record.after.size();
  record.codes.reserve(sibling.codes.size());
  record.code_end.reserve(total);
  // progress[k]: the code read through the first k characters of the text last read. Read a
  // character at a time, it is what the walk through the graph reads a node and a chain at a
  // time.
  std::vector<TCodeProgress> progress(kWalkBufferSize + 1);
  progress[position] = code;
  const TCaseTable& cases = CaseTable();
  std::string_view read;  // the text last read stepwise
  std::size_t valid = position;  // progress[position, valid] hold for it
  bool read_last = false;  // read is the entry before
  // What each entry shares with the one before, as the sibling's index holds it.
  const bool shares_known = sibling.shared_before.size() > total;
  auto whole = record.whole.cbegin();
  for (std::size_t entry = 0; entry < total; ++entry) {
    const std::string_view text = record.Text(entry);
    const std::size_t n = text.size();
    // As the walk through the graph weighs the word: whole for its bytes, or past an
    // overflow of its code, stepwise else.
    const bool bytes_whole = whole != record.whole.cend() && whole->entry == entry;
    bool stepwise = !bytes_whole;
    TCodeProgress finished;
    if (stepwise) {
      // Every text below the start begins with the prefix above it.
      if (n <= position || n >= kWalkBufferSize) {
        record.usable = false;
        return;
      }
      const std::size_t shared =
          read_last && shares_known ? sibling.shared_before[entry] : SharedLength(read, text);
      for (std::size_t k = std::max(position, std::min(valid, shared)); k < n; ++k) {
        recording.lowered[k] = cases.Lower(text[k]);
        progress[k + 1] = progress[k];
        WalkMap_->AdvanceCode(progress[k + 1], recording.lowered, k + 1);
      }
      read = text;
      valid = n;
      read_last = true;
      finished = progress[n];
      stepwise = !finished.overflow;
    }
    if (stepwise) WalkMap_->FinishCode(finished, recording.lowered, n);
    if (stepwise && !finished.overflow) {
      record.codes += finished.View();
    } else {
      if (!stepwise && !CountWeighedWhole(bytes_whole ? whole->bytes : n)) {
        record.usable = false;  // EnumerateWords' budget of bytes weighed whole
        return;
      }
      WalkMap_->EncodeWord(text, CandidateCode_);
      record.codes += CandidateCode_.View();
    }
    if (bytes_whole) {
      ++whole;
      read_last = false;
    }
    record.code_end.push_back(static_cast<std::uint32_t>(record.codes.size()));
  }
}

void TMainDictionary::TReplayReturn::operator()(TReplay* replay) const {
  if (owner->KeptReplay_ == nullptr)
    owner->KeptReplay_.reset(replay);
  else
    delete replay;
}

std::unique_ptr<TMainDictionary::TReplay, TMainDictionary::TReplayReturn> TMainDictionary::StartReplay() {
  TReplay* replay = KeptReplay_ ? KeptReplay_.release() : new TReplay;
  replay->text.valid = 0;
  WalkAids_->word.Start(replay->text.columns[0]);
  return std::unique_ptr<TReplay, TReplayReturn>(replay, TReplayReturn{this});
}

void TMainDictionary::TWalkRecord::IndexCodes() {
  // Each node's children in the order first met, and how many of them have children: the
  // steps come out of it in one depth-first pass.
  struct Node {
    std::uint32_t first, last, next;  // the first and last child, the next sibling (0: none)
    char character;
    bool coded;  // a distinct code ends here
  };
  const std::size_t total = after.size();
  // Anew, also after an indexing cut short.
  code_steps.clear();
  distinct_codes = stepped_codes = 0;
  empty_code = -1;
  const std::size_t code_bytes = code_end.empty() ? 0 : code_end.back();
  auto trie = std::make_unique_for_overwrite<Node[]>(code_bytes + 1);  // node 0 is the empty beginning
  trie[0] = Node{0, 0, 0, 0, false};
  std::uint32_t nodes = 1;
  code_of.resize(total);  // the node of entry i's code, until the codes are numbered
  // Entries one after another share most of their codes: the search goes on from where the
  // code shared with the one before ends.
  std::vector<std::uint32_t> path(TCodeProgress::kMaxCode + 1, 0);  // path[k]: the last code's first k characters
  const char* const all = codes.data();
  std::string_view last;
  std::uint32_t from = 0;
  for (std::size_t entry = 0; entry < total; ++entry) {
    const std::uint32_t to = code_end[entry];
    const std::string_view code(all + from, to - from);
    from = to;
    const std::size_t n = code.size();
    if (n >= path.size()) path.resize(n + 1);
    std::uint32_t* const on = path.data();
    std::size_t k = SharedLengthPadded(last, code);
    last = code;
    std::uint32_t node = on[k];
    for (; k < n; ++k) {
      const char c = code[k];
      std::uint32_t child = trie[node].first;
      while (child != 0 && trie[child].character != c) child = trie[child].next;
      if (child == 0) {
        child = nodes++;
        trie[child] = Node{0, 0, 0, c, false};
        Node& parent = trie[node];
        if (parent.first == 0) {
          parent.first = child;
        } else {
          trie[parent.last].next = child;
        }
        parent.last = child;
      }
      node = child;
      on[k + 1] = node;
    }
    if (!trie[node].coded) {
      trie[node].coded = true;
      ++distinct_codes;
    }
    code_of[entry] = node;
  }
  // The steps in depth-first order, a node's children without children first, the codes
  // numbered in that order; the empty code comes last. A node's number goes where its last
  // child was kept.
  code_steps.reserve(nodes - 1);
  std::vector<std::uint32_t> next_inner(1);  // by depth: the next child to look at
  auto leaves = [&](std::uint32_t node, std::uint16_t depth) {
    for (std::uint32_t c = trie[node].first; c != 0; c = trie[c].next) {
      if (trie[c].first != 0) continue;
      code_steps.push_back({trie[c].character, trie[c].coded, depth, stepped_codes});
      if (trie[c].coded) trie[c].last = stepped_codes++;
    }
  };
  leaves(0, 1);
  next_inner[0] = trie[0].first;
  std::size_t depth = 0;  // of the node whose inner children are walked
  for (;;) {
    std::uint32_t c = next_inner[depth];
    while (c != 0 && trie[c].first == 0) c = trie[c].next;
    if (c == 0) {
      if (depth == 0) break;
      --depth;
      continue;
    }
    next_inner[depth] = trie[c].next;
    const auto d = static_cast<std::uint16_t>(depth + 1);
    if (next_inner.size() <= d) next_inner.resize(d + 1);
    code_steps.push_back({trie[c].character, trie[c].coded, d, stepped_codes});
    if (trie[c].coded) trie[c].last = stepped_codes++;
    leaves(c, static_cast<std::uint16_t>(d + 1));
    next_inner[d] = trie[c].first;
    depth = d;
  }
  deepest = next_inner.size();  // the deepest inner step's children are leaves
  if (code_steps.empty()) deepest = 0;
  if (trie[0].coded) {
    empty_code = static_cast<std::int32_t>(stepped_codes);
    trie[0].last = stepped_codes;
  }
  for (std::uint32_t& code : code_of) code = trie[code].last;
}

const std::vector<int>& TMainDictionary::WeighDistinctCodes(TWalkRecord& record, TReplay& replay) const {
  // The verdicts follow from the record and the word's code alone; they are made in place.
  auto& recent = record.recent;
  for (auto kept = recent.begin(); kept != recent.end(); ++kept)
    if (kept->held && kept->code == WalkCode_) {
      std::rotate(recent.begin(), kept, kept + 1);
      return recent.front().verdicts;
    }
  std::rotate(recent.begin(), recent.end() - 1, recent.end());  // the oldest makes room
  TWalkRecord::TVerdicts& made = recent.front();
  made.held = false;  // until they are all given
  WeighCodesAnew(record, replay, made.verdicts);
  made.held = true;
  made.code = WalkCode_;
  return made.verdicts;
}

void TMainDictionary::WeighCodesAnew(const TWalkRecord& record, TReplay& replay, std::vector<int>& verdicts) const {
  const TDistancePattern& pattern = WalkAids_->code;
  const int l = WalkCodeLength_;
  verdicts.resize(record.distinct_codes);  // each one is given below
  auto verdict = [&](std::string_view code, int a) {
    return SimilarCode(code, WalkCode_, a) ? a : static_cast<int>(code.size()) > l ? kPruned : kNotSimilar;
  };
  if (record.empty_code >= 0) verdicts[static_cast<std::size_t>(record.empty_code)] = verdict({}, pattern.DistanceTo({}));
  const std::vector<TWalkRecord::TCodeStep>& steps = record.code_steps;
  if (!pattern.Stepwise() || l < 3 || record.deepest > distance_detail::kMaxCompared) {
    // Rare: each code weighed whole.
    std::string& path = replay.path;
    for (const TWalkRecord::TCodeStep& step : steps) {
      if (path.size() < step.depth) path.resize(step.depth);
      path[step.depth - 1] = step.character;
      const std::string_view code(path.data(), step.depth);
      if (step.coded) verdicts[step.code] = verdict(code, pattern.DistanceTo(code));
    }
    return;
  }
  // In depth-first order a step's column is made from its parent's, the column last kept for
  // the depth above: every step keeps its own and gives its verdict, without a branch on
  // what follows or on the verdict (the trie's shape and a code's distance are coin tosses
  // for a predictor; passing over the codes below one already too far cost more in mispredicted
  // branches than their steps). All is read through locals.
  TReplay::TCodeColumn* const kept = replay.code.data();
  std::uint16_t* const path = replay.code_path.data();
  int* const verdict_of = verdicts.data();
  // The two characters before a step and at it that pair with the word's code's, swapped,
  // by the step's depth: none past the word's code, nor where its two are alike.
  std::uint32_t* const swaps_at = replay.code_swaps.data();
  constexpr std::uint32_t kNoSwap = 0x10000;  // no two bytes read as it
  std::fill(replay.code_swaps.begin(), replay.code_swaps.begin() + static_cast<std::ptrdiff_t>(record.deepest) + 1, kNoSwap);
  for (int depth = 2; depth <= l; ++depth) {
    const auto before = static_cast<unsigned char>(WalkCode_[depth - 1]), at = static_cast<unsigned char>(WalkCode_[depth - 2]);
    if (before != at) swaps_at[depth] = std::uint32_t{before} << 8 | at;
  }
  const int far = l - 2;  // a code is similar when its distance less its swaps is at most this
  kept[0] = {~std::uint64_t{0}, 0, l, 0, 2};
  for (const TWalkRecord::TCodeStep& step : steps) {
    const std::size_t depth = step.depth;
    TReplay::TCodeColumn column = kept[depth - 1];
    const char c = step.character;
    // Position depth pairs the code's last two characters with the word's code's two at
    // depth - 1 and depth - 2, swapped; at depth 1 the characters read are none of these.
    const std::size_t back = depth - 2 + (depth < 2);
    const bool paired = depth == column.next;
    const bool swapped = paired & ((std::uint32_t{path[back]} << 8 | static_cast<unsigned char>(c)) == swaps_at[depth]);
    pattern.StepScore(c, column.plus, column.minus, column.score);
    column.swaps = static_cast<std::uint16_t>(column.swaps + swapped);
    const std::size_t next = depth + 1 + swapped;
    const std::uint16_t paired_next = static_cast<std::uint16_t>(static_cast<int>(next) <= l ? next : 0);
    column.next = paired ? paired_next : column.next;
    path[depth - 1] = static_cast<unsigned char>(c);
    kept[depth] = column;
    // A step without a code writes the verdict of the first code below it, which that
    // code's own step, coming later, writes again.
    const int beyond = column.score - column.swaps;
    const int far_verdict = static_cast<int>(depth) > l ? kPruned : kNotSimilar;
    const int similar = beyond & ~(beyond >> 31);  // beyond, or 0 below it
    verdict_of[step.code] = far_verdict ^ ((far_verdict ^ similar) & -static_cast<int>(beyond <= far));
  }
}

void TMainDictionary::TWalkRecord::IndexTexts() {
  const std::size_t total = after.size();
  shared_before.assign(total + 1, 0);
  // The counts are counted from the one before, past what they share.
  counts.resize(total);
  TKindCounts running;
  for (std::size_t i = 0; i < total; ++i) {
    const std::string_view text = Text(i);
    if (i > 0) {
      const std::string_view before = Text(i - 1);
      shared_before[i] = SharedLengthPadded(before, text);
      running.Remove(before.substr(shared_before[i]));
    }
    running.Add(text.substr(shared_before[i]));
    counts[i] = TPackedCounts(running);
  }
}

bool TMainDictionary::TWalkRecord::TakeTextIndex(const TWalkRecord& from) {
  const std::size_t total = after.size();
  if (from.after.size() != total || from.shared_before.size() != total + 1 ||
      from.counts.size() != total)
    return false;
  shared_before = from.shared_before;
  counts = from.counts;
  return true;
}

void TMainDictionary::ReplayWalk(TWalkRecord& record) {
  TWalkAids& aids = *WalkAids_;
  auto replay = StartReplay();
  const int l = WalkCodeLength_;
  const std::vector<int>& verdicts = WeighDistinctCodes(record, *replay);
  const bool bounded = aids.word.Stepwise();
  if (bounded) {
    for (auto& row : replay->most) row.fill(TReplay::kUnknown);
    replay->word_counts = {};
    replay->word_counts.Add(aids.word.Pattern());
    replay->word_total = replay->word_counts.Capped();
  }
  auto most = [&replay, l](std::size_t n, int a) {
    std::int8_t& m = replay->most[n][static_cast<std::size_t>(a)];
    if (m == TReplay::kUnknown) m = static_cast<std::int8_t>(MostDistance(static_cast<int>(n), a, l));
    return m;
  };
  // The entries in the walk's order: below a word the walk prunes, nothing is weighed. What
  // the entry at hand shares with the last text weighed is the least of what the entries on
  // the way share with each other (exactly so in the walk's order).
  const std::size_t total = record.after.size();
  // Read through locals: the calls and stores below leave them as they are.
  const int* const verdict_of = verdicts.data();
  const std::uint32_t* const code_of = record.code_of.data();
  bool full = WalkList_->Count() > kWalkListLimit;  // the list changes only where this walk adds
  const auto word_length = static_cast<int>(aids.word.Pattern().size());
  // Only the loop below ends the walk, by returning.
  if (aids.ended) return;
  // First the entries with similar codes, each with what it shares with the one before: in
  // one pass over all entries without a branch on a verdict, which no predictor guesses, nor
  // a jump, which would wait for its loads.
  if (replay->similar.size() < total) replay->similar.resize(total);
  TReplay::TSimilar* const similar = replay->similar.data();
  std::size_t count = 0;
  {
    const std::uint32_t* const after = record.after.data();
    const std::uint16_t* const shared_before = record.shared_before.data();
    std::uint32_t run = 0;   // what the entry at hand shares with the last similar one
    std::uint32_t skip = 0;  // the entries before this are below a pruned one
    // The smaller and the larger by masks, as compilers make branches of them here.
    auto lower = [](std::uint32_t x, std::uint32_t y) { return y ^ ((x ^ y) & (0u - static_cast<std::uint32_t>(x < y))); };
    for (std::uint32_t i = 0; i < total; ++i) {
      const int a = verdict_of[code_of[i]];
      const std::uint32_t pruned = after[i] & (0u - static_cast<std::uint32_t>(a == kPruned));
      skip ^= (skip ^ pruned) & (0u - static_cast<std::uint32_t>(skip < pruned));
      const std::uint32_t is_similar = static_cast<std::uint32_t>(a >= 0) & static_cast<std::uint32_t>(i >= skip);
      similar[count] = {i, static_cast<std::uint16_t>(run)};
      count += is_similar;
      const std::uint32_t step = shared_before[i + 1];
      const std::uint32_t least = lower(run, step);
      run = least ^ ((least ^ step) & (0u - is_similar));
    }
  }
  std::size_t shares = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = similar[k].entry;
    shares = std::min<std::size_t>(shares, similar[k].shares);
    const int a = verdict_of[code_of[i]];
    if (full) {
      aids.ended = true;
      return;
    }
    const std::string_view text = record.Text(i);
    const std::size_t shared = std::min<std::size_t>(replay->text.valid, shares);
    // Most words with similar codes are still far from the word, and most of such a word is
    // weighed already: each character still to come lowers its distance from the whole word by
    // one at most, and each aligned swap still possible by one more. The trail stays that of
    // the last word weighed.
    if (bounded && text.size() < 64 && a < 16) {
      const TDistanceColumn& column = replay->text.columns[shared];
      const int n = static_cast<int>(text.size()), paired = std::min(n, word_length);
      const int later = column.next <= paired ? ((paired - column.next) >> 1) + 1 : 0;
      const int least = column.score - (n - static_cast<int>(shared)) - column.swaps - later;
      const int bound = most(text.size(), a);
      if (least > bound) continue;
      // Else closer bounds, dearer: what either has more of than the other, less the swaps
      // the word may have and then those it really has.
      const int apart = record.counts[i].Apart(replay->word_counts, replay->word_total, text.size()) - column.swaps;
      if (apart - later > bound ||
          (apart > bound && apart + column.swaps - aids.word.SwapsThrough(column, text) > bound))
        continue;
    }
    replay->text.valid = shared;
    const int b = replay->text.DistanceTo(aids.word, text);
    shares = text.size();
    if (!FarMatch(b, static_cast<int>(text.size()), a, l)) {
      AddMatch(text, b);
      full = WalkList_->Count() > kWalkListLimit;
    }
  }
}

}  // namespace lexium
