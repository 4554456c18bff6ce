/*
 * Pins down what the thesaurus components do with their settings: which file a name leads to, who
 * owns the parsing engine and what goes with an owner. The fixture puts a fake system and fake
 * files in place, so a test plants an image from SmallThesaurus under a path and then constructs a
 * component or calls ChangeFilename. That order matters, because the name is checked for an
 * existing file at that moment, while the data itself waits for the first look-up.
 */
#include "thesaurus/thesaurus_base.h"

#include <gtest/gtest.h>

#include "engine/util.h"
#include "platform/fake_file_services.h"
#include "platform/fake_system_services.h"
#include "tools/writers/thesaurus_writer.h"

namespace lexium {
namespace {

// The four lists are nouns, verbs, adjectives and adverbs, so the synonym becomes an adjective of
// "happy". The link {"happy", 0, 0} leads the word to context 0 with kind 0, "synonyms". A refused
// spec fails the test but still returns, so the caller goes on with whatever image holds.
std::string SmallThesaurus(const char* synonym) {
  writers::ThesaurusSpec spec;
  spec.kind_titles = {"synonyms", "noun", "verb", "adjective", "adverb"};
  spec.contexts = {{"happy", {{{}, {}, {synonym}, {}}}}};
  spec.links = {{"happy", 0, 0}};
  std::string image, why;
  EXPECT_TRUE(writers::WriteThesaurus(spec, image, nullptr, &why)) << why;
  return image;
}

class ThesaurusBaseTest : public ::testing::Test {
 protected:
  // Needs system_ in place, whose program folder, \opt\quor, is what %AppDir% turns into.
  AnsiString Expanded(const char* name) { return ExpandMacros(name); }
  platform::ScopedFakeSystem system_;
  platform::ScopedFakeFiles files_;
};

TEST_F(ThesaurusBaseTest, ValuesAfterConstruction) {
  TLexiumThesaurus thesaurus(nullptr);
  EXPECT_EQ(thesaurus.Filename(), "%AppDir%\\Kadom.adt");
  EXPECT_EQ(thesaurus.ThesaurusFile()->SourceFile(), "");  // no such file
  EXPECT_NE(thesaurus.Tokenizer(), nullptr);
  EXPECT_FALSE(thesaurus.SortedLists());
  EXPECT_EQ(thesaurus.DoubleClickAction(), dcaReplace);
  EXPECT_EQ(thesaurus.UILanguage(), TThesaurusLanguageType::ltEnglish);
  EXPECT_EQ(thesaurus.CommandsEnabled(), 0x1F);
  EXPECT_EQ(thesaurus.CommandsVisible(), 0x1F);
  // Five commands fill the mask 0x1F; Close is bit 4, hence 0x10.
  EXPECT_EQ(thesaurus.CommandsEnabled() & DialogCommand(tdcClose), 0x10);
  EXPECT_EQ(thesaurus.HelpFile(), "");
  EXPECT_EQ(thesaurus.HelpCtxThesaurusDialog(), 0);
  EXPECT_FALSE(thesaurus.ParentFont());
  EXPECT_FALSE(thesaurus.OnCreateThesaurusDialog || thesaurus.OnPromptLookup ||
               thesaurus.OnPromptContext || thesaurus.OnBeforeChange || thesaurus.OnGetString ||
               thesaurus.OnCreateLexiumDialog);
  EXPECT_EQ(thesaurus.Version(), VersionText());
  // The setter must have no effect: "1.0" is dropped.
  thesaurus.SetVersion("1.0");
  EXPECT_EQ(thesaurus.Version(), VersionText());
}

TEST_F(ThesaurusBaseTest, ConstructionTakesTheDefaultFileWhenItExists) {
  const AnsiString path = Expanded("%AppDir%\\Kadom.adt");
  EXPECT_EQ(path, "\\opt\\quor\\Kadom.adt");
  files_.fake.files[path] = SmallThesaurus("glad");
  TLexiumThesaurusBase thesaurus(nullptr);
  EXPECT_EQ(thesaurus.ThesaurusFile()->SourceFile(), path);
  EXPECT_FALSE(thesaurus.ThesaurusFile()->DataLoaded());  // loaded by the first look-up
  EXPECT_TRUE(thesaurus.ThesaurusFile()->LookupContexts("happy"));
}

TEST_F(ThesaurusBaseTest, FilenameExpandsItsMacros) {
  const AnsiString dict = Expanded("%AppDir%\\dict\\Kadom.adt");
  files_.fake.files[dict] = SmallThesaurus("glad");
  TLexiumThesaurusBase thesaurus(nullptr);
  thesaurus.ChangeFilename("%AppDir%\\dict\\Kadom.adt");
  EXPECT_EQ(thesaurus.Filename(), "%AppDir%\\dict\\Kadom.adt");
  EXPECT_EQ(thesaurus.ThesaurusFile()->SourceFile(), dict);
  ASSERT_TRUE(thesaurus.ThesaurusFile()->LookupContexts("happy"));
  EXPECT_EQ(thesaurus.ThesaurusFile()->ContextList()[0]->WordLists[2][0], "glad");

  // A name whose file is missing is kept as the setting; the file object keeps its own.
  thesaurus.ChangeFilename("%AppDir%\\none.adt");
  EXPECT_EQ(thesaurus.Filename(), "%AppDir%\\none.adt");
  EXPECT_EQ(thesaurus.ThesaurusFile()->SourceFile(), dict);
}

TEST_F(ThesaurusBaseTest, DesigningStoresTheNameOnly) {
  files_.fake.files["C:\\t.adt"] = SmallThesaurus("glad");
  TLexiumThesaurusBase thesaurus(nullptr);
  // The file exists, so the empty SourceFile below comes from the design state and not from a
  // missing file.
  thesaurus.SetState(platform::csDesigning);
  thesaurus.ChangeFilename("C:\\t.adt");
  EXPECT_EQ(thesaurus.Filename(), "C:\\t.adt");
  EXPECT_EQ(thesaurus.ThesaurusFile()->SourceFile(), "");
}

// Only SetParsingEngine makes a CountedEngine, so no other test moves this count.
int engines_freed = 0;
class CountedEngine : public TMainParsingEngine {
 public:
  ~CountedEngine() override { ++engines_freed; }
};

TEST_F(ThesaurusBaseTest, SetParsingEngine) {
  TLexiumThesaurusBase thesaurus(nullptr);
  TParsingEngine* first = thesaurus.Tokenizer();
  // Null is ignored, so the component keeps an engine to work with.
  thesaurus.SetParsingEngine(nullptr);
  EXPECT_EQ(thesaurus.Tokenizer(), first);
  auto* counted = new CountedEngine;
  thesaurus.SetParsingEngine(counted);
  EXPECT_EQ(thesaurus.Tokenizer(), counted);
  thesaurus.SetParsingEngine(counted);  // the engine it owns: kept, not freed
  EXPECT_EQ(engines_freed, 0);
  EXPECT_EQ(thesaurus.Tokenizer(), counted);
  // The component owns the engine it was given, so counted dangles after this call.
  thesaurus.SetParsingEngine(new TMainParsingEngine);
  EXPECT_EQ(engines_freed, 1);  // the old one at once
}

TEST_F(ThesaurusBaseTest, OwnerFreesItAfterALookUpWithoutWriting) {
  files_.fake.files["C:\\t.adt"] = SmallThesaurus("glad");
  // Both live on the heap because the owner deletes the component; deleting thesaurus here as well
  // would free it twice.
  auto* owner = new platform::TComponent(nullptr);
  auto* thesaurus = new TLexiumThesaurus(owner);
  thesaurus->ChangeFilename("C:\\t.adt");
  ASSERT_TRUE(thesaurus->ThesaurusFile()->LookupContexts("happy"));
  ASSERT_EQ(thesaurus->ThesaurusFile()->ContextList().Count(), 1);
  delete owner;  // frees the component, its file object and the entries
  EXPECT_EQ(files_.fake.writes, 0);
}

}  // namespace
}  // namespace lexium
