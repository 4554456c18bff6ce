// How the contexts of a thesaurus look-up become thesaurus lines and result items.
#include "tests/plugin/plugin_in_process.h"
#include "plugin/engines.h"
#include "tools/writers/thesaurus_writer.h"

namespace quorspell_test {
namespace {

// Builds a small thesaurus in memory, serves it through the fake file system and compares the
// lines that look-ups leave in ThesaurusList.
class ThesaurusLinesTest : public InProcessTest {
 protected:
  void SetUp() override {
    InProcessTest::SetUp();
    writers::ThesaurusSpec spec;
    spec.title = "Test thesaurus";
    // The position in this list is the kind number used in the links. The synonym lists of a
    // context leave out "entry", so lists[0] holds nouns, lists[1] verbs, lists[2] adjectives and
    // lists[3] adverbs.
    spec.kind_titles = {"entry", "noun", "verb", "adjective", "adverb"};
    writers::ThesaurusContextSpec glad;
    glad.head = "glad";
    glad.lists[2] = {"glad", "see happy", "content", "see", "See also"};
    glad.lists[3] = {"gladly"};
    writers::ThesaurusContextSpec run;
    run.head = "run";
    run.lists[1] = {"dash", "sprint"};
    writers::ThesaurusContextSpec walk;
    walk.head = "walk";
    writers::ThesaurusContextSpec pad;
    pad.head = "pad";
    pad.lists[0] = {" a", "b ", "c"};
    spec.contexts = {glad, run, walk, pad};
    // Each link gives a word, the index of its context and a kind. {"run", 1, 2} leads to the
    // second context as a verb, while kind 0 marks a word with a context of its own, such as
    // "glad".
    spec.links = {{"glad", 0, 0}, {"run", 1, 2}, {"walk", 2, 2}, {"pad", 3, 0}};
    std::string image, error;
    ASSERT_TRUE(writers::WriteThesaurus(spec, image, nullptr, &error)) << error;
    // The file has to be in place before StartUp so that the form finds its thesaurus there.
    files.fake.files["C:\\Quor\\Plugins\\QuorSpell\\dict\\Kadom.adt"] = image;
    form->StartUp();
  }
  std::vector<std::string> Lines(const char* word) {
    // Results are cleared first so that the lines belong to this word alone.
    form->ClearResults();
    form->LookupThesaurus(word);
    std::vector<std::string> lines;
    for (int i = 0; i < form->ThesaurusList->Count(); ++i) lines.push_back((*form->ThesaurusList)[i]);
    return lines;
  }
};

// "see happy" is dropped as a reference. A bare "see" and the capitalised "See also" are kept, so
// only a lower-case "see" followed by a blank and more text counts.
TEST_F(ThesaurusLinesTest, OwnContextGivesOneLinePerSynonymWithoutSeeReferences) {
  EXPECT_EQ(Lines("glad"), (std::vector<std::string>{
                               "glad|(.adj syn.): glad",
                               "content|(.adj syn.): content",
                               "see|(.adj syn.): see",
                               "See also|(.adj syn.): See also",
                               "gladly|(.adv syn.): gladly",
                           }));
}

// The blank of " a" starts the list and goes, while that of "b " lies inside the list and stays,
// in both the word and the caption.
TEST_F(ThesaurusLinesTest, OnlyTheEndsOfAWholeListAreTrimmed) {
  EXPECT_EQ(Lines("pad"), (std::vector<std::string>{"a|(n. syn.): a", "b |(n. syn.): b ",
                                                    "c|(n. syn.): c"}));
}

// A link with a kind gives one line with the synonyms in parentheses. "walk" has none, so the
// parentheses disappear too.
TEST_F(ThesaurusLinesTest, KindContextGivesOneLineWithItsList) {
  EXPECT_EQ(Lines("run"), std::vector<std::string>{"run|verb: run (dash,sprint)"});
  EXPECT_EQ(Lines("walk"), std::vector<std::string>{"walk|verb: walk"});
  EXPECT_TRUE(Lines("unknown").empty());
}

TEST_F(ThesaurusLinesTest, ItemOfAKindLineSearchesForItsHeadWord) {
  form->ClearResults();
  // These fields are set by hand because no CheckWord runs here. With WordCorrect true the word
  // itself is item 0, which puts the thesaurus line at index 1.
  form->WordCorrect = true;
  form->CurrentWord = "run";
  form->RestartCommand = "restartsearch qspell";
  form->LookupThesaurus("run");
  ASSERT_EQ(form->GetResultCount(), 2);
  AnsiString caption, launch, group;
  int type = 0;
  form->GetResultItem(1, caption, launch, group, type);
  EXPECT_EQ(caption, "verb: run (dash,sprint)");
  EXPECT_EQ(launch, "restartsearch qspell run");
  EXPECT_EQ(group, "Thesaurus");
}

// The form has already started, so the file is removed and the component is pointed at a missing
// path before the look-up, which must give no lines.
TEST_F(ThesaurusLinesTest, MissingDataFileGivesNoLines) {
  files.fake.files.clear();
  form->LexiumThesaurus->ChangeFilename("C:\\nowhere\\Kadom.adt");
  EXPECT_TRUE(Lines("glad").empty());
}

}  // namespace
}  // namespace quorspell_test
