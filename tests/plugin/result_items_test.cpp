// The result items worked out from the state of the last search.
#include "tests/plugin/plugin_in_process.h"

namespace quorspell_test {
namespace {

struct Item {
  std::string caption, launch, group;
  int type;
};

// State sets up a search outcome by hand and Items reads it back through the form's result
// interface, so these tests check how items are worked out and not what the engines find.
class ResultItemsTest : public InProcessTest {
 protected:
  void SetUp() override {
    InProcessTest::SetUp();
    form->StartUp();
    form->ClearResults();
    // The recorded restart command has to survive the ClearResults in State, because the expected
    // "restartsearch qspell" launches are built from it.
    form->CheckWord("placeholder");  // records the alias and the restart command
  }
  void State(const char* word, bool correct, std::vector<std::string> suggestions,
             std::vector<std::string> thesaurus) {
    form->ClearResults();
    form->CurrentWord = word;
    form->WordCorrect = correct;
    for (const auto& s : suggestions) form->SuggestionList->Add(s);
    for (const auto& t : thesaurus) form->ThesaurusList->Add(t);
    // This follows from the other arguments: "xqzt" with no suggestions gives true, while "thier"
    // with two, or the correct "word" with none, gives false.
    form->NoSuggestions = !correct && suggestions.empty();
  }
  std::vector<Item> Items() {
    std::vector<Item> items;
    for (int i = 0; i < form->GetResultCount(); ++i) {
      // No test expects type 99, so an item whose type was left unwritten fails the comparison
      // with 0 or 6.
      Item item{"", "", "", 99};
      AnsiString c, l, g;
      EXPECT_TRUE(form->GetResultItem(i, c, l, g, item.type));
      item.caption = c;
      item.launch = l;
      item.group = g;
      items.push_back(item);
    }
    return items;
  }
};

TEST_F(ResultItemsTest, EachOutcomeOfASearch) {
  State("word", true, {}, {});
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].caption, "CORRECT: word");
  EXPECT_EQ(items[0].launch, "paste word");
  EXPECT_EQ(items[0].group, "Spelled Correctly");
  EXPECT_EQ(items[0].type, 6);

  State("xqzt", false, {}, {});
  items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].caption, "NOT FOUND (click for web search): xqzt");
  EXPECT_EQ(items[0].launch, "https://www.google.com/search?q=\"xqzt\"");
  EXPECT_EQ(items[0].group, "Not Found");
  EXPECT_EQ(items[0].type, 0);

  // The flags are the same as for "xqzt"; the blank alone turns the web search into a paste item
  // in the group "Phrase".
  State("two words", false, {}, {});
  items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].caption, "two words");
  EXPECT_EQ(items[0].launch, "paste two words");
  EXPECT_EQ(items[0].group, "Phrase");
  EXPECT_EQ(items[0].type, 0);

  State("thier", false, {"their", "thief"}, {});
  items = Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].caption, "thief");
  EXPECT_EQ(items[1].group, "Spellcheck");

  // The text before the first '|' of a thesaurus line is the word to search for and the rest is
  // the caption. The correct word comes first, so two lines make three items.
  State("run", true, {}, {"run|verb: run (dash,sprint)", "dash|(n. syn.): dash"});
  items = Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].caption, "CORRECT: run");
  EXPECT_EQ(items[1].caption, "verb: run (dash,sprint)");
  EXPECT_EQ(items[1].launch, "restartsearch qspell run");
  EXPECT_EQ(items[1].group, "Thesaurus");
  EXPECT_EQ(items[2].launch, "restartsearch qspell dash");
}

// Items are asked for again after a box is cleared, with no new State in between: the same
// suggestion goes from a restart with type 0 to a paste with type 6.
TEST_F(ResultItemsTest, ResearchBoxesDecideAtTheMomentOfTheRequest) {
  State("thier", false, {"their"}, {});
  EXPECT_EQ(Items()[0].launch, "restartsearch qspell their");
  EXPECT_EQ(Items()[0].type, 0);
  form->CheckBoxTriggerSpellingResearch->Checked = false;
  EXPECT_EQ(Items()[0].launch, "paste their");
  EXPECT_EQ(Items()[0].type, 6);

  State("run", true, {}, {"run|verb: run"});
  form->CheckBoxTriggerThesaurusResearch->Checked = false;
  EXPECT_EQ(Items()[1].launch, "paste run");
  EXPECT_EQ(Items()[1].type, 6);
}

TEST_F(ResultItemsTest, TheAliasOfTheCheckIsKept) {
  std::strcpy(quorspell::AliasBuffer, "sp");
  form->CheckWord("thier");
  std::strcpy(quorspell::AliasBuffer, "other");
  // The check's own findings are replaced by one known suggestion without ClearResults or another
  // check, so "sp" in the launch can only come from the earlier CheckWord.
  form->SuggestionList->Clear();
  form->SuggestionList->Add("their");
  form->NoSuggestions = false;
  form->WordCorrect = false;
  EXPECT_EQ(Items()[0].launch, "restartsearch sp their");
}

// One suggestion makes index 0 the only valid one, so 1 is the first past the end. The strings
// start as "x" to show that they are really emptied, and the answer is still true.
TEST_F(ResultItemsTest, IndicesOutsideTheCountAreEmpty) {
  State("thier", false, {"their"}, {});
  for (int index : {-1, 1, 100}) {
    AnsiString c = "x", l = "x", g = "x";
    int type = 6;
    EXPECT_TRUE(form->GetResultItem(index, c, l, g, type));
    EXPECT_EQ(c, "");
    EXPECT_EQ(l, "");
    EXPECT_EQ(g, "");
  }
}

// Uses no fixture, so StartUp has never run on this form. The calls must still answer, with false
// from CheckWord but true from LookupThesaurus.
TEST(ResultItemsBeforeStartUp, NoResultsAndNoCrash) {
  quorspell::TAdvConfigForm form(nullptr);
  EXPECT_FALSE(form.CheckWord("word"));
  EXPECT_TRUE(form.LookupThesaurus("word"));
  form.ClearResults();
  EXPECT_EQ(form.GetResultCount(), 0);
  AnsiString c, l, g;
  int type = 6;
  EXPECT_TRUE(form.GetResultItem(0, c, l, g, type));
  EXPECT_EQ(c, "");
}

}  // namespace
}  // namespace quorspell_test
