// The dictionary set: names resolved through the search folders, the configured set,
// promotion of the busiest main dictionary, listings, and custom dictionary management.
#include <gtest/gtest.h>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/main_dictionary.h"
#include "engine/parsing_engine.h"
#include "engine/spell_base.h"
#include "engine/suggestions_generator.h"
#include "platform/paths.h"
#include "tests/support/portable.h"
#include "platform/registry.h"
#include "tests/support/spell_fixture.h"

namespace lexium {
namespace {

using platform::TStringList;

using testing_support::Entries;

// Search folders C:\a then C:\b.
class DictionarySetTest : public testing_support::SpellTest<> {
 protected:
  // One folder ends in a backslash and the other does not. The paths expected below join both with
  // a single backslash, so either spelling of a folder has to work.
  void SetUp() override {
    TStringList folders;
    folders.Add("C:\\a");
    folders.Add("C:\\b\\");
    spell->ChangeConfigDictionaryDir(folders);
    spell->ChangeSuggestionsLearning(false);
  }
  // Marking the store as loaded reads the entries of `stored` and opens the configured
  // dictionaries, so a test must fill `stored` before it calls this.
  void Load() { spell->ConfigStore->SetLoaded(true); }
  // A stored (not first-run) configuration with these custom names and active name.
  void StoreCustom(const std::vector<std::string>& names, const std::string& active) {
    stored["_FirstRun"] = "+";
    // The list is kept as a count plus entries numbered from 0: two names give _Custom_count "2",
    // _Custom_0 and _Custom_1.
    stored["_Custom_count"] = std::to_string(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
      stored["_Custom_" + std::to_string(i)] = names[i];
    stored["_ActiveCustom"] = active;
  }
  std::vector<AnsiString> CustomNames() { return Entries(*spell->ConfigStore->GetCustomList()); }
  // The caller owns what OpenMainDictionary returns, hence the unique_ptr. A null result becomes
  // "(none)", so names that fail to open fit into the same table as those that succeed.
  AnsiString MainPath(const AnsiString& name) {
    std::unique_ptr<TMainDictionary> d(spell->OpenMainDictionary(name));
    return d ? d->FilePath() : "(none)";
  }
};

TEST_F(DictionarySetTest, MainNamesResolveThroughTheFolders) {
  PutMain("C:\\b\\both.adm", {"b"});
  PutMain("C:\\a\\both.adm", {"a"});
  files.fake.files["C:\\a\\bad.adm"] = std::string(2000, 'x');  // wrong banner
  PutMain("C:\\b\\bad.adm", {"b"});
  PutMain("C:\\z\\full.adm", {"z"});
  PutMain("\\opt\\quor\\macro.adm", {"m"});
  // both.adm exists in both folders and the first one wins. For a bare name an unreadable file is
  // passed over, so bad.adm comes from C:\b; the same file given by its full path has no fallback
  // and yields nothing. A full path also works outside the search folders, as C:\z shows.
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"both.adm", "C:\\a\\both.adm"},     {"bad.adm", "C:\\b\\bad.adm"},
      {"C:\\z\\full.adm", "C:\\z\\full.adm"}, {"%AppDir%\\macro.adm", "\\opt\\quor\\macro.adm"},
      {"missing.adm", "(none)"},           {"", "(none)"},
      {"C:\\a\\bad.adm", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(MainPath(c.name), c.path) << c.name;
}

TEST_F(DictionarySetTest, CustomNamesResolveAndCreateTheFoldersOnTheWay) {
  // With no folders left in the fake file system, a folder that exists after the open must have
  // been created by it.
  files.fake.folders.clear();
  spell->ConfigDictionaryDir()->Add("C:\\c");
  std::unique_ptr<TCustomDictionary> d(spell->OpenCustomDictionary("new.adu"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->FilePath(), "C:\\a\\new.adu");  // a new file in the first folder
  // new.adu is in none of the three folders, so the search reaches the last one, creating it on
  // the way, before it falls back to the first folder for the new file.
  EXPECT_TRUE(files.fake.DirectoryExists("C:\\c"));

  {
    // The block ends the writer's life before the search starts, because the search has to find
    // the file on disk in C:\b. Without it the name would resolve to a new file in C:\a.
    TCustomDictionary writer;
    writer.OpenCustomFile("C:\\b\\there.adu");
    writer.AddIgnore("word");
  }
  files.fake.folders.clear();
  d.reset(spell->OpenCustomDictionary("there.adu"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->FilePath(), "C:\\b\\there.adu");
  // Every folder up to the one holding the file exists now, none behind it.
  EXPECT_TRUE(files.fake.DirectoryExists("C:\\a"));
  EXPECT_FALSE(files.fake.DirectoryExists("C:\\c"));

  // A full path bypasses the search folders, and its own missing folders are created, nested ones
  // included.
  d.reset(spell->OpenCustomDictionary("C:\\deep\\er\\x.adu"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->FilePath(), "C:\\deep\\er\\x.adu");
  EXPECT_TRUE(files.fake.DirectoryExists("C:\\deep\\er"));
  EXPECT_EQ(spell->OpenCustomDictionary(""), nullptr);

  // With no search folders there is nothing to join the name to, so it is used exactly as given.
  spell->ChangeConfigDictionaryDir(TStringList());
  d.reset(spell->OpenCustomDictionary("rel.adu"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->FilePath(), "rel.adu");
}

TEST_F(DictionarySetTest, OpenCopiesAreFlushedBeforeAnOpen) {
  StoreCustom({"shared.adu"}, "shared.adu");
  Load();
  ASSERT_NE(spell->ActiveUserDictionary, nullptr);
  // The word is so far held by the open active dictionary. The second object reads the file, so it
  // knows "fresh" only if OpenCustomDictionary writes out the open dictionaries first.
  spell->ActiveUserDictionary->AddIgnore("fresh");
  std::unique_ptr<TCustomDictionary> copy(spell->OpenCustomDictionary("shared.adu"));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->HasIgnoreWord("fresh"));
}

TEST_F(DictionarySetTest, SuppliedDictionaryIsFreedWhenItDoesNotOpen) {
  int supplied = 0;
  // The handler hands its object back through the reference parameter, and OpenCustomDictionary
  // then uses that object instead of one it makes itself.
  spell->OnCreateCustomDictionary = [&](TObject* sender, TCustomDictionary*& d) {
    EXPECT_EQ(sender, spell);
    d = new TCustomDictionary();
    ++supplied;
  };
  files.fake.files["C:\\a\\broken.adu"] = "not a dictionary";
  EXPECT_EQ(spell->OpenCustomDictionary("broken.adu"), nullptr);  // freed under ASan
  std::unique_ptr<TCustomDictionary> ok(spell->OpenCustomDictionary("ok.adu"));
  EXPECT_TRUE(ok);
  // The handler runs once for each of the two opens, the failed one included, so a supplied object
  // is not kept for the next attempt.
  EXPECT_EQ(supplied, 2);
}

TEST_F(DictionarySetTest, ConfiguredSetFromTheStore) {
  PutMain("C:\\a\\fr.adm", {"chat"}, 0x040C);
  PutMain("C:\\b\\en.adm", {"cat"}, 0x0409);
  files.fake.files["C:\\w\\list.txt"] = "alpha\r\nbeta\r\n";
  StoreCustom({"one.adu", "two.adu", "ACT.adu", "act.adu"}, "act.adu");
  stored["_Main_count"] = "3";
  stored["_Main_0"] = "fr.adm";
  stored["_Main_1"] = "missing.adm";
  stored["_Main_2"] = "en.adm";
  stored["_MSWordCustom_count"] = "2";
  stored["_MSWordCustom_0"] = "C:\\w\\list.txt";
  stored["_MSWordCustom_1"] = "C:\\w\\gone.txt";
  Load();
  // Three names are configured but missing.adm opens nothing. It leaves no null gap in the list:
  // en.adm moves up to index 1.
  ASSERT_EQ(spell->MainDictionaries.Count(), 2);
  EXPECT_EQ(spell->MainDictionaries[0]->FilePath(), "C:\\a\\fr.adm");
  EXPECT_TRUE(spell->EnglishPossessives);
  // The main language comes from the first dictionary in configured order, fr.adm, although en.adm
  // is open too.
  EXPECT_EQ(spell->GetMainLanguage(), 0x040C);
  // The active name is skipped exactly; another case of it opens as a second object.
  ASSERT_EQ(spell->CustomDictionaries.Count(), 3);
  // Index 2 follows one.adu and two.adu, which have no files yet and still open as new
  // dictionaries. CustomDictionaries leaves out the active one, which is held in
  // ActiveUserDictionary.
  EXPECT_EQ(spell->CustomDictionaries[2]->FilePath(), "C:\\a\\ACT.adu");
  EXPECT_EQ(spell->ActiveUserDictionary->FilePath(), "C:\\a\\act.adu");
  // Unlike a missing custom dictionary, a missing word list is not created: gone.txt is dropped
  // and list.txt alone remains.
  ASSERT_EQ(spell->WordListDictionaries.Count(), 1);
  EXPECT_TRUE(spell->WordListDictionaries[0]->HasIgnoreWord("beta"));
  EXPECT_TRUE(spell->AcceptsWord("alpha"));
  EXPECT_EQ(spell->PromoteAfterWords, 100);
}

TEST_F(DictionarySetTest, OpeningBeforeTheStoreIsLoadedOpensEachMainDictionaryOnce) {
  PutMain("C:\\a\\en.adm", {"cat"});
  stored = {{"_FirstRun", "+"}, {"_Main_count", "1"}, {"_Main_0", "en.adm"}};
  // Loading the store opens the configured dictionaries by itself, in the middle of this call. If
  // the call then added its own set on top, en.adm would be open twice and the count would be 2.
  spell->OpenConfiguredDictionaries();  // the store loads on the way
  EXPECT_TRUE(spell->ConfigStore->IsLoaded);
  EXPECT_EQ(spell->MainDictionaries.Count(), 1);
}

TEST_F(DictionarySetTest, PromotionOfTheBusiestDictionary) {
  PutMain("C:\\a\\1.adm", {"x"}, 0x0409);
  PutMain("C:\\a\\2.adm", {"x"}, 0x040C);
  PutMain("C:\\a\\3.adm", {"x"}, 0x0415);
  stored = {{"_FirstRun", "+"}, {"_Main_count", "3"}, {"_Main_0", "1.adm"},
            {"_Main_1", "2.adm"}, {"_Main_2", "3.adm"}};
  Load();
  ASSERT_EQ(spell->MainDictionaries.Count(), 3);
  // The numbers are totals to reach, not amounts to add. CountHit can only raise a count, so a
  // target below the present count has no effect.
  auto hits = [&](std::vector<int> counts) {
    for (int i = 0; i < 3; ++i)
      while (static_cast<int>(spell->MainDictionaries[i]->HitCount()) < counts[i])
        spell->MainDictionaries[i]->CountHit();
  };
  auto order = [&] {
    std::vector<AnsiString> names;
    for (int i = 0; i < spell->MainDictionaries.Count(); ++i)
      names.push_back(platform::ExtractFileName(spell->MainDictionaries[i]->FilePath()));
    return names;
  };
  // 2.adm and 3.adm tie at 9, and the earlier of the two is promoted. It goes to the front, 1.adm
  // follows it, and 3.adm stays last.
  hits({5, 9, 9});
  spell->PromoteBusiestDictionary();
  EXPECT_EQ(order(), (std::vector<AnsiString>{"2.adm", "1.adm", "3.adm"}));
  EXPECT_EQ(spell->SuggestionsGenerator->GeneratorLanguage(), 0x040C);
  // The front dictionary now ties with the third at 9. A tie does not displace the one in front,
  // so repeated calls do not make the order flip back and forth.
  spell->PromoteBusiestDictionary();  // counts are kept: 9, 5, 9 leaves the order
  EXPECT_EQ(order(), (std::vector<AnsiString>{"2.adm", "1.adm", "3.adm"}));

  spell->OpenConfiguredDictionaries();  // the configured order again, counts at 0
  EXPECT_EQ(order(), (std::vector<AnsiString>{"1.adm", "2.adm", "3.adm"}));
  // Reaching 7, 7, 0 relies on the reopened dictionaries starting from 0; with the old counts,
  // 3.adm would still stand at 9 and win.
  hits({7, 7, 0});
  spell->PromoteBusiestDictionary();
  EXPECT_EQ(order(), (std::vector<AnsiString>{"1.adm", "2.adm", "3.adm"}));
  // The generator is back on the language of 1.adm, after 0x040C from the earlier promotion,
  // though this call moved nothing.
  EXPECT_EQ(spell->SuggestionsGenerator->GeneratorLanguage(), 0x0409);
}

TEST_F(DictionarySetTest, OneMainDictionaryStillSetsTheLanguages) {
  PutMain("C:\\a\\fr.adm", {"chat"}, 0x040C);
  stored = {{"_FirstRun", "+"}, {"_Main_count", "1"}, {"_Main_0", "fr.adm"}};
  Load();
  // FrenchRules belongs to TMainParsingEngine, so the tokenizer has to be cast to it. The
  // assertion stops the test if the component holds another kind of tokenizer.
  auto* tokenizer = dynamic_cast<TMainParsingEngine*>(spell->Tokenizer);
  ASSERT_NE(tokenizer, nullptr);
  EXPECT_FALSE(tokenizer->FrenchRules());
  // Loading alone leaves the French rules off. With one dictionary there is nothing to reorder,
  // yet this call must still pass its language on to the generator and the tokenizer, so it may
  // not return early on a count of 1.
  spell->PromoteBusiestDictionary();
  EXPECT_EQ(spell->SuggestionsGenerator->GeneratorLanguage(), 0x040C);
  EXPECT_TRUE(tokenizer->FrenchRules());
}

TEST_F(DictionarySetTest, ListingsDropDuplicatesAndPutTheActiveNameFirst) {
  // Empty files are enough, since the listings go by file name and do not open the dictionaries.
  files.fake.files["C:\\a\\x.adu"] = "";
  files.fake.files["C:\\b\\x.adu"] = "";
  files.fake.files["C:\\b\\Y.adu"] = "";
  files.fake.files["C:\\b\\y.adu"] = "";
  files.fake.files["C:\\b\\m.adm"] = "";
  // A folder whose name ends in .adu matches the pattern too, and must not appear in the listing.
  files.fake.folders.insert("C:\\a\\folder.adu");
  StoreCustom({"x.adu"}, "nowhere.adu");
  // The store is not loaded yet. The listing needs the configured and active names, so it loads
  // the store first.
  TStringList* custom = spell->ListCustomDictionaries();
  EXPECT_TRUE(spell->ConfigStore->IsLoaded);
  // nowhere.adu has no file but is listed because it is the active name. x.adu, found in two
  // folders and configured as well, appears once, while Y.adu and y.adu differ in case and both
  // stay.
  EXPECT_EQ(Entries(*custom), (std::vector<AnsiString>{"nowhere.adu", "x.adu", "Y.adu", "y.adu"}));
  EXPECT_EQ(Entries(*spell->ListMainDictionaries()), (std::vector<AnsiString>{"m.adm"}));
  files.fake.files["C:\\a\\later.adu"] = "";
  EXPECT_EQ(spell->ListCustomDictionaries(), custom);  // cached
  EXPECT_EQ(custom->Count(), 4);
  spell->ConfigDictionaryDir()->Add("C:\\c");  // the folders changed: the cache is dropped
  // The rebuilt list holds the four earlier names plus later.adu, which the cached list did not
  // show.
  EXPECT_EQ(spell->ListCustomDictionaries()->Count(), 5);
}

TEST_F(DictionarySetTest, WordProcessorDictionariesFromTheRegistry) {
  platform::SetRegistryDir("C:\\reg");
  system.special_folders[platform::CSIDL_APPDATA] = "C:\\appdata";
  files.fake.files["C:\\appdata\\Microsoft\\UProof\\bare.dic"] = "w\r\n";
  files.fake.files["C:\\docs\\full.dic"] = "w\r\n";
  files.fake.files["C:\\appdata\\Microsoft\\Proof\\four.dic"] = "w\r\n";
  {
    // The block closes the key before the listing reads the registry.
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Shared Tools\\Proofing Tools\\Custom Dictionaries", true));
    reg.WriteString("1", "bare.dic");
    reg.WriteString("2", "C:\\docs\\full.dic");
    // There is no value "3", so reading stops after "2". four.dic is left out although its file
    // exists.
    reg.WriteString("4", "four.dic");
  }
  EXPECT_EQ(Entries(*spell->ListMSWordCustomDictionaries()),
            (std::vector<AnsiString>{"C:\\appdata\\Microsoft\\UProof\\bare.dic", "C:\\docs\\full.dic"}));
  // The registry folder is global state and outlives the fixture, so it is reset for the tests
  // that follow.
  platform::SetRegistryDir("");
}

TEST_F(DictionarySetTest, WordProcessorKeysAreReadInTheirOrder) {
  if (testing_support::kWindows) GTEST_SKIP() << "moves the machine's keys between the Linux registry stand-in's files";
  platform::SetRegistryDir("C:\\reg");
  system.special_folders[platform::CSIDL_APPDATA] = "C:\\appdata";
  for (const char* file : {"Proof\\both.dic", "UProof\\both.dic", "Proof\\cu10.dic",
                           "UProof\\lm.dic", "Proof\\lm10.dic"})
    files.fake.files[AnsiString("C:\\appdata\\Microsoft\\") + file] = "w\r\n";
  const AnsiString plain = "Software\\Microsoft\\Shared Tools\\Proofing Tools\\Custom Dictionaries";
  const AnsiString versioned =
      "Software\\Microsoft\\Shared Tools\\Proofing Tools\\1.0\\Custom Dictionaries";
  // Values are named from "1" upwards without gaps, as the reader expects.
  auto write = [](const AnsiString& key, std::vector<const char*> values) {
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    for (std::size_t i = 0; i < values.size(); ++i) reg.WriteString(std::to_string(i + 1), values[i]);
  };
  // The machine's keys are read only: written as the user's, then moved into its file.
  write(plain, {"lm.dic"});
  write(versioned, {"lm10.dic", "both.dic"});
  // The rename leaves no file for the user's keys, so the two writes below start a new one and the
  // machine's entries do not mix with them.
  files.fake.RenameFile("C:\\reg\\HKCU.reg", "C:\\reg\\HKLM.reg");
  write(plain, {"both.dic"});
  write(versioned, {"cu10.dic"});
  // The user's keys come before the machine's, and in each the plain key before the versioned one.
  // A bare name gives a hit in every folder that has it, Proof before UProof, so both.dic yields
  // two entries at once; the same name in the machine's versioned key adds nothing more.
  EXPECT_EQ(Entries(*spell->ListMSWordCustomDictionaries()),
            (std::vector<AnsiString>{"C:\\appdata\\Microsoft\\Proof\\both.dic",
                                     "C:\\appdata\\Microsoft\\UProof\\both.dic",
                                     "C:\\appdata\\Microsoft\\Proof\\cu10.dic",
                                     "C:\\appdata\\Microsoft\\UProof\\lm.dic",
                                     "C:\\appdata\\Microsoft\\Proof\\lm10.dic"}));
  platform::SetRegistryDir("");
}

TEST_F(DictionarySetTest, UseCustomDictionaryMovesTheActiveName) {
  StoreCustom({"a1.adu", "a2.adu", "a3.adu"}, "a2.adu");
  Load();
  // Dropping the active dictionary passes the role to the first remaining name, here a1.adu.
  // Dropping a1.adu then leaves a3.adu, and after that there is no active dictionary at all.
  spell->UseCustomDictionary("a2.adu", false);
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"a1.adu", "a3.adu"}));
  EXPECT_EQ(spell->ConfigStore->GetActiveCustom(), "a1.adu");
  spell->UseCustomDictionary("a1.adu", false);
  spell->UseCustomDictionary("a3.adu", false);
  EXPECT_EQ(spell->ConfigStore->GetActiveCustom(), "");
  EXPECT_EQ(spell->ActiveUserDictionary, nullptr);
  spell->UseCustomDictionary("", true);  // never an empty name
  spell->UseCustomDictionary("b.adu", true);
  spell->UseCustomDictionary("B.ADU", true);  // already there, ignoring case
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"b.adu"}));
  // b.adu is open among the ordinary custom dictionaries: adding a name does not make it active,
  // even when no other one is.
  ASSERT_EQ(spell->CustomDictionaries.Count(), 1);
  EXPECT_EQ(spell->CustomDictionaries[0]->FilePath(), "C:\\a\\b.adu");

