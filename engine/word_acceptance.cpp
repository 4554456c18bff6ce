// Word acceptance: whether a single word is spelled correctly, excluded, or has an
// automatic correction. Members of TLexiumSpellBase (spell_base.h).
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/case_table.h"
#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/main_dictionary.h"
#include "engine/reused_text.h"
#include "engine/spell.h"
#include "engine/spell_base.h"
#include "platform/format_settings.h"

namespace lexium {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAllLower(std::string_view s) { return CaseTable().AllLower(s); }
bool IsAllUpper(std::string_view s) { return CaseTable().AllUpper(s); }

// Word in lower case into Folded; false, with nothing written, when it is in lower case.
bool LowerInto(const AnsiString& Word, AnsiString& Folded) {
  const std::size_t first = CaseTable().FirstChanged(true, Word);
  if (first == Word.size()) return false;
  Folded.assign(Word);
  platform::CharLowerBuffA(Folded.data() + first, Folded.size() - first);
  return true;
}

bool HasCase(char c) { return platform::AnsiLowerChar(c) != platform::AnsiUpperChar(c); }

bool IsEnglish(std::int32_t langid) { return (langid & 0xFF) == 9; }

// A plain dictionary whose body is read and holds no entry of a kind (Total, its count of
// them) is not asked for one: the near misses of one word ask every dictionary thousands of
// times, every word check asks them too, and most user dictionaries are empty or hold
// corrections only.
bool MayHold(TCustomDictionary& dictionary, std::int32_t total) {
  return !(dictionary.BodyLoaded() && total == 0 && typeid(dictionary) == typeid(TCustomDictionary));
}

// Whether the dictionary holds Word as an added word.
bool HoldsIgnoreWord(TCustomDictionary& dictionary, const AnsiString& Word) {
  return MayHold(dictionary, dictionary.IgnoreTotal()) && dictionary.HasIgnoreWord(Word);
}

bool HoldsExcludeWord(TCustomDictionary& dictionary, const AnsiString& Word) {
  return MayHold(dictionary, dictionary.ExcludeTotal()) && dictionary.HasExcludeWord(Word);
}

// Whether the word ends with one of the possessive endings.
bool EndsLikePossessive(const AnsiString& Word) {
  const std::size_t n = Word.size();
  if (n < 2 || (Word[n - 1] != 's' && Word[n - 1] != 'S')) return false;
  return Word[n - 2] == '\'' || Word[n - 2] == '\x92';
}

}  // namespace

