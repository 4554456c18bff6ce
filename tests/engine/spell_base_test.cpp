// The spelling component as a whole: construction, the start-up chain, setters and their
// side effects, release, destruction order and engine replacement.
#include "engine/spell_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/event_list.h"
#include "engine/main_dictionary.h"
#include "engine/parsing_engine.h"
#include "engine/phonetics.h"
#include "engine/spell.h"
#include "engine/string_parser.h"
#include "engine/suggestions_generator.h"
#include "platform/registry.h"
#include "tests/support/spell_fixture.h"

namespace lexium {
namespace {

using platform::TStringList;
using testing_support::SpellTest;

using testing_support::Entries;

// Built directly with a null owner instead of through the SpellTest fixture, so the values are the
// constructor's own: macros such as %AppDir% are still unexpanded, and no store or dictionary has
// been opened. A changed default breaks this test even when every other test sets its own value.
TEST(SpellBaseConstruction, DefaultsAndNothingLoaded) {
  TLexiumSpellBase spell(nullptr);
  EXPECT_EQ(spell.GetMainLanguage(), 0);
  EXPECT_FALSE(spell.CanUndo());
  EXPECT_EQ(Entries(spell.DictionarySearchFolders), (std::vector<AnsiString>{"%AppDir%"}));
  EXPECT_EQ(Entries(*spell.ConfigDictionaryDir()), (std::vector<AnsiString>{"%AppDir%"}));
  EXPECT_EQ(Entries(spell.ConfigDefaultMain()), (std::vector<AnsiString>{"American.adm"}));
  EXPECT_EQ(Entries(spell.ConfigDefaultCustom()), (std::vector<AnsiString>{"Autocorrect.adu"}));
  EXPECT_EQ(Entries(*spell.ConfigDefaultActiveCustomPrevent()),
            (std::vector<AnsiString>{"autocorrect.adu", "autocorrect-british.adu"}));
  EXPECT_EQ(spell.ConfigStorage(), csRegistry);
  EXPECT_EQ(spell.ConfigID(), "%UserName%");
  EXPECT_EQ(spell.ConfigFilename(), "%AppDir%\\Spell.cfg");
  EXPECT_EQ(spell.ConfigRegistryKey(), "Software\\Lexium Software\\%AppName%");
  EXPECT_EQ(spell.ConfigDefaultActiveCustom(), "%ConfigID%.adu");
  EXPECT_EQ(spell.ConfigDefaultOptions(), 1699);
  EXPECT_EQ(spell.ConfigAvailableOptions(), 0x07FF);
  EXPECT_EQ(spell.SuggestionsLearningDict(), "%AppDir%\\%UserName%_sp.adl");
  EXPECT_TRUE(spell.SuggestionsLearning());
  EXPECT_EQ(spell.QuoteChars(), ">");
  EXPECT_EQ(spell.MaxSuggestions(), -1);
  EXPECT_EQ(spell.MaxUndo(), -1);
  EXPECT_EQ(spell.AllowedCases(), cmInitialCapsOrUpcase);
  EXPECT_EQ(spell.UIType(), suiSilent);
  // Shifting 1 by the enumerator and subtracting 1 sets every bit below that command and leaves
  // its own bit clear. With an ordinal of 3 the mask would be 7, covering commands 0 to 2. The
  // expected value therefore moves if commands are inserted before this one.
  EXPECT_EQ(spell.CommandsVisible(), (1u << sdcConfigEditDictionaryButton) - 1);
  EXPECT_EQ(spell.ReadPhoneticMaxDistance(), 4);
  EXPECT_EQ(spell.ReadPhoneticDivisor(), 2);
  EXPECT_EQ(spell.ReadPhoneticDepth(), 1);
  EXPECT_EQ(spell.ReadVersion(), "4.10.2063 Pro");
  EXPECT_TRUE(spell.ConfigUseMSWordCustom());
  EXPECT_FALSE(spell.ConfigDefaultUseMSWordCustom());
  EXPECT_TRUE(spell.RepeatCheck);
  EXPECT_TRUE(spell.ClassMapFollowUp);
  EXPECT_EQ(spell.PromoteAfterWords, 100);
  EXPECT_FALSE(spell.ConfigStore->IsLoaded);
  EXPECT_EQ(spell.MainDictionaries.Count(), 0);
  EXPECT_EQ(spell.ActiveUserDictionary, nullptr);
  // A temporary of the descendant class is enough here, because the UI type is already settled by
  // construction.
  EXPECT_EQ(TLexiumSpellDialogs(nullptr).UIType(), suiDialog);
}

// Replacement stops after one macro, so the second %ConfigID% stays in the text as it is. The
// match is also case-sensitive: the lower-case spelling comes back unchanged. The path expansion
// applies the same ID inside a longer path.
TEST(SpellBaseConstruction, ExpandConfigIDReplacesTheFirstOnly) {
  TLexiumSpellBase spell(nullptr);
  spell.ChangeConfigID("abc");
  EXPECT_EQ(spell.ExpandConfigID("%ConfigID%-%ConfigID%"), "abc-%ConfigID%");
  EXPECT_EQ(spell.ExpandPathMacros("x\\%ConfigID%.adu"), "x\\abc.adu");
  EXPECT_EQ(spell.ExpandConfigID("%configid%"), "%configid%");
}

// One setter and what it must (not) set off, counted on a loaded component.
struct SetterCase {
  const char* name;
  // Takes the base class, so the generic lambdas in the tables below are all instantiated for
  // TLexiumSpellBase.
  std::function<void(TLexiumSpellBase&)> change;
  int loads;    // store loads after the change
  int reopens;  // OpenConfiguredDictionaries runs
  // Saves of the configuration store during the change. Opening dictionaries again does not imply
  // a save: a new mapping name gives one reopen and no save.
  int saves;
};

// Runs on the fixture's default component type. The counters loads, reopens, saves and
// config_changes come from the fixture and are compared after each step.
class SpellBaseTest : public SpellTest<> {
 protected:
  // Applies the changes in order, each counted on its own.
  template <std::size_t N>
  void RunSetterCases(const SetterCase (&cases)[N]) {
    // All cases act on the same component, so each one starts from the state its predecessors
    // left. The order of a table matters: the "learning, equal" row, for example, needs learning
    // to be still on.
    for (const SetterCase& c : cases) {
      // Clearing here keeps the initial load and the earlier cases out of the numbers. The checks
      // are EXPECTs, so one failing case does not hide the later ones.
      loads = reopens = saves = 0;
      c.change(*spell);
      EXPECT_EQ(loads, c.loads) << c.name;
      EXPECT_EQ(reopens, c.reopens) << c.name;
      EXPECT_EQ(saves, c.saves) << c.name;
    }
  }
};

// Follows the component from an untouched state to a fully opened dictionary set, and checks that
// a second load request does nothing.
TEST_F(SpellBaseTest, StartUpChain) {
  // The plug-in adds its dict folder before anything is loaded.
  spell->ConfigDictionaryDir()->Add("C:\\plugin\\dict");
  // The edited list reaches the search folders at once and raises a change event, yet it must not
  // pull the store in. A host can thus add several folders before the first load.
  EXPECT_EQ(Entries(spell->DictionarySearchFolders),
            (std::vector<AnsiString>{"C:\\dict", "C:\\plugin\\dict"}));
  EXPECT_EQ(config_changes, 1);
  EXPECT_EQ(loads, 0);
  EXPECT_FALSE(spell->ConfigStore->IsLoaded);
  EXPECT_EQ(spell->MainDictionaries.Count(), 0);
  EXPECT_EQ(spell->PostRules.Count(), 0);

  // The first look-up loads the store once and opens the configured set.
  PutMain("C:\\plugin\\dict\\American.adm", {"receive", "hello"});
  // Requesting the loaded state stands in for that look-up. It must load the store, open the
  // configured files and raise the second change event; the first came from adding the folder.
  spell->ConfigStore->SetLoaded(true);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(reopens, 1);
  EXPECT_EQ(config_changes, 2);
  // An ASSERT, because the lines after it index the list and would read past its end if the
  // dictionary had not been opened.
  ASSERT_EQ(spell->MainDictionaries.Count(), 1);
  // The main dictionary was put into the plug-in folder, so this path shows that the search goes
  // on to folders added after the component's own.
  EXPECT_EQ(spell->MainDictionaries[0]->FilePath(), "C:\\plugin\\dict\\American.adm");
  // 0x0409 is 1033, the Windows language identifier for US English. It is 0 before anything is
  // loaded.
  EXPECT_EQ(spell->GetMainLanguage(), 0x0409);
  EXPECT_TRUE(spell->EnglishPossessives);
  ASSERT_EQ(spell->CustomDictionaries.Count(), 1);
  EXPECT_EQ(spell->CustomDictionaries[0]->FilePath(), "C:\\dict\\Autocorrect.adu");
  ASSERT_NE(spell->ActiveUserDictionary, nullptr);
  EXPECT_EQ(spell->ActiveUserDictionary->FilePath(), "C:\\dict\\tester.adu");
  ASSERT_NE(spell->LearningDictionary, nullptr);
  // %UserName% expands to "tester" here, so the learning setting "C:\dict\%UserName%_sp.adl"
  // becomes this path.
  EXPECT_EQ(spell->LearningDictionary->FilePath(), "C:\\dict\\tester_sp.adl");
  EXPECT_EQ(spell->MappingDictionary, nullptr);
  EXPECT_EQ(spell->WordListDictionaries.Count(), 0);
  EXPECT_EQ(spell->PostRules.Count(), 2);  // addresses and abbreviations

  spell->ConfigStore->SetLoaded(true);  // later queries find everything loaded
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(reopens, 1);
}

TEST_F(SpellBaseTest, FoldersAddedToTheConfigurationFollowTheComponentsOwn) {
  // A stored list is a count plus numbered keys starting at 0, so a count of "1" goes with the
  // single key _NewPaths_0. The "+" is the same first-run mark that a saved store holds.
  stored = {{"_FirstRun", "+"}, {"_NewPaths_count", "1"}, {"_NewPaths_0", "D:\\more"}};
  spell->ConfigStore->SetLoaded(true);
  // Stored folders are appended, not substituted, so the component's own folder keeps its place at
  // the front.
  EXPECT_EQ(Entries(spell->DictionarySearchFolders),
            (std::vector<AnsiString>{"C:\\dict", "D:\\more"}));
}

TEST_F(SpellBaseTest, SettersAndTheirSideEffects) {
  // Setting the storage reloads even when the value is unchanged, while the learning and mapping
  // setters do nothing for an equal value. The learning dictionary's name is compared
  // case-sensitively, so a change of case alone reopens the set. Turning "keep active" off saves
  // once without reopening. "Learning off" stays near the end because the learning rows above it
  // need that dictionary in use.
  const SetterCase cases[] = {
      {"storage, same value", [](auto& s) { s.ChangeConfigStorage(csCallback); }, 1, 1, 1},
      {"config id", [](auto& s) { s.ChangeConfigID("other"); }, 1, 1, 1},
      {"file name under callbacks", [](auto& s) { s.ChangeConfigFilename("x.cfg"); }, 0, 0, 0},
      {"registry key under callbacks", [](auto& s) { s.ChangeConfigRegistryKey("K"); }, 0, 0, 0},
      {"quote chars", [](auto& s) { s.ChangeQuoteChars("#"); }, 0, 0, 0},
      {"dictionary dir edited", [](auto& s) { s.ConfigDictionaryDir()->Add("E:\\x"); }, 0, 1, 0},
      {"learning, equal", [](auto& s) { s.ChangeSuggestionsLearning(true); }, 0, 0, 0},
      {"learning dict, equal", [](auto& s) { s.ChangeSuggestionsLearningDict("C:\\dict\\%UserName%_sp.adl"); }, 0, 0, 0},
      {"learning dict, case only", [](auto& s) { s.ChangeSuggestionsLearningDict("C:\\DICT\\%UserName%_sp.adl"); }, 0, 1, 0},
      {"mapping, equal", [](auto& s) { s.ChangeMappingDictionaryName(""); }, 0, 0, 0},
      {"mapping, new", [](auto& s) { s.ChangeMappingDictionaryName("map.adu"); }, 0, 1, 0},
      {"keep active, true", [](auto& s) { s.ChangeKeepDictionariesActive(true); }, 0, 0, 0},
      {"keep active, false", [](auto& s) { s.ChangeKeepDictionariesActive(false); }, 0, 0, 1},
      {"learning off", [](auto& s) { s.ChangeSuggestionsLearning(false); }, 0, 0, 0},
      {"default lists", [](auto& s) { s.ChangeConfigDefaultMain(TStringList()); }, 0, 0, 0},
  };
  LoadWith({"hello"});
  RunSetterCases(cases);
  EXPECT_EQ(spell->LearningDictionary, nullptr);  // learning off frees it at once
  // Opened by the "mapping, new" row and still present after "keep active, false". Its bare file
  // name was resolved against the component's folder.
  ASSERT_NE(spell->MappingDictionary, nullptr);
  EXPECT_EQ(spell->MappingDictionary->FilePath(), "C:\\dict\\map.adu");
}

// The file name reloads only under file storage, the registry key only under the registry.
TEST_F(SpellBaseTest, FileNameAndRegistryKeyReloadOnlyUnderTheirOwnStorage) {
  // The folder is made known to the fake file system before the registry is pointed at it, and
  // both happen before a row switches to registry storage.
  files.fake.folders.insert("C:\\reg");
  platform::SetRegistryDir("C:\\reg");
  // Each switch of storage reloads, reopens and saves, and it also decides which of the two
  // location setters is live. Both setters are tried under file storage and under the registry, so
  // each has a row where it acts and a row where it must stay quiet.
  const SetterCase cases[] = {
      {"to file storage", [](auto& s) { s.ChangeConfigStorage(csFile); }, 1, 1, 1},
      {"file name under file storage", [](auto& s) { s.ChangeConfigFilename("C:\\dict\\a.cfg"); }, 1, 1, 1},
      {"registry key under file storage", [](auto& s) { s.ChangeConfigRegistryKey("K1"); }, 0, 0, 0},
      {"to registry storage", [](auto& s) { s.ChangeConfigStorage(csRegistry); }, 1, 1, 1},
      {"registry key under registry", [](auto& s) { s.ChangeConfigRegistryKey("K2"); }, 1, 1, 1},
      {"file name under registry", [](auto& s) { s.ChangeConfigFilename("C:\\dict\\b.cfg"); }, 0, 0, 0},
      {"back to callbacks", [](auto& s) { s.ChangeConfigStorage(csCallback); }, 1, 1, 1},
  };
  LoadWith({"hello"});
  RunSetterCases(cases);
  // a.cfg was named while file storage was active, so its save created the file. b.cfg was named
  // under the registry, and the next switch went to callbacks, so nothing was ever written to it.
  EXPECT_TRUE(files.fake.FileExists("C:\\dict\\a.cfg"));
  EXPECT_FALSE(files.fake.FileExists("C:\\dict\\b.cfg"));
  // The registry folder is set through a free function and not on the component, so it is put back
  // here to keep it from reaching tests that run later.
  platform::SetRegistryDir("");
}

// Undo records belong to the active dictionary. Reapplying the same file keeps them, while moving
// to another file must drop them, or an undo would act on a dictionary it was not recorded for.
TEST_F(SpellBaseTest, ReapplyKeepsTheUndoListWhileTheActiveDictionaryStays) {
  LoadWith({"hello"});
  spell->UndoRecords.Add(new TLexiumUndo());
  spell->ApplyConfigurationChange(true);
  EXPECT_TRUE(spell->CanUndo());
  // No explicit apply call follows: the store's setter itself leads to the reopening that the next
  // lines check.
  spell->ConfigStore->SetActiveCustom("other.adu");  // reapplied with a new active file
  ASSERT_NE(spell->ActiveUserDictionary, nullptr);
  EXPECT_EQ(spell->ActiveUserDictionary->FilePath(), "C:\\dict\\other.adu");
  EXPECT_FALSE(spell->CanUndo());
}

TEST_F(SpellBaseTest, SettersBeforeTheStoreIsLoadedOpenNothing) {
  // Switched off and on again, so both directions are tried and learning ends up enabled. The
  // missing learning dictionary below is therefore due to the unloaded store and not to the
  // setting.
  spell->ChangeSuggestionsLearning(false);
  spell->ChangeSuggestionsLearning(true);
  spell->ChangeMappingDictionaryName("map.adu");
  spell->ChangeConfigID("x");
  spell->ChangeKeepDictionariesActive(false);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(reopens, 0);
  EXPECT_EQ(spell->LearningDictionary, nullptr);
  EXPECT_EQ(spell->MappingDictionary, nullptr);
  LoadWith({"hello"});  // the next open takes the new mapping name
  ASSERT_NE(spell->MappingDictionary, nullptr);
}

// The component's phonetic properties pass through to the map it owns and are not stored a second
// time. Replacing the map therefore replaces their values too.
TEST_F(SpellBaseTest, PhoneticPropertiesLiveInTheMap) {
  spell->ChangePhoneticDepth(3);
  // Depths below 1 are ignored and not clamped, so the 3 set before them survives.
  spell->ChangePhoneticDepth(0);
  spell->ChangePhoneticDepth(-2);
  EXPECT_EQ(spell->ReadPhoneticDepth(), 3);
  spell->ChangePhoneticMaxDistance(7);
  spell->ChangePhoneticDivisor(5);
  EXPECT_EQ(spell->SoundMap->MaxDistance(), 7);
  EXPECT_EQ(spell->SoundMap->Divisor(), 5);
  auto* map = new TPhoneticsMap();
  // The component takes ownership, so the test never deletes the map. Passing the owned pointer
  // again must not free it, and null must leave it in place.
  spell->SetPhoneticsMap(map);
  spell->SetPhoneticsMap(map);  // the object already owned: kept, not freed
  spell->SetPhoneticsMap(nullptr);
  EXPECT_EQ(spell->SoundMap, map);
  // The new map brings its own default depth of 1; the 3 set earlier went with the old map.
  EXPECT_EQ(spell->ReadPhoneticDepth(), 1);
}

// Unlike a reapply on a loaded component, there is no active dictionary to keep the records for,
// so they are dropped. The change event is still raised once, although nothing is opened.
TEST_F(SpellBaseTest, ApplyWithoutStoreClearsUndoAndOpensNothing) {
  spell->UndoRecords.Add(new TLexiumUndo());
  EXPECT_TRUE(spell->CanUndo());
  spell->ApplyConfigurationChange(true);
  EXPECT_FALSE(spell->CanUndo());
  EXPECT_EQ(reopens, 0);
  EXPECT_EQ(config_changes, 1);
}

TEST_F(SpellBaseTest, ReleaseWritesChangesAndKeepsTheObjects) {
  LoadWith({"hello"});
  // Each writable dictionary gets a different unsaved word, so a missing write can be traced to
  // its file. The session word is there to show that a release does not empty the in-memory list.
  spell->ActiveUserDictionary->AddIgnore("zork");
  spell->CustomDictionaries[0]->AddIgnore("plugh");
  spell->LearningDictionary->AddIgnore("xyzzy");
  spell->SessionWordList->AddIgnore("session");
  // The look-up ensures that the main dictionary is mapped; otherwise the later check that the
  // release unmaps it would prove nothing.
  ASSERT_TRUE(spell->FindInMainDictionaries("hello"));
  EXPECT_TRUE(spell->MainDictionaries[0]->Mapped());
  saves = 0;

  spell->CheckRunning = true;  // a running check blocks the release
  spell->ReleaseDictionaries();
  EXPECT_EQ(saves, 0);
  spell->CheckRunning = false;

  // Releasing saves the store once, writes the changed dictionaries and unmaps the main one, but
  // leaves the objects in their lists. Pointers to them stay usable, and the next look-up brings
  // the contents back.
  spell->ReleaseDictionaries();
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(spell->MainDictionaries[0]->Mapped());
  EXPECT_TRUE(FileHasIgnoreWord("C:\\dict\\tester.adu", "zork"));
  EXPECT_TRUE(FileHasIgnoreWord("C:\\dict\\Autocorrect.adu", "plugh"));
  EXPECT_TRUE(FileHasIgnoreWord("C:\\dict\\tester_sp.adl", "xyzzy"));
  EXPECT_TRUE(spell->SessionWordList->HasIgnoreWord("session"));
  EXPECT_EQ(spell->MainDictionaries.Count(), 1);
  EXPECT_TRUE(spell->FindInAnyDictionary("zork"));  // read again on demand
  EXPECT_TRUE(spell->FindInMainDictionaries("hello"));
}

TEST_F(SpellBaseTest, DestructionWritesEveryDictionaryBeforeTheStore) {
  LoadWith({"hello"});
  spell->ActiveUserDictionary->AddIgnore("zork");
  spell->CustomDictionaries[0]->AddIgnore("plugh");
  spell->LearningDictionary->AddAutoCorrect("teh", "the");
  // Entries from loading are dropped, so what is found below was logged during destruction.
  log.clear();
  platform::FreeComponent(spell);
  const auto store = std::find(log.begin(), log.end(), "store");
  ASSERT_NE(store, log.end());
  for (const char* file : {"write C:\\dict\\tester.adu", "write C:\\dict\\Autocorrect.adu",
                           "write C:\\dict\\tester_sp.adl"}) {
    const auto at = std::find(log.begin(), log.end(), file);
    ASSERT_NE(at, log.end()) << file;
    // Both iterators point into the same log, so a smaller one means an earlier write. A
    // dictionary written after the store would fail here.
    EXPECT_LT(at, store) << file;
  }
  EXPECT_EQ(stored["_FirstRun"], "+");
}

// A descendant whose hooks and event operations are the ones the component must call.
class SpyingSpell : public TLexiumSpell {
 public:
  using TLexiumSpell::TLexiumSpell;
  // Each override records the call and then passes it to the base class, so spying does not change
  // how the text is parsed.
  void IgnorePreWord(const AnsiString& word, TControlParser* parser, bool& ignore) override {
    words.push_back(word);
    TLexiumSpell::IgnorePreWord(word, parser, ignore);
  }
  void IgnorePreChar(unsigned char ch, TControlParser* parser, bool& ignore) override {
    ++chars;
    TLexiumSpell::IgnorePreChar(ch, parser, ignore);
  }
  void DoConfigSaved() override {
    // Dereferenced without a test, so a spy must be given a counter before its configuration is
    // saved.
    ++*saved_by_descendant;
    TLexiumSpell::DoConfigSaved();
  }
  std::vector<AnsiString> words;
  int chars = 0;
  // Points to a counter outside the object, because the last save happens during destruction and
  // its count must be readable afterwards.
  int* saved_by_descendant = nullptr;
};

class SpyingSpellTest : public SpellTest<SpyingSpell> {
 protected:
  // The text is taken by value because the parser gets the address of this copy, which lives until
  // the whole loop has finished.
  std::vector<AnsiString> Tokenize(AnsiString text) {
    TStringParser parser;
    parser.AttachSource(&text);
    spell->Tokenizer->StartParse(&parser, 2);
    std::vector<AnsiString> out;
    // An empty word marks the end of the text. The word is added in the loop's step expression,
    // which the break skips, so the empty one never reaches the result.
    for (AnsiString w;; out.push_back(w)) {
      spell->Tokenizer->NextWord(&parser, w);
      if (w.empty()) break;
    }
    return out;
  }
  // Kept in the fixture so that it outlives the component that counts into it.
  int saved = 0;
};

TEST_F(SpyingSpellTest, DescendantsHooksAreTheOnesCalled) {
  spell->saved_by_descendant = &saved;
  EXPECT_EQ(Tokenize("ab cd"), (std::vector<AnsiString>{"ab", "cd"}));
  EXPECT_EQ(spell->words, (std::vector<AnsiString>{"ab", "cd"}));
  EXPECT_GT(spell->chars, 0);

  // A replaced tokenizer is bound the same way; the one already owned is kept.
  auto* engine = new TMainParsingEngine();
  // Installing the engine must also connect it to the descendant's hooks; the "ef" run below would
  // record no words otherwise. The repeated pointer and the null are both harmless to the
  // installed engine.
  spell->SetParsingEngine(engine);
  spell->SetParsingEngine(engine);
  spell->SetParsingEngine(nullptr);
  EXPECT_EQ(spell->Tokenizer, engine);
  // Words from the first tokenizer are removed, so the comparison covers the new engine alone.
  spell->words.clear();
  EXPECT_EQ(Tokenize("ef"), (std::vector<AnsiString>{"ef"}));
  EXPECT_EQ(spell->words, (std::vector<AnsiString>{"ef"}));

  auto* generator = new TSuggestionsGenerator();
  spell->SetSuggestionsGenerator(generator);
  spell->SetSuggestionsGenerator(generator);
  EXPECT_EQ(spell->SuggestionsGenerator, generator);

  // Destruction by the owner saves the store while the descendant still answers.
  LoadWith({"hello"});
  platform::TComponent* owner = new platform::TComponent(nullptr);
  owner->InsertComponent(spell);
  // The owner now destroys the component, so the fixture's pointer is cleared before it can
  // dangle.
  spell = nullptr;
  delete owner;
  // In C++ a virtual call made from a base destructor no longer reaches the derived class. A count
  // of 1 therefore shows that the save ran while the SpyingSpell part still existed, and that it
  // ran once.
  EXPECT_EQ(saved, 1);
}

// Opening the options dialog writes out the active dictionary, marks the component busy while the
// handler runs and notifies the listeners afterwards, even when the handler changes nothing.
TEST_F(SpellBaseTest, OptionsDialogUnloadsTheActiveDictionaryAndTellsListeners) {
  LoadWith({"hello"});
  spell->ActiveUserDictionary->AddIgnore("zork");
  platform::TObject listener;
  int notified = 0, shown = 0;
  spell->ConfigChangedListeners->AddListener(&listener, [&](platform::TObject*) { ++notified; });
  spell->OnShowConfigDialog = [&](platform::TObject* sender, platform::TComponent* owner) {
    EXPECT_EQ(sender, spell);
    EXPECT_EQ(owner, spell);
    EXPECT_TRUE(spell->Busy);
    ++shown;
  };
  // Reset after loading, so the zero expected below shows that listeners are told without the
  // component's own change event being raised.
  config_changes = 0;
  EXPECT_FALSE(spell->ShowOptionsDialog());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(config_changes, 0);
  EXPECT_FALSE(spell->Busy);
  EXPECT_TRUE(FileHasIgnoreWord("C:\\dict\\tester.adu", "zork"));

  // A handler that throws must not leave the component busy: the exception reaches the caller and
  // the count is back at 0.
  spell->OnShowConfigDialog = [](platform::TObject*, platform::TComponent*) {
    throw std::runtime_error("dialog failed");
  };
  EXPECT_THROW(spell->ShowOptionsDialog(), std::runtime_error);
  EXPECT_EQ(spell->BusyCount, 0);
  // One EndBusy too many leaves the count at 0; a negative count would swallow the next BeginBusy.
  spell->EndBusy();
  EXPECT_EQ(spell->BusyCount, 0);
}

TEST_F(SpellBaseTest, BusyNestsAndTheListDialogsLeaveTheActiveDictionaryLoaded) {
  // Busy is a count and not a flag: after two begins, one end leaves the component busy and the
  // second releases it.
  spell->BeginBusy();
  spell->BeginBusy();
  spell->EndBusy();
  EXPECT_TRUE(spell->Busy);
  spell->EndBusy();
  EXPECT_FALSE(spell->Busy);

  LoadWith({"hello"});
  spell->ActiveUserDictionary->AddIgnore("zork");
  platform::TObject listener;
  int notified = 0, shown = 0;
  spell->ConfigChangedListeners->AddListener(&listener, [&](platform::TObject*) { ++notified; });
  spell->OnShowCustomDictionariesDialog = [&](platform::TObject*, platform::TComponent* owner) {
    EXPECT_EQ(owner, spell);
    EXPECT_TRUE(spell->Busy);
    ++shown;
  };
  // The same handler serves both events, so two calls in total mean that each dialog request fired
  // once. Neither one notifies the listeners, in contrast to the options dialog.
  spell->OnShowAddDictionaryDir = spell->OnShowCustomDictionariesDialog;
  spell->ShowCustomDictionariesDialog();
  spell->ShowAddDictionaryDir();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(notified, 0);
  EXPECT_FALSE(spell->Busy);
  EXPECT_FALSE(FileHasIgnoreWord("C:\\dict\\tester.adu", "zork"));  // not unloaded

  AnsiString text = "old";
  // The text is passed by reference, so the handler's assignment replaces the caller's "old".
  spell->OnGetString = [this](platform::TObject* sender, TSpellLanguageString, AnsiString& t) {
    EXPECT_EQ(sender, spell);
    t = "from handler";
  };
  spell->GetUIString(0, text);
  EXPECT_EQ(text, "from handler");
}

TEST_F(SpellBaseTest, CallbackStorageWithoutReaderGivesDefaults) {
  spell->OnConfigReadString = nullptr;
  AnsiString value = "x";
  // Starting from "x" shows that the default is really written to the output when no reader is
  // assigned, and not merely left there.
  spell->DoConfigReadString("id", "_soUpcase", "-", value);
  EXPECT_EQ(value, "-");
  LoadWith({"hello"});
  // Loading through the missing reader ends with the same option value that a newly constructed
  // component reports as its default.
  EXPECT_EQ(spell->ConfigStore->GetOptions(), 1699);
}

}  // namespace
}  // namespace lexium

namespace lexium {
namespace {

class PackSpellTest : public testing_support::SpellTest<TLexiumSpell> {};

// The options dialog itself: spell_dialogs_test.cpp.
TEST_F(PackSpellTest, DescendantsKeepTheEvents) {
  EXPECT_EQ(spell->UIType(), suiDialog);
  // Cleared so that the single change event expected below can come only from editing the folder
  // list.
  config_changes = 0;
  spell->ConfigDictionaryDir()->Add("C:\\more");
  EXPECT_EQ(config_changes, 1);
}

}  // namespace
}  // namespace lexium
