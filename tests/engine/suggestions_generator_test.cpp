#include "engine/suggestions_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexium {
namespace {

using platform::TStringList;

// A callback that records every text it is asked about and knows a fixed set of words.
class Recorder {
 public:
  explicit Recorder(std::set<std::string> words = {}) : words_(std::move(words)) {}
  TExistsCallback Callback() {
    return [this](const char* candidate, bool& exists) {
      calls.emplace_back(candidate);
      exists = accept_all || words_.count(candidate) > 0;
    };
  }
  std::vector<std::string> calls;
  bool accept_all = false;

 private:
  std::set<std::string> words_;
};

std::vector<std::string> Entries(const TStringList& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.Count(); ++i) entries.push_back(list[i]);
  return entries;
}

std::string Range(int from, int to) {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(c);
  return s;
}

const std::string kUsageLetters =
    "'abcdefghijklmnopqrstuvwxyz\xD7\xDE\xDF" + Range(0xE0, 0xFF) + "\xB8\xA8\xB9\xB3\xBF";
const std::string kStartLetters = "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ" +
                                  Range(0xC0, 0xFF) + "\xB8\xA8\xB9\xB3\xBF";

// The candidates of one edit kind for a callback that knows no word, written out plainly
// with string operations (positions from 1 as the generator counts them).
std::vector<std::string> Expected(std::uint8_t kind, int distance, const std::string& word,
                                  const std::string& usage, const std::string& start) {
  std::vector<std::string> out;
  const std::size_t l = word.size();
  auto keep = [&](const std::string& s) {
    if (s.size() >= 2) out.push_back(s);
  };
  if (kind == ekTransposition && l > static_cast<std::size_t>(distance) + 1) {
    for (std::size_t i = l - distance; i >= 1; --i) {
      std::string s = word;
      std::swap(s[i - 1], s[i - 1 + distance]);
      keep(s);
    }
  }
  if (kind == ekInsertion) {
    for (std::size_t p = l + 1; p >= 2; --p)
      for (char c : usage) keep(std::string(word).insert(p - 1, 1, c));
    for (char c : start) keep(c + word);
  }
  if (kind == ekDeletion)
    for (std::size_t i = l; i >= 1; --i) keep(std::string(word).erase(i - 1, 1));
  if (kind == ekSubstitution) {
    for (std::size_t i = l; i >= 2; --i)
      for (char c : usage) keep(std::string(word).replace(i - 1, 1, 1, c));
    for (char c : start) keep(c + word.substr(1));
  }
  if (kind == ekSplit)  // only the left halves are asked about when none is a word
    for (std::size_t a = 2; a + 2 <= l; ++a) out.push_back(word.substr(0, a));
  return out;
}

