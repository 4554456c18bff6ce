#include "engine/suggestions_generator.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "engine/case_table.h"

namespace lexium {
namespace {

// The extra letters of a language, appended to both letter sets.
struct LanguageLetters {
  int langid;     // the LANGID, or -1 to match on the low byte
  int low_byte;   // used when langid is -1
  const char* letters;
};

constexpr LanguageLetters kLanguageLetters[] = {
    {1029, 0,
     "\xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A\x9D\xFA\xF9\xFD\x9E"
     "\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E"},
    {-1, 12, "\x9C"},
    {1049, 0, "\xB2\xA2\xB1\xA1\xBC\xAC\xB6\xA6"},
    {1045, 0,
     "\xB9\xE6\xEA\xB3\xB3\xF1\xF3\x9C\xBF\x9F\xA5\xC6\xCA\xA3\xD1\xD3\x8C\xAF\x8F"},
};

// Splits are not offered in this language unless the edit kinds are set explicitly.
constexpr int kLangSwedish = 1053;

AnsiString DefaultUsageLetters() {
  AnsiString s = "'abcdefghijklmnopqrstuvwxyz\xD7\xDE\xDF";
  for (int c = 0xE0; c <= 0xFF; ++c) s += static_cast<char>(c);
  return s + "\xB8\xA8\xB9\xB3\xBF";
}

AnsiString DefaultStartLetters() {
  AnsiString s = "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int c = 0xC0; c <= 0xFF; ++c) s += static_cast<char>(c);
  return s + "\xB8\xA8\xB9\xB3\xBF";
}

bool IsAllLower(std::string_view s) { return CaseTable().AllLower(s); }

bool IsAllUpper(std::string_view s) { return CaseTable().AllUpper(s); }

void AppendMissing(AnsiString& set, std::string_view letters) {
  for (const char c : letters)
    if (set.find(c) == AnsiString::npos) set += c;
}

// Puts the start letters in place of the usage letters for one run, and back on every path.
class UsageLettersSwap {
 public:
  UsageLettersSwap(AnsiString& usage, const AnsiString& start)
      : usage_(usage), saved_(std::move(usage)) {
    usage_ = start;
  }
  ~UsageLettersSwap() { usage_ = std::move(saved_); }
  UsageLettersSwap(const UsageLettersSwap&) = delete;
  UsageLettersSwap& operator=(const UsageLettersSwap&) = delete;

 private:
  AnsiString& usage_;
  AnsiString saved_;
};


std::uint32_t Fold32(std::uint64_t h) { return static_cast<std::uint32_t>(h ^ (h >> 29) ^ (h >> 32)); }

std::uint32_t FoldedHash(std::string_view text) {
  const TCaseTable& fold = CaseTable();
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : text) {
    h ^= static_cast<unsigned char>(fold.Lower(c));
    h *= 1099511628211ull;
  }
  return Fold32(h);
}

std::uint32_t ExactHash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return Fold32(h);
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && platform::AnsiCompareText(a, b) == 0;
}

}  // namespace

void TCandidateIndex::Bind(const TStringList* list) {
  list_ = list;
  seen_ = 0;
  folded_.indexed = exact_.indexed = 0;
  // A new stamp frees every slot; the slots are cleared only when the stamps come round.
  if (++stamp_ == 0) {
    for (Table* table : {&folded_, &exact_}) std::fill(table->slots.begin(), table->slots.end(), Slot{});
    stamp_ = 1;
  }
}

template <typename Same>
TCandidateIndex::Slot& TCandidateIndex::Probe(Table& table, std::uint32_t hash, Same same) {
  const std::size_t mask = table.slots.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = table.slots[at];
    if (slot.stamp != stamp_ || (slot.hash == hash && same(slot.index))) return slot;
  }
}

void TCandidateIndex::Reserve(Table& table, std::size_t count) {
  std::size_t size = table.slots.empty() ? 64 : table.slots.size();
  while (size < 2 * count) size *= 2;
  if (size == table.slots.size()) return;
  std::vector<Slot> held(size);
  held.swap(table.slots);
  for (const Slot& slot : held)
    if (slot.stamp == stamp_) Probe(table, slot.hash, [](int) { return false; }) = slot;
}

