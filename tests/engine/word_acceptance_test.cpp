// Word acceptance over every kind of dictionary: verdicts, exclusions, case folding,
// possessives, numbers, automatic corrections in their order, and learned corrections.
#include <gtest/gtest.h>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/main_dictionary.h"
#include "engine/spell_base.h"
#include "platform/format_settings.h"
#include "tests/support/spell_fixture.h"

namespace lexium {
namespace {

using platform::TStringList;

// One main dictionary, the active, a custom and a word-list dictionary, the session list and
// a mapping dictionary, each holding words of its own.
class AcceptanceTest : public testing_support::SpellTest<> {
 protected:
  // The word file and stored settings are put in place before LoadWith, and words are added only
  // once the dictionaries exist. Each ASSERT guards the pointer or index used below it; a fatal
  // failure in SetUp also keeps the test body from running, so the tests may use active() and
  // custom() unchecked.
  void SetUp() override {
    files.fake.files["C:\\dict\\words.txt"] = "wordlistword\r\nother\r\n";
    // Two custom names are stored, yet CustomDictionaries must hold one: mine.adu is also named as
    // _ActiveCustom and is reached through ActiveUserDictionary instead.
    stored = {{"_FirstRun", "+"},
              {"_Main_count", "1"},
              {"_Main_0", "American.adm"},
              {"_Custom_count", "2"},
              {"_Custom_0", "extra.adu"},
              {"_Custom_1", "mine.adu"},
              {"_ActiveCustom", "mine.adu"},
              {"_MSWordCustom_count", "1"},
              {"_MSWordCustom_0", "C:\\dict\\words.txt"},
              {"_soInternet", "+"},
              {"_soAbbreviations", "+"},
              {"_soDUalCaps", "+"}};
    spell->ChangeMappingDictionaryName("map.adu");
    // "banned" and "color" are in the main dictionary on purpose, so that the exclusion and the
    // mapping below have an accepted word to overrule. "The" and "the" both serve the two-capitals
    // fix of "THe".
    LoadWith({"hello", "dog", "The", "the", "receive", "colour", "color", "banned", "one"});
    ASSERT_NE(spell->ActiveUserDictionary, nullptr);
    ASSERT_EQ(spell->CustomDictionaries.Count(), 1);
    ASSERT_NE(spell->MappingDictionary, nullptr);
    ASSERT_EQ(spell->WordListDictionaries.Count(), 1);
    active()->AddIgnore("activeword");
    active()->AddExclude("banned");
    custom()->AddIgnore("customword");
    // A one-character word is accepted without any dictionary, so this entry shows where exclusion
    // still matters: AcceptsWord takes "x", but ClassifyWord refuses it.
    custom()->AddExclude("x");
    spell->SessionWordList->AddIgnore("sessionword");
    spell->MappingDictionary->AddAutoCorrect("color", "colour");
  }
  TCustomDictionary* active() { return spell->ActiveUserDictionary; }
  TCustomDictionary* custom() { return spell->CustomDictionaries[0]; }
};

struct Verdict {
  const char* word;
  bool accepted;
};

TEST_F(AcceptanceTest, VerdictTable) {
  // The case verdicts fit a fold that lowers a leading capital or a word all in capitals: "HELLO"
  // becomes "hello", while "hELLO" stays as it is and is not found. A possessive needs a known
  // stem in an allowed case, so "cat's", "'s" and "dOG'S" fail. \x92 is the curly apostrophe of
  // Windows-1252. "1,5" fails because the decimal separator is a point here.
  const Verdict cases[] = {
      {"hello", true},        {"Hello", true},          {"HELLO", true},
      {"hELLO", false},       {"helo", false},          {"activeword", true},
      {"customword", true},   {"wordlistword", true},   {"sessionword", true},
      {"Activeword", true},   {"banned", false},        {"Banned", false},
      {"color", false},       {"x", true},              {"7", true},
      {"1234", true},         {"3.14", true},           {"3.5e2", true},
      {"-2", true},           {" 12 ", true},           {"1e99999", false},
      {"1,5", false},         {"12a", false},         {"e", true},
      {"dog's", true},        {"Dog's", true},          {"dog\x92s", true},
      {"dog's's", false},     {"'s", false},            {"cat's", false},
      {"DOG'S", true},        {"DOG's", true},          {"DOG\x92S", true},
      {"dOG'S", false},       {"DOG'SDOG'S", false},    {"HELLO'S", true},
      {"www.example.com", true}, {"e.g.", true},        {"etc.", false},
  };
  for (const Verdict& c : cases) EXPECT_EQ(spell->AcceptsWord(c.word), c.accepted) << c.word;

  // Switching exclusions off brings back both words refused in the table, the one excluded by the
  // active dictionary and the one excluded by the mapping.
  spell->SetUseExcludeWords(false);
  EXPECT_TRUE(spell->AcceptsWord("banned"));
  EXPECT_TRUE(spell->AcceptsWord("color"));  // in the main dictionary, mapped elsewhere
}

TEST_F(AcceptanceTest, ExcludedWordsAndWhoIsAsked) {
  EXPECT_TRUE(spell->IsExcludedWord("banned"));
  EXPECT_TRUE(spell->IsExcludedWord("x"));
  EXPECT_TRUE(spell->IsExcludedWord("color"));  // a mapped word counts as excluded
  // The exclusion look-up takes the word exactly as given. AcceptsWord still refuses "Banned", so
  // a caller that needs the folded form covered cannot rely on IsExcludedWord alone.
  EXPECT_FALSE(spell->IsExcludedWord("Banned"));
  // Exclusions entered in the session list are not consulted, unlike those of the active and
  // custom dictionaries above.
  spell->SessionWordList->AddExclude("sessionword");
  EXPECT_FALSE(spell->IsExcludedWord("sessionword"));
}

TEST_F(AcceptanceTest, ClassifyReportsExcludedOnlyForOtherRoutes) {
  // The replacement starts out non-empty to prove that ClassifyWord clears it, so a caller can
  // reuse one variable without seeing the text of an earlier word.
  AnsiString replacement = "stale";
  EXPECT_TRUE(spell->ClassifyWord(spell, "hello", replacement));
  EXPECT_EQ(replacement, "");
  EXPECT_FALSE(spell->ClassifyWord(spell, "x", replacement));  // one character, but excluded
  EXPECT_FALSE(spell->ClassifyWord(spell, "helo", replacement));

  std::vector<TWordCheckType> seen;
  std::vector<AnsiString> handed;
  // The handler gets the verdict and the replacement by reference before ClassifyWord returns.
  // This one only records them, so the results below are still the component's own.
  spell->ChangeOnWordCheck([&](TObject*, const AnsiString&, TWordCheckType& type, AnsiString& r) {
    seen.push_back(type);
    handed.push_back(r);
  });
  // "hello" is now both an accepted word and one with a correction. The correction wins while
  // UseAutoCorrectFirst is on; once it is off, the same word is accepted and its replacement is
  // empty.
  active()->AddAutoCorrect("hello", "hallo");
  EXPECT_FALSE(spell->ClassifyWord(spell, "hello", replacement));
  EXPECT_EQ(replacement, "hallo");
  spell->SetUseAutoCorrectFirst(false);
  EXPECT_TRUE(spell->ClassifyWord(spell, "hello", replacement));
  EXPECT_EQ(replacement, "");
  EXPECT_FALSE(spell->ClassifyWord(spell, "x", replacement));
  // Denied, and the two-capitals fix tried a form that is no word.
  EXPECT_FALSE(spell->ClassifyWord(spell, "HElp", replacement));
  // One entry for each of the four calls made since the handler was set, in order: "hello"
  // corrected, "hello" accepted, "x" excluded, "HElp" denied. The last replacement is empty, so
  // the failed attempt at "Help" does not leak to the handler.
  EXPECT_EQ(seen, (std::vector<TWordCheckType>{wcCorrected, wcAccepted, wcExcluded, wcDenied}));
  EXPECT_EQ(handed, (std::vector<AnsiString>{"hallo", "", "", ""}));

  // The handler has the last word.
  spell->ChangeOnWordCheck([](TObject*, const AnsiString&, TWordCheckType& type, AnsiString& r) {
    // Turning a denied word into an accepted one makes ClassifyWord answer true, and the text put
    // in r is dropped: an accepted word comes back with an empty replacement.
    type = wcAccepted;
    r = "ignored";
  });
  EXPECT_TRUE(spell->ClassifyWord(spell, "helo", replacement));
  EXPECT_EQ(replacement, "");
}

TEST_F(AcceptanceTest, AutoCorrectionsComeFromEachSourceInOrder) {
  AnsiString r;
  // The same misspelling is added to one source after another, from the lowest rank up. Each new
  // answer shows that the source just added is asked before the earlier ones: active dictionary,
  // then session list, then custom dictionaries.
  custom()->AddAutoCorrect("teh", "custom");
  EXPECT_TRUE(spell->LookupAutoCorrection("teh", r));
  EXPECT_EQ(r, "custom");
  spell->SessionWordList->AddAutoCorrect("teh", "session");
  EXPECT_TRUE(spell->LookupAutoCorrection("teh", r));
  EXPECT_EQ(r, "session");
  active()->AddAutoCorrect("teh", "active");
  EXPECT_TRUE(spell->LookupAutoCorrection("teh", r));
  EXPECT_EQ(r, "active");

  EXPECT_TRUE(spell->LookupAutoCorrection("color", r));
  EXPECT_EQ(r, "colour");
  // No other source knows "color", so with the mapping switched off the look-up fails altogether.
  spell->SetMappingAutoReplace(false);
  EXPECT_FALSE(spell->LookupAutoCorrection("color", r));

  // The learning dictionary counts only with SuggestionsAutoReplace and an acceptable word.
  spell->LearningDictionary->AddAutoCorrect("recieve", "receive");
  // "zzzq" is in no dictionary here, so this learned correction is the unacceptable one, while
  // "receive" is in the main dictionary and may be used.
  spell->LearningDictionary->AddAutoCorrect("THe", "zzzq");
  EXPECT_FALSE(spell->LookupAutoCorrection("recieve", r));
  spell->SetSuggestionsAutoReplace(true);
  EXPECT_TRUE(spell->LookupAutoCorrection("recieve", r));
  EXPECT_EQ(r, "receive");
  // Not acceptable: dropped, and the two-capitals fix is still tried.
  EXPECT_TRUE(spell->LookupAutoCorrection("THe", r));
  EXPECT_EQ(r, "The");
}

// The fix applies to two leading capitals followed by lower case, and only if the result is a
// word. "DOg" becomes "Dog", which is accepted through its fold "dog"; "XYzz" would give "Xyzz",
// which nobody knows. "THE", "TH", "Th" and "T1e" do not have the pattern.
TEST_F(AcceptanceTest, TwoCapitalsFix) {
  const struct {
    const char* word;
    bool fixed;
    const char* replacement;
  } cases[] = {
      {"THe", true, "The"}, {"HEllo", true, "Hello"}, {"THE", false, ""},
      {"Th", false, ""},    {"TH", false, ""},        {"T1e", false, ""},
      {"DOg", true, "Dog"}, {"XYzz", false, ""},
  };
  for (const auto& c : cases) {
    AnsiString r;
    EXPECT_EQ(spell->LookupAutoCorrection(c.word, r), c.fixed) << c.word;
    // After a miss only the answer false is checked, not what r holds.
    if (c.fixed) {
      EXPECT_EQ(r, c.replacement) << c.word;
    }
  }
  // Just the one bit is cleared, so the other options stay set and the miss below can be put down
  // to this option.
  spell->ConfigStore->SetOptions(spell->ConfigStore->GetOptions() & ~SpellOptionBit(soDUalCaps));
  AnsiString r;
  EXPECT_FALSE(spell->LookupAutoCorrection("THe", r));
}

// cmInitialCaps lowers the first letter whatever follows, hence "hELLO". cmInitialCapsOrUpcase
// lowers the whole word if it is all capitals and otherwise the first letter alone, so "McDonald"
// keeps its D. cmCustom without a handler leaves the word unchanged.
TEST_F(AcceptanceTest, CaseFoldingInEveryMode) {
  const struct {
    TCaseModification mode;
    const char* word;
    const char* folded;
  } cases[] = {
      {cmNone, "Hello", "Hello"},
      {cmInitialCaps, "Hello", "hello"},
      {cmInitialCaps, "HELLO", "hELLO"},
      {cmInitialCapsOrUpcase, "HELLO", "hello"},
      {cmInitialCapsOrUpcase, "Hello", "hello"},
      {cmInitialCapsOrUpcase, "McDonald", "mcDonald"},
      {cmInitialCapsOrUpcase, "\xC9T\xC9", "\xE9t\xE9"},
      {cmAnyCase, "HeLLo", "hello"},
      {cmCustom, "Hello", "Hello"},
      {cmAnyCase, "", ""},
  };
  for (const auto& c : cases) {
    spell->SetAllowedCases(c.mode);
    EXPECT_EQ(spell->ApplyAllowedCases(c.word), c.folded) << c.word << " mode " << int(c.mode);
  }
  int calls = 0;
  spell->OnCaseModification = [&](TObject*, AnsiString& w) {
    ++calls;
    w = "custom";
  };
  // The table ended in cmAnyCase, so the mode must be set again before the handler is asked. An
  // empty word never reaches it, which is why two folds make one call.
  spell->SetAllowedCases(cmCustom);
  EXPECT_EQ(spell->ApplyAllowedCases("x"), "custom");
  EXPECT_EQ(spell->ApplyAllowedCases(""), "");
  EXPECT_EQ(calls, 1);

  spell->SetAllowedCases(cmInitialCaps);
  EXPECT_FALSE(spell->AcceptsWord("HELLO"));  // its fold is hELLO
  EXPECT_TRUE(spell->AcceptsWord("Hello"));
}

// Long words are scanned by other means than short ones; the fold must not tell them apart.
TEST_F(AcceptanceTest, LongWordsFoldAsShortOnes) {
  // The bytes 0x8A and 0x9A are a capital and its small letter outside ASCII. The string with the
  // zero byte is given its length, since without it the text would end after "A"; the rows that
  // use it show that a zero byte neither ends the scan nor counts as lower case.
  const AnsiString caps(40, '\x8A'), small(40, '\x9A'), nul("A\0", 2);
  const struct {
    TCaseModification mode;
    AnsiString word;
    AnsiString folded;
  } cases[] = {
      {cmInitialCapsOrUpcase, caps, small},
      {cmInitialCapsOrUpcase, caps + "e", "\x9A" + caps.substr(1) + "e"},
      {cmInitialCapsOrUpcase, "'" + AnsiString(40, 'A'), "'" + AnsiString(40, 'a')},
      {cmInitialCapsOrUpcase, "'" + AnsiString(40, 'A') + "b", "'" + AnsiString(40, 'A') + "b"},
      {cmInitialCapsOrUpcase, "S" + AnsiString(40, '\xDF'), "s" + AnsiString(40, '\xDF')},
      {cmInitialCapsOrUpcase, small + "E", small + "E"},
      {cmInitialCapsOrUpcase, nul + caps, "a" + AnsiString(1, '\0') + small},
      {cmInitialCapsOrUpcase, nul + caps + "e", "a" + AnsiString(1, '\0') + caps + "e"},
      {cmAnyCase, small + "E" + caps, small + "e" + small},
      {cmAnyCase, nul + caps, "a" + AnsiString(1, '\0') + small},
      {cmInitialCaps, caps, "\x9A" + caps.substr(1)},
      {cmNone, caps, caps},
  };
  // A character without case, such as the apostrophe, does not stop a word from being all
  // capitals. One small letter at the end does, and then only the first character is lowered: an
  // apostrophe stays, so that word comes back unchanged.
  for (const auto& c : cases) {
    spell->SetAllowedCases(c.mode);
    EXPECT_EQ(spell->ApplyAllowedCases(c.word), c.folded) << c.word << " mode " << int(c.mode);
  }
}

// A handler that asks the component again while a near miss is being tested gets its own
// answer, and the outer test still sees its own texts.
TEST_F(AcceptanceTest, CaseHandlerMayAskTheComponentAgain) {
  spell->SetAllowedCases(cmCustom);
  bool nested_found = false;
  int depth = 0;
  spell->OnCaseModification = [&](TObject*, AnsiString& w) {
    // Only the outermost call asks the component again. The nested questions run this same handler
    // at depth 1 or more and go straight to the lowering; without the counter they would recurse
    // without end. The count returns to 0 afterwards, so each later outer test nests again.
    if (depth++ == 0) {
      bool exists = false;
      spell->CandidateIsWord("Hello's", exists);  // folded by this handler too
      nested_found = exists;
      EXPECT_TRUE(spell->AcceptsWord("dog's"));
    }
    --depth;
    // The outer word is lowered only after the nested questions, so a text buffer shared between
    // the calls would show up here as a wrong fold.
    w = platform::AnsiLowerCase(w);
  };
  bool exists = false;
  spell->CandidateIsWord("RECEIVE", exists);
  EXPECT_TRUE(exists);
  EXPECT_TRUE(nested_found);
  spell->CandidateIsWord("DOG'S", exists);
  EXPECT_TRUE(exists);
  // exists is still true from the call before, and the nested questions have just found their
  // words too, so false must come from testing "CAT'S" itself.
  spell->CandidateIsWord("CAT'S", exists);
  EXPECT_FALSE(exists);
}

// A descendant that replaces the fold (here: every word read backwards) is the one the
// word check, the near-miss test and the possessive check ask.
class BackwardsFold : public TLexiumSpellBase {
 public:
  using TLexiumSpellBase::TLexiumSpellBase;
  AnsiString ApplyAllowedCases(const AnsiString& Word) override { return AnsiString(Word.rbegin(), Word.rend()); }
};

class ReplacedFoldTest : public testing_support::SpellTest<BackwardsFold> {};

TEST_F(ReplacedFoldTest, EveryLookUpAsksTheReplacement) {
  LoadWith({"hello", "dog"});
  // "olleh" reversed is "hello". "Hello" becomes "olleH", which is not in the dictionary, though
  // the component's own fold would have found it.
  EXPECT_TRUE(spell->AcceptsWord("olleh"));
  EXPECT_FALSE(spell->AcceptsWord("Hello"));  // the component's own fold is not asked
  bool exists = false;
  spell->CandidateIsWord("GOD", exists);
  EXPECT_FALSE(exists);
  spell->CandidateIsWord("god", exists);  // in lower case, which no fold of the component changes
  EXPECT_TRUE(exists);
  // The stem "god" reversed is "dog", a known word. "DOG'S" has the stem "DOG", which gives the
  // unknown "GOD".
  EXPECT_TRUE(spell->IsPossessiveOfKnownWord("god's"));
  EXPECT_FALSE(spell->IsPossessiveOfKnownWord("DOG'S"));
}

TEST_F(AcceptanceTest, HitsCountOnlyInTheMainDictionaryThatFinds) {
  TMainDictionary* main = spell->MainDictionaries[0];
  // The hits are compared with a starting count, so look-ups made while the fixture was set up
  // cannot disturb the result.
  const auto before = main->HitCount();
  EXPECT_TRUE(spell->AcceptsWord("Hello"));  // found through its fold
  EXPECT_EQ(main->HitCount(), before + 1);
  EXPECT_TRUE(spell->AcceptsWord("customword"));
  EXPECT_TRUE(spell->AcceptsWord("dog's"));  // the possessive look-up counts nothing
  EXPECT_EQ(main->HitCount(), before + 1);
  // A direct look-up counts as well. From the start that makes one hit for "Hello" and one for
  // "dog"; the miss on "customword" adds nothing, giving before + 2.
  EXPECT_TRUE(spell->FindInMainDictionaries("dog"));
  EXPECT_FALSE(spell->FindInMainDictionaries("customword"));
  EXPECT_EQ(main->HitCount(), before + 2);
}

TEST_F(AcceptanceTest, NumbersFollowTheDecimalSeparator) {
  platform::SetDecimalSeparator(',');
  EXPECT_TRUE(spell->AcceptsWord("1,5"));
  EXPECT_FALSE(ReadsAsNumber("1.5"));
  // The point has to be back before the checks below, as ".5" and "-.5" depend on it. Digits are
  // needed before an exponent and after its mark, so "-e5" and "1e" fail; blanks around a number
  // are passed over, but blanks alone are no number.
  platform::SetDecimalSeparator('.');
  EXPECT_FALSE(ReadsAsNumber("."));
  EXPECT_FALSE(ReadsAsNumber("1e"));
  EXPECT_FALSE(ReadsAsNumber("+"));
  EXPECT_TRUE(ReadsAsNumber(".5"));
  EXPECT_TRUE(ReadsAsNumber("1E+5"));
  EXPECT_TRUE(ReadsAsNumber("1e400"));  // beyond double, within extended precision
  EXPECT_TRUE(ReadsAsNumber("  -3 "));
  EXPECT_TRUE(ReadsAsNumber("-.5"));
  EXPECT_FALSE(ReadsAsNumber("-e5"));
  EXPECT_FALSE(ReadsAsNumber("x1"));
  EXPECT_FALSE(ReadsAsNumber("  "));
}

TEST_F(AcceptanceTest, LearnedCorrectionsPersist) {
  spell->LearnCorrection("recieve", "receive");
  AnsiString r;
  EXPECT_TRUE(spell->LearningDictionary->GetAutoCorrect("recieve", r));
  EXPECT_EQ(r, "receive");
  // Learning stores the pair and also enters the replacement as a known word.
  EXPECT_TRUE(spell->LearningDictionary->HasIgnoreWord("receive"));
  // Nothing here saves explicitly: freeing the component writes the lesson out. The file is
  // therefore read only afterwards, by a separate dictionary, and spell is not used again.
  platform::FreeComponent(spell);
  TCustomDictionary reader;
  reader.OpenCustomFile("C:\\dict\\tester_sp.adl");
  EXPECT_TRUE(reader.GetAutoCorrect("recieve", r));
  EXPECT_TRUE(reader.HasIgnoreWord("receive"));
}

TEST_F(AcceptanceTest, WithoutLearningDictionaryNothingIsLearned) {
  // Turning learning off leaves LearningDictionary null, and LearnCorrection must cope with that
  // without creating the file's entry.
  spell->ChangeSuggestionsLearning(false);
  spell->LearnCorrection("recieve", "receive");
  EXPECT_EQ(spell->LearningDictionary, nullptr);
  EXPECT_FALSE(FileHasIgnoreWord("C:\\dict\\tester_sp.adl", "receive"));
}

class NonEnglishTest : public testing_support::SpellTest<> {};

TEST_F(NonEnglishTest, OnlyTheMainDictionaryThatFindsCountsTheHit) {
  PutMain("C:\\dict\\fr.adm", {"chat"}, 0x040C);
  PutMain("C:\\dict\\en.adm", {"hello", "chat"}, 0x0409);
  stored = {{"_FirstRun", "+"}, {"_Main_count", "2"}, {"_Main_0", "fr.adm"}, {"_Main_1", "en.adm"}};
  // The dictionary files and the stored names must be ready before this call, which reads them;
  // the two main dictionaries exist only after it.
  spell->ConfigStore->SetLoaded(true);
  ASSERT_EQ(spell->MainDictionaries.Count(), 2);
  TMainDictionary* fr = spell->MainDictionaries[0];
  TMainDictionary* en = spell->MainDictionaries[1];
  EXPECT_TRUE(spell->AcceptsWord("Hello"));  // through its fold, in the second only
  // The search follows the stored order and stops at the first find. If it went on, en.adm would
  // end with two hits instead of the one it has from "Hello".
  EXPECT_TRUE(spell->AcceptsWord("chat"));   // in both: the first counts it
  EXPECT_EQ(fr->HitCount(), 1u);
  EXPECT_EQ(en->HitCount(), 1u);
}

TEST_F(NonEnglishTest, PossessivesNeedAnEnglishMainDictionary) {
  // The file is called American.adm but carries the same language code as fr.adm above, so the
  // code and not the name decides whether possessives are allowed.
  PutMain("C:\\dict\\American.adm", {"dog"}, 0x040C);
  spell->ConfigStore->SetLoaded(true);
  EXPECT_FALSE(spell->EnglishPossessives);
  EXPECT_FALSE(spell->AcceptsWord("dog's"));
  EXPECT_TRUE(spell->AcceptsWord("dog"));
}

// Empty user dictionaries are passed over, but only plain ones: a dictionary of the
// application's own kind is asked even with no entries, and a word added later is found.
class KnowsMagic : public TCustomDictionary {
 public:
  // "magic" is known without being an entry, so a shortcut that skips dictionaries with no entries
  // would miss it.
  bool HasIgnoreWord(const AnsiString& word) override {
    return word == "magic" || TCustomDictionary::HasIgnoreWord(word);
  }
};

class EmptyUserDictionaryTest : public testing_support::SpellTest<> {};

TEST_F(EmptyUserDictionaryTest, AskedWhenTheyMayHoldTheWord) {
  // The handler must be set before LoadWith, because the user dictionaries are created during
  // loading.
  spell->OnCreateCustomDictionary = [](platform::TObject*, TCustomDictionary*& made) {
    made = new KnowsMagic();
  };
  LoadWith({"hello"});
  ASSERT_NE(spell->ActiveUserDictionary, nullptr);
  EXPECT_FALSE(spell->AcceptsWord("nothing"));  // reads the dictionaries' bodies
  // With the bodies read, the dictionaries are known to be empty and not merely unread, which is
  // the state in which "magic" must still be found.
  ASSERT_TRUE(spell->ActiveUserDictionary->BodyLoaded());
  EXPECT_TRUE(spell->AcceptsWord("magic"));
  spell->OnCreateCustomDictionary = nullptr;
  EXPECT_TRUE(spell->AcceptsWord("hello"));
  EXPECT_FALSE(spell->AcceptsWord("sessionword"));
  // The empty session list has just been passed over. Adding a word must bring it back into the
  // search at once, and removing the word must make it refused again, so emptiness cannot be
  // decided once and kept.
  spell->SessionWordList->AddIgnore("sessionword");
  EXPECT_TRUE(spell->AcceptsWord("sessionword"));
  spell->SessionWordList->RemoveIgnore("sessionword");
  EXPECT_FALSE(spell->AcceptsWord("sessionword"));
}

}  // namespace
}  // namespace lexium
