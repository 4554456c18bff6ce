// The suggestion list: ranked corrections for a misspelt word from the mapping dictionary,
// the near-miss generator, the phonetic walk of the primary main dictionary and the
// learning dictionary. Members of TLexiumSpellBase (spell_base.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/case_table.h"
#include "engine/custom_dictionary.h"
#include "engine/main_dictionary.h"
#include "engine/phonetics.h"
#include "engine/spell_base.h"
#include "engine/suggestions_generator.h"
#include "engine/util.h"
#include "engine/word_distance.h"

namespace lexium {

namespace {


struct Entry {
  AnsiString text;
  std::int32_t rank;
};

// The fixed exchange sort: the order it leaves among equal values is part of the behaviour
// (values 2, 2, 1 end as the third, the second, the first).
// The scan runs over the ranks alone and the texts are moved once, to where it put them.
void ExchangeSort(std::vector<Entry>& entries) {
  const std::size_t n = entries.size();
  std::vector<std::int32_t> ranks(n);
  std::vector<std::uint32_t> from(n);
  for (std::size_t i = 0; i < n; ++i) {
    ranks[i] = entries[i].rank;
    from[i] = static_cast<std::uint32_t>(i);
  }
  bool moved = false;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    std::int32_t least = ranks[j];
    for (std::size_t k = j + 1; k < n; ++k)
      if (ranks[k] < least) {
        std::swap(least, ranks[k]);
        std::swap(from[j], from[k]);
        moved = true;
      }
    ranks[j] = least;
  }
  if (!moved) return;
  std::vector<Entry> sorted;
  sorted.reserve(n);
  for (std::size_t i = 0; i < n; ++i) sorted.push_back(std::move(entries[from[i]]));
  entries.swap(sorted);
}

// Drops the entries from index `from` on that `keep` rejects, in place. Should `keep` fail,
// the entries it has not decided on yet stay behind the ones kept so far.
template <typename Keep>
void KeepWhere(std::vector<Entry>& entries, std::size_t from, Keep keep) {
  std::size_t kept = from, next = from;
  auto close = [&] {
    if (kept == next) return;  // nothing dropped: no self-move
    const std::size_t undecided = entries.size() - next;
    std::move(entries.begin() + static_cast<std::ptrdiff_t>(next), entries.end(),
              entries.begin() + static_cast<std::ptrdiff_t>(kept));
    entries.resize(kept + undecided);
  };
  try {
    for (; next < entries.size(); ++next) {
      if (!keep(entries[next])) continue;
      if (kept != next) entries[kept] = std::move(entries[next]);
      ++kept;
    }
  } catch (...) {
    close();
    throw;
  }
  close();
}

}  // namespace

void TLexiumSpellBase::GetSuggestions(const AnsiString& Word, TStringList& List) {
  EnsureConfigLoaded();
  BuildSuggestionList(Word, FMaxSuggestions, List);
}