void TCandidateIndex::Catch(Table& table, bool folded) {
  const int count = list_->Count();
  if (count < seen_) Bind(list_);
  seen_ = count;
  Reserve(table, static_cast<std::size_t>(count));
  const TStringList& list = *list_;
  for (; table.indexed < count; ++table.indexed) {
    const std::string_view text = list[table.indexed];
    const std::uint32_t hash = folded ? FoldedHash(text) : ExactHash(text);
    Slot& slot = folded ? Probe(table, hash, [&](int held) { return SameText(list[held], text); })
                        : Probe(table, hash, [&](int held) { return list[held] == text; });
    // A later entry equal to one held is never the one found.
    if (slot.stamp != stamp_) slot = Slot{stamp_, hash, table.indexed};
  }
}

int TCandidateIndex::IndexOf(const TStringList& list, std::string_view text) {
  if (list.Sorted() || list.CaseSensitive()) return list.IndexOf(text);
  if (&list != list_) Bind(&list);
  Catch(folded_, true);
  const Slot& slot = Probe(folded_, FoldedHash(text), [&](int held) { return SameText(list[held], text); });
  return slot.stamp == stamp_ ? slot.index : -1;
}

bool TCandidateIndex::AddMissing(TStringList& list, std::string_view text) {
  if (list.Sorted() || list.CaseSensitive()) {
    if (list.IndexOf(text) >= 0) return false;
    list.Add(text);
    return true;
  }
  // Mostly the walk's own additions came last: nothing to take in, room to spare.
  const int index = list.Count();
  if (&list != list_ || index != seen_ || folded_.indexed != index) {
    if (&list != list_) Bind(&list);
    Catch(folded_, true);
  }
  // The free slot found stays free.
  if (2 * (static_cast<std::size_t>(index) + 1) > folded_.slots.size()) Reserve(folded_, static_cast<std::size_t>(index) + 1);
  const std::uint32_t hash = FoldedHash(text);
  Slot& slot = Probe(folded_, hash, [&](int held) { return SameText(list[held], text); });
  if (slot.stamp == stamp_) return false;
  list.Add(text);
  // Taken in at once when the list took the text as its next entry; else at the next look-up.
  if (list_ == &list && folded_.indexed == index && list.Count() == index + 1 && list[index] == text) {
    slot = Slot{stamp_, hash, index};
    folded_.indexed = seen_ = index + 1;
  }
  return true;
}

bool TCandidateIndex::Holds(const TStringList& list, std::string_view text) {
  if (list.Sorted() || list.CaseSensitive()) {
    for (int i = 0; i < list.Count(); ++i)
      if (list[i] == text) return true;
    return false;
  }
  if (&list != list_) Bind(&list);
  Catch(exact_, false);
  return Probe(exact_, ExactHash(text), [&](int held) { return list[held] == text; }).stamp == stamp_;
}

TSuggestionsGenerator::TSuggestionsGenerator()
    : UsageLetters_(DefaultUsageLetters()), StartLetters_(DefaultStartLetters()) {
  SetDefaultEditKinds(true);
}

void TSuggestionsGenerator::SetLanguage(int LANGID) {
  if (LANGID == GeneratorLanguage_) return;
  GeneratorLanguage_ = LANGID;
  SetDefaultEditKinds(UseDefaultEditKinds_);
  for (const LanguageLetters& row : kLanguageLetters) {
    const bool matches = row.langid == -1 ? (LANGID & 0xFF) == row.low_byte : LANGID == row.langid;
    if (!matches) continue;
    // Each letter once: switching languages back and forth must not grow the sets.
    AppendMissing(UsageLetters_, row.letters);
    AppendMissing(StartLetters_, row.letters);
  }
}

void TSuggestionsGenerator::SetDefaultEditKinds(bool UseDefaults) {
  UseDefaultEditKinds_ = UseDefaults;
  if (!UseDefaults) return;
  EditKinds_ = ekAll;
  if (GeneratorLanguage_ == kLangSwedish) EditKinds_ &= static_cast<std::uint8_t>(~ekSplit);
}

void TSuggestionsGenerator::SetEditKinds(std::uint8_t Kinds) {
  EditKinds_ = Kinds;
  SetDefaultEditKinds(false);
}

