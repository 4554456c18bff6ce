// The suggestion list: sources, ranking with its fixed exchange sort, the cut, the
// learning boost, the English follow-up, hit counting and partial results; and the shipped
// American dictionary end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/main_dictionary.h"
#include "engine/phonetics.h"
#include "engine/spell_base.h"
#include "engine/suggestions_generator.h"
#include "engine/word_distance.h"
#include "platform/paths.h"
#include "tests/support/spell_fixture.h"

namespace lexium {
namespace {

using platform::TStringList;

const auto Texts = testing_support::Entries;

// A generator that hands out fixed candidates, and fails after them when asked to.
class FixedGenerator : public TSuggestionsGenerator {
 public:
  void GenerateCaseVariants(const AnsiString&, int, const TExistsCallback&,
                            TStringList* list) override {
    for (const AnsiString& e : entries) list->Add(e);
    if (fail) throw std::runtime_error("generator failed");
  }
  std::vector<AnsiString> entries;
  bool fail = false;
};

// A phonetic map that allows no phonetic match at any distance.
class StrictMap : public TPhoneticsMap {
 public:
  bool DistanceAllowed(std::string_view, int) const override { return false; }
};

// A phonetic map whose distance test fails.
class FailingMap : public TPhoneticsMap {
 public:
  bool DistanceAllowed(std::string_view, int) const override {
    throw std::runtime_error("map failed");
  }
};

class SuggestionTest : public testing_support::SpellTest<> {
 protected:
  void SetUp() override {
    LoadWith({"receive", "deceive", "recipe", "relieve", "believe", "the", "then", "they",
              "hello", "dog"});
    ASSERT_EQ(spell->MainDictionaries.Count(), 1);
  }
  std::vector<AnsiString> Suggest(const AnsiString& word, int max = -1) {
    TStringList list;
    spell->BuildSuggestionList(word, max, list);
    return Texts(list);
  }
  FixedGenerator* UseFixed(std::vector<AnsiString> entries) {
    auto* g = new FixedGenerator();
    g->entries = std::move(entries);
    spell->SetSuggestionsGenerator(g);
    spell->SetPhoneticSuggestions(false);
    return g;
  }
};

TEST_F(SuggestionTest, ExchangeSortDecidesTies) {
  // Distances from "abc": axy 2, xyc 2, abx 1.
  UseFixed({"axy", "xyc", "abx"});
  EXPECT_EQ(Suggest("abc"), (std::vector<AnsiString>{"abx", "xyc", "axy"}));
  UseFixed({"abx", "axy", "abz"});  // 1, 2, 1
  EXPECT_EQ(Suggest("abc"), (std::vector<AnsiString>{"abx", "abz", "axy"}));
  TStringList list;
  spell->BuildSuggestionList("abc", -1, list);
  EXPECT_EQ(list.Objects(0), 2);  // twice the distance: a learning dictionary is open
  EXPECT_EQ(list.Objects(2), 4);
}

TEST_F(SuggestionTest, MappingShortCutAppends) {
  spell->ChangeMappingDictionaryName("map.adu");
  ASSERT_NE(spell->MappingDictionary, nullptr);
  spell->MappingDictionary->AddAutoCorrect("colr", "colour-not-checked");
  TStringList list;
  list.Add("one");
  list.Add("two");
  spell->BuildSuggestionList("colr", 0, list);
  EXPECT_EQ(Texts(list), (std::vector<AnsiString>{"one", "two", "colour-not-checked"}));
}

TEST_F(SuggestionTest, TheCutKeepsTheBest) {
  UseFixed({"axy", "abx", "xyz", "abz"});
  EXPECT_EQ(Suggest("abc", 3), (std::vector<AnsiString>{"abx", "abz", "axy"}));
  EXPECT_TRUE(Suggest("abc", 0).empty());
  EXPECT_EQ(Suggest("abc", -1).size(), 4u);
  EXPECT_EQ(Suggest("abc", -2).size(), 4u);  // below -1: no cut either
}

TEST_F(SuggestionTest, MaximumsWithTheRealGenerator) {
  EXPECT_TRUE(Suggest("recieve", 0).empty());
  const auto all = Suggest("recieve");
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0], "receive");
  EXPECT_EQ(Suggest("recieve", 1), (std::vector<AnsiString>{"receive"}));
  // -2: the generator makes nothing, the phonetic matches stay uncut.
  const auto phonetic = Suggest("recieve", -2);
  EXPECT_NE(std::find(phonetic.begin(), phonetic.end(), "receive"), phonetic.end());
}

