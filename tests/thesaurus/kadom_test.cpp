// The shipped English thesaurus, as the build made it.
#include <gtest/gtest.h>

#include <iostream>

#include "platform/file_services.h"
#include "platform/paths.h"
#include "thesaurus/thesaurus_file.h"

namespace lexium {
namespace {

bool Lists(const TThesaurusEntry& entry, int list, const char* word) {
  return entry.WordLists[list].IndexOf(word) >= 0;
}

class KadomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.SetSourceFile(platform::FromNativePath(QS_DICT_DIR "/Kadom.adt"));
    ASSERT_FALSE(file_.SourceFile().empty()) << "no " QS_DICT_DIR "/Kadom.adt";
  }
  TThesaurusFile file_;
};

TEST_F(KadomTest, CommonWordsHaveTheirSynonyms) {
  struct Case {
    const char* query;
    int list;  // 0 nouns, 1 verbs, 2 adjectives, 3 adverbs
    const char* synonym;
  } cases[] = {
      {"happy", 2, "glad"}, {"happy", 2, "cheerful"},  {"run", 1, "go"},
      {"car", 0, "auto"},   {"quickly", 3, "rapidly"}, {"house", 0, "home"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(file_.LookupContexts(c.query)) << c.query;
    ASSERT_GE(file_.ContextList().Count(), 1) << c.query;  // its own context comes first
    const TThesaurusEntry& entry = *file_.ContextList()[0];
    EXPECT_EQ(entry.HeadWord, c.query);
    EXPECT_EQ(entry.KindIndex, 0);
    EXPECT_TRUE(Lists(entry, c.list, c.synonym)) << c.query << " " << c.synonym;
  }
  EXPECT_EQ(file_.KindTitles().Count(), 5);
}

TEST_F(KadomTest, ListedWordsFindTheHeadWordsTheyServe) {
  // "contented" is listed by "happy"; "felicitous", a rarer word with no context of its
  // own, is only linked to it.
  for (const char* word : {"contented", "felicitous"}) {
    ASSERT_TRUE(file_.LookupContexts(word)) << word;
    bool happy = false;
    for (int i = 0; i < file_.ContextList().Count(); ++i) {
      const TThesaurusEntry& entry = *file_.ContextList()[i];
      EXPECT_NE(entry.KindIndex, 0) << word;
      if (entry.HeadWord == "happy") {
        happy = true;
        EXPECT_EQ(entry.KindTitle, "adjective");
        EXPECT_TRUE(Lists(entry, 2, "glad")) << word;
        EXPECT_EQ(Lists(entry, 2, word), word == std::string("contented"));
      }
    }
    EXPECT_TRUE(happy) << word;
  }
}

TEST_F(KadomTest, CaseAndMisses) {
  ASSERT_TRUE(file_.LookupContexts("Happy"));
  EXPECT_EQ(file_.ContextList()[0]->HeadWord, "Happy");
  EXPECT_TRUE(Lists(*file_.ContextList()[0], 2, "Glad"));
  EXPECT_FALSE(file_.LookupContexts("xqzt"));
  EXPECT_EQ(file_.ContextList().Count(), 0);
}

TEST_F(KadomTest, EverydayWordsHaveSynonyms) {
  // Words of every part of speech that users type every day; each is answered with a
  // context of its own.
  for (const char* word : {"house", "walk", "quick", "answer", "begin", "strong", "run",
                           "small", "happy", "often", "big", "say", "think", "good"}) {
    ASSERT_TRUE(file_.LookupContexts(word)) << word;
    ASSERT_GE(file_.ContextList().Count(), 1) << word;
    EXPECT_EQ(file_.ContextList()[0]->KindIndex, 0) << word;
  }
}

TEST_F(KadomTest, HoldsThousandsOfHeadWordsWithinTheFormat) {
  ASSERT_TRUE(file_.LookupContexts("happy"));  // loads the data
  EXPECT_GT(file_.ContextCount(), 5000);
  EXPECT_LE(file_.NodeTotal(), 65536u);
  std::cout << "Kadom.adt: " << file_.ContextCount() << " head words, " << file_.NodeTotal()
            << " nodes\n";
}

}  // namespace
}  // namespace lexium