bool TSuggestionsGenerator::AddSuggestion(std::string_view Text) {
  if (CandidateList_ == nullptr) return false;
  // Every entry is compared, not only the first equal ignoring case: "Teh" run twice
  // would otherwise add "TeX" again behind "Tex".
  if (index_.Holds(*CandidateList_, Text)) return false;
  CandidateList_->Add(Text);
  return true;
}

bool TSuggestionsGenerator::IsWord(const char* Text) const {
  bool exists = false;
  if (ExistsCallback_) ExistsCallback_(Text, exists);
  return exists;
}

bool TSuggestionsGenerator::TryCandidate(const char* Candidate) {
  const std::size_t length = std::strlen(Candidate);
  if (length < 2) return false;
  if (!IsWord(Candidate)) return false;
  // Tested before adding, so the list can end one past the limit.
  if (LimitExceeded()) return true;
  const std::string_view candidate(Candidate, length);
  if (IsAllLower(SourceWord_) && !IsAllLower(candidate)) {
    bool lower_is_word;
    if (length < kCandidateBufferSize) {
      std::memcpy(lowered_, Candidate, length + 1);
      platform::CharLowerBuffA(lowered_, length);
      lower_is_word = IsWord(lowered_);
    } else {
      lower_is_word = IsWord(platform::AnsiLowerCase(candidate).c_str());
    }
    if (lower_is_word) return false;
  }
  AddSuggestion(candidate);
  return false;
}

std::size_t TSuggestionsGenerator::RunSize() const {
  // The steps trust the fields only as far as the buffers and the word reach.
  if (WordSize_ <= 0) return 0;
  return std::min({static_cast<std::size_t>(WordSize_), SourceWord_.size(),
                   static_cast<std::size_t>(kMaxWordSize)});
}

bool TSuggestionsGenerator::TryLetters(std::size_t index, const AnsiString& letters) {
  // Indexed afresh each time: a callback may change the letter sets.
  const std::array<bool, 256>* unusable = index > 0 ? UnusableLetters_ : UnusableFirstLetters_;
  std::array<bool, 256> follows{};
  const bool hinted = FollowersHint_ && *FollowersHint_ &&
                      (*FollowersHint_)(std::string_view(buffer_, index), std::string_view(buffer_ + index + 1), follows);
  for (std::size_t k = 0; k < letters.size(); ++k) {
    const auto u = static_cast<unsigned char>(letters[k]);
    // No word, so no call.
    if ((unusable && (*unusable)[u]) || (hinted && !follows[u])) continue;
    buffer_[index] = letters[k];
    if (TryCandidate(buffer_)) return true;
  }
  return false;
}

bool TSuggestionsGenerator::TryInsertions() {
  const char* word = SourceWord_.data();
  const std::size_t size = RunSize();
  // The new letter becomes character p (from 1); p = size + 1 appends it.
  for (std::size_t p = size + 1; p >= 1; --p) {
    std::memcpy(buffer_, word, p - 1);
    std::memcpy(buffer_ + p, word + p - 1, size - (p - 1));
    buffer_[size + 1] = '\0';
    if (TryLetters(p - 1, p >= 2 ? UsageLetters_ : StartLetters_)) return true;
  }
  return false;
}

bool TSuggestionsGenerator::TryTranspositions(int Distance) {
  const std::size_t size = RunSize();
  if (Distance < 1 || size <= static_cast<std::size_t>(Distance) + 1) return false;
  const std::size_t d = static_cast<std::size_t>(Distance);
  std::memcpy(buffer_, SourceWord_.data(), size);
  buffer_[size] = '\0';
  for (std::size_t i = size - d; i >= 1; --i) {
    std::swap(buffer_[i - 1], buffer_[i - 1 + d]);
    const bool exceeded = TryCandidate(buffer_);
    std::swap(buffer_[i - 1], buffer_[i - 1 + d]);
    if (exceeded) return true;
  }
  return false;
}

bool TSuggestionsGenerator::TryDeletions() {
  const char* word = SourceWord_.data();
  const std::size_t size = RunSize();
  for (std::size_t i = size; i >= 1; --i) {
    std::memcpy(buffer_, word, i - 1);
    std::memcpy(buffer_ + i - 1, word + i, size - i);
    buffer_[size - 1] = '\0';
    if (TryCandidate(buffer_)) return true;
  }
  return false;
}

