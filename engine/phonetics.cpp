#include "engine/phonetics.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace lexium {
namespace {

// One row of a rule set: blank-separated sources sharing an output and a consumed length.
struct RuleRow {
  const char* sources;
  const char* output;
  int consumed;
};

constexpr RuleRow kEnglishRules[] = {
    {"b", "b", 1},
    {"cia", "x", 1},
    {"ch", "x", 2},
    {"ci ce cy", "s", 1},
    {"c", "k", 1},
    {"dge dgy dgi", "j", 2},
    {"d", "t", 1},
    {"f", "f", 1},
    {"gha ghe ghi gho ghu ghy", "k", 2},
    {"gh", "", 2},
    {"gn", "n", 2},
    {"gi ge gy", "j", 1},
    {"g", "k", 1},
    {"h", "h", 1},
    {"aha ahe ahi aho ahu eha ehe ehi eho ehu iha ihe ihi iho ihu "
     "oha ohe ohi oho ohu uha uhe uhi uho uhu", "h", 2},
    {"ah eh ih oh uh", "", 2},
    {"j", "j", 1},
    {"ck", "k", 2},
    {"k", "k", 1},
    {"lly", "ly", 3},
    {"ly", "ly", 2},
    {"l", "l", 1},
    {"m", "m", 1},
    {"n", "n", 1},
    {"ph", "f", 2},
    {"p", "p", 1},
    {"q", "k", 1},
    {"r", "r", 1},
    {"sh", "x", 2},
    {"sio sia", "x", 1},
    {"s", "s", 1},
    {"tia tio", "x", 1},
    {"th", "0", 2},
    {"tch", "x", 3},
    {"t", "t", 1},
    {"v", "f", 1},
    {"wa we wi wo wu wy", "w", 1},
    {"x", "ks", 1},
    {"ya ye yi yo yu", "y", 1},
    {"yy", "y", 2},
    {"z", "s", 1},
};

// Letters of code page 1251.
constexpr RuleRow kRussianRules[] = {
    {"\xE1", "\xE1\xFC", 1},          // б -> бь
    {"\xE2", "\xE2\xFC", 1},          // в -> вь
    {"\xE3", "\xE3\xFC", 1},          // г -> гь
    {"\xE4", "\xF2", 1},              // д -> т
    {"\xE7", "\xF1", 1},              // з -> с
    {"\xEA", "\xE3", 1},              // к -> г
    {"\xEB", "\xEB\xFC", 1},          // л -> ль
    {"\xEC", "\xEC\xFC", 1},          // м -> мь
    {"\xED", "\xED\xFC", 1},          // н -> нь
    {"\xEF", "\xEF\xFC", 1},          // п -> пь
    {"\xF0", "\xF0\xFC", 1},          // р -> рь
    {"\xF1", "\xF1\xFC", 1},          // с -> сь
    {"\xF2", "\xF2\xFC", 1},          // т -> ть
    {"\xE6", "\xF8", 1},              // ж -> ш
    {"\xEE", "\xE0", 1},              // о -> а
    {"\xEE\xF0\xEE", "\xEE\xF0\xE0", 3},  // оро -> ора
    {"\xEE\xEB\xEE", "\xEE\xEB\xE0", 3},  // оло -> ола
    {"\xED\xED", "\xED", 2},          // нн -> н
    {"\xF1\xF1", "\xF1", 2},          // сс -> с
    {"\xE5\xE5", "\xE5", 2},          // ее -> е
    {"\xE6\xE8", "\xE6\xFB", 2},      // жи -> жы
    {"\xF8\xE8", "\xF8\xFB", 2},      // ши -> шы
    {"\xF9", "\xF8\xFC", 1},          // щ -> шь
    {"\xF9\xF3", "\xF8\xFE", 2},      // щу -> шю
    {"\xF1\xF7", "\xF9", 2},          // сч -> щ
    {"\xF1\xF8", "\xF8", 1},          // сш -> ш
};

constexpr RuleRow kFrenchRules[] = {
    {"b p", "b", 1}, {"c k q", "c", 1}, {"d t", "d", 1}, {"l", "l", 1}, {"m n", "m", 1},
    {"r", "r", 1},   {"g j", "g", 1},   {"x z s", "x", 1}, {"f v", "f", 1},
};

constexpr RuleRow kClassMapRules[] = {
    {"b f p v", "b", 1}, {"c g j k q s x z", "k", 1}, {"d t", "d", 1},
    {"l", "l", 1},       {"m n", "m", 1},             {"r", "r", 1},
};

constexpr int kLangEnglish = 9;
constexpr int kLangFrench = 12;
constexpr int kLangRussian = 25;

// Words up to this length are lower-cased on the stack.
constexpr std::size_t kWordBufferSize = 512;

}  // namespace

