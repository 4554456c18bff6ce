// The phonetic map: replacement rules in a trie keyed by the bytes of their source, a
// built-in rule set per language, and the encoder that turns a word into a short code.
// The phonetic walk in main_dictionary.h compares these codes; spell_base.h owns the map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/code_page.h"
#include "platform/object.h"

namespace lexium {

using platform::AnsiString;

// A code built in a fixed buffer, so that encoding a word allocates nothing; only a code
// longer than the buffer (odd settings or rules) moves to the heap. Reuse one per walk.
class TPhoneticCode {
 public:
  static constexpr std::size_t kBufferSize = 128;

  void Clear() {
    length_ = 0;
    spilled_ = false;
    heap_.clear();
  }
  void Append(std::string_view text);
  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  char Last() const { return View()[length_ - 1]; }
  std::string_view View() const {
    return spilled_ ? std::string_view(heap_) : std::string_view(buffer_, length_);
  }
  AnsiString Text() const { return AnsiString(View()); }
  friend bool operator==(const TPhoneticCode& a, const TPhoneticCode& b) {
    return a.View() == b.View();
  }

 private:
  char buffer_[kBufferSize];
  std::size_t length_ = 0;
  bool spilled_ = false;
  AnsiString heap_;
};

// A word's code while the word is read one character at a time, as the phonetic walk reads
// dictionary words: every step that no further character can change is taken as soon as
// its characters are there, so the words below a graph node share the work of their common
// beginning. Small and fixed, so that the walk copies one per character.
struct TCodeProgress {
  static constexpr std::size_t kMaxCode = 16;

  void Append(std::string_view text) {
    if (length + text.size() > kMaxCode) {
      overflow = true;
      return;
    }
    for (const char c : text) code[length++] = c;
  }
  bool Empty() const { return length == 0; }
  char Last() const { return code[length - 1]; }
  std::string_view View() const { return std::string_view(code, length); }

  char code[kMaxCode];
  std::uint8_t length = 0;
  bool overflow = false;  // the code outgrew the buffer: encode the word whole instead
  bool complete = false;  // the budget is spent: no further character changes the code
  bool previous_unmatched = false;
  std::uint16_t position = 0;  // characters consumed by the steps taken
  long long budget = 0;
};

// One node of the rule trie; a node owns its children.
class TReplaceNode : public platform::TObject {
 public:
  TReplaceNode() = default;
  ~TReplaceNode() override;
  TReplaceNode(const TReplaceNode&) = delete;
  TReplaceNode& operator=(const TReplaceNode&) = delete;

  // The rule with the longest source that is a prefix of Text from Position (counted
  // from 1). Output views the rule's own text: valid until the rules change.
  virtual bool Match(std::string_view Text, int Position, std::string_view& Output,
                     int& Consumed) const;
  // Makes the nodes of the trie below this one.
  virtual std::unique_ptr<TReplaceNode> Create() const;
  // Frees every rule below this node and this node's own rule.
  virtual void ClearRules();
  // A later rule with the same source replaces the earlier one. A consumed length below
  // 1 counts as 1, so that encoding always moves on.
  virtual void AddRule(std::string_view Source, std::string_view Output, int Consumed);

  bool HasChildren() const { return HasChildren_; }
  const TReplaceNode* Child(unsigned char byte) const { return ChildTable_[byte].get(); }
  bool HasRuleOutput() const { return HasRuleOutput_; }
  const AnsiString& RuleOutput() const { return RuleOutput_; }
  int ConsumedLength() const { return ConsumedLength_; }

 protected:
  bool HasChildren_ = false;
  std::array<std::unique_ptr<TReplaceNode>, 256> ChildTable_;
  bool HasRuleOutput_ = false;
  AnsiString RuleOutput_;
  int ConsumedLength_ = 1;
};

// The map is itself the root of the trie.
class TPhoneticsMap : public TReplaceNode {
 public:
  TPhoneticsMap() = default;

  // Chosen by the low byte: 9 English, 25 Russian, 12 French, anything else the class
  // map. Asking for the LANGID already loaded keeps the rules as they are.
  virtual void LoadLanguageRules(int LANGID);
  // Values below 1 are ignored.
  virtual void SetDepth(int N);
  // The first Depth characters verbatim, then the rules' outputs within the budget.
  virtual void EncodeWord(std::string_view Word, TPhoneticCode& Code) const;
  AnsiString EncodeWord(std::string_view Word) const;
  // EncodeWord in steps, for a map whose operations are these (not a descendant's).
  // Lower holds the word's characters in lower case. Start begins a code; Advance takes the
  // steps over Lower[0, n) that no further character can change; Finish gives the code of
  // the word Lower[0, n) from what was advanced on its beginning.
  void StartCode(TCodeProgress& Progress) const;
  // Mostly one character is left, and it decides a rule of its own: that step is taken here.
  void AdvanceCode(TCodeProgress& Progress, const char* Lower, std::size_t n) const {
    if (Progress.complete || Progress.overflow || Progress.position >= n) return;
    const std::size_t left = n - Progress.position;
    if (left == 1 ? !StepLast(Progress, Lower[n - 1], false) : left != 2 || !StepTwo(Progress, Lower, n))
      StepCode(Progress, Lower, n, false);
  }
  void FinishCode(TCodeProgress& Progress, const char* Lower, std::size_t n) const {
    if (Progress.complete || Progress.overflow || Progress.position >= n) return;
    if (std::size_t{Progress.position} + 1 != n || !StepLast(Progress, Lower[n - 1], true))
      StepCode(Progress, Lower, n, true);
  }
  // Whether a phonetic match this far from Word stays among the suggestions.
  virtual bool DistanceAllowed(std::string_view Word, int Distance) const;
  // Rules changed from outside end the keeping of the loaded set (see KeptRules_).
  void ClearRules() override;
  void AddRule(std::string_view Source, std::string_view Output, int Consumed) override;