bool TSuggestionsGenerator::TrySubstitutions() {
  const char* word = SourceWord_.data();
  const std::size_t size = RunSize();
  std::memcpy(buffer_, word, size);
  buffer_[size] = '\0';
  for (std::size_t i = size; i >= 1; --i) {
    if (TryLetters(i - 1, i >= 2 ? UsageLetters_ : StartLetters_)) return true;
    buffer_[i - 1] = word[i - 1];
  }
  return false;
}

bool TSuggestionsGenerator::TrySplits() {
  const char* word = SourceWord_.c_str();
  const std::size_t size = RunSize();
  for (std::size_t a = 2; a + 2 <= size; ++a) {
    std::memcpy(buffer_, word, a);
    buffer_[a] = '\0';
    if (IsWord(buffer_) && IsWord(word + a)) {
      if (LimitExceeded()) return true;
      // Only the halves are put to the callback, never the joined text.
      buffer_[a] = ' ';
      std::memcpy(buffer_ + a + 1, word + a, size - a);
      AddSuggestion(std::string_view(buffer_, size + 1));
    }
  }

  // A missing space after a full stop. The text before it must not be empty.
  const std::string_view source(word, size);
  const std::size_t stop = source.find('.');
  if (stop != std::string_view::npos && stop >= 1 && stop + 1 < size &&
      source.find('.', stop + 1) == std::string_view::npos &&
      platform::AnsiUpperChar(word[stop + 1]) == word[stop + 1]) {
    std::memcpy(buffer_, word, stop);
    buffer_[stop] = '\0';
    if (IsWord(buffer_) && IsWord(word + stop + 1) && !LimitExceeded()) {
      std::memcpy(buffer_, word, stop + 1);
      buffer_[stop + 1] = ' ';
      buffer_[stop + 2] = ' ';
      std::memcpy(buffer_ + stop + 3, word + stop + 1, size - stop - 1);
      AddSuggestion(std::string_view(buffer_, size + 2));
    }
  }
  return false;
}

void TSuggestionsGenerator::Generate(const AnsiString& Word, int Limit,
                                     const TExistsCallback& Callback,
                                     TStringList* CandidateList) {
  WordSize_ = static_cast<int>(std::min<std::size_t>(Word.size(), INT_MAX));
  if (Limit == -1) Limit = 65535;
  if (!Callback || CandidateList == nullptr || Word.empty() || Limit <= 0 ||
      WordSize_ > kMaxWordSize)
    return;
  SourceWord_ = Word;
  CandidateList_ = CandidateList;
  index_.Bind(CandidateList);
  ExistsCallback_ = Callback;
  CandidateLimit_ = Limit;

  LowerRun_ = IsAllLower(SourceWord_);
  std::optional<UsageLettersSwap> swap;
  if (!LowerRun_) swap.emplace(UsageLetters_, StartLetters_);

  if ((EditKinds_ & ekTransposition) && TryTranspositions(1)) return;
  if ((EditKinds_ & ekInsertion) && TryInsertions()) return;
  if ((EditKinds_ & ekDeletion) && TryDeletions()) return;
  if ((EditKinds_ & ekSubstitution) && TrySubstitutions()) return;
  if ((EditKinds_ & ekTransposition) && TryTranspositions(2)) return;
  if (EditKinds_ & ekSplit) TrySplits();
}

void TSuggestionsGenerator::GenerateCaseVariants(const AnsiString& Word, int Limit,
                                                 const TExistsCallback& Callback,
                                                 TStringList* CandidateList) {
  Generate(Word, Limit, Callback, CandidateList);
  if (IsAllUpper(Word) || IsAllLower(Word)) return;
  // A word that already looks capitalised is run a second time as it stands; deliberate.
  const AnsiString variant = platform::AnsiUpperChar(Word[0]) == Word[0]
                                 ? Word.substr(0, 1) + platform::AnsiLowerCase(Word.substr(1))
                                 : platform::AnsiLowerCase(Word);
  Generate(variant, Limit, Callback, CandidateList);
}

}  // namespace lexium
