#include "thesaurus/thesaurus_file.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/fake_file_services.h"
#include "tools/writers/thesaurus_writer.h"

namespace lexium {
namespace {

using writers::AdtLayout;
using writers::ThesaurusSpec;

const char kPath[] = "C:\\dict\\Kadom.adt";

ThesaurusSpec Fixture(bool use_tails) {
  ThesaurusSpec spec;
  spec.title = "Test Thesaurus";
  spec.kind_titles = {"synonyms", "noun", "verb", "adjective", "adverb"};
  spec.contexts = {
      {"apple", {{{"fruit", "pome"}, {}, {}, {}}}},
      {"run", {{{"dash"}, {"dash", "sprint", "dash"}, {}, {}}}},
      {"Paris", {{{"city", "capital"}, {}, {}, {}}}},
      {"car", {{{"auto", "card"}, {}, {}, {"fast"}}}},
      {"xyz", {{{}, {}, {}, {}}}},
  };
  spec.links = {{"apple", 0, 0}, {"run", 1, 0}, {"dash", 1, 2},  {"Paris", 2, 0},
                {"car", 3, 0},   {"card", 3, 1}, {"abc", 0, 0}, {"xyz", 4, 3}};
  spec.words = {"care", "cart", "carton"};
  spec.use_tails = use_tails;
  return spec;
}

std::string Build(const ThesaurusSpec& spec, AdtLayout* layout = nullptr) {
  std::string image, why;
  EXPECT_TRUE(writers::WriteThesaurus(spec, image, layout, &why)) << why;
  return image;
}

// "head/kind/title[list1|list2|list3|list4]" for each entry, joined by ";".
std::string Render(const TThesaurusFile& file) {
  std::string out;
  for (int i = 0; i < file.ContextList().Count(); ++i) {
    const TThesaurusEntry& e = *file.ContextList()[i];
    if (i) out += ";";
    out += e.HeadWord + "/" + std::to_string(e.KindIndex) + "/" + e.KindTitle + "[";
    for (int l = 0; l < kThesaurusWordLists; ++l) {
      if (l) out += "|";
      for (int w = 0; w < e.WordLists[l].Count(); ++w) out += (w ? "," : "") + e.WordLists[l][w];
    }
    out += "]";
  }
  return out;
}

struct LookupCase {
  const char* query;
  bool found;
  const char* contexts;  // as Render gives them
};

class ThesaurusFileTest : public ::testing::Test {
 protected:
  void Install(const std::string& image, const char* path = kPath) {
    files_.fake.files[path] = image;
    file_.SetSourceFile(path);
  }
  platform::ScopedFakeFiles files_;
  TThesaurusFile file_;
};

TEST_F(ThesaurusFileTest, LooksUpWordsWithAndWithoutTails) {
  const LookupCase cases[] = {
      {"apple", true, "apple/0/synonyms[fruit,pome|||]"},
      {"run", true, "run/0/synonyms[dash|dash,sprint,dash||]"},  // duplicates stay
      {"dash", true, "run/2/verb[dash|dash,sprint,dash||]"},
      {"car", true, "car/0/synonyms[auto,card|||fast]"},
      {"card", true, "car/1/noun[auto,card|||fast]"},
      {"abc", true, "apple/0/synonyms[fruit,pome|||]"},
      {"xyz", true, "xyz/3/adjective[|||]"},
      {"care", true, ""},  // stored without context links
      {"carton", true, ""},
      {"fruit", true, ""},
      {"ca", false, ""},
      {"carto", false, ""},
      {"cartons", false, ""},
      {"x", false, ""},  // prefixes of a tail
      {"xy", false, ""},
      {"xyzz", false, ""},  // longer than the tail
      {"ab", false, ""},
      {"b", false, ""},
      {"", false, ""},
      {"paris", false, ""},  // stored with a capital: a lower-case query misses it
  };
  for (bool tails : {true, false}) {
    AdtLayout layout;
    Install(Build(Fixture(tails), &layout));
    for (const LookupCase& c : cases) {
      EXPECT_EQ(file_.LookupContexts(c.query), c.found) << c.query << " tails " << tails;
      EXPECT_EQ(Render(file_), c.contexts) << c.query << " tails " << tails;
      EXPECT_EQ(file_.QueryWord(), c.query);
    }
    EXPECT_TRUE(file_.DataLoaded());
    EXPECT_EQ(file_.ThesaurusTitle(), "Test Thesaurus");
    EXPECT_EQ(file_.KindTitles().Count(), 5);
    files_.fake.files.erase(kPath);  // the next fixture goes in afresh
    file_.UnloadData();
  }
}

TEST_F(ThesaurusFileTest, WordsThatEndAlikeShareTheirTail) {
  ThesaurusSpec spec = Fixture(true);
  spec.words.clear();
  spec.contexts = {{"ringing", {{{"singing"}, {}, {}, {}}}}};
  spec.links = {{"singing", 0, 0}, {"ringing", 0, 1}};
  AdtLayout with, without;
  const std::string tails = Build(spec, &with);
  spec.use_tails = false;
  Build(spec, &without);
  EXPECT_EQ(with.node_total, 1u + 2 + 6);  // root, r, s, one chain "inging"
  EXPECT_EQ(without.node_total, 1u + 7 + 7);
  const std::size_t record = with.node_table + 4 + 4 * std::size_t{with.word_nodes.at("singing")};
  EXPECT_NE(static_cast<std::uint8_t>(tails[record + 2]) & (kNodeHasTail >> 16), 0u);
  Install(tails);
  EXPECT_TRUE(file_.LookupContexts("singing"));
  EXPECT_EQ(Render(file_), "ringing/0/synonyms[singing|||]");
  EXPECT_TRUE(file_.LookupContexts("ringing"));
  EXPECT_EQ(Render(file_), "ringing/1/noun[singing|||]");
  EXPECT_FALSE(file_.LookupContexts("ringin"));
}

TEST_F(ThesaurusFileTest, CaseRulesOfTheLookUp) {
  const LookupCase cases[] = {
      {"Apple", true, "Apple/0/synonyms[Fruit,Pome|||]"},
      {"APPLE", true, "APPLE/0/synonyms[FRUIT,POME|||]"},
      {"aPPLE", true, "apple/0/synonyms[fruit,pome|||]"},
      {"DASH", true, "RUN/2/verb[DASH|DASH,SPRINT,DASH||]"},  // titles keep their case
      {"Paris", true, "Paris/0/synonyms[city,capital|||]"},  // found as stored: unchanged
      {"PARIS", false, ""},
      {"CARE", true, ""},
  };
  Install(Build(Fixture(true)));
  for (const LookupCase& c : cases) {
    EXPECT_EQ(file_.LookupContexts(c.query), c.found) << c.query;
    EXPECT_EQ(Render(file_), c.contexts) << c.query;
  }
}

TEST(MatchQueryCase, FollowsTheQuery) {
  struct Case {
    const char* query;
    const char* word;
    const char* result;
  } cases[] = {
      {"ABC", "good day", "GOOD DAY"}, {"123", "good", "GOOD"},  // no letters: all capitals
      {"Abc", "good day", "Good day"}, {"1bc", "good", "Good"},
      {"aBC", "good", "good"},         {"\xE9t\xE9", "\xE9t\xE9", "\xE9t\xE9"},
      {"\xC9T\xC9", "\xE9t\xE9", "\xC9T\xC9"}, {"Abc", "", ""},
  };
  for (const Case& c : cases) {
    AnsiString word = c.word;
    MatchQueryCase(c.query, word);
    EXPECT_EQ(word, c.result) << c.query << " " << c.word;
  }
}

TEST_F(ThesaurusFileTest, EmptyWordListArea) {
  ThesaurusSpec spec = Fixture(true);
  spec.contexts = {{"apple", {}}, {"run", {}}};
  spec.links = {{"apple", 0, 0}, {"apple", 1, 4}};
  spec.words.clear();
  AdtLayout layout;
  Install(Build(spec, &layout));
  EXPECT_TRUE(file_.LookupContexts("apple"));
  EXPECT_EQ(file_.WordListAreaSize(), 0u);
  EXPECT_EQ(Render(file_), "apple/0/synonyms[|||];run/4/adverb[|||]");
}

TEST_F(ThesaurusFileTest, MissingFileLoadsOnceItExists) {
  files_.fake.files[kPath] = Build(Fixture(true));
  file_.SetSourceFile(kPath);
  const std::string image = files_.fake.files[kPath];
  files_.fake.files.erase(kPath);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(file_.LookupContexts("apple"));
    EXPECT_EQ(file_.ContextList().Count(), 0);
    EXPECT_FALSE(file_.DataLoaded());
  }
  files_.fake.files[kPath] = image;
  EXPECT_TRUE(file_.LookupContexts("apple"));
  EXPECT_EQ(file_.ContextList().Count(), 1);
}

TEST_F(ThesaurusFileTest, MissingNameIsIgnored) {
  Install(Build(Fixture(true)));
  file_.SetSourceFile("C:\\dict\\none.adt");
  EXPECT_EQ(file_.SourceFile(), kPath);
  EXPECT_TRUE(file_.LookupContexts("apple"));
}

TEST_F(ThesaurusFileTest, FailedLoadLeavesNoStaleSynonyms) {
  Install(Build(Fixture(true)));
  ASSERT_TRUE(file_.LookupContexts("apple"));
  ASSERT_EQ(file_.ContextList().Count(), 1);
  file_.UnloadData();
  files_.fake.unreadable.insert(kPath);
  EXPECT_FALSE(file_.LookupContexts("run"));
  EXPECT_EQ(file_.ContextList().Count(), 0);
  EXPECT_FALSE(file_.DataLoaded());
}

TEST_F(ThesaurusFileTest, SameNameDoesNothingOtherCaseReloads) {
  ThesaurusSpec other = Fixture(true);
  other.contexts[0].lists[0] = {"malus"};
  Install(Build(Fixture(true)), "C:\\dict\\t.adt");
  files_.fake.files["C:\\dict\\T.adt"] = Build(other);
  ASSERT_TRUE(file_.LookupContexts("apple"));
  files_.fake.files["C:\\dict\\t.adt"] = Build(other);
  file_.SetSourceFile("C:\\dict\\t.adt");  // same name: the data in memory stays
  file_.LookupContexts("apple");
  EXPECT_EQ(Render(file_), "apple/0/synonyms[fruit,pome|||]");
  file_.SetSourceFile("C:\\dict\\T.adt");
  EXPECT_TRUE(file_.DataLoaded());
  file_.LookupContexts("apple");
  EXPECT_EQ(Render(file_), "apple/0/synonyms[malus|||]");
}

TEST_F(ThesaurusFileTest, FormatLimits) {
  // Context 13,107 is the last a link reaches, and only with kind 0.
  ThesaurusSpec spec = Fixture(true);
  spec.contexts.resize(writers::kAdtMaxContexts, {"apple", {}});
  spec.contexts.back().lists[0] = {"last"};
  spec.links = {{"apple", static_cast<int>(writers::kAdtMaxContexts) - 1, 0}};
  Install(Build(spec));
  EXPECT_TRUE(file_.LookupContexts("apple"));
  EXPECT_EQ(Render(file_), "apple/0/synonyms[last|||]");
  std::string image, why;
  spec.links[0].kind = 1;
  EXPECT_FALSE(writers::WriteThesaurus(spec, image, nullptr, &why));

  ThesaurusSpec many = Fixture(true);
  many.links.clear();
  for (int i = 0; i < 256; ++i) many.links.push_back({"apple", 0, 0});
  EXPECT_FALSE(writers::WriteThesaurus(many, image, nullptr, &why));
  many.links.pop_back();
  Install(Build(many), "C:\\dict\\many.adt");
  EXPECT_TRUE(file_.LookupContexts("apple"));
  EXPECT_EQ(file_.ContextList().Count(), 255);

  ThesaurusSpec titled = Fixture(true);
  titled.title.assign(256, 't');
  EXPECT_FALSE(writers::WriteThesaurus(titled, image, nullptr, &why));
  ThesaurusSpec empty_word;
  empty_word.words = {""};
  EXPECT_FALSE(writers::WriteThesaurus(empty_word, image, nullptr, &why));
}

// The word of the given length whose letters spell index in base 26.
std::string Letters(std::size_t index, std::size_t length) {
  std::string word(length, 'a');
  for (std::size_t i = length; i-- > 0; index /= 26) word[i] = static_cast<char>('a' + index % 26);
  return word;
}

TEST_F(ThesaurusFileTest, AllNodeNumbersReachable) {
  // Without tails every prefix is a node: 1 + 26 + 26^2 + 26^3 nodes, then one node per
  // four-letter word; numbered breadth first, the last four-letter word gets 65,535.
  ThesaurusSpec spec = Fixture(false);
  spec.words.clear();
  for (std::size_t i = 0; i < 26 * 26; ++i) spec.words.push_back(Letters(i, 2));
  for (std::size_t i = 0; i < 26 * 26 * 26; ++i) spec.words.push_back(Letters(i, 3));
  const std::size_t four = writers::kAdtMaxNodes - (1 + 26 + 26 * 26 + 26 * 26 * 26);
  for (std::size_t i = 0; i < four; ++i) spec.words.push_back(Letters(i, 4));
  const std::string last = spec.words.back();
  spec.contexts = {{"zz", {{{last}, {}, {}, {}}}}};
  spec.links = {{last, 0, 0}};
  AdtLayout layout;
  Install(Build(spec, &layout));
  EXPECT_EQ(layout.node_total, writers::kAdtMaxNodes);
  EXPECT_EQ(layout.word_nodes.at(last), 65535);
  EXPECT_TRUE(file_.LookupContexts(last));
  EXPECT_EQ(Render(file_), "zz/0/synonyms[" + last + "|||]");
  std::string image, why;
  spec.words.push_back(Letters(four, 4));
  EXPECT_FALSE(writers::WriteThesaurus(spec, image, nullptr, &why));
}

}  // namespace
}  // namespace lexium
