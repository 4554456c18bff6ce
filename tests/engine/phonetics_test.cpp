#include "engine/phonetics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace lexium {
namespace {

constexpr int kEnglishUS = 1033;
constexpr int kFrench = 1036;
constexpr int kRussian = 1049;

int CountRules(const TReplaceNode& node) {
  int count = node.HasRuleOutput() ? 1 : 0;
  for (int b = 0; b < 256; ++b)
    if (const TReplaceNode* child = node.Child(static_cast<unsigned char>(b)))
      count += CountRules(*child);
  return count;
}

TEST(PhoneticsMap, Defaults) {
  TPhoneticsMap map;
  EXPECT_EQ(map.Depth(), 1);
  EXPECT_TRUE(map.RemoveDuplicates());
  EXPECT_EQ(map.CodeLimit(), 6);
  EXPECT_EQ(map.RuleLanguage(), -1);
  EXPECT_EQ(map.Divisor(), 2);
  EXPECT_EQ(map.MaxDistance(), 4);
  EXPECT_FALSE(map.HasChildren());
  EXPECT_EQ(map.EncodeWord("knight"), "k");  // no rules yet: the verbatim prefix only
}

TEST(PhoneticsMap, RuleSetSizes) {
  struct Case {
    int langid;
    int rules;
  } cases[] = {{kEnglishUS, 91}, {2057, 91}, {kRussian, 26}, {kFrench, 18},
               {3084, 18},       {0, 18},    {1031, 18}};
  for (const Case& c : cases) {
    TPhoneticsMap map;
    map.LoadLanguageRules(c.langid);
    EXPECT_EQ(map.RuleLanguage(), c.langid);
    EXPECT_EQ(CountRules(map), c.rules) << c.langid;
  }
}

TEST(PhoneticsMap, EncodeWord) {
  struct Case {
    int langid;
    int depth;
    const char* word;
    const char* code;
  } cases[] = {
      {kEnglishUS, 1, "knight", "knt"},
      {kEnglishUS, 1, "phone", "phn"},  // the verbatim "p" keeps "ph" from becoming "f"
      {kEnglishUS, 1, "thought", "tht"},
      {kEnglishUS, 1, "school", "sxl"},
      {kEnglishUS, 1, "nation", "nxn"},
      {kEnglishUS, 1, "judge", "jj"},
      {kEnglishUS, 1, "mississippi", "mssp"},
      {kEnglishUS, 1, "laugh", "l"},
      {kEnglishUS, 1, "happy", "hpy"},  // the lone final "y" survives
      {kEnglishUS, 1, "by", "by"},
      {kEnglishUS, 1, "bbb", "b"},      // repeated right after the verbatim prefix
      {kEnglishUS, 1, "strengths", "strnk0s"},  // budget used up
      {kEnglishUS, 1, "extraordinary", "ekstrrt"},
      {kEnglishUS, 1, "KNIGHT", "knt"},  // lower-cased first
      {kEnglishUS, 1, "", ""},
      {kEnglishUS, 1, "a", "a"},
      {kEnglishUS, 1, "yay", "yy"},      // the final "y" follows an unmatched letter
      {kEnglishUS, 1, "mahal", "mhl"},   // "aha" gives "h" and consumes two
      {kEnglishUS, 1, "mah", "m"},
      {kEnglishUS, 1, "silly", "sly"},   // "lly" consumes all three
      {kEnglishUS, 1, "watch", "wx"},    // "tch" consumes all three
      {kEnglishUS, 2, "abbey", "aby"},
      {kEnglishUS, 2, "dodge", "doj"},
      {kEnglishUS, 20, "knight", "knight"},
      {0, 1, "strengths", "sdrmkdk"},
      {0, 1, "happy", "hb"},             // the final "y" is English only
      {kFrench, 1, "bonjour", "bmgr"},
      {kRussian, 1, "\xEC\xEE\xEB\xEE\xEA\xEE", "\xEC\xEE\xEB\xE0\xE3\xE0"},  // молоко
      {kRussian, 1, "\xCC\xCE\xCB\xCE\xCA\xCE", "\xEC\xEE\xEB\xE0\xE3\xE0"},  // МОЛОКО
  };
  for (const Case& c : cases) {
    TPhoneticsMap map;
    map.LoadLanguageRules(c.langid);
    map.SetDepth(c.depth);
    EXPECT_EQ(map.EncodeWord(c.word), c.code) << c.langid << " " << c.depth << " " << c.word;
  }
}

TEST(PhoneticsMap, EncodeSettings) {
  TPhoneticsMap map;
  map.LoadLanguageRules(kEnglishUS);
  map.SetRemoveDuplicates(false);
  EXPECT_EQ(map.EncodeWord("bbb"), "bbb");
  EXPECT_EQ(map.EncodeWord("mississippi"), "msssspp");  // the budget still ends the code
  map.SetRemoveDuplicates(true);
  map.SetCodeLimit(0);
  EXPECT_EQ(map.EncodeWord("knight"), "kn");  // the first output that counts ends it
  map.SetCodeLimit(1);
  EXPECT_EQ(map.EncodeWord("ox"), "oks");     // the output that exhausts the budget is whole
  map.SetCodeLimit(2);
  EXPECT_EQ(map.EncodeWord("lagh"), "l");     // empty outputs are free
  map.SetCodeLimit(INT_MIN);  // the budget must not wrap below the smallest value
  EXPECT_EQ(map.EncodeWord("knight"), "kn");
}

TEST(PhoneticsMap, LongWordsAndLongCodes) {
  TPhoneticsMap map;
  map.LoadLanguageRules(kEnglishUS);
  // Longer than the stack buffer for the lower-cased word.
  std::string long_word(602, 'A');
  long_word.front() = 'K';
  long_word.back() = 'T';
  EXPECT_EQ(map.EncodeWord(long_word), "kt");
  // Longer than the code buffer.
  map.SetCodeLimit(100000);
  std::string word(601, 'b');
  word[0] = 'a';
  for (std::size_t i = 2; i < word.size(); i += 2) word[i] = 't';
  const std::string expected = word;
  EXPECT_EQ(map.EncodeWord(word), expected);
  TPhoneticCode code;
  map.EncodeWord(word, code);
  EXPECT_EQ(code.Length(), expected.size());
  map.EncodeWord("knight", code);  // reusing a spilled code
  EXPECT_EQ(code.Text(), "knt");
  map.SetDepth(1000);
  EXPECT_EQ(map.EncodeWord(word), word);
}

TEST(PhoneticsMap, MatchTakesTheLongestSource) {
  TPhoneticsMap map;
  map.AddRule("ab", "1", 2);
  map.AddRule("abcd", "2", 1);  // "abc" lies on the path but ends no rule
  std::string_view output;
  int consumed = 0;
  struct Case {
    const char* text;
    int position;
    bool found;
    const char* output;
    int consumed;
  } cases[] = {
      {"abcd", 1, true, "2", 1}, {"abce", 1, true, "1", 2}, {"ab", 1, true, "1", 2},
      {"a", 1, false, "", 0},    {"xab", 2, true, "1", 2},  {"xab", 4, false, "", 0},
      {"\xFF", 1, false, "", 0},
  };
  for (const Case& c : cases) {
    output = {};
    consumed = 0;
    ASSERT_EQ(map.Match(c.text, c.position, output, consumed), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(output, c.output) << c.text;
      EXPECT_EQ(consumed, c.consumed) << c.text;
    }
  }
  map.AddRule("ab", "3", 2);  // the same source replaces the rule
  ASSERT_TRUE(map.Match("ab", 1, output, consumed));
  EXPECT_EQ(output, "3");
}

TEST(PhoneticsMap, OddRules) {
  TPhoneticsMap map;
  map.LoadLanguageRules(kEnglishUS);
  map.AddRule("q", "kw", 5);  // claims more than is left of "aq"
  EXPECT_EQ(map.EncodeWord("aq"), "akw");
  map.AddRule("z", "s", 0);   // would never move on
  EXPECT_EQ(map.EncodeWord("azz"), "as");
  map.AddRule("", "?", 1);    // the root's own rule matches any character without one
  EXPECT_EQ(map.EncodeWord("ae"), "a?");
  map.ClearRules();  // clears the root's own rule as well
  EXPECT_FALSE(map.HasRuleOutput());
  EXPECT_FALSE(map.HasChildren());
  EXPECT_EQ(map.EncodeWord("ae"), "a");
}

TEST(PhoneticsMap, LoadLanguageRulesKeepsOrDropsAddedRules) {
  TPhoneticsMap map;
  map.LoadLanguageRules(kEnglishUS);
  map.AddRule("a", "a", 1);
  map.LoadLanguageRules(kEnglishUS);  // already loaded: the added rule stays
  EXPECT_EQ(map.EncodeWord("bad"), "bat");
  map.LoadLanguageRules(0);
  map.LoadLanguageRules(kEnglishUS);
  EXPECT_EQ(map.EncodeWord("bad"), "bt");
  EXPECT_EQ(CountRules(map), 91);
}

// One map switched between rule sets over and over answers as a freshly loaded one, and a
// rule added from outside lasts only until its set is left.
TEST(PhoneticsMap, SwitchedRuleSetsAnswerAsFreshlyLoaded) {
  const int languages[] = {kEnglishUS, 0, kEnglishUS, kRussian, 0, 2057, kFrench, kEnglishUS, 0};
  const char* words[] = {"knight", "bad", "phoenix", "ciao", "Thames"};
  TPhoneticsMap map;
  for (const int langid : languages) {
    map.LoadLanguageRules(langid);
    TPhoneticsMap fresh;
    fresh.LoadLanguageRules(langid);
    EXPECT_EQ(CountRules(map), CountRules(fresh)) << langid;
    for (const char* word : words)
      EXPECT_EQ(map.EncodeWord(word), fresh.EncodeWord(word)) << langid << " " << word;
  }
  map.LoadLanguageRules(kEnglishUS);
  map.AddRule("a", "a", 1);
  map.LoadLanguageRules(0);
  map.AddRule("zz", "Q", 2);
  EXPECT_EQ(CountRules(map), 19);
  map.LoadLanguageRules(kEnglishUS);
  EXPECT_EQ(map.EncodeWord("bad"), "bt");
  EXPECT_EQ(CountRules(map), 91);
  map.LoadLanguageRules(0);
  EXPECT_EQ(CountRules(map), 18);
  map.ClearRules();
  map.LoadLanguageRules(kEnglishUS);
  map.LoadLanguageRules(0);
  EXPECT_EQ(CountRules(map), 18);
}

TEST(PhoneticsMap, SetDepth) {
  TPhoneticsMap map;
  map.SetDepth(3);
  map.SetDepth(0);
  map.SetDepth(-5);
  EXPECT_EQ(map.Depth(), 3);
}

TEST(PhoneticsMap, DistanceAllowed) {
  struct Case {
    int length;
    int divisor;
    int max_distance;
    int distance;
    bool allowed;
  } cases[] = {
      {7, 2, 4, 0, true},   {7, 2, 4, 3, true},   {7, 2, 4, 4, false},
      {12, 2, 4, 4, true},  {12, 2, 4, 5, false}, {0, 2, 4, 0, true},
      {1, 2, 4, 1, false},  {7, 0, 4, 4, true},   {7, 0, 9, 7, true},  // divisor 0 acts as 1
      {7, -3, 9, 8, false}, {7, 1, 2, 3, false},  {7, 2, 4, -1, true},
  };
  for (const Case& c : cases) {
    TPhoneticsMap map;
    map.SetDivisor(c.divisor);
    map.SetMaxDistance(c.max_distance);
    EXPECT_EQ(map.Divisor(), c.divisor);  // stored as given
    EXPECT_EQ(map.DistanceAllowed(std::string(c.length, 'w'), c.distance), c.allowed)
        << c.length << " " << c.divisor << " " << c.max_distance << " " << c.distance;
  }
}

// The walk builds a dictionary word's code as the word's characters arrive: advanced after
// every character, or after runs of them (a graph node's chain comes at once), and finished
// at the end, it must be EncodeWord's code, whatever the rules.
TEST(PhoneticsMap, StepwiseCodesAreWholeWordCodes) {
  std::vector<std::string> words = {"happy", "by", "y", "yy", "aq", "azz", "ladgy", "tch",
                                    "bbb", "strengths", "extraordinary", "knight", "aha",
                                    "lly", "dodge", "mississippi", "cia", "gh", "ghost"};
  std::ifstream in(std::string(QS_SOURCE_DIR) + "/data/american/american-english");
  int line = 0;
  for (std::string w; std::getline(in, w);)
    if (++line % 37 == 0) words.push_back(platform::Utf8ToAnsi(w));
  ASSERT_GT(words.size(), 2000u);

  const std::vector<std::function<void(TPhoneticsMap&)>> setups = {
      [](TPhoneticsMap& m) { m.LoadLanguageRules(kEnglishUS); },
      [](TPhoneticsMap& m) { m.LoadLanguageRules(kEnglishUS); m.SetDepth(2); },
      [](TPhoneticsMap& m) { m.LoadLanguageRules(kEnglishUS); m.SetCodeLimit(2); },
      [](TPhoneticsMap& m) { m.LoadLanguageRules(kEnglishUS); m.SetCodeLimit(0); },
      [](TPhoneticsMap& m) { m.LoadLanguageRules(kEnglishUS); m.SetRemoveDuplicates(false); },
      [](TPhoneticsMap& m) { m.LoadLanguageRules(kEnglishUS); m.SetCodeLimit(40); },
      [](TPhoneticsMap& m) { m.LoadLanguageRules(kFrench); },
      [](TPhoneticsMap& m) { m.LoadLanguageRules(kRussian); },
      [](TPhoneticsMap& m) { m.LoadLanguageRules(0); },
      [](TPhoneticsMap& m) {
        m.LoadLanguageRules(kEnglishUS);
        m.AddRule("q", "kw", 5);
        m.AddRule("z", "s", 0);
        m.AddRule("", "?", 1);
        m.AddRule("ing", "N", 2);
      },
  };
  for (std::size_t s = 0; s < setups.size(); ++s) {
    TPhoneticsMap map;
    setups[s](map);
    for (const std::string& word : words) {
      const std::string lower = platform::AnsiLowerCase(word);
      for (const std::size_t run : {1, 2, 3, 5}) {
        TCodeProgress progress;
        map.StartCode(progress);
        for (std::size_t n = run; n < lower.size() + run; n += run)
          map.AdvanceCode(progress, lower.data(), std::min(n, lower.size()));
        map.FinishCode(progress, lower.data(), lower.size());
        if (progress.overflow) continue;  // the walk then encodes the word whole
        ASSERT_EQ(progress.View(), map.EncodeWord(word)) << "setup " << s << ", runs of " << run << ": " << word;
      }
    }
  }
}

}  // namespace
}  // namespace lexium