TEST_F(SuggestionTest, PhoneticFilterStartsBehindTheGeneratorsEntries) {
  auto* g = UseFixed({"zzzzzzzzz"});
  spell->SetPhoneticSuggestions(true);
  const auto normal = Suggest("recieve");
  EXPECT_EQ(normal.back(), "zzzzzzzzz");  // far, but the generator's entries stay
  EXPECT_NE(std::find(normal.begin(), normal.end(), "receive"), normal.end());
  spell->SetPhoneticsMap(new StrictMap());
  EXPECT_EQ(Suggest("recieve"), (std::vector<AnsiString>{"zzzzzzzzz"}));
  (void)g;
}

TEST_F(SuggestionTest, LearningBoost) {
  ASSERT_NE(spell->LearningDictionary, nullptr);
  UseFixed({"relieve", "deceive"});
  spell->LearnCorrection("recieve", "receive");  // an 'A' entry and an 'I' entry
  TStringList list;
  spell->BuildSuggestionList("recieve", -1, list);
  EXPECT_EQ(Texts(list), (std::vector<AnsiString>{"receive", "relieve", "deceive"}));
  EXPECT_EQ(list.Objects(0), -1);  // inserted with 0, then 2 * 0 - 1
  EXPECT_EQ(list.Objects(1), 2);   // twice its distance

  UseFixed({"relieve", "receive"});  // found byte for byte: its value becomes 0
  spell->BuildSuggestionList("recieve", -1, list);
  EXPECT_EQ(Texts(list), (std::vector<AnsiString>{"receive", "relieve"}));
  EXPECT_EQ(list.Objects(0), -1);

  UseFixed({"Receive"});  // found only in another case: inserted in front
  EXPECT_EQ(Suggest("recieve"), (std::vector<AnsiString>{"receive", "Receive"}));
  UseFixed({"Receive", "receive"});  // found byte for byte behind another case: not again
  spell->BuildSuggestionList("recieve", -1, list);
  EXPECT_EQ(Texts(list), (std::vector<AnsiString>{"receive", "Receive"}));
  EXPECT_EQ(list.Objects(0), -1);

  spell->LearningDictionary->AddAutoCorrect("blah", "notaword");  // not acceptable
  UseFixed({"blab"});
  EXPECT_EQ(Suggest("blah"), (std::vector<AnsiString>{"blab"}));
}

TEST_F(SuggestionTest, EnglishFollowUpWithTheClassMap) {
  int adjusted = 0;
  spell->OnAdjustPhoneticsMap = [&](TObject* sender) {
    EXPECT_EQ(sender, spell);
    ++adjusted;
  };
  Suggest("recieve");  // English rules, then fewer than 20 entries: the class map
  EXPECT_EQ(adjusted, 2);
  EXPECT_EQ(spell->SoundMap->RuleLanguage(), 0);
  Suggest("recieve");
  EXPECT_EQ(adjusted, 4);

  std::vector<AnsiString> many;
  for (char c = 'a'; c <= 'v'; ++c) many.push_back(AnsiString("x") + c);
  UseFixed(many);
  spell->SetPhoneticSuggestions(true);
  adjusted = 0;
  Suggest("recieve");
  EXPECT_EQ(adjusted, 1);  // 20 or more entries: the English rules stay
  EXPECT_EQ(spell->SoundMap->RuleLanguage(), 0x0409);
  Suggest("recieve");
  EXPECT_EQ(adjusted, 1);
}