  files.fake.files["C:\\w\\l.txt"] = "w\r\n";
  // nope.txt has no file and opens nothing, so the count of 1 below comes from l.txt.
  spell->UseMSWordDictionary("C:\\w\\nope.txt", true);
  spell->UseMSWordDictionary("C:\\w\\l.txt", true);
  EXPECT_EQ(spell->WordListDictionaries.Count(), 1);
  spell->UseMSWordDictionary("C:\\w\\l.txt", false);
  EXPECT_EQ(spell->WordListDictionaries.Count(), 0);
}

// The dialogs hand over entries of the listings, which these operations empty on the way.
TEST_F(DictionarySetTest, NamesTakenFromTheListsTheyChange) {
  StoreCustom({"personal-words.adu", "other-word-list.adu"}, "personal-words.adu");
  Load();
  // The argument is an entry of the very list the call removes it from. The name must stay intact
  // until the active name has been dealt with too, which the last check of this group confirms.
  spell->UseCustomDictionary((*spell->ConfigStore->GetCustomList())[0], false);
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"other-word-list.adu"}));
  EXPECT_EQ(spell->ConfigStore->GetActiveCustom(), "other-word-list.adu");

  spell->NewCustomDictionary("spare-words-list");
  TStringList* listed = spell->ListCustomDictionaries();
  // The position is looked up, not assumed, because the active name is placed first in the
  // listing.
  const int spare = listed->IndexOf("spare-words-list.adu");
  ASSERT_GE(spare, 0);
  spell->DeleteCustomDictionary((*listed)[spare], false);
  EXPECT_FALSE(files.fake.FileExists("C:\\a\\spare-words-list.adu"));
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"other-word-list.adu"}));

  listed = spell->ListCustomDictionaries();
  const int other = listed->IndexOf("other-word-list.adu");
  ASSERT_GE(other, 0);
  EXPECT_TRUE(spell->RenameCustomDictionary((*listed)[other], "renamed-words"));
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"renamed-words.adu"}));
  EXPECT_EQ(spell->ConfigStore->GetActiveCustom(), "renamed-words.adu");
}