void TLexiumSpellBase::BuildSuggestionList(const AnsiString& Word, int Max, TStringList& List) {
  if (MappingDictionary) {
    AnsiString mapped;
    if (MappingDictionary->GetAutoCorrect(Word, mapped)) {
      if (mapped != Word) List.Add(mapped);  // never the word itself
      return;
    }
  }

  TStringList work;
  std::vector<Entry> entries;
  bool ranked = false;  // from the ranking on, the entries live in the vector
  // The caller's list receives what was gathered, also when a step fails.
  auto hand_over = [&] {
    if (ranked) {
      work.Clear();
      for (Entry& e : entries) work.AddObjectMoved(std::move(e.text), e.rank);
      entries.clear();
    }
    List.Assign(std::move(work));
  };
  // Near misses with a letter no dictionary holds are not even built, where the generator
  // and the look-ups are the component's own and so would only answer "no word".
  std::array<bool, 256> unusable, unusable_first;
  // Likewise letters that make no main dictionary word where they would stand (every such near
  // miss is a plain look-up there), nor in the forms the allowed cases look up: the near miss
  // with its first letter small, or all in small letters.
  AnsiString small_prefix, small_rest;
  const TSuggestionsGenerator::TFollowersHint followers = [&, this](std::string_view prefix, std::string_view rest,
                                                                    std::array<bool, 256>& follows) {
    auto mark = [this](std::string_view p, std::string_view r, std::array<bool, 256>& marked) {
      for (int i = 0; i < MainDictionaries.Count(); ++i)
        if (!MainDictionaries[i]->MarkFollowers(p, r, EnglishPossessives, marked)) return false;
      return true;
    };
    if (!mark(prefix, rest, follows)) return false;
    const TCaseTable& cases = CaseTable();
    if (FAllowedCases != cmNone) {
      const bool small_already = cases.AllLower(prefix) && cases.AllLower(rest);
      // The first letter small (a first letter tried is lowered by MarkFollowers itself).
      if (!small_already && !prefix.empty() && cases.Lower(prefix[0]) != prefix[0]) {
        small_prefix.assign(prefix);
        small_prefix[0] = cases.Lower(prefix[0]);
        if (!mark(small_prefix, rest, follows)) return false;
      }
      // All small: a capital is tried where its small letter would make a word.
      std::array<bool, 256> small{};
      if (!small_already) {
        small_prefix.assign(prefix);
        small_rest.assign(rest);
        for (char& c : small_prefix) c = cases.Lower(c);
        for (char& c : small_rest) c = cases.Lower(c);
        if (!mark(small_prefix, small_rest, small)) return false;
      }
      const std::array<bool, 256>& smalls = small_already ? follows : small;
      for (const char* c = cases.lowered; *c != '\0'; ++c)
        if (smalls[static_cast<unsigned char>(cases.Lower(*c))]) follows[static_cast<unsigned char>(*c)] = true;
      if (!small_already)
        AddMarks(follows, small);
    }
    // A possessive's ending is taken off before its stem is looked up.
    if (EnglishPossessives) follows['\''] = follows[0x92] = follows['s'] = follows['S'] = true;
    return true;
  };
  struct UnusableLetters {
    TSuggestionsGenerator* generator = nullptr;
    bool* mains_only = nullptr;
    ~UnusableLetters() {
      if (!generator) return;
      generator->SetUnusableLetters(nullptr, nullptr);
      generator->SetFollowersHint(nullptr);
      *mains_only = false;
    }
  } unusable_scope;
  if (SuggestionsGenerator && typeid(*SuggestionsGenerator) == typeid(TSuggestionsGenerator) &&
      UnusableNearMissLetters(unusable, unusable_first)) {
    unusable_scope.generator = SuggestionsGenerator;
    unusable_scope.mains_only = &near_misses_in_mains_only_;
    // No user dictionary holds an added word: the near misses are looked up in the main
    // dictionaries alone, as FindInAnyDictionary would find them.
    near_misses_in_mains_only_ = true;
    SuggestionsGenerator->SetUnusableLetters(&unusable, &unusable_first);
    SuggestionsGenerator->SetFollowersHint(&followers);
  }
  try {
    SuggestionsGenerator->GenerateCaseVariants(
        Word, Max, [this](const char* candidate, bool& exists) { CandidateIsWord(candidate, exists); },
        &work);
    const int generated = work.Count();
    std::vector<int> walked;  // beside the phonetic matches: their distances from Word, or -1

    if (FPhoneticSuggestions && MainDictionaries.Count() > 0) {
      TMainDictionary* primary = MainDictionaries[0];
      const int language = static_cast<int>(primary->Language());
      if (SoundMap->RuleLanguage() != language) {
        SoundMap->LoadLanguageRules(language);
        if (OnAdjustPhoneticsMap) OnAdjustPhoneticsMap(this);
      }
      primary->CollectPhoneticMatches(Word, *SoundMap, work, &walked);
      if ((SoundMap->RuleLanguage() & 0xFF) == 9 && work.Count() < 20 && ClassMapFollowUp) {
        SoundMap->LoadLanguageRules(0);  // the class map
        if (OnAdjustPhoneticsMap) OnAdjustPhoneticsMap(this);
        primary->CollectPhoneticMatches(Word, *SoundMap, work, &walked);
      }
    }

    // The walk weighed most of its matches against the word already.
    const bool beside = walked.size() == static_cast<std::size_t>(work.Count() - generated);
    entries.reserve(work.Count() + 1);
    for (int i = 0; i < work.Count(); ++i) {
      const int known = beside && i >= generated ? walked[static_cast<std::size_t>(i - generated)] : -1;
      entries.push_back({work[i], known >= 0 ? known : WordDistance(Word, work[i])});
    }
    ranked = true;
    // Phonetic matches too far from the word are dropped; generated ones never are.
    KeepWhere(entries, static_cast<std::size_t>(generated),
              [&](const Entry& e) { return SoundMap->DistanceAllowed(Word, e.rank); });

    if (LearningDictionary) {
      AnsiString learned;
      if (LearningDictionary->GetAutoCorrect(Word, learned)) {
        // The entry that is the correction byte for byte, wherever it stands: one that
        // differs only in case may come first, and a second copy must not be inserted.
        Entry* same = nullptr;
        for (Entry& e : entries) {
          if (e.text == learned) {
            same = &e;
            break;
          }
        }
        if (same)
          same->rank = 0;
        else if (AcceptsWord(learned))
          entries.insert(entries.begin(), Entry{learned, 0});
      }
      for (Entry& e : entries)
        e.rank = LearningDictionary->HasIgnoreWord(e.text) ? 2 * e.rank - 1 : 2 * e.rank;
    }

    ExchangeSort(entries);
    // The misspelt word is never its own suggestion.
    std::erase_if(entries, [&](const Entry& e) { return e.text == Word; });
    if (Max >= 0 && entries.size() > static_cast<std::size_t>(Max)) entries.resize(Max);
  } catch (...) {
    hand_over();
    throw;
  }
  hand_over();
}

void TLexiumSpellBase::CandidateIsWord(const char* Candidate, bool& Exists) {
  // Asked for every near miss: the texts go to buffers kept from call to call.
  TReusedText::Claim candidate(candidate_text_, Candidate ? Candidate : "");
  auto find = [this](const AnsiString& word) {
    if (near_misses_in_mains_only_) return SearchMainDictionaries(word);
    return MainOnlyLookup ? FindInMainDictionaries(word) : FindInAnyDictionary(word);
  };
  Exists = find(*candidate);
  // Most candidates are in lower case already, which every fixed rule of the component's
  // own fold leaves as it is: the same word is not looked up twice.
  if (!Exists && (FAllowedCases == cmCustom || !CaseTable().AllLower(*candidate) || !FoldIsOwn())) {
    TReusedText::Claim folded(folded_candidate_text_);
    Exists = FoldAsAllowed(*candidate, *folded) && find(*folded);
  }
  if (!Exists && EnglishPossessives) Exists = IsPossessiveOfKnownWord(*candidate);
}

}  // namespace lexium