std::vector<std::string> ExpectedAll(const std::string& word, const std::string& usage,
                                     const std::string& start) {
  std::vector<std::string> all;
  const struct {
    std::uint8_t kind;
    int distance;
  } steps[] = {{ekTransposition, 1}, {ekInsertion, 0},     {ekDeletion, 0},
               {ekSubstitution, 0},  {ekTransposition, 2}, {ekSplit, 0}};
  for (const auto& step : steps) {
    const auto part = Expected(step.kind, step.distance, word, usage, start);
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

TEST(SuggestionsGenerator, Defaults) {
  TSuggestionsGenerator generator;
  EXPECT_EQ(generator.GeneratorLanguage(), 0);
  EXPECT_EQ(generator.UsageLetters(), kUsageLetters);
  EXPECT_EQ(generator.UsageLetters().size(), 67u);
  EXPECT_EQ(generator.StartLetters(), kStartLetters);
  EXPECT_EQ(generator.StartLetters().size(), 122u);
  EXPECT_TRUE(generator.UseDefaultEditKinds());
  EXPECT_EQ(generator.EditKinds(), 31);
}

TEST(SuggestionsGenerator, SetLanguageAppendsEachLetterOnce) {
  const std::string russian = "\xB2\xA2\xB1\xA1\xBC\xAC\xB6\xA6";
  struct Case {
    std::vector<int> languages;
    std::string usage_added;
    std::string start_added;
  } cases[] = {
      {{1033}, "", ""},
      {{1036}, "\x9C", "\x9C"},
      {{3084}, "\x9C", "\x9C"},  // any LANGID with low byte 12
      {{1049}, russian, russian},
      {{1049, 1033, 1049}, russian, russian},  // not twice
      {{1029},
       "\x9A\x9D\x9E\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E",
       "\x9A\x9D\x9E\x8A\x8D\x8E"},
      {{1045}, "\x9C\x9F\xA5\xC6\xCA\xA3\xD1\xD3\x8C\xAF\x8F", "\x9C\x9F\xA5\xA3\x8C\xAF\x8F"},
      {{1036, 1045}, "\x9C\x9F\xA5\xC6\xCA\xA3\xD1\xD3\x8C\xAF\x8F",
       "\x9C\x9F\xA5\xA3\x8C\xAF\x8F"},
  };
  for (const Case& c : cases) {
    TSuggestionsGenerator generator;
    for (int langid : c.languages) generator.SetLanguage(langid);
    EXPECT_EQ(generator.GeneratorLanguage(), c.languages.back());
    EXPECT_EQ(generator.UsageLetters(), kUsageLetters + c.usage_added) << c.languages.back();
    EXPECT_EQ(generator.StartLetters(), kStartLetters + c.start_added) << c.languages.back();
  }
}

TEST(SuggestionsGenerator, EditKindsFollowTheLanguageUnlessSet) {
  TSuggestionsGenerator generator;
  generator.SetLanguage(1053);
  EXPECT_EQ(generator.EditKinds(), 15);
  generator.SetLanguage(1033);
  EXPECT_EQ(generator.EditKinds(), 31);
  generator.SetLanguage(1053);
  generator.SetEditKinds(31);
  EXPECT_FALSE(generator.UseDefaultEditKinds());
  generator.SetLanguage(1033);
  generator.SetLanguage(1053);
  EXPECT_EQ(generator.EditKinds(), 31);
  generator.SetDefaultEditKinds(true);
  EXPECT_EQ(generator.EditKinds(), 15);
}

TEST(SuggestionsGenerator, SwedishHasNoSplitsByDefault) {
  Recorder recorder({"in", "the"});
  TSuggestionsGenerator generator;
  generator.SetLanguage(1053);
  TStringList list;
  generator.Generate("inthe", -1, recorder.Callback(), &list);
  EXPECT_EQ(list.IndexOf("in the"), -1);
  generator.SetEditKinds(31);
  generator.SetLanguage(1033);
  generator.SetLanguage(1053);
  generator.Generate("inthe", -1, recorder.Callback(), &list);
  EXPECT_EQ(Entries(list), std::vector<std::string>{"in the"});
}

TEST(SuggestionsGenerator, CandidatesOfEachEditKindInOrder) {
  struct Case {
    std::uint8_t kinds;
    int distance;
    std::size_t count;  // for "abcd"
  } cases[] = {
      {ekTransposition, 1, 3}, {ekTransposition, 2, 2}, {ekInsertion, 0, 4 * 67 + 122},
      {ekDeletion, 0, 4},      {ekSubstitution, 0, 3 * 67 + 122}, {ekSplit, 0, 1},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    TSuggestionsGenerator generator;
    generator.SetEditKinds(c.kinds);
    TStringList list;
    auto expected = Expected(c.kinds, c.distance, "abcd", kUsageLetters, kStartLetters);
    if (c.kinds == ekTransposition) {
      // One kind, both distances, with the other steps between them.
      expected = Expected(c.kinds, 1, "abcd", kUsageLetters, kStartLetters);
      const auto far = Expected(c.kinds, 2, "abcd", kUsageLetters, kStartLetters);
      expected.insert(expected.end(), far.begin(), far.end());
      if (c.distance == 2) continue;  // covered by the distance 1 row
    }
    generator.Generate("abcd", -1, recorder.Callback(), &list);
    EXPECT_EQ(recorder.calls, expected) << int(c.kinds);
    if (c.kinds != ekTransposition) {
      EXPECT_EQ(recorder.calls.size(), c.count) << int(c.kinds);
    }
    EXPECT_EQ(list.Count(), 0);
  }
  Recorder recorder;
  TSuggestionsGenerator generator;
  TStringList list;
  generator.Generate("abcd", -1, recorder.Callback(), &list);
  EXPECT_EQ(recorder.calls, ExpectedAll("abcd", kUsageLetters, kStartLetters));
  EXPECT_EQ(recorder.calls.size(), 3u + 390 + 4 + 323 + 2 + 1);
  EXPECT_EQ(recorder.calls[0], "abdc");
  EXPECT_EQ(recorder.calls[3], "abcd'");
  EXPECT_EQ(recorder.calls[3 + 67], "abc'd");
  EXPECT_EQ(recorder.calls[3 + 4 * 67], "'abcd");
  EXPECT_EQ(recorder.calls.back(), "ab");
}

TEST(SuggestionsGenerator, ShortWordsAndSwapsOfEqualLetters) {
  Recorder recorder;
  TSuggestionsGenerator generator;
  generator.SetEditKinds(ekTransposition | ekDeletion);
  TStringList list;
  generator.Generate("ab", -1, recorder.Callback(), &list);  // deletions leave one letter
  EXPECT_TRUE(recorder.calls.empty());
  generator.Generate("aab", -1, recorder.Callback(), &list);
  // The swap of the two a's gives the word itself, tried like any other.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"aba", "aab", "aa", "ab", "ab"}));
}

TEST(SuggestionsGenerator, MixedCaseWordsUseTheStartLettersEverywhere) {
  Recorder recorder;
  TSuggestionsGenerator generator;
  TStringList list;
  generator.Generate("Teh", -1, recorder.Callback(), &list);
  EXPECT_EQ(recorder.calls, ExpectedAll("Teh", kStartLetters, kStartLetters));
  EXPECT_EQ(recorder.calls.size(), 2u + 4 * 122 + 3 + 3 * 122);
  EXPECT_EQ(generator.UsageLetters(), kUsageLetters);  // restored after the run
}

TEST(SuggestionsGenerator, LetterSetsRestoredAfterAnException) {
  int calls = 0;
  TExistsCallback throwing = [&calls](const char*, bool&) {
    if (++calls == 100) throw std::runtime_error("lookup failed");
  };
  TSuggestionsGenerator generator;
  TStringList list;
  EXPECT_THROW(generator.Generate("Teh", -1, throwing, &list), std::runtime_error);
  EXPECT_EQ(generator.UsageLetters(), kUsageLetters);
  EXPECT_EQ(generator.StartLetters(), kStartLetters);
}

TEST(SuggestionsGenerator, RunsThatProduceNothing) {
  struct Case {
    std::string word;
    int limit;
  } cases[] = {
      {std::string(251, 'a'), -1}, {"", -1}, {"abcd", 0}, {"abcd", -2}, {"abcd", -65535},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    recorder.accept_all = true;
    TSuggestionsGenerator generator;
    TStringList list;
    generator.Generate(c.word, c.limit, recorder.Callback(), &list);
    EXPECT_TRUE(recorder.calls.empty()) << c.word.size() << " " << c.limit;
    EXPECT_EQ(list.Count(), 0);
  }
  Recorder recorder;
  TSuggestionsGenerator generator;
  TStringList list;
  generator.Generate("abcd", -1, TExistsCallback(), &list);
  generator.Generate("abcd", -1, recorder.Callback(), nullptr);
  EXPECT_TRUE(recorder.calls.empty());
  generator.Generate(std::string(250, 'a'), -1, recorder.Callback(), &list);
  EXPECT_FALSE(recorder.calls.empty());
}

TEST(SuggestionsGenerator, LimitStopsTheStepsThatFollow) {
  Recorder recorder;
  recorder.accept_all = true;
  TSuggestionsGenerator generator;
  TStringList list;
  generator.Generate("abcd", 3, recorder.Callback(), &list);
  // The limit is tested before adding: one entry more than the limit.
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"abdc", "acbd", "bacd", "abcd'"}));
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"abdc", "acbd", "bacd", "abcd'", "abcda"}));

  // A second run under the same limit stops at its first word.
  generator.Generate("abce", 3, recorder.Callback(), &list);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(recorder.calls.back(), "abec");

  // A limit reached inside the splits.
  Recorder splits({"ab", "cd", "abc", "de"});
  generator.SetEditKinds(ekSplit);
  TStringList one;
  one.Add("x");
  generator.Generate("abcde", 1, splits.Callback(), &one);
  EXPECT_EQ(Entries(one), (std::vector<std::string>{"x", "abc de"}));
  generator.Generate("abcd", 1, splits.Callback(), &one);  // list already past the limit
  EXPECT_EQ(one.Count(), 2);
}