void TPhoneticCode::Append(std::string_view text) {
  if (!spilled_ && length_ + text.size() <= kBufferSize) {
    if (!text.empty()) std::memcpy(buffer_ + length_, text.data(), text.size());
  } else {
    if (!spilled_) {
      heap_.assign(buffer_, length_);
      spilled_ = true;
    }
    heap_.append(text);
  }
  length_ += text.size();
}

TReplaceNode::~TReplaceNode() { TReplaceNode::ClearRules(); }

bool TReplaceNode::Match(std::string_view Text, int Position, std::string_view& Output,
                         int& Consumed) const {
  // The deepest node on the path that ends a rule: the longest source wins.
  const TReplaceNode* found = nullptr;
  const TReplaceNode* node = this;
  std::size_t index = Position >= 1 ? static_cast<std::size_t>(Position - 1) : Text.size();
  for (;;) {
    if (node->HasRuleOutput_) found = node;
    if (index >= Text.size()) break;
    const TReplaceNode* child = node->ChildTable_[static_cast<unsigned char>(Text[index])].get();
    if (child == nullptr) break;
    node = child;
    ++index;
  }
  if (found == nullptr) return false;
  Output = found->RuleOutput_;
  Consumed = found->ConsumedLength_;
  return true;
}

std::unique_ptr<TReplaceNode> TReplaceNode::Create() const {
  return std::make_unique<TReplaceNode>();
}

void TReplaceNode::ClearRules() {
  // Children are taken apart one level at a time, so a long source cannot exhaust the stack.
  std::vector<std::unique_ptr<TReplaceNode>> pending;
  auto detach = [&pending](TReplaceNode& node) {
    if (!node.HasChildren_) return;
    for (auto& child : node.ChildTable_)
      if (child) pending.push_back(std::move(child));
    node.HasChildren_ = false;
  };
  detach(*this);
  while (!pending.empty()) {
    std::unique_ptr<TReplaceNode> node = std::move(pending.back());
    pending.pop_back();
    detach(*node);
  }
  // The node's own rule goes too, or a rule for the empty source would outlive a reload.
  HasRuleOutput_ = false;
  RuleOutput_.clear();
  ConsumedLength_ = 1;
}

void TReplaceNode::AddRule(std::string_view Source, std::string_view Output, int Consumed) {
  TReplaceNode* node = this;
  for (const char c : Source) {
    node->HasChildren_ = true;
    std::unique_ptr<TReplaceNode>& child = node->ChildTable_[static_cast<unsigned char>(c)];
    if (!child) child = node->Create();
    node = child.get();
  }
  node->HasRuleOutput_ = true;
  node->RuleOutput_.assign(Output);
  node->ConsumedLength_ = std::max(Consumed, 1);
}

namespace {

// The rule set a language uses, by the LANGID's low byte.
std::size_t RuleSetOf(int LANGID) {
  switch (LANGID & 0xFF) {
    case kLangEnglish:
      return 0;
    case kLangRussian:
      return 1;
    case kLangFrench:
      return 2;
    default:
      return 3;
  }
}

}  // namespace

void TPhoneticsMap::ClearRules() {
  RulesAsLoaded_ = false;
  TReplaceNode::ClearRules();
}

