// The phonetic walk from records of earlier walks (see TWalkRecord): what a walk through
// the graph would weigh, in its order, without the graph.
#include <algorithm>
#include <array>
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

std::uint16_t SharedLength(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < most && a[i] == b[i]) ++i;
  return static_cast<std::uint16_t>(i);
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
    for (std::size_t k = valid; k < text.size(); ++k) {
      columns[k + 1] = columns[k];
      pattern.Step(columns[k + 1], text[k]);
    }
    valid = text.size();
    return pattern.Finish(columns[text.size()], text);
  }
};

}  // namespace

// A replay's trails of the word's and its code's columns.
struct TMainDictionary::TReplay {
  TColumnTrail text, code;
};

// The running recording: the record it fills, the path in lower case, and its counts.
struct TMainDictionary::TRecording {
  TWalkRecord& record;
  TReplay& replay;  // the word ends weighed as they are recorded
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
  auto replay = StartReplay();
  TRecording recording{record, *replay, {}, 0};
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
  const int listed = WalkList_->Count();
  RecordWords(start, position, code, stepwise && !code.overflow, true, recording);
  if (record.usable) {
    record.recorded = true;
    return true;
  }
  // The walk as recorded could have ended otherwise: what it added goes, and it is
  // walked as before, now and from then on.
  while (WalkList_->Count() > listed) WalkList_->Delete(WalkList_->Count() - 1);
  WalkAids_->index.Bind(WalkList_);
  WalkAids_->ended = false;
  record.Drop();
  return false;
}

void TMainDictionary::RecordWords(const Node& node, std::size_t position, TCodeProgress code, bool stepwise,
                                  bool emit, TRecording& recording) {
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
    AnsiString& text = WalkAids_->text;
    ToEngineText(static_cast<int>(DictCodePage_), WalkBuffer_, text);
    record.text_shared.push_back(entry == 0 ? 0 : SharedLength(text, record.Text(entry - 1)));
    record.texts += text;
    record.text_end.push_back(static_cast<std::uint32_t>(record.texts.size()));
    TCodeProgress finished = code;
    if (stepwise) WalkMap_->FinishCode(finished, recording.lowered, position + 1);
    std::string_view word_code;
    if (stepwise && !finished.overflow) {
      word_code = finished.View();
    } else {
      WalkMap_->EncodeWord(text, CandidateCode_);
      word_code = CandidateCode_.View();
    }
    record.code_shared.push_back(entry == 0 ? 0 : SharedLength(word_code, record.Code(entry - 1)));
    record.codes += word_code;
    record.code_end.push_back(static_cast<std::uint32_t>(record.codes.size()));
    record.after.push_back(0);
    // The columns hold as far as this entry shares the last one weighed.
    TReplay& replay = recording.replay;
    replay.text.valid = std::min<std::size_t>(replay.text.valid, record.text_shared[entry]);
    replay.code.valid = std::min<std::size_t>(replay.code.valid, record.code_shared[entry]);
    // Below a word the walk prunes, nothing is weighed; it is still recorded.
    if (emit && !WalkAids_->ended && WeighRecorded(record, entry, replay)) emit = false;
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
    if (NodeAt(index, child)) RecordWords(child, next, code, stepwise, emit, recording);
  }
}

std::unique_ptr<TMainDictionary::TReplay> TMainDictionary::StartReplay() const {
  auto replay = std::make_unique<TReplay>();
  WalkAids_->code.Start(replay->code.columns[0]);
  WalkAids_->word.Start(replay->text.columns[0]);
  return replay;
}

bool TMainDictionary::WeighRecorded(const TWalkRecord& record, std::size_t entry, TReplay& replay) {
  TWalkAids& aids = *WalkAids_;
  const std::string_view code = record.Code(entry);
  const int a = replay.code.DistanceTo(aids.code, code);
  const int l = WalkCodeLength_;
  if (!SimilarCode(code, WalkCode_, a)) return static_cast<int>(code.size()) > l;
  if (WalkList_->Count() > kWalkListLimit) {
    aids.ended = true;
    return true;
  }
  const std::string_view text = record.Text(entry);
  const int b = replay.text.DistanceTo(aids.word, text);
  const int n = static_cast<int>(text.size());
  if (FarMatch(b, n, a, l)) return false;
  if (aids.index.IndexOf(*WalkList_, text) < 0) WalkList_->Add(AnsiString(text));
  return false;
}

void TMainDictionary::ReplayWalk(const TWalkRecord& record) {
  auto replay = StartReplay();
  const std::size_t total = record.after.size();
  for (std::size_t i = 0; i < total && !WalkAids_->ended;) {
    const bool prune = WeighRecorded(record, i, *replay);
    const std::size_t next = prune ? record.after[i] : i + 1;
    if (next >= total) break;
    // The columns hold as far as the next entry shares the last one weighed.
    replay->text.valid = std::min<std::size_t>(
        replay->text.valid, prune ? SharedLength(record.Text(i), record.Text(next)) : record.text_shared[next]);
    replay->code.valid = std::min<std::size_t>(
        replay->code.valid, prune ? SharedLength(record.Code(i), record.Code(next)) : record.code_shared[next]);
    i = next;
  }
}

}  // namespace lexium