TEST(SuggestionsGenerator, LowerCaseWordsKeepCapitalsOnlyWhenNeeded) {
  struct Case {
    std::set<std::string> words;
    std::vector<std::string> entries;
  } cases[] = {
      {{"John", "john"}, {"john"}},  // the lower-case form is a word: the capital is dropped
      {{"John"}, {"John"}},
  };
  for (const Case& c : cases) {
    Recorder recorder(c.words);
    TSuggestionsGenerator generator;
    generator.SetEditKinds(ekInsertion);
    TStringList list;
    generator.Generate("ohn", -1, recorder.Callback(), &list);
    EXPECT_EQ(Entries(list), c.entries);
  }
  // For a word that is not all lower case the capital stays.
  Recorder recorder({"John", "john", "JOhn"});
  TSuggestionsGenerator generator;
  generator.SetEditKinds(ekInsertion);
  TStringList list;
  generator.Generate("Jhn", -1, recorder.Callback(), &list);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"John", "JOhn"}));
}

TEST(SuggestionsGenerator, Splits) {
  struct Case {
    std::string word;
    std::set<std::string> words;
    std::vector<std::string> entries;
  } cases[] = {
      {"inthe", {"in", "the"}, {"in the"}},
      {"end.The", {"end", "The"}, {"end.  The"}},
      {"end.the", {"end", "the"}, {}},      // not a capital after the stop
      {"end.9x", {"end", "9x"}, {"end.  9x"}},  // a character without case counts as upper
      {".The", {"", "The"}, {}},             // nothing before the stop
      {"a.b.C", {"a.b", "C", "a", "b.C"}, {}},  // more than one stop
      {"end.", {"end", ""}, {}},
      {"abcd", {"ab"}, {}},
  };
  for (const Case& c : cases) {
    Recorder recorder(c.words);
    TSuggestionsGenerator generator;
    generator.SetEditKinds(ekSplit);
    TStringList list;
    generator.Generate(c.word, -1, recorder.Callback(), &list);
    EXPECT_EQ(Entries(list), c.entries) << c.word;
    for (const std::string& call : recorder.calls) {
      EXPECT_EQ(call.find(' '), std::string::npos) << c.word;  // the joined text is not asked
      EXPECT_FALSE(call.empty()) << c.word;
    }
  }
  Recorder recorder({"end", "The"});
  TSuggestionsGenerator generator;
  generator.SetEditKinds(ekSplit);
  TStringList list;
  list.Add("full");
  generator.Generate("end.The", 1, recorder.Callback(), &list);
  EXPECT_EQ(list.Count(), 2);
  generator.Generate("end.The", 1, recorder.Callback(), &list);  // over the limit now
  EXPECT_EQ(list.Count(), 2);
}