// The run-time library's text-to-float form under the current decimal separator: blanks,
// sign, digits with at most one separator, an exponent, blanks; an overflow is no number.
bool ReadsAsNumber(const AnsiString& text) {
  const char separator = platform::DecimalSeparator();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  // Most words asked begin with a letter: no number, and no text to build for it.
  const std::size_t first = i < n && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
  if (first >= n || !(IsDigit(text[first]) || text[first] == separator)) return false;
  std::string normal;
  if (i < n && (text[i] == '+' || text[i] == '-')) normal += text[i++];
  int digits = 0;
  bool seen_separator = false;
  for (; i < n; ++i) {
    if (IsDigit(text[i])) {
      normal += text[i];
      ++digits;
    } else if (text[i] == separator && !seen_separator) {
      seen_separator = true;
      normal += '.';
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    normal += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    int exponent_digits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++exponent_digits) normal += text[i];
    if (exponent_digits == 0) return false;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  // Extended precision, as the run-time library converts.
  const long double value = std::strtold(normal.c_str(), nullptr);
  return !std::isinf(value);
}

bool TLexiumSpellBase::SearchMainDictionaries(const AnsiString& Word) {
  for (int i = 0; i < MainDictionaries.Count(); ++i) {
    if (MainDictionaries[i]->ContainsWord(Word)) {
      MainDictionaries[i]->CountHit();
      return true;
    }
  }
  return false;
}

bool TLexiumSpellBase::FindInMainDictionaries(const AnsiString& Word) {
  EnsureConfigLoaded();
  return SearchMainDictionaries(Word);
}

bool TLexiumSpellBase::FindInAnyDictionary(const AnsiString& Word) {
  EnsureConfigLoaded();
  if (SearchMainDictionaries(Word)) return true;
  if (ActiveUserDictionary && HoldsIgnoreWord(*ActiveUserDictionary, Word)) return true;
  for (int i = 0; i < CustomDictionaries.Count(); ++i)
    if (HoldsIgnoreWord(*CustomDictionaries[i], Word)) return true;
  for (int i = 0; i < WordListDictionaries.Count(); ++i)
    if (HoldsIgnoreWord(*WordListDictionaries[i], Word)) return true;
  return SessionWordList && HoldsIgnoreWord(*SessionWordList, Word);
}

bool TLexiumSpellBase::AcceptsWord(const AnsiString& Word) {
  if (FindInAnyDictionary(Word)) return !(FUseExcludeWords && IsExcludedWord(Word));
  // A word the folding leaves as it was was just looked up.
  AnsiString folded;
  if (FoldAsAllowed(Word, folded) && FindInAnyDictionary(folded))
    return !(FUseExcludeWords && IsExcludedWord(folded));
  if (EnglishPossessives && IsPossessiveOfKnownWord(Word)) return true;
  if (ReadsAsNumber(Word)) return true;
  if (Word.size() == 1) return true;
  return IgnorePostWord(Word, CurrentParser);
}

bool TLexiumSpellBase::IsExcludedWord(const AnsiString& Word) {
  EnsureConfigLoaded();
  if (ActiveUserDictionary && HoldsExcludeWord(*ActiveUserDictionary, Word)) return true;
  for (int i = 0; i < CustomDictionaries.Count(); ++i)
    if (HoldsExcludeWord(*CustomDictionaries[i], Word)) return true;
  // A mapped word counts as excluded: its preferred spelling is the replacement.
  AnsiString replacement;
  return MappingDictionary && MayHold(*MappingDictionary, MappingDictionary->AutoCorrectTotal()) &&
         MappingDictionary->GetAutoCorrect(Word, replacement);
}

bool TLexiumSpellBase::LookupAutoCorrection(const AnsiString& Word, AnsiString& Replacement) {
  EnsureConfigLoaded();
  if (ActiveUserDictionary && ActiveUserDictionary->GetAutoCorrect(Word, Replacement)) return true;
  if (SessionWordList && SessionWordList->GetAutoCorrect(Word, Replacement)) return true;
  for (int i = 0; i < CustomDictionaries.Count(); ++i)
    if (CustomDictionaries[i]->GetAutoCorrect(Word, Replacement)) return true;
  if (MappingDictionary && FMappingAutoReplace &&
      MappingDictionary->GetAutoCorrect(Word, Replacement))
    return true;
  if (LearningDictionary && FSuggestionsAutoReplace &&
      LearningDictionary->GetAutoCorrect(Word, Replacement)) {
    if (AcceptsWord(Replacement)) return true;
    Replacement.clear();
  }
  if (DUalCapsCheck && Word.size() > 2 && IsAllLower(std::string_view(Word).substr(2)) &&
      IsAllUpper(std::string_view(Word).substr(0, 2))) {
    Replacement = Word;
    Replacement[1] = platform::AnsiLowerChar(Word[1]);
    if (Replacement != Word && HasCase(Word[0]) && HasCase(Replacement[1]) &&
        AcceptsWord(Replacement))
      return true;
  }
  return false;
}

bool TLexiumSpellBase::ClassifyWord(TObject* Sender, const AnsiString& Word,
                                    AnsiString& Replacement) {
  TWordCheckType state = wcDenied;
  if (AcceptsWord(Word)) state = (FUseExcludeWords && IsExcludedWord(Word)) ? wcExcluded : wcAccepted;
  // The handler sees a replacement only when a correction was found.
  Replacement.clear();
  if (state != wcAccepted || FUseAutoCorrectFirst) {
    AnsiString found;
    if (LookupAutoCorrection(Word, found)) {
      state = wcCorrected;
      Replacement = found;
    }
  }
  DoWordCheck(Sender, Word, state, Replacement);
  if (state != wcCorrected) Replacement.clear();
  return state == wcAccepted;
}

bool TLexiumSpellBase::IsPossessiveOfKnownWord(const AnsiString& Word) {
  if (!EndsLikePossessive(Word)) return false;
  const std::size_t n = Word.size();
  // Only the first occurrence of an ending counts; no other ending can be found where this
  // one stands.
  if (Word.find(std::string_view(Word).substr(n - 2)) != n - 2 || n == 2) return false;
  TReusedText::Claim stem(stem_text_), folded(folded_stem_text_);
  stem->assign(Word, 0, n - 2);
  const bool fold_differs = FoldAsAllowed(*stem, *folded);
  for (int i = 0; i < MainDictionaries.Count(); ++i) {
    TMainDictionary* dictionary = MainDictionaries[i];
    if (!IsEnglish(dictionary->Language())) continue;
    if ((fold_differs && dictionary->ContainsWord(*folded)) || dictionary->ContainsWord(*stem))
      return true;
  }
  return false;
}

static_assert(std::is_same_v<decltype(&TLexiumSpell::CandidateIsWord), decltype(&TLexiumSpellBase::CandidateIsWord)> &&
                  std::is_same_v<decltype(&TLexiumSpell::FindInMainDictionaries),
                                 decltype(&TLexiumSpellBase::FindInMainDictionaries)> &&
                  std::is_same_v<decltype(&TLexiumSpell::FindInAnyDictionary),
                                 decltype(&TLexiumSpellBase::FindInAnyDictionary)> &&
                  std::is_same_v<decltype(&TLexiumSpell::IsPossessiveOfKnownWord),
                                 decltype(&TLexiumSpellBase::IsPossessiveOfKnownWord)>,
              "a class of the component looks up near misses its own way: UnusableNearMissLetters must know");
bool TLexiumSpellBase::UnusableNearMissLetters(std::array<bool, 256>& Unusable, std::array<bool, 256>& UnusableFirst) {
  // FoldIsOwn: the class is one of the component's own, which look up as below.
  // The store is loaded by the first look-up, which may open other dictionaries.
  if (!FoldIsOwn() || FAllowedCases == cmCustom || !ConfigStore->IsLoaded) return false;
  if (!MainOnlyLookup) {
    if (ActiveUserDictionary && MayHold(*ActiveUserDictionary, ActiveUserDictionary->IgnoreTotal())) return false;
    for (auto* list : {&CustomDictionaries, &WordListDictionaries})
      for (int i = 0; i < list->Count(); ++i)
        if (MayHold(*(*list)[i], (*list)[i]->IgnoreTotal())) return false;
    if (SessionWordList && MayHold(*SessionWordList, SessionWordList->IgnoreTotal())) return false;
  }
  std::array<bool, 256> unheld, unstarted;
  unheld.fill(true);
  unstarted.fill(true);
  for (int i = 0; i < MainDictionaries.Count(); ++i) {
    const std::array<bool, 256>* later = MainDictionaries[i]->UnheldChars();
    const std::array<bool, 256>* first = MainDictionaries[i]->UnstartedChars();
    if (later == nullptr || first == nullptr) return false;  // tried again at every look-up: it may come
    for (std::size_t c = 0; c < 256; ++c) {
      unheld[c] = unheld[c] && (*later)[c];
      unstarted[c] = unstarted[c] && (*first)[c];
    }
  }
  // A case fold may turn a letter into its other case.
  const TCaseTable& cases = CaseTable();
  auto in_no_case = [&cases](const std::array<bool, 256>& none_has, std::array<bool, 256>& out) {
    for (int c = 0; c < 256; ++c) {
      const char b = static_cast<char>(c);
      const char forms[] = {b, cases.Lower(b), cases.Upper(b), cases.Lower(cases.Upper(b)), cases.Upper(cases.Lower(b))};
      bool none = true;
      for (const char f : forms) none = none && none_has[static_cast<unsigned char>(f)];
      out[static_cast<std::size_t>(c)] = none;
    }
  };
  in_no_case(unheld, Unusable);
  in_no_case(unstarted, UnusableFirst);
  // A possessive's ending is taken off before its stem is looked up.
  if (EnglishPossessives)
    for (const char c : {'\'', '\x92', 's', 'S'}) Unusable[static_cast<unsigned char>(c)] = false;
  return true;
}

AnsiString TLexiumSpellBase::ApplyAllowedCases(const AnsiString& Word) {
  AnsiString folded;
  return FoldAllowedCases(Word, folded) ? folded : Word;
}

// The component's own classes keep this fold; any other descendant is asked through the
// table, so that its replacement is the one the look-ups see.
static_assert(std::is_same_v<decltype(&TLexiumSpell::ApplyAllowedCases), decltype(&TLexiumSpellBase::ApplyAllowedCases)>,
              "a class of the component replaces ApplyAllowedCases: FoldAsAllowed must ask it");
bool TLexiumSpellBase::FoldIsOwn() const {
  // Asked for nearly every near miss; a class comparison may compare names. An object's class
  // is settled once it is made, and no look-up runs while it is made.
  if (fold_is_own_ < 0) {
    const std::type_info& type = typeid(*this);
    fold_is_own_ = type == typeid(TLexiumSpellBase) || type == typeid(TLexiumSpellDialogs) || type == typeid(TLexiumSpell);
  }
  return fold_is_own_ != 0;
}

bool TLexiumSpellBase::FoldAsAllowed(const AnsiString& Word, AnsiString& Folded) {
  if (FoldIsOwn()) return FoldAllowedCases(Word, Folded);
  Folded = ApplyAllowedCases(Word);
  return Folded != Word;
}

bool TLexiumSpellBase::FoldAllowedCases(const AnsiString& Word, AnsiString& Folded) {
  if (Word.empty()) return false;
  const TCaseTable& cases = CaseTable();
  switch (FAllowedCases) {
    case cmNone:
      return false;
    case cmInitialCapsOrUpcase:
      // A small first letter: the word is not in capitals, and lowering it changes nothing.
      if (cases.Upper(Word[0]) != Word[0]) return false;
      if (cases.FirstChanged(false, Word) == Word.size()) return LowerInto(Word, Folded);
      [[fallthrough]];
    case cmInitialCaps:
      if (cases.Lower(Word[0]) == Word[0]) return false;
      Folded.assign(Word);
      Folded[0] = cases.Lower(Word[0]);
      return true;
    case cmAnyCase:
      return LowerInto(Word, Folded);
    case cmCustom:
      Folded.assign(Word);
      if (OnCaseModification) OnCaseModification(this, Folded);
      return Folded != Word;
  }
  return false;
}

void TLexiumSpellBase::LearnCorrection(const AnsiString& Misspelled,
                                       const AnsiString& Replacement) {
  if (!LearningDictionary) return;
  LearningDictionary->AddAutoCorrect(Misspelled, Replacement);
  LearningDictionary->AddIgnore(Replacement);
}

}  // namespace lexium