TEST_F(DictionarySetTest, NewCustomDictionaryInTheFirstFolder) {
  StoreCustom({}, "");
  Load();
  // The folder and the extension of the given name are both discarded: only "mine" is kept, and it
  // becomes mine.adu in the first search folder.
  spell->NewCustomDictionary("C:\\elsewhere\\mine.txt");
  EXPECT_TRUE(files.fake.FileExists("C:\\a\\mine.adu"));
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"mine.adu"}));
  ASSERT_EQ(spell->CustomDictionaries.Count(), 1);

  files.fake.folders.insert("C:\\b");
  {
    TCustomDictionary writer;
    writer.OpenCustomFile("C:\\b\\kept.adu");
    writer.AddIgnore("keepme");
  }
  // The name is found in the second folder, so that file is opened and added to the configuration
  // instead of a new one being made in C:\a.
  spell->NewCustomDictionary("kept");
  EXPECT_TRUE(FileHasIgnoreWord("C:\\b\\kept.adu", "keepme"));  // an existing file keeps its words
  EXPECT_FALSE(files.fake.FileExists("C:\\a\\kept.adu"));
  spell->NewCustomDictionary("");
  // mine.adu and kept.adu; the empty name added nothing.
  EXPECT_EQ(CustomNames().size(), 2u);
}