TEST_F(SuggestionTest, CandidatesCountHits) {
  TMainDictionary* main = spell->MainDictionaries[0];
  const auto before = main->HitCount();
  bool exists = false;
  spell->CandidateIsWord("receive", exists);
  EXPECT_TRUE(exists);
  spell->CandidateIsWord("Hello", exists);  // through its fold
  EXPECT_TRUE(exists);
  spell->CandidateIsWord("dog's", exists);  // a possessive counts no hit
  EXPECT_TRUE(exists);
  spell->CandidateIsWord("zzz", exists);
  EXPECT_FALSE(exists);
  EXPECT_EQ(main->HitCount(), before + 2);
  spell->ActiveUserDictionary->AddIgnore("myword");
  spell->CandidateIsWord("myword", exists);
  EXPECT_TRUE(exists);
  spell->MainOnlyLookup = true;
  spell->CandidateIsWord("myword", exists);
  EXPECT_FALSE(exists);
}

// Long near misses in capitals, as a word of 120 capital letters brings by the thousand:
// each is found through its fold, and a word that fits nothing gets no suggestion.
TEST_F(SuggestionTest, LongCapitalCandidates) {
  const AnsiString word = "pneumonoultramicroscopicsilicovolcanoconiosis";
  spell->ActiveUserDictionary->AddIgnore(word);
  const AnsiString caps = platform::AnsiUpperCase(word);
  const struct {
    AnsiString candidate;
    bool exists;
  } cases[] = {
      {caps, true},
      {"P" + word.substr(1), true},
      {caps.substr(0, 40) + word.substr(40), false},  // neither capitalised nor in capitals
      {caps + "'S", false},                            // a possessive of the main dictionaries only
      {AnsiString(40, '\x8A') + "DOG'S", false},
      {AnsiString(40, 'A') + "'S", false},
  };
  for (const auto& c : cases) {
    bool exists = !c.exists;
    spell->CandidateIsWord(c.candidate.c_str(), exists);
    EXPECT_EQ(exists, c.exists) << c.candidate;
  }
  const AnsiString finding = "\x8A" + AnsiString(39, '\x8A') + "\x94" + AnsiString(76, '\x8A') + "e\x92S";
  EXPECT_FALSE(spell->AcceptsWord(finding));
  TStringList list;
  spell->GetSuggestions(finding, list);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(SuggestionTest, PartialResultsWhenAStepFails) {
  FixedGenerator* g = UseFixed({"abd", "abe"});
  g->fail = true;
  TStringList list;
  list.Add("old");
  EXPECT_THROW(spell->BuildSuggestionList("abc", -1, list), std::runtime_error);
  EXPECT_EQ(Texts(list), (std::vector<AnsiString>{"abd", "abe"}));

  // A failing filter: every entry is ranked already and none was dropped yet.
  g->fail = false;
  g->entries = {"zzzzzzzzz"};
  spell->SetPhoneticSuggestions(true);
  spell->SetPhoneticsMap(new FailingMap());
  EXPECT_THROW(spell->BuildSuggestionList("recieve", -1, list), std::runtime_error);
  const auto texts = Texts(list);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "zzzzzzzzz");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "receive"), texts.end());
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list.Objects(i), WordDistance("recieve", list[i])) << list[i];
}

TEST_F(SuggestionTest, TheWordIsNeverItsOwnSuggestion) {
  UseFixed({"abc", "abd"});
  EXPECT_EQ(Suggest("abc"), (std::vector<AnsiString>{"abd"}));
  // Nor through the mapping short-cut.
  spell->ChangeMappingDictionaryName("map.adu");
  ASSERT_NE(spell->MappingDictionary, nullptr);
  spell->MappingDictionary->AddAutoCorrect("abc", "abc");
  TStringList list;
  list.Add("one");
  spell->BuildSuggestionList("abc", -1, list);
  EXPECT_EQ(Texts(list), (std::vector<AnsiString>{"one"}));
}

TEST_F(SuggestionTest, OddWords) {
  EXPECT_TRUE(Suggest("").empty());
  const AnsiString longer(260, 'r');
  EXPECT_NO_FATAL_FAILURE(Suggest(longer));
  const AnsiString at250(250, 'e');
  EXPECT_NO_FATAL_FAILURE(Suggest(at250));
  spell->SetMaxSuggestions(2);
  TStringList list;
  spell->GetSuggestions("recieve", list);
  EXPECT_LE(list.Count(), 2);
}