TEST(SuggestionsGenerator, AddSuggestionComparesEveryEntry) {
  TSuggestionsGenerator generator;
  Recorder recorder;
  TStringList list;
  generator.Generate("abcd", 1, recorder.Callback(), &list);  // binds the list
  list.Add("ABC");
  EXPECT_TRUE(generator.AddSuggestion("abc"));
  EXPECT_FALSE(generator.AddSuggestion("abc"));  // behind "ABC", but there
  EXPECT_FALSE(generator.AddSuggestion("ABC"));
  EXPECT_TRUE(generator.AddSuggestion("Abc"));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"ABC", "abc", "Abc"}));
}

// The index beside a candidate list answers as the list's own look-up, over many texts that
// differ in case (code-page letters above 0x7F too), while the list grows and shrinks.
TEST(CandidateIndex, AnswersAsTheListsLookUp) {
  std::mt19937 random(12);
  const std::string letters = "aAbBeE\xE9\xC9\xFF\x9F'-";
  auto text = [&] {
    std::string t(1 + random() % 4, ' ');
    for (char& c : t) c = letters[random() % letters.size()];
    return t;
  };
  auto holds = [](const TStringList& list, const std::string& t) {
    for (int i = 0; i < list.Count(); ++i)
      if (list[i] == t) return true;
    return false;
  };
  TCandidateIndex index;
  TStringList list;
  TStringList other;
  other.Add("x");
  for (int round = 0; round < 4000; ++round) {
    const std::string t = text();
    TStringList& asked = round % 97 == 0 ? other : list;  // another list rebinds
    // The three questions in turn, so that each table is taken in after the others.
    switch (round % 5) {
      case 0:
      case 1:
        ASSERT_EQ(index.IndexOf(asked, t), asked.IndexOf(t)) << round << " " << t;
        break;
      case 2:
        ASSERT_EQ(index.Holds(asked, t), holds(asked, t)) << round << " " << t;
        break;
      default: {
        const bool missing = asked.IndexOf(t) < 0;
        const int count = asked.Count();
        ASSERT_EQ(index.AddMissing(asked, t), missing) << round << " " << t;
        ASSERT_EQ(asked.Count(), count + (missing ? 1 : 0));
        if (missing) {
          ASSERT_EQ(asked[count], t);
        }
      }
    }
    // Between look-ups the list only grows or only shrinks, as the generator and the walk
    // use it.
    if (round % 3 != 0)
      list.Add(text());
    else if (round % 501 == 0 && list.Count() > 0)
      list.Delete(static_cast<int>(random() % list.Count()));
    else if (round % 1500 == 0)
      list.Clear();
  }
  // Lists that compare exactly or keep order are asked directly.
  for (const bool sorted : {false, true}) {
    list.SetCaseSensitive(!sorted);
    list.SetSorted(sorted);
    for (int round = 0; round < 200; ++round) {
      const std::string t = text();
      ASSERT_EQ(index.IndexOf(list, t), list.IndexOf(t)) << sorted << " " << t;
      ASSERT_EQ(index.Holds(list, t), holds(list, t)) << sorted << " " << t;
      const bool missing = list.IndexOf(t) < 0;
      ASSERT_EQ(index.AddMissing(list, t), missing) << sorted << " " << t;
      ASSERT_GE(list.IndexOf(t), 0);
    }
  }
}