TEST_F(DictionarySetTest, DeleteGoesThroughTheRecycleBin) {
  StoreCustom({"a.adu", "b.adu"}, "a.adu");
  Load();
  // A dictionary without words gets no file, so a word is needed for the recycle bin to have
  // something to take.
  spell->ActiveUserDictionary->AddIgnore("word");
  spell->ReleaseDictionaries();  // writes C:\a\a.adu

  system.fail_recycle = true;  // refused: file and configuration stay
  spell->DeleteCustomDictionary("a.adu", true);
  EXPECT_TRUE(files.fake.FileExists("C:\\a\\a.adu"));
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"a.adu", "b.adu"}));

  system.fail_recycle = false;
  spell->DeleteCustomDictionary("a.adu", false);
  ASSERT_EQ(system.recycled.size(), 1u);
  EXPECT_EQ(system.recycled[0].first, "C:\\a\\a.adu");
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"b.adu"}));
  // The active role moves on to the remaining name, just as when a dictionary is dropped from use.
  EXPECT_EQ(spell->ConfigStore->GetActiveCustom(), "b.adu");

  ASSERT_FALSE(files.fake.FileExists("C:\\a\\b.adu"));  // no file: only dropped
  spell->DeleteCustomDictionary("b.adu", true);
  EXPECT_EQ(system.recycled.size(), 1u);
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{}));
  EXPECT_EQ(spell->ConfigStore->GetActiveCustom(), "");
  EXPECT_FALSE(files.fake.FileExists("C:\\a\\a.adu"));  // nothing wrote it back
}