void TPhoneticsMap::AddRule(std::string_view Source, std::string_view Output, int Consumed) {
  RulesAsLoaded_ = false;
  TReplaceNode::AddRule(Source, Output, Consumed);
}

void TPhoneticsMap::KeepRules(TKeptRules& Kept) {
  // Leaves this map as ClearRules does.
  Kept.children = std::move(ChildTable_);
  for (auto& child : ChildTable_) child.reset();
  Kept.has_children = HasChildren_;
  Kept.has_output = HasRuleOutput_;
  Kept.output = std::move(RuleOutput_);
  Kept.consumed = ConsumedLength_;
  Kept.kept = true;
  HasChildren_ = false;
  HasRuleOutput_ = false;
  RuleOutput_.clear();
  ConsumedLength_ = 1;
}

void TPhoneticsMap::TakeKeptRules(TKeptRules& Kept) {
  ChildTable_ = std::move(Kept.children);
  for (auto& child : Kept.children) child.reset();
  HasChildren_ = Kept.has_children;
  HasRuleOutput_ = Kept.has_output;
  RuleOutput_ = std::move(Kept.output);
  Kept.output.clear();
  ConsumedLength_ = Kept.consumed;
  Kept.kept = false;
  RulesAsLoaded_ = true;
}

void TPhoneticsMap::LoadLanguageRules(int LANGID) {
  if (LANGID == RuleLanguage_) return;
  const std::size_t set = RuleSetOf(LANGID);
  // A descendant may build or change its trie in ways of its own: it is built afresh.
  const bool plain = typeid(*this) == typeid(TPhoneticsMap);
  if (plain && RulesAsLoaded_ && RuleLanguage_ >= 0 && RuleSetOf(RuleLanguage_) != set)
    KeepRules(KeptRules_[RuleSetOf(RuleLanguage_)]);
  else
    ClearRules();
  RuleLanguage_ = LANGID;
  if (plain && KeptRules_[set].kept) {
    TakeKeptRules(KeptRules_[set]);
    return;
  }
  const RuleRow* begin;
  const RuleRow* end;
  switch (set) {
    case 0:
      begin = std::begin(kEnglishRules), end = std::end(kEnglishRules);
      break;
    case 1:
      begin = std::begin(kRussianRules), end = std::end(kRussianRules);
      break;
    case 2:
      begin = std::begin(kFrenchRules), end = std::end(kFrenchRules);
      break;
    default:
      begin = std::begin(kClassMapRules), end = std::end(kClassMapRules);
      break;
  }
  for (const RuleRow* row = begin; row != end; ++row) {
    std::string_view sources = row->sources;
    while (!sources.empty()) {
      const std::size_t blank = std::min(sources.find(' '), sources.size());
      AddRule(sources.substr(0, blank), row->output, row->consumed);
      sources.remove_prefix(std::min(blank + 1, sources.size()));
    }
  }
  RulesAsLoaded_ = true;
}

void TPhoneticsMap::SetDepth(int N) {
  if (N >= 1) Depth_ = N;
}

namespace {

// What the encoding steps read of the map's settings.
struct StepRules {
  std::size_t depth;
  bool remove_duplicates;
  bool english;
};

// The encoding loop over w[0, n), from the step at `position` on. When `final`, the word
// ends at n and every step is taken; otherwise only the steps that no further character
// can change. match(position, output, consumed, open) finds the rule at a position; open
// tells that a further character could make it find another.
template <class Code, class Match>
void TakeSteps(Code& code, std::size_t& position, long long& budget, bool& previous_unmatched,
               bool& complete, const char* w, std::size_t n, bool final, const StepRules& rules,
               Match match) {
  while (!complete && position < n) {
    if (position < rules.depth) {  // verbatim, outside the budget
      code.Append(std::string_view(w + position, 1));
      ++position;
      continue;
    }
    std::string_view output;
    int consumed = 1;
    bool open = false;
    const bool found = match(position, output, consumed, open);
    if (!final && open) return;
    if (found) {
      // A rule added from outside may claim more than is left.
      const std::size_t take = static_cast<std::size_t>(std::max(consumed, 1));
      if (!final && position + take > n) return;
      const bool duplicate = rules.remove_duplicates && !code.Empty() && consumed == 1 &&
                             !previous_unmatched && !output.empty() &&
                             code.Last() == output.front();
      if (!duplicate) {
        code.Append(output);
        budget -= static_cast<long long>(output.size());
        if (budget <= 0) {
          complete = true;
          return;
        }
      }
      previous_unmatched = false;
      position += std::min(take, n - position);
    } else {
      // A lone final "y" is kept in English, outside the budget.
      if (w[position] == 'y' && rules.english && position + 1 == n) {
        if (!final) return;
        code.Append("y");
      }
      previous_unmatched = true;
      ++position;
    }
  }
}

}  // namespace