// Bound again, the index forgets what it held, also where the list kept its place and grew
// past what the index held meanwhile; its room grown for a long list stays.
TEST(CandidateIndex, BindingAgainForgetsTheEntries) {
  TCandidateIndex index;
  TStringList list;
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(index.AddMissing(list, "old" + std::to_string(i)));
  ASSERT_FALSE(index.AddMissing(list, "OLD7"));
  list.Clear();
  for (int i = 0; i < 400; ++i) list.Add("new" + std::to_string(i));
  index.Bind(&list);
  EXPECT_EQ(index.IndexOf(list, "old7"), -1);
  EXPECT_EQ(index.IndexOf(list, "NEW7"), 7);
  EXPECT_FALSE(index.Holds(list, "old7"));
  EXPECT_TRUE(index.AddMissing(list, "old7"));
  EXPECT_EQ(index.IndexOf(list, "Old7"), 400);
}

TEST(SuggestionsGenerator, CaseVariants) {
  struct Case {
    std::string word;
    std::vector<std::string> runs;  // the words generated from, in order
  } cases[] = {
      {"teh", {"teh"}},
      {"TEH", {"TEH"}},
      {"Teh", {"Teh", "Teh"}},  // already capitalised: the same run twice
      {"TeH", {"TeH", "Teh"}},
      {"tEH", {"tEH", "teh"}},
      {"9eH", {"9eH", "9eh"}},  // a first character without case counts as upper
  };
  for (const Case& c : cases) {
    Recorder recorder;
    TSuggestionsGenerator generator;
    TStringList list;
    generator.GenerateCaseVariants(c.word, -1, recorder.Callback(), &list);
    std::vector<std::string> expected;
    for (const std::string& run : c.runs) {
      const bool lower = platform::AnsiLowerCase(run) == run;
      const auto part = ExpectedAll(run, lower ? kUsageLetters : kStartLetters, kStartLetters);
      expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(recorder.calls, expected) << c.word;
  }
  // Both runs fill the same list: "the" from the word as typed, "thee" from its lower case.
  Recorder recorder({"the", "thee"});
  TSuggestionsGenerator generator;
  TStringList list;
  generator.GenerateCaseVariants("tHe", -1, recorder.Callback(), &list);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"the", "thee"}));
  // A capitalised word runs twice; the second run finds each word in the list, also one
  // that an entry differing only in case stands before.
  Recorder tex({"Tex", "TeX"});
  list.Clear();
  generator.GenerateCaseVariants("Teh", -1, tex.Callback(), &list);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"Tex", "TeX"}));
  // and share the limit: the second run ends at the first word past it, "thee" again
  // from an "e" inserted before the last letter.
  TStringList limited;
  recorder.calls.clear();
  generator.GenerateCaseVariants("tHe", 1, recorder.Callback(), &limited);
  EXPECT_EQ(Entries(limited), (std::vector<std::string>{"the", "thee"}));
  const auto second = ExpectedAll("the", kUsageLetters, kStartLetters);
  const auto first = std::find(second.begin(), second.end(), "thee");
  ASSERT_NE(first, second.end());
  const auto again = std::find(first + 1, second.end(), "thee");
  ASSERT_NE(again, second.end());
  EXPECT_EQ(recorder.calls.size(), ExpectedAll("tHe", kStartLetters, kStartLetters).size() +
                                       static_cast<std::size_t>(again - second.begin()) + 1);
}

}  // namespace
}  // namespace lexium