// Dictionary words outside ASCII reach the list in the engine code page, and the walk's
// duplicate check folds their case as the list does.
class AccentedSuggestionTest : public testing_support::SpellTest<> {
 protected:
  void SetUp() override { LoadWith({"caf\xE9", "cafe", "na\xEFve", "naive"}); }
  std::vector<AnsiString> Suggest(const AnsiString& word, std::vector<AnsiString> generated) {
    auto* g = new FixedGenerator();
    g->entries = std::move(generated);
    spell->SetSuggestionsGenerator(g);
    TStringList list;
    spell->BuildSuggestionList(word, -1, list);
    return Texts(list);
  }
};

TEST_F(AccentedSuggestionTest, PhoneticMatchesInTheEngineCodePage) {
  EXPECT_EQ(Suggest("caffe", {}), (std::vector<AnsiString>{"cafe", "caf\xE9"}));
  EXPECT_EQ(Suggest("naieve", {}), (std::vector<AnsiString>{"naive", "na\xEFve"}));
  EXPECT_EQ(Suggest("caffe", {"CAF\xC9"}), (std::vector<AnsiString>{"cafe", "CAF\xC9"}));
}

// Near misses with letters no dictionary word holds are never built; those with letters it
// holds, in either case, still are.
TEST_F(AccentedSuggestionTest, NearMissesWithTheLettersTheDictionaryHolds) {
  spell->SetPhoneticSuggestions(false);
  const struct {
    AnsiString word;
    std::vector<AnsiString> suggested;
  } cases[] = {
      {"cafx", {"cafe", "caf\xE9"}},
      {"CAFX", {"CAFE", "CAF\xC9"}},  // the upper case of a letter held in lower case
      {"nauve", {"naive", "na\xEFve"}},
      {"caf\xE8", {"cafe", "caf\xE9"}},  // a letter of no word, in the word itself
  };
  for (const auto& c : cases) {
    TStringList list;
    spell->BuildSuggestionList(c.word, -1, list);
    EXPECT_EQ(Texts(list), c.suggested) << c.word;
  }
}

// Near misses in a lower-case word are tried only with letters some word has after the
// beginning they follow: inside a chain of the graph, after a whole word, and the
// possessive's ending, which no word of the graph holds.
class FollowerSuggestionTest : public testing_support::SpellTest<> {
 protected:
  void SetUp() override { LoadWith({"abcdefgh", "abcdefghij", "dog", "dig"}); }
};

TEST_F(FollowerSuggestionTest, NearMissesAlongTheGraph) {
  spell->SetPhoneticSuggestions(false);
  spell->EnglishPossessives = true;
  const struct {
    AnsiString word;
    std::vector<AnsiString> suggested;
  } cases[] = {
      {"abcdxfgh", {"abcdefgh"}},        // a letter inside a chain
      {"abcdfgh", {"abcdefgh"}},         // inserted there
      {"abcdefghxj", {"abcdefghij"}},    // after a whole word
      {"abcdefghijk", {"abcdefghij"}},   // past the longest
      {"dogxs", {"dog's"}},              // the possessive's apostrophe
      {"dox's", {"dog's"}},              // a stem ending at the letter
      {"abcdefgx", {"abcdefgh"}},        // a word ending at the letter
      {"abcdefgxij", {"abcdefghij"}},    // the word going on after it
      {"dpg", {"dig", "dog"}},
  };
  for (const auto& c : cases) {
    TStringList list;
    spell->BuildSuggestionList(c.word, -1, list);
    EXPECT_EQ(Texts(list), c.suggested) << c.word;
  }
}

// A generator of the component's own kind that is not its class: the component asks every
// near miss of it, with no letters left out.
class AskEveryNearMiss : public TSuggestionsGenerator {};

// The letters left out (where no word could follow, in the word as typed and in the forms the
// allowed cases look up) never take a suggestion away: every case rule, capitals anywhere,
// first letters, possessives.
class FollowerCaseTest : public testing_support::SpellTest<> {
 protected:
  void SetUp() override {
    LoadWith({"London", "dog", "dogs", "Paris", "NASA", "McDonald", "abcdefgh", "o'clock", "a", "x", "iPod"});
  }
};