TEST_F(DictionarySetTest, RenameCustomDictionary) {
  StoreCustom({"a.adu", "other.adu"}, "a.adu");
  Load();
  // The word is not on disk yet. The rename has to write it out before moving the file, or the
  // final check would not find it in b.adu.
  spell->ActiveUserDictionary->AddIgnore("word");
  files.fake.files["C:\\a\\taken.adu"] = "";
  // Five refusals in a row: the same name, a name that has no dictionary, a target that exists, an
  // empty name, and a path that ends in a backslash and so has no file name left.
  EXPECT_FALSE(spell->RenameCustomDictionary("a.adu", "a.adu"));
  EXPECT_FALSE(spell->RenameCustomDictionary("nothere.adu", "b"));
  EXPECT_FALSE(spell->RenameCustomDictionary("a.adu", "taken"));
  EXPECT_FALSE(spell->RenameCustomDictionary("a.adu", ""));  // never an empty name
  EXPECT_FALSE(spell->RenameCustomDictionary("a.adu", "C:\\x\\"));
  // An empty name plus the extension would give a file called just ".adu".
  EXPECT_FALSE(files.fake.FileExists("C:\\a\\.adu"));

  files.fake.fail_renames = true;  // a failed rename changes nothing
  EXPECT_FALSE(spell->RenameCustomDictionary("a.adu", "b"));
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"a.adu", "other.adu"}));
  EXPECT_EQ(spell->ConfigStore->GetActiveCustom(), "a.adu");
  EXPECT_FALSE(files.fake.FileExists("C:\\a\\b.adu"));

  files.fake.fail_renames = false;
  // The new name's folder is ignored: the file stays in C:\a and only its name changes.
  EXPECT_TRUE(spell->RenameCustomDictionary("a.adu", "C:\\x\\b"));
  EXPECT_TRUE(files.fake.FileExists("C:\\a\\b.adu"));
  EXPECT_FALSE(files.fake.FileExists("C:\\a\\a.adu"));
  // The new name goes to the end of the list instead of taking the old position. The active role
  // still follows the renamed dictionary and does not fall to other.adu.
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"other.adu", "b.adu"}));
  EXPECT_EQ(spell->ConfigStore->GetActiveCustom(), "b.adu");
  EXPECT_TRUE(FileHasIgnoreWord("C:\\a\\b.adu", "word"));
}

// A dictionary whose file is not written yet, "renamed" to its own file through a folder
// part that the new name loses: refused, and no file appears.
TEST_F(DictionarySetTest, RenameToTheSameFileWritesNothing) {
  StoreCustom({"a.adu"}, "a.adu");
  Load();
  ASSERT_FALSE(files.fake.FileExists("C:\\a\\a.adu"));
  // "C:\y\a" is cut to "a" and gains the extension, which gives C:\a\a.adu, the dictionary's own
  // path. Comparing the raw arguments would miss this, as the two strings differ.
  EXPECT_FALSE(spell->RenameCustomDictionary("a.adu", "C:\\y\\a"));
  EXPECT_FALSE(files.fake.FileExists("C:\\a\\a.adu"));
  EXPECT_EQ(CustomNames(), (std::vector<AnsiString>{"a.adu"}));
}

}  // namespace
}  // namespace lexium
