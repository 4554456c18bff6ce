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
  TRecording recording{record, {}, 0};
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
  RecordWords(start, position, code, stepwise && !code.overflow, recording);
  if (!record.usable) {
    // Such a walk is walked as before, now and from then on.
    record.Drop();
    return false;
  }
  record.recorded = true;
  record.texts.append(TWalkRecord::kPadding, '\0');
  record.codes.append(TWalkRecord::kPadding, '\0');
  ReplayWalk(record);
  return true;
}

void TMainDictionary::RecordWords(const Node& node, std::size_t position, TCodeProgress code, bool stepwise,
                                  TRecording& recording) {
  TWalkRecord& record = recording.record;
  // EnumerateWords' bounds, met without pruning: such a walk is not recorded.
  if (!record.usable) return;
  if (++recording.visits > WalkVisitBound_) {
    WalkVisits_ = recording.visits;
    if (!RaiseWalkBound()) {
      record.usable = false;
      return;
    }
  }
  if (position + 1 >= kWalkBufferSize) return;
  const TCaseTable& cases = CaseTable();
  auto read = [&](std::size_t from, std::size_t to) {
    if (!stepwise) return;
    for (std::size_t i = from; i < to; ++i) {
      const char c = WalkBuffer_[i];
      if (WeighedWhole(c)) {
        stepwise = false;
        return;
      }
      recording.lowered[i] = cases.Lower(WalkBuffer_[i]);
    }
    WalkMap_->AdvanceCode(code, recording.lowered, to);
    stepwise = !code.overflow;
  };
  WalkBuffer_[position] = static_cast<char>(node.Character());
  WalkBuffer_[position + 1] = 0;
  read(position, position + 1);
  std::size_t entry = record.after.size();
  const bool word_end = node.EndOfWord();
  if (word_end) {
    if (WordTotal_ > 0 && entry + 1 > WordTotal_) {
      record.usable = false;  // more words than the file holds
      return;
    }
    // Read stepwise, the path's bytes are the engine's characters.
    const std::size_t from = record.texts.size();
    if (stepwise) {
      record.texts.append(WalkBuffer_, position + 1);
    } else {
      if (!CountWeighedWhole(position + 1)) {
        record.usable = false;  // EnumerateWords' budget of bytes weighed whole
        return;
      }
      ToEngineText(static_cast<int>(DictCodePage_), WalkBuffer_, WalkAids_->text);
      record.texts += WalkAids_->text;
    }
    record.text_end.push_back(static_cast<std::uint32_t>(record.texts.size()));
    const std::string_view text = std::string_view(record.texts).substr(from);
    TCodeProgress finished = code;
    if (stepwise) WalkMap_->FinishCode(finished, recording.lowered, position + 1);
    std::string_view word_code;
    if (stepwise && !finished.overflow) {
      word_code = finished.View();
    } else {
      WalkMap_->EncodeWord(text, CandidateCode_);
      word_code = CandidateCode_.View();
    }
    record.codes += word_code;
    record.code_end.push_back(static_cast<std::uint32_t>(record.codes.size()));
    record.after.push_back(0);
  }
  struct Close {
    TWalkRecord& record;
    std::size_t entry;
    bool word_end;
    ~Close() {
      if (word_end) record.after[entry] = static_cast<std::uint32_t>(record.after.size());
    }
  } close{record, entry, word_end};
  const std::size_t next = position + 1 + node.chain_length;
  if (next >= kWalkBufferSize) return;
  if (node.chain_length > 0) {
    std::memcpy(WalkBuffer_ + position + 1, node.chain, node.chain_length);
    WalkBuffer_[next] = 0;
    read(position + 1, next);
  }
  const ChildList list = ChildrenOf(node);
  std::uint64_t offset = list.offset;
  for (std::uint32_t c = 0; c < list.count && record.usable; ++c) {
    std::uint32_t index = list.single;
    if (!list.direct && !ReadLinkRef(offset, index)) return;
    Node child;
    if (NodeAt(index, child)) RecordWords(child, next, code, stepwise, recording);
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
  WalkAids_->code.Start(replay->code[0]);
  WalkAids_->word.Start(replay->text.columns[0]);
  return std::unique_ptr<TReplay, TReplayReturn>(replay, TReplayReturn{this});
}

void TMainDictionary::TWalkRecord::IndexCodes() {
  struct Node {
    char character = 0;
    std::int32_t code = -1;
    std::uint32_t first = 0, next = 0;  // the first child, the next sibling (0: none)
  };
  std::vector<Node> trie(1);  // node 0 is the empty beginning
  const std::size_t total = after.size();
  code_of.resize(total);
  trie.reserve(codes.size() + 1);
  // Entries one after another share most of their codes: the search goes on from where the
  // code shared with the one before ends.
  std::vector<std::uint32_t> path(1, 0);  // path[k]: the node of the last code's first k characters
  std::string_view last;
  std::size_t from = 0;
  for (std::size_t entry = 0; entry < total; ++entry) {
    const std::string_view code(codes.data() + from, code_end[entry] - from);
    from = code_end[entry];
    const std::size_t shared = SharedLengthPadded(last, code);
    path.resize(shared + 1);
    std::uint32_t node = path[shared];
    for (const char c : code.substr(shared)) {
      std::uint32_t child = trie[node].first;
      while (child != 0 && trie[child].character != c) child = trie[child].next;
      if (child == 0) {
        child = static_cast<std::uint32_t>(trie.size());
        Node added;
        added.character = c;
        added.next = trie[node].first;
        trie.push_back(added);
        trie[node].first = child;
      }
      node = child;
      path.push_back(node);
    }
    last = code;
    if (trie[node].code < 0) trie[node].code = static_cast<std::int32_t>(distinct_codes++);
    code_of[entry] = static_cast<std::uint32_t>(trie[node].code);
  }
  empty_code = trie[0].code;
  code_steps.reserve(trie.size() - 1);
  std::vector<std::pair<std::uint32_t, std::uint16_t>> pending;
  for (std::uint32_t c = trie[0].first; c != 0; c = trie[c].next) pending.push_back({c, 1});
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    code_steps.push_back({trie[node].character, depth, trie[node].code});
    for (std::uint32_t c = trie[node].first; c != 0; c = trie[c].next)
      pending.push_back({c, static_cast<std::uint16_t>(depth + 1)});
  }
  indexed = true;
}