void TPhoneticsMap::EncodeWord(std::string_view Word, TPhoneticCode& Code) const {
  Code.Clear();
  if (Word.empty()) return;

  char stack_buffer[kWordBufferSize];
  AnsiString heap_buffer;
  char* lowered = stack_buffer;
  if (Word.size() > kWordBufferSize) {
    heap_buffer.assign(Word);
    lowered = heap_buffer.data();
  } else {
    std::memcpy(stack_buffer, Word.data(), Word.size());
  }
  platform::CharLowerBuffA(lowered, Word.size());

  const StepRules rules{static_cast<std::size_t>(std::max(Depth_, 0)), RemoveDuplicates_,
                        (RuleLanguage_ & 0xFF) == kLangEnglish};
  std::size_t position = 0;
  long long budget = CodeLimit_;  // wide enough that no limit and output can wrap it
  bool previous_unmatched = false, complete = false;
  TakeSteps(Code, position, budget, previous_unmatched, complete, lowered, Word.size(), true,
            rules, [&](std::size_t at, std::string_view& output, int& consumed, bool&) {
              return Match(std::string_view(lowered + at, Word.size() - at), 1, output, consumed);
            });
}

void TPhoneticsMap::StartCode(TCodeProgress& Progress) const {
  Progress = TCodeProgress();
  Progress.budget = CodeLimit_;
}

void TPhoneticsMap::StepCode(TCodeProgress& Progress, const char* Lower, std::size_t n,
                             bool final) const {
  const StepRules rules{static_cast<std::size_t>(std::max(Depth_, 0)), RemoveDuplicates_,
                        (RuleLanguage_ & 0xFF) == kLangEnglish};
  std::size_t position = Progress.position;
  // The rule Match finds, read through the trie's public face: this map is no descendant.
  auto match = [this, Lower, n](std::size_t at, std::string_view& output, int& consumed,
                                bool& open) {
    const TReplaceNode* found = nullptr;
    const TReplaceNode* node = this;
    for (std::size_t i = at;; ++i) {
      if (node->HasRuleOutput()) found = node;
      if (i >= n) {
        open = node->HasChildren();
        break;
      }
      const TReplaceNode* child = node->Child(static_cast<unsigned char>(Lower[i]));
      if (child == nullptr) break;
      node = child;
    }
    if (found == nullptr) return false;
    output = found->RuleOutput();
    consumed = found->ConsumedLength();
    return true;
  };
  TakeSteps(Progress, position, Progress.budget, Progress.previous_unmatched, Progress.complete,
            Lower, n, final, rules, match);
  Progress.position = static_cast<std::uint16_t>(position);
}

AnsiString TPhoneticsMap::EncodeWord(std::string_view Word) const {
  TPhoneticCode code;
  EncodeWord(Word, code);
  return code.Text();
}

bool TPhoneticsMap::DistanceAllowed(std::string_view Word, int Distance) const {
  const long long divisor = Divisor_ < 1 ? 1 : Divisor_;
  const long long limit = static_cast<long long>(Word.size()) / divisor;
  return Distance <= limit && Distance <= MaxDistance_;
}

}  // namespace lexium