  int Depth() const { return Depth_; }
  bool RemoveDuplicates() const { return RemoveDuplicates_; }
  void SetRemoveDuplicates(bool value) { RemoveDuplicates_ = value; }
  int CodeLimit() const { return CodeLimit_; }
  void SetCodeLimit(int value) { CodeLimit_ = value; }
  // -1 until a rule set was loaded.
  int RuleLanguage() const { return RuleLanguage_; }
  // The rules are the set LoadLanguageRules built for RuleLanguage, unchanged since.
  bool RulesAsLoaded() const { return RulesAsLoaded_; }
  // Stored as given; DistanceAllowed treats a divisor below 1 as 1.
  int Divisor() const { return Divisor_; }
  void SetDivisor(int value) { Divisor_ = value; }
  int MaxDistance() const { return MaxDistance_; }
  void SetMaxDistance(int value) { MaxDistance_ = value; }

 protected:
  void StepCode(TCodeProgress& Progress, const char* Lower, std::size_t n, bool final) const;
  // StepCode's steps where c is the only character not yet consumed: its own rule, or none
  // (a longer one may follow unless final). False leaves the step to StepCode.
  bool StepLast(TCodeProgress& Progress, char c, bool final) const;
  // Not final, where two characters are left: the first waited for the second, which may
  // finish a rule of two. False, with nothing changed, leaves the steps to StepCode.
  bool StepTwo(TCodeProgress& Progress, const char* Lower, std::size_t n) const;
  // A rule found at the code's position: its output joins the code unless it repeats the
  // code's last character, and its characters are consumed. False: the budget is spent.
  bool TakeRule(TCodeProgress& Progress, const TReplaceNode& Rule, int Consumed) const;
  static constexpr int kEnglishLowByte = 9;

  int Depth_ = 1;
  bool RemoveDuplicates_ = true;
  int CodeLimit_ = 6;
  int RuleLanguage_ = -1;
  int Divisor_ = 2;
  int MaxDistance_ = 4;

 private:
  // The trie of a rule set as LoadLanguageRules built it. A plain map keeps the set it
  // leaves for when that set's language comes back: English suggestions load the class map
  // and English again for every word.
  struct TKeptRules {
    std::array<std::unique_ptr<TReplaceNode>, 256> children;
    bool has_children = false;
    bool has_output = false;
    AnsiString output;
    int consumed = 1;
    bool kept = false;
  };
  void KeepRules(TKeptRules& Kept);
  void TakeKeptRules(TKeptRules& Kept);
  static constexpr std::size_t kRuleSets = 4;  // English, Russian, French, the class map
  std::array<TKeptRules, kRuleSets> KeptRules_;
  bool RulesAsLoaded_ = false;  // the trie is the built set of RuleLanguage_, unchanged
};

// The inline steps of AdvanceCode and FinishCode: what StepCode's loop does in these cases.
inline bool TPhoneticsMap::TakeRule(TCodeProgress& Progress, const TReplaceNode& Rule, int Consumed) const {
  const std::string_view output = Rule.RuleOutput();
  const bool duplicate = RemoveDuplicates_ && Consumed == 1 && !Progress.Empty() && !Progress.previous_unmatched &&
                         !output.empty() && Progress.Last() == output.front();
  if (!duplicate) {
    Progress.Append(output);
    Progress.budget -= static_cast<long long>(output.size());
    if (Progress.budget <= 0) {
      Progress.complete = true;
      return false;
    }
  }
  Progress.previous_unmatched = false;
  Progress.position = static_cast<std::uint16_t>(Progress.position + Consumed);
  return true;
}

inline bool TPhoneticsMap::StepLast(TCodeProgress& Progress, char c, bool final) const {
  if (Progress.position < Depth_ || HasRuleOutput()) return false;
  const TReplaceNode* rule = Child(static_cast<unsigned char>(c));
  if (!final && rule != nullptr && rule->HasChildren()) return true;  // a longer rule may follow: wait
  if (rule == nullptr || !rule->HasRuleOutput()) {
    if (c == 'y' && (RuleLanguage_ & 0xFF) == kEnglishLowByte) {
      if (!final) return true;  // a lone final y is kept
      Progress.Append("y");
    }
    Progress.previous_unmatched = true;
    ++Progress.position;
    return true;
  }
  if (rule->ConsumedLength() != 1) return false;
  TakeRule(Progress, *rule, 1);
  return true;
}

inline bool TPhoneticsMap::StepTwo(TCodeProgress& Progress, const char* Lower, std::size_t n) const {
  if (Progress.position < Depth_ || HasRuleOutput()) return false;
  const TReplaceNode* first = Child(static_cast<unsigned char>(Lower[n - 2]));
  if (first == nullptr) return false;
  const TReplaceNode* second = first->Child(static_cast<unsigned char>(Lower[n - 1]));
  if (second != nullptr && second->HasChildren()) return true;  // a longer rule may follow: wait
  // The longest rule that starts at the first.
  const TReplaceNode* rule = second != nullptr && second->HasRuleOutput() ? second
                             : first->HasRuleOutput()                     ? first
                                                                          : nullptr;
  if (rule == nullptr) {
    Progress.previous_unmatched = true;
    ++Progress.position;
  } else {
    const int consumed = rule->ConsumedLength();
    if (consumed != 1 && (consumed != 2 || rule != second)) return false;
    if (!TakeRule(Progress, *rule, consumed)) return true;
  }
  if (Progress.position + std::size_t{1} == n && !StepLast(Progress, Lower[n - 1], false))
    StepCode(Progress, Lower, n, false);
  return true;
}

}  // namespace lexium