void TMainDictionary::WeighDistinctCodes(const TWalkRecord& record, TReplay& replay) const {
  const TDistancePattern& pattern = WalkAids_->code;
  const int l = WalkCodeLength_;
  std::vector<int>& verdicts = replay.verdicts;
  verdicts.assign(record.distinct_codes, kNotSimilar);
  auto verdict = [&](std::string_view code, int a) {
    return SimilarCode(code, WalkCode_, a) ? a : static_cast<int>(code.size()) > l ? kPruned : kNotSimilar;
  };
  if (record.empty_code >= 0) verdicts[static_cast<std::size_t>(record.empty_code)] = verdict({}, pattern.DistanceTo({}));
  // In depth-first order a step's column is made from the one above it, which stays as it
  // was while the steps below that one are weighed.
  std::string& path = replay.path;
  auto& columns = replay.code;
  const bool stepwise = pattern.Stepwise();
  for (const TWalkRecord::TCodeStep& step : record.code_steps) {
    const std::size_t depth = step.depth;
    if (path.size() < depth) path.resize(depth);
    path[depth - 1] = step.character;
    const bool along = stepwise && depth < columns.size();
    if (along) {
      columns[depth] = columns[depth - 1];
      pattern.Step(columns[depth], step.character);
    }
    if (step.code < 0) continue;
    const std::string_view code(path.data(), depth);
    verdicts[static_cast<std::size_t>(step.code)] =
        verdict(code, along ? pattern.Finish(columns[depth], code) : pattern.DistanceTo(code));
  }
}

void TMainDictionary::ReplayWalk(TWalkRecord& record) {
  if (!record.indexed) record.IndexCodes();
  TWalkAids& aids = *WalkAids_;
  auto replay = StartReplay();
  const int l = WalkCodeLength_;
  WeighDistinctCodes(record, *replay);
  const std::vector<int>& verdicts = replay->verdicts;
  const bool bounded = aids.word.Stepwise();
  if (bounded)
    for (auto& row : replay->most) row.fill(TReplay::kUnknown);
  auto most = [&replay, l](std::size_t n, int a) {
    std::int8_t& m = replay->most[n][static_cast<std::size_t>(a)];
    if (m == TReplay::kUnknown) m = static_cast<std::int8_t>(MostDistance(static_cast<int>(n), a, l));
    return m;
  };
  // The entries in the walk's order: below a word the walk prunes, nothing is weighed.
  std::string_view last;  // the last text weighed
  const std::size_t total = record.after.size();
  for (std::size_t i = 0; i < total && !aids.ended;) {
    const int a = verdicts[record.code_of[i]];
    if (a < 0) {
      i = a == kPruned ? record.after[i] : i + 1;
      continue;
    }
    if (WalkList_->Count() > kWalkListLimit) {
      aids.ended = true;
      return;
    }
    const std::string_view text = record.Text(i);
    replay->text.valid = std::min<std::size_t>(replay->text.valid, SharedLengthPadded(last, text));
    // Most words with similar codes are still far from the word, and most of such a word is
    // weighed already: what its last characters can take off may not bring it near enough.
    int least = 0;
    if (bounded && text.size() < 64 && a < 16 && replay->text.Least(aids.word, text, replay->text.valid, least) &&
        least > most(text.size(), a)) {
      ++i;
      continue;
    }
    const int b = replay->text.DistanceTo(aids.word, text);
    last = text;
    if (!FarMatch(b, static_cast<int>(text.size()), a, l) && aids.index.IndexOf(*WalkList_, text) < 0)
      WalkList_->Add(AnsiString(text));
    ++i;
  }
}

}  // namespace lexium