TEST_F(FollowerCaseTest, LeaveOutNothingAnyCaseRuleWouldFind) {
  spell->SetPhoneticSuggestions(false);
  spell->EnglishPossessives = true;
  const std::vector<AnsiString> misspelt = {"Londn", "lONDON", "LONDN", "Dgo", "DOG", "Dog's", "Xdog", "Aog",
                                            "Pariss", "pARIS", "NASa", "nsa", "mcdonald", "MCDONLD", "McDonld",
                                            "dOg", "Abcdxfgh", "ABCDEFGx", "O'clck", "Dogs's", "dgo's", "Og", "X", "IPd", "IPdo"};
  for (const TCaseModification rule : {cmNone, cmInitialCaps, cmInitialCapsOrUpcase, cmAnyCase}) {
    spell->SetAllowedCases(rule);
    for (const AnsiString& word : misspelt) {
      TStringList with, without;
      spell->SetSuggestionsGenerator(new TSuggestionsGenerator);
      spell->BuildSuggestionList(word, -1, with);
      spell->SetSuggestionsGenerator(new AskEveryNearMiss);
      spell->BuildSuggestionList(word, -1, without);
      EXPECT_EQ(Texts(with), Texts(without)) << "rule " << static_cast<int>(rule) << ": " << word;
    }
  }
}

// The ranking distance against the whole table, over many pairs: short and long texts (past
// one 64-bit column on either side or both), letters in both cases, bytes above 0x7F and
// swapped neighbours.
TEST(SuggestionRanking, WordDistanceMatchesTheTable) {
  std::mt19937 random(7);
  const std::string letters = "abeEtT\xE9\xC9z";
  auto text = [&](std::size_t longest) {
    std::string t(random() % (longest + 1), ' ');
    for (char& c : t) c = letters[random() % letters.size()];
    return t;
  };
  TDistancePattern prepared;
  for (int round = 0; round < 20000; ++round) {
    const std::size_t longest = round % 10 == 0 ? 140 : 12;
    std::string a = text(longest), b = round % 4 == 0 ? a : text(longest);
    if (round % 4 == 0 && b.size() >= 2) {  // a near copy: a swap and an edit
      std::swap(b[random() % (b.size() - 1)], b[b.size() / 2]);
      b[random() % b.size()] = letters[random() % letters.size()];
    }
    ASSERT_EQ(WordDistance(a, b), TableWordDistance(a, b)) << round << " " << a << " " << b;
    prepared.Prepare(b);  // the phonetic walk's form, one side prepared
    ASSERT_EQ(prepared.DistanceTo(a), WordDistance(a, b)) << round << " " << a << " " << b;
    if (!prepared.Stepwise()) continue;
    // And a character at a time, as the walk reads a word along its path.
    TDistanceColumn column;
    prepared.Start(column);
    for (const char c : a) prepared.Step(column, c);
    ASSERT_EQ(prepared.Finish(column, a), WordDistance(a, b)) << round << " " << a << " " << b;
  }
  for (const std::size_t m : {63u, 64u, 65u, 200u, 254u})
    for (const std::size_t n : {0u, 1u, 64u, 65u, 254u}) {
      const std::string a(m, 'a'), b = std::string(n, 'A') + "b";
      ASSERT_EQ(WordDistance(a, b), TableWordDistance(a, b)) << m << " " << n;
      prepared.Prepare(b);
      ASSERT_EQ(prepared.DistanceTo(a), WordDistance(a, b)) << m << " " << n;
    }
}

// The shipped dictionary through a component that writes nothing.
TEST(SuggestionShipped, AmericanDictionaryEndToEnd) {
  const AnsiString dict = platform::FromNativePath(QS_DICT_DIR);
  TLexiumSpellBase spell(nullptr);
  spell.ChangeSuggestionsLearning(false);
  spell.ChangeConfigStorage(csNone);
  spell.ChangeConfigDefaultCustom(TStringList());
  spell.SetConfigDefaultActiveCustom("");
  TStringList folders;
  folders.Add(dict);
  spell.ChangeConfigDictionaryDir(folders);
  EXPECT_TRUE(spell.AcceptsWord("receive"));
  EXPECT_FALSE(spell.AcceptsWord("recieve"));
  TStringList list;
  spell.GetSuggestions("recieve", list);
  const auto texts = Texts(list);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "receive"), texts.end());
  EXPECT_EQ(texts.front(), "receive");
}

}  // namespace
}  // namespace lexium
