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

// The set grows while it is searched, so a letter repeated within a row is taken once. Bytes such
// as 0xE1, already in the default run, add nothing.
void AppendMissing(AnsiString& set, std::string_view letters) {
  for (const char c : letters)
    if (set.find(c) == AnsiString::npos) set += c;
}

// Puts the start letters in place of the usage letters for one run, and back on every path.
class UsageLettersSwap {
 public:
  // With the sets exchanged, a word that is not all lower case gets capitals tried at each
  // position, not just the first.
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


// Texts that compare equal ignoring case must hash alike, or a probe would start at another slot
// and miss the entry; so each byte is folded first.
std::size_t FoldedHash(std::string_view text) {
  const TCaseTable& fold = CaseTable();
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : text) {
    h ^= static_cast<unsigned char>(fold.Lower(c));
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

std::size_t ExactHash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

void TCandidateIndex::Bind(const TStringList* list) {
  list_ = list;
  indexed_ = 0;
  std::fill(slots_.begin(), slots_.end(), -1);
  std::fill(exact_.begin(), exact_.end(), -1);
}

int TCandidateIndex::IndexOf(const TStringList& list, std::string_view text) {
  if (list.Sorted() || list.CaseSensitive()) return list.IndexOf(text);
  if (&list != list_) Bind(&list);
  Catch();
  // An empty list may have no table yet; the mask below would then wrap round and send the first
  // probe outside slots_.
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  // Insert walks the same path, and single slots are never freed, so a free slot proves the text
  // absent.
  for (std::size_t at = FoldedHash(text) & mask;; at = (at + 1) & mask) {
    const int index = slots_[at];
    if (index < 0) return -1;
    if (platform::AnsiCompareText((*list_)[index], text) == 0) return index;
  }
}

bool TCandidateIndex::Holds(const TStringList& list, std::string_view text) {
  if (list.Sorted() || list.CaseSensitive()) {
    for (int i = 0; i < list.Count(); ++i)
      if (list[i] == text) return true;
    return false;
  }
  if (&list != list_) Bind(&list);
  Catch();
  if (exact_.empty()) return false;
  const std::size_t mask = exact_.size() - 1;
  for (std::size_t at = ExactHash(text) & mask;; at = (at + 1) & mask) {
    const int index = exact_[at];
    if (index < 0) return false;
    if ((*list_)[index] == text) return true;
  }
}

void TCandidateIndex::Catch() {
  const int count = list_->Count();
  if (count < indexed_) Bind(list_);
  if (count == indexed_) return;
  // At most half full, so that every probe ends at a free slot soon.
  std::size_t size = slots_.empty() ? 64 : slots_.size();
  while (size < 2 * static_cast<std::size_t>(count)) size *= 2;
  if (size != slots_.size()) {
    slots_.assign(size, -1);
    exact_.assign(size, -1);
    indexed_ = 0;
  }
  for (; indexed_ < count; ++indexed_) Insert(indexed_);
}

void TCandidateIndex::Insert(int index) {
  const std::string_view text = (*list_)[index];
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = ExactHash(text) & mask;; at = (at + 1) & mask) {
    const int held = exact_[at];
    if (held < 0) {
      exact_[at] = index;
      break;
    }
    if ((*list_)[held] == text) return;  // a copy: the folded table holds the first already
  }
  for (std::size_t at = FoldedHash(text) & mask;; at = (at + 1) & mask) {
    const int held = slots_[at];
    if (held < 0) {
      slots_[at] = index;
      return;
    }
    // A later entry equal ignoring case is never the one found.
    if (platform::AnsiCompareText((*list_)[held], text) == 0) return;
  }
}

TSuggestionsGenerator::TSuggestionsGenerator()
    : UsageLetters_(DefaultUsageLetters()), StartLetters_(DefaultStartLetters()) {
  SetDefaultEditKinds(true);
}

void TSuggestionsGenerator::SetLanguage(int LANGID) {
  if (LANGID == GeneratorLanguage_) return;
  GeneratorLanguage_ = LANGID;
  // Must follow the assignment above, as the default kinds depend on the language; explicit kinds
  // pass through unchanged.
  SetDefaultEditKinds(UseDefaultEditKinds_);
  for (const LanguageLetters& row : kLanguageLetters) {
    // A row with -1 serves every language sharing its low byte: 1036 and 2060 both give 12.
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
  // The limit matters only once a further word turns up: from an empty list and a limit of 3, the
  // fourth is stored, as the count is then 3, and the fifth ends the run.
  if (!IsWord(Candidate)) return false;
  // Tested before adding, so the list can end one past the limit.
  if (LimitExceeded()) return true;
  const std::string_view candidate(Candidate, length);
  // A capitalised candidate for a lower-case word is dropped if its lower-case form is a word too:
  // for "ouse", "House" gives way to "house", which the start letters also produce. A name known
  // only with its capital is kept.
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
  // Size and word can disagree: Generate sets WordSize_ before its checks, so a call turned away
  // leaves the new size beside the old word.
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
    // Opens a gap at p - 1: for "cat" and p = 2, "c" stays at 0, "at" moves to 2 and 3, and the
    // letters go in at 1.
    std::memcpy(buffer_, word, p - 1);
    std::memcpy(buffer_ + p, word + p - 1, size - (p - 1));
    buffer_[size + 1] = '\0';
    if (TryLetters(p - 1, p >= 2 ? UsageLetters_ : StartLetters_)) return true;
  }
  return false;
}

bool TSuggestionsGenerator::TryTranspositions(int Distance) {
  const std::size_t size = RunSize();
  // Neighbours are swapped only from 3 characters up, letters one apart from 4.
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
    // Copies round character i: "cat" with i = 2 gives "ct". A one-letter word gives an empty
    // text, which TryCandidate turns down by length.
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
    // Restores the letter, or the next position would be tried with two letters changed.
    buffer_[i - 1] = word[i - 1];
  }
  return false;
}

bool TSuggestionsGenerator::TrySplits() {
  const char* word = SourceWord_.c_str();
  const std::size_t size = RunSize();
  // Each half keeps at least two characters, so "alot" is tried only as "al" and "ot".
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
  // Wants one stop only, text on both sides, and a next character equal to its own upper case,
  // which a digit is too. "end.The" becomes "end.  The": 7 characters plus 2 blanks.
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
  // Adds to the same list, so the limit also counts what the first run stored.
  Generate(variant, Limit, Callback, CandidateList);
}

}  // namespace lexium
