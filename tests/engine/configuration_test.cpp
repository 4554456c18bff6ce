/*
 * Tests the settings store through its whole life: the first run, reading stored values back,
 * tracking changes, saving, and failing to save. FakeOwner plays the component, giving the store
 * its defaults and logging the store's calls, so that the tests can compare their exact order. The
 * store loads itself at the first getter, which is why many tests call a getter just for that and
 * then TakeLog to drop what the load logged. Most tests use callback storage over a map; those on
 * ConfigStorageTest repeat the essentials with an INI file and the registry.
 */
#include "engine/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/util.h"
#include "platform/fake_file_services.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "tests/support/portable.h"

namespace lexium {
namespace {

namespace fs = std::filesystem;
using KeyValues = std::vector<std::pair<AnsiString, AnsiString>>;

// The spelling component as the store sees it, with the component's defaults, callback
// storage over a map, and a log of every call the store makes.
class FakeOwner : public TLexiumConfigOwner {
 public:
  // The store gets its owner before any getter can run, because without one it would not load.
  FakeOwner() {
    default_main.Add("American.adm");
    default_custom.Add("Autocorrect.adu");
    store.OwnerEngine = this;
  }

  TConfigStorage ConfigStorage() const override { return storage; }
  AnsiString ConfigID() const override { return config_id; }
  AnsiString ConfigFilename() const override { return filename; }
  AnsiString ConfigRegistryKey() const override { return registry_key; }
  const TStringList& ConfigDefaultMain() const override { return default_main; }
  const TStringList& ConfigDefaultCustom() const override { return default_custom; }
  bool ConfigUseMSWordCustom() const override { return use_msword; }
  bool ConfigDefaultUseMSWordCustom() const override { return default_use_msword; }
  // 1699 is 1024 + 512 + 128 + 32 + 2 + 1, six bits, which matches the six options that
  // kFirstRunSave lists with "+".
  TSpellOptions ConfigDefaultOptions() const override { return 1699; }
  AnsiString QuoteChars() const override { return "> |"; }
  // Holds the macro on purpose: the store has to expand it, so with the ID "alice" the active name
  // becomes "alice.adu".
  AnsiString ConfigDefaultActiveCustom() const override { return "%ConfigID%.adu"; }
  bool IsDesigning() const override { return designing; }
  AnsiString ExpandPathMacros(const AnsiString& text) override { return ExpandConfigID(text); }
  AnsiString ExpandConfigID(const AnsiString& text) override {
    return ReplaceMacroOnce("%ConfigID%", config_id, text);
  }
  TStringList* ListMSWordCustomDictionaries() override { return &msword; }
  // The flag is logged because it shows whether the store took its storage for a first run or for
  // a stored configuration.
  void DoConfigBeforeLoad(bool FirstLoad) override {
    log.push_back(FirstLoad ? "before:first" : "before:stored");
    if (on_before_load) on_before_load();
  }
  void DoConfigLoaded() override { log.push_back("loaded"); }
  void DoConfigSaved() override { log.push_back("saved"); }
  // A missing key leaves Value as it was passed in, and the store then works with that key's
  // default.
  void DoConfigReadString(const AnsiString& ConfigID, const AnsiString& Key, const AnsiString&,
                          AnsiString& Value) override {
    ++reads;
    const auto it = map.find({ConfigID, Key});
    if (it != map.end()) Value = it->second;
  }
  void DoConfigWriteString(const AnsiString& ConfigID, const AnsiString& Key,
                           const AnsiString& Value) override {
    // Throws before anything is recorded, so the failing key appears neither in written nor in
    // map.
    if (fail_write_at == Key) throw std::runtime_error("storage full");
    written.emplace_back(Key, Value);
    map[{ConfigID, Key}] = Value;
  }
  void ApplyConfigurationChange(bool reopen) override {
    log.push_back(reopen ? "apply:reopen" : "apply");
    store.GetNewPaths();  // as the component does: the store is loaded by now
  }

  // The stored section as key/value pairs, for tables.
  void Stored(const AnsiString& section, const KeyValues& values) {
    for (const auto& [k, v] : values) map[{section, k}] = v;
  }
  // Looking up a missing key this way adds an empty entry to map, so a test that needs to know
  // whether a key is absent counts it instead.
  AnsiString Get(const AnsiString& section, const AnsiString& key) { return map[{section, key}]; }
  // Returns the log and empties it, so each expectation covers just the calls since the last one.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  TConfigStorage storage = csCallback;
  AnsiString config_id = "alice";
  AnsiString filename;
  AnsiString registry_key = "Software\\Lexium Software\\quor";
  TStringList default_main, default_custom, msword;
  bool use_msword = true, default_use_msword = false, designing = false;
  std::function<void()> on_before_load;
  std::map<std::pair<AnsiString, AnsiString>, AnsiString> map;
  KeyValues written;
  // The key whose write throws; while it is empty, all writes succeed.
  AnsiString fail_write_at;
  // Counts read callbacks, both to limit the work a huge stored count can cause and to prove that
  // other storages make none.
  long reads = 0;
  std::vector<std::string> log;
  // Last, so that it is destroyed first, while the owner is whole.
  TLexiumConfig store;
};

// What a save writes after a first run with the defaults above, in order.
const KeyValues kFirstRunSave = {
    {"_Main_count", "1"},        {"_Main_0", "American.adm"},    {"_Custom_count", "2"},
    {"_Custom_0", "Autocorrect.adu"}, {"_Custom_1", "alice.adu"}, {"_MSWordCustom_count", "0"},
    {"_ActiveCustom", "alice.adu"}, {"_soUpcase", "-"},          {"_soNumbers", "-"},
    {"_soHTML", "-"},            {"_soInternet", "+"},           {"_soQuoted", "-"},
    {"_soAbbreviations", "+"},   {"_soPrimaryOnly", "-"},        {"_soRepeated", "+"},
    {"_soDUalCaps", "+"},        {"_soLiveSpelling", "+"},       {"_soLiveCorrect", "+"},
    {"_soUser1", "-"},           {"_soUser2", "-"},              {"_soUser3", "-"},
    {"_soUser4", "-"},           {"_DialogX", "-1"},             {"_DialogY", "-1"},
    {"_NewPaths_count", "0"},    {"_QuoteChars", "> |"},         {"_UserData_count", "0"},
    {"_FirstRun", "+"},
};

// The first getter here also loads a store that is not loaded yet, so the callers need no separate
// step for it.
void ExpectFirstRunDefaults(TLexiumConfig& store) {
  EXPECT_EQ(store.GetMainList()->CommaText(), "American.adm");
  // The owner's default list holds just "Autocorrect.adu"; the active name joins it during the
  // load.
  EXPECT_EQ(store.GetCustomList()->CommaText(), "Autocorrect.adu,alice.adu");
  EXPECT_EQ(store.GetMSWordList()->Count(), 0);
  EXPECT_EQ(store.GetActiveCustom(), "alice.adu");
  EXPECT_EQ(store.GetOptions(), 1699);
  EXPECT_EQ(store.GetDialogX(), -1);
  EXPECT_EQ(store.GetDialogY(), -1);
  EXPECT_EQ(store.GetNewPaths()->Count(), 0);
  EXPECT_EQ(store.GetQuoteChars(), "> |");
}

TEST(ConfigStore, FirstRunTakesTheDefaultsAndSavesEveryKeyFirstRunLast) {
  FakeOwner owner;
  ExpectFirstRunDefaults(owner.store);
  EXPECT_EQ(owner.TakeLog(), (std::vector<std::string>{"before:first", "loaded", "apply:reopen"}));
  EXPECT_TRUE(owner.store.IsLoaded);
  EXPECT_TRUE(owner.store.NeedsSave);  // every load leaves the store to be written

  owner.store.SaveConfiguration();
  // Compares the order as well. "_FirstRun" has to come last, so that a save that breaks off
  // leaves the storage still marked as a first run.
  EXPECT_EQ(owner.written, kFirstRunSave);
  EXPECT_EQ(owner.TakeLog(), std::vector<std::string>{"saved"});
  EXPECT_FALSE(owner.store.NeedsSave);
  // Everything must lie in the section named after the configuration ID.
  for (const auto& [key, value] : owner.map) EXPECT_EQ(key.first, "alice") << key.second;

  // Read back by a second store: a stored configuration, the same values.
  FakeOwner again;
  again.map = owner.map;
  ExpectFirstRunDefaults(again.store);
  EXPECT_EQ(again.TakeLog().front(), "before:stored");
}

TEST(ConfigStore, FirstRunAdoptsWordProcessorDictionariesOnlyWhenBothFlagsAreSet) {
  // The dictionaries found must be adopted only if the current setting and its default both allow
  // it.
  struct Case {
    bool use, default_use;
    const char* expected;
  } cases[] = {{true, true, "C:\\w\\CUSTOM.DIC"}, {true, false, ""}, {false, true, ""}};
  for (const Case& c : cases) {
    FakeOwner owner;
    owner.msword.Add("C:\\w\\CUSTOM.DIC");
    owner.use_msword = c.use;
    owner.default_use_msword = c.default_use;
    EXPECT_EQ(owner.store.GetMSWordList()->CommaText(), c.expected) << c.use << c.default_use;
  }
}

TEST(ConfigStore, StoredListsWithOddCounts) {
  // Empty items are dropped, and a count that is missing, negative or no whole number gives an
  // empty list. 3000000000 does not fit 32 bits and so counts as no number, whereas 2000000000
  // does fit and is merely cut to the limit.
  struct Case {
    KeyValues stored;
    const char* expected;
  } cases[] = {
      {{{"_Main_count", "2"}, {"_Main_0", ""}, {"_Main_1", "Big.adm"}}, "Big.adm"},
      {{{"_Main_count", "x"}, {"_Main_0", "A.adm"}}, ""},
      {{{"_Main_count", "-3"}, {"_Main_0", "A.adm"}}, ""},
      {{{"_Main_count", ""}, {"_Main_0", "A.adm"}}, ""},
      {{{"_Main_count", "1.5"}, {"_Main_0", "A.adm"}}, ""},
      {{{"_Main_count", "3000000000"}, {"_Main_0", "A.adm"}}, ""},
      {{{"_Main_count", "1"}, {"_Main_0", "A.adm"}, {"_Main_1", "B.adm"}}, "A.adm"},
      {{{"_Main_0", "A.adm"}}, ""},  // no count
      // A count no storage could hold is bounded, not walked for billions of reads.
      {{{"_Main_count", "2000000000"}, {"_Main_0", "A.adm"}}, "A.adm"},
  };
  for (const Case& c : cases) {
    FakeOwner owner;
    // Marks the configuration as stored. Otherwise the load would be a first run and
    // "American.adm" would take the place of the list under test.
    owner.Stored("alice", {{"_FirstRun", "+"}});
    owner.Stored("alice", c.stored);
    EXPECT_EQ(owner.store.GetMainList()->CommaText(), c.expected) << c.stored[0].second;
    // The 100 leaves room for the reads of all the other keys besides the list's items.
    EXPECT_LE(owner.reads, TLexiumConfig::kMaxCallbackListCount + 100);
  }
}

TEST(ConfigStore, StoredValuesAreReadExactly) {
  struct Case {
    const char* value;
    bool set;
  } cases[] = {{"+", true}, {"+ ", false}, {" +", false}, {"1", false}, {"", false}, {"-", false}, {"++", false}};
  for (const Case& c : cases) {
    FakeOwner owner;
    owner.Stored("alice", {{"_FirstRun", "+"}, {"_soHTML", c.value}, {"_soUser4", c.value}});
    // Just the exact text "+" sets an option, and every option with no stored key is off, so the
    // result is either these two bits or 0.
    const TSpellOptions expected = c.set ? SpellOptionBit(soHTML) | SpellOptionBit(soUser4) : 0;
    EXPECT_EQ(owner.store.GetOptions(), expected) << "'" << c.value << "'";
  }
  // Anything but exactly "-" in "_FirstRun" is a stored configuration; missing quote
  // characters are then empty, not the component's.
  for (const char* first_run : {"+", "", "no", " -"}) {
    FakeOwner owner;
    owner.Stored("alice", {{"_FirstRun", first_run}});
    EXPECT_EQ(owner.store.GetQuoteChars(), "") << first_run;
    EXPECT_EQ(owner.store.GetMainList()->Count(), 0);
    EXPECT_EQ(owner.store.GetActiveCustom(), "");
    EXPECT_EQ(owner.store.GetCustomList()->Count(), 0);  // an empty active name is not added
    EXPECT_EQ(owner.TakeLog().front(), "before:stored");
  }
}

TEST(ConfigStore, DialogPositionIsParsedAsFarAsItGoes) {
  // Parsing keeps what it has when it meets a character it can't use: "12abc" gives 12, and "0x10"
  // stops at the x with 0. Hexadecimal takes a "$" and may fill all 32 bits, so "$FFFFFFFF" is -1.
  // A decimal digit that would overflow is left out, which turns "2147483648" into 214748364.
  struct Case {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"-1", -1},         {"120", 120},       {"  12", 12},       {"+7", 7},
      {"$1F", 31},        {"$ff", 255},       {"$FFFFFFFF", -1},  {"12abc", 12},
      {"-12abc", 12},     {"12 ", 12},        {"abc", 0},         {"", 0},
      {"-", 0},           {"$", 0},           {"- 5", 0},         {"0x10", 0},
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"2147483648", 214748364},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LenientStrToInt(c.text), c.expected) << "'" << c.text << "'";
    // The same text once more by way of a stored "_DialogX", to show that the store reads
    // positions by these rules.
    FakeOwner owner;
    owner.Stored("alice", {{"_FirstRun", "+"}, {"_DialogX", c.text}});
    EXPECT_EQ(owner.store.GetDialogX(), c.expected) << c.text;
    EXPECT_EQ(owner.store.GetDialogY(), -1);  // missing: the default "-1"
  }
}

TEST(ConfigStore, ChangesMarkAndApplyOnlyWhileLoaded) {
  FakeOwner owner;
  TLexiumConfig& s = owner.store;
  // Unloaded: the setters mark nothing, and the first load replaces what they set.
  s.SetOptions(SpellOptionBit(soHTML));
  s.SetDialogX(40);
  s.SetConfigQuoteChars("#");
  s.MainNames.Add("Lost.adm");
  EXPECT_TRUE(owner.log.empty());
  EXPECT_FALSE(s.NeedsSave);
  // This getter triggers the load, which overwrites the options, and with them the quote
  // characters and the list, set above.
  EXPECT_EQ(s.GetOptions(), 1699);
  EXPECT_EQ(s.GetMainList()->CommaText(), "American.adm");
  // A load leaves NeedsSave set, so save once to start the table from a store with nothing
  // pending.
  s.SaveConfiguration();
  owner.TakeLog();

  using Log = std::vector<std::string>;
  // The rows run in order on one store and build on each other: "listed active" finds "alice.adu"
  // inactive only because "new active" has just switched to "Work.adu". Changes to lists ask the
  // component to reopen its dictionaries, changes to plain values do not.
  struct Case {
    const char* what;
    std::function<void()> change;
    Log logged;  // empty: nothing happens
  } cases[] = {
      {"equal options", [&] { s.SetOptions(s.OptionSet); }, {}},
      {"options", [&] { s.SetOptions(0); }, {"apply"}},
      {"equal dialog x", [&] { s.SetDialogX(-1); }, {}},
      {"dialog x", [&] { s.SetDialogX(5); }, {"apply"}},
      {"dialog y", [&] { s.SetDialogY(6); }, {"apply"}},
      {"equal quote chars", [&] { s.SetConfigQuoteChars("> |"); }, {}},
      {"quote chars", [&] { s.SetConfigQuoteChars(">"); }, {"apply"}},
      {"main list", [&] { s.GetMainList()->Add("B.adm"); }, {"apply:reopen"}},
      {"custom list", [&] { s.GetCustomList()->Delete(0); }, {"apply:reopen"}},
      {"word list", [&] { s.GetMSWordList()->Add("x.dic"); }, {"apply:reopen"}},
      {"folders", [&] { s.GetNewPaths()->Add("C:\\Dicts"); }, {"apply:reopen"}},
      {"equal active", [&] { s.SetActiveCustom("alice.adu"); }, {}},
      // Once for the name joining the custom list, once for the active name.
      {"new active", [&] { s.SetActiveCustom("Work.adu"); }, {"apply:reopen", "apply:reopen"}},
      {"listed active", [&] { s.SetActiveCustom("alice.adu"); }, {"apply:reopen"}},
      {"user data", [&] { s.SetUserData("k", "v"); }, {"apply"}},
  };
  for (const Case& c : cases) {
    c.change();
    // A setter given the value already held must neither mark the store nor call the owner.
    EXPECT_EQ(s.NeedsSave, !c.logged.empty()) << c.what;
    EXPECT_EQ(owner.TakeLog(), c.logged) << c.what;
    // A save only when something changed; then nothing more to save.
    owner.written.clear();
    s.SaveConfiguration();
    EXPECT_EQ(owner.TakeLog(), c.logged.empty() ? Log{} : Log{"saved"}) << c.what;
    EXPECT_EQ(owner.written.empty(), c.logged.empty()) << c.what;
    EXPECT_FALSE(s.NeedsSave);
  }
  // The "custom list" row deleted "Autocorrect.adu" at index 0, and "Work.adu" was then appended.
  // Making "alice.adu" active again adds no second copy.
  EXPECT_EQ(s.CustomNames.CommaText(), "alice.adu,Work.adu");

  // A component being designed never saves.
  owner.designing = true;
  // The options were 0 after the table, so 1 is a real change. It is marked as pending, and still
  // the save below writes nothing.
  s.SetOptions(1);
  owner.TakeLog();
  s.SaveConfiguration();
  EXPECT_TRUE(owner.log.empty());
  EXPECT_TRUE(s.NeedsSave);
}

TEST(ConfigStore, ActiveNameComparesExactlyAndJoinsTheListIgnoringCase) {
  FakeOwner owner;
  TLexiumConfig& s = owner.store;
  s.GetMainList();
  // Differs from the active name by case, so it becomes the active name, but the custom list
  // already has it when case is ignored and stays as it is.
  s.SetActiveCustom("ALICE.ADU");
  EXPECT_EQ(s.ActiveName, "ALICE.ADU");
  EXPECT_EQ(s.CustomNames.CommaText(), "Autocorrect.adu,alice.adu");

  // Reset while the default active name is already active: not added to the fresh list.
  s.SetActiveCustom("alice.adu");
  s.ResetConfiguration();
  EXPECT_EQ(s.CustomNames.CommaText(), "Autocorrect.adu");
  EXPECT_EQ(s.ActiveName, "alice.adu");
  EXPECT_FALSE(s.ResetPending);
}

TEST(ConfigStore, ShrunkListsLeaveOldItemsThatTheCountHides) {
  FakeOwner owner;
  owner.store.GetMainList()->Add("B.adm");
  owner.store.GetMainList()->Add("C.adm");
  owner.store.SaveConfiguration();
  while (owner.store.MainNames.Count() > 1) owner.store.MainNames.Delete(1);
  // The shorter list overwrites its count and its first item but removes no keys, so "_Main_2"
  // survives in the storage.
  owner.store.SaveConfiguration();
  EXPECT_EQ(owner.Get("alice", "_Main_count"), "1");
  EXPECT_EQ(owner.Get("alice", "_Main_2"), "C.adm");
  FakeOwner again;
  again.map = owner.map;
  // A reader goes by the count of 1, so the items left behind do not come back.
  EXPECT_EQ(again.store.GetMainList()->CommaText(), "American.adm");
}

TEST(ConfigStore, NoneStorageAlwaysRunsFirstAndWritesNothing) {
  FakeOwner owner;
  owner.storage = csNone;
  owner.store.GetOptions();
  // Reported as "saved" and no longer pending although nothing is written, so the unload that
  // follows does not save a second time.
  owner.store.SaveConfiguration();
  owner.store.SetLoaded(false);  // nothing left to save
  EXPECT_FALSE(owner.store.IsLoaded);
  // Nothing was kept anywhere, so loading again is once more a first run.
  owner.store.GetOptions();
  EXPECT_EQ(owner.TakeLog(), (std::vector<std::string>{"before:first", "loaded", "apply:reopen", "saved",
                                                       "before:first", "loaded", "apply:reopen"}));
  EXPECT_TRUE(owner.written.empty());
  EXPECT_EQ(owner.reads, 0);
}

TEST(ConfigStore, ReloadOnANewConfigIdSavesTheOldSectionAndMergesFolders) {
  FakeOwner owner;
  owner.Stored("bob", {{"_FirstRun", "+"}, {"_NewPaths_count", "1"}, {"_NewPaths_0", "D:\\More"},
                       {"_Main_count", "1"}, {"_Main_0", "Bob.adm"}});
  owner.store.GetNewPaths()->Add("C:\\Dicts");
  owner.TakeLog();
  // Changing the ID has no effect by itself. Reload then saves the pending changes under the old
  // SectionName before it reads the new section; the other way round, the folder added for "alice"
  // would never reach her section.
  owner.config_id = "bob";
  owner.store.Reload();
  EXPECT_EQ(owner.TakeLog(), (std::vector<std::string>{"saved", "before:stored", "loaded", "apply:reopen"}));
  EXPECT_EQ(owner.Get("alice", "_NewPaths_0"), "C:\\Dicts");
  EXPECT_EQ(owner.store.SectionName, "bob");
  EXPECT_EQ(owner.store.GetMainList()->CommaText(), "Bob.adm");
  // The folders already known stay and the stored ones are added behind them, unlike the main
  // list, which the new section replaces.
  EXPECT_EQ(owner.store.GetNewPaths()->CommaText(), "C:\\Dicts,D:\\More");
  owner.store.SaveConfiguration();
  // The merged folders now belong to "bob" too and are written with his settings.
  EXPECT_EQ(owner.Get("bob", "_NewPaths_count"), "2");

  // Unloaded, Reload does nothing.
  owner.store.SetLoaded(false);
  owner.TakeLog();
  owner.store.Reload();
  EXPECT_TRUE(owner.log.empty());
}

TEST(ConfigStore, UserData) {
  FakeOwner owner;
  owner.Stored("alice", {{"_FirstRun", "+"}, {"_UserData_count", "2"}, {"_UserData_0", "Colour"},
                         {"_UserData_1", "Size"}, {"User_Colour", "red"}});
  TLexiumConfig& s = owner.store;
  // Names are found ignoring case, while the value is read from the key in its stored spelling,
  // "User_Colour".
  EXPECT_EQ(s.GetUserData("COLOUR"), "red");
  EXPECT_EQ(s.GetUserData("Size"), "");
  EXPECT_EQ(s.GetUserData("never"), "");
  // The spelling first listed is kept: this changes "Colour" and adds no second name, so the save
  // writes "User_Colour".
  s.SetUserData("colour", "blue");
  s.SetUserData("Shape", "round");
  EXPECT_EQ(s.GetUserData("Colour"), "blue");
  EXPECT_EQ(s.UserDataNames.CommaText(), "Colour,Size,Shape");
  owner.written.clear();
  s.SaveConfiguration();
  // Only what changed: the list of names as one value, and the two values set.
  EXPECT_EQ(owner.written, (KeyValues{{"_UserData_count", "3"}, {"_UserData_0", "Colour"}, {"_UserData_1", "Size"},
                                      {"_UserData_2", "Shape"}, {"User_Colour", "blue"}, {"User_Shape", "round"},
                                      {"_FirstRun", "+"}}));
  // A first run keeps the user data.
  s.ResetConfiguration();
  // Unlike the settings, user data have no defaults to return to, so a reset leaves them in place.
  EXPECT_EQ(s.GetUserData("shape"), "round");

  // Without an owner the store never loads, and user data are neither read nor kept.
  TLexiumConfig orphan;
  // Without an owner there is nothing to load from, so the value is dropped and the getter below
  // returns an empty text.
  orphan.SetUserData("a", "b");
  EXPECT_EQ(orphan.GetUserData("a"), "");
  EXPECT_FALSE(orphan.IsLoaded);
  EXPECT_EQ(orphan.GetActiveCustom(), "");
}

TEST(ConfigStore, TheStoreSavesItselfWhenFreed) {
  FakeOwner owner;
  // A second store on the same owner. The owner's own member is never loaded here, so the log and
  // the writes come from this one alone.
  auto* store = new TLexiumConfig;
  store->OwnerEngine = &owner;
  store->GetMainList();
  owner.TakeLog();
  // The destructor saves what the load left pending, and the owner must therefore still be alive
  // at this point.
  delete store;
  EXPECT_EQ(owner.TakeLog(), std::vector<std::string>{"saved"});
  EXPECT_EQ(owner.written, kFirstRunSave);
}

TEST(ConfigStore, ALoadFromInsideALoadIsRefused) {
  FakeOwner owner;
  int calls = 0;
  // Runs in the middle of a load, when the store is not yet marked as loaded. If the getter
  // started another load, this handler would call itself without end.
  owner.on_before_load = [&] {
    ++calls;
    owner.store.GetMainList();  // a handler that uses a getter
    owner.store.SetLoaded(true);
  };
  ExpectFirstRunDefaults(owner.store);
  // The handler ran once, and the log shows a single complete load.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(owner.TakeLog(), (std::vector<std::string>{"before:first", "loaded", "apply:reopen"}));
}

TEST(ConfigStore, AFailedSaveIsNotReportedAsSaved) {
  FakeOwner owner;
  owner.store.GetMainList();
  owner.TakeLog();
  owner.fail_write_at = "_soHTML";
  // The handler's exception must not leave SaveConfiguration; the failure shows in NeedsSave and
  // in the absent "saved".
  owner.store.SaveConfiguration();
  EXPECT_TRUE(owner.store.NeedsSave);
  EXPECT_TRUE(owner.log.empty());
  // Nine keys come before "_soHTML" in the order of saving, from "_Main_count" to "_soNumbers".
  const KeyValues before_failure(kFirstRunSave.begin(), kFirstRunSave.begin() + 9);
  EXPECT_EQ(owner.written, before_failure);  // the rest skipped, "_FirstRun" never written
  EXPECT_EQ(owner.map.count({"alice", "_FirstRun"}), 0u);

  owner.fail_write_at.clear();
  owner.written.clear();
  owner.store.SaveConfiguration();
  // The retry writes the full set again and not just the keys that were skipped.
  EXPECT_EQ(owner.written, kFirstRunSave);
  EXPECT_EQ(owner.TakeLog(), std::vector<std::string>{"saved"});
}

TEST(ConfigStore, AFailingReadHandlerReadsAsTheDefault) {
  // Reading "_FirstRun" fails as well, so the store sees a first run and takes the component's
  // defaults rather than empty lists.
  struct ThrowingOwner : FakeOwner {
    void DoConfigReadString(const AnsiString&, const AnsiString&, const AnsiString&, AnsiString&) override {
      throw std::runtime_error("broken");
    }
  } owner;
  ExpectFirstRunDefaults(owner.store);
}

// The same first run and save through the registry and through an INI file.
class ConfigStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder for each test, named after it, so that tests running at the same time do not share
    // files. Removing it first clears what a broken-off run left behind.
    dir_ = fs::path(QS_BINARY_DIR) / "test_tmp" /
           ("config_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    platform::SetRegistryDir(platform::FromNativePath((dir_ / "registry").string()));
  }
  void TearDown() override {
    // The registry folder is a setting of the whole process, so it is reset before the folder it
    // names disappears.
    platform::SetRegistryDir("");
    fs::remove_all(dir_);
  }
  static std::string Slurp(const fs::path& p) {
    // Binary, so that the "\r\n" line ends are compared as they are in the file.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The section of an INI-form file as it should be after the first-run save.
  static std::string Section(const std::string& name, const char* type_prefix) {
    std::string text = "[" + name + "]\r\n";
    for (const auto& [k, v] : kFirstRunSave) text += k + "=" + type_prefix + v + "\r\n";
    return text + "\r\n";
  }
  // First run, save, then a second store reads it back as stored.
  static void FirstRunRoundTrip(TConfigStorage storage, const AnsiString& filename) {
    FakeOwner owner;
    owner.storage = storage;
    owner.filename = filename;
    ExpectFirstRunDefaults(owner.store);
    owner.store.SaveConfiguration();
    EXPECT_EQ(owner.TakeLog().back(), "saved");
    EXPECT_FALSE(owner.store.NeedsSave);
    // A save must close the file or registry it opened, so that a store keeps nothing open between
    // saves.
    EXPECT_FALSE(owner.store.OpenIni || owner.store.OpenRegistry);
    FakeOwner again;
    again.storage = storage;
    again.filename = filename;
    ExpectFirstRunDefaults(again.store);
    EXPECT_EQ(again.TakeLog().front(), "before:stored");
    // No read went through the owner's callbacks, so the values did come from the file or the
    // registry.
    EXPECT_EQ(again.reads, 0);
  }
  // A store that cannot be written keeps the old values and is not reported as saved.
  static void FailedSaveKeepsTheOldValues(TConfigStorage storage, const AnsiString& filename,
                                          const AnsiString& file) {
    // From here to the end of this function file access goes to an in-memory fake, which can be
    // told to fail.
    platform::ScopedFakeFiles files;
    platform::SetRegistryDir("reg");
    FakeOwner owner;
    owner.storage = storage;
    owner.filename = filename;
    owner.store.GetMainList();
    owner.store.SaveConfiguration();
    // A copy, because the entry itself may be changed by the next save.
    const std::string saved = files.fake.files[file];
    ASSERT_NE(saved.find("American.adm"), std::string::npos);
    owner.store.GetMainList()->Add("New.adm");
    owner.TakeLog();
    files.fake.fail_writes = true;
    owner.store.SaveConfiguration();
    // The failed save must not leave a shortened or half-written file in place of the old one.
    EXPECT_EQ(files.fake.files[file], saved);
    EXPECT_TRUE(owner.store.NeedsSave);
    EXPECT_TRUE(owner.log.empty());
    owner.store.OwnerEngine = nullptr;  // nothing more to save when the owner goes
  }
  fs::path dir_;
};

TEST_F(ConfigStorageTest, RegistryFirstRunAndSave) {
  if (testing_support::kWindows) GTEST_SKIP() << "reads the Linux registry stand-in's file";
  FirstRunRoundTrip(csRegistry, "");
  const std::string reg = Slurp(dir_ / "registry" / "HKCU.reg");
  // The section is the owner's registry key with the configuration ID added as its last part.
  EXPECT_NE(reg.find(Section("Software\\Lexium Software\\quor\\alice", "sz:")), std::string::npos) << reg;
  FailedSaveKeepsTheOldValues(csRegistry, "", "reg\\HKCU.reg");
}

TEST_F(ConfigStorageTest, IniFileFirstRunAndSave) {
  // The load creates the missing folders of the file.
  const fs::path file = dir_ / "a" / "b" / "Spell.cfg";
  FirstRunRoundTrip(csFile, platform::FromNativePath(file.string()));
  // The whole file is compared, so a stray key or a second section would fail the test as well.
  EXPECT_EQ(Slurp(file), Section("alice", ""));
  FailedSaveKeepsTheOldValues(csFile, "cfg\\Spell.cfg", "cfg\\Spell.cfg");
}

// Two launchers are two stores over the same HKCU.reg; what one saved, the other's later
// save must not undo.
TEST_F(ConfigStorageTest, NoSaveUndoesAnotherStoresChange) {
  for (const bool configured : {true, false}) {
    SCOPED_TRACE(configured ? "stored configuration" : "both start on an empty store");
    // A section of its own for each case: the real registry of Windows outlives folders.
    const AnsiString id = configured ? "alice" : "bob";
    auto registry_owner = [&](FakeOwner& o) {
      o.storage = csRegistry;
      o.config_id = id;
    };
    // The first store saves when it is destroyed at the end of this block, so A and B then load a
    // stored configuration. In the other case both of them start as a first run.
    if (configured) {
      FakeOwner first;
      registry_owner(first);
      first.store.GetOptions();
    }
    FakeOwner a, b;
    registry_owner(a);
    registry_owner(b);
    // Both load before either saves, so A's copy in memory is out of date as soon as B has saved.
    a.store.GetOptions();  // launcher A runs
    b.store.GetOptions();
    b.store.SetOptions(b.store.OptionSet | SpellOptionBit(soHTML));
    b.store.GetCustomList()->Add("Work.adu");
    b.store.SaveConfiguration();
    a.store.SetDialogX(40);  // A changes one value in a dialog opened earlier
    // Must write just the position that A changed. Writing all of A's values would switch soHTML
    // off again and drop "Work.adu".
    a.store.SaveConfiguration();
    // Unloads A, so that its next getter reads the storage afresh, B's changes included.
    a.store.SetLoaded(false);
    FakeOwner c;
    registry_owner(c);
    EXPECT_TRUE(HasSpellOption(c.store.GetOptions(), soHTML));
    EXPECT_EQ(c.store.GetCustomList()->CommaText(), "Autocorrect.adu," + id + ".adu,Work.adu");
    EXPECT_EQ(c.store.GetDialogX(), 40);
    // A reset is the user's own change of every value.
    a.store.GetOptions();
    // Here every value counts as changed by the user, including those that already equal the
    // default, so the save does replace what B stored.
    a.store.ResetConfiguration();
    a.store.SaveConfiguration();
    FakeOwner d;
    registry_owner(d);
    EXPECT_FALSE(HasSpellOption(d.store.GetOptions(), soHTML));
    EXPECT_EQ(d.store.GetDialogX(), -1);
  }
}

// One save is one replacement of the file: a crash cannot leave half of it applied.
TEST_F(ConfigStorageTest, ASaveIsOneWriteAndAnUnchangedStoreIsNotWritten) {
  if (testing_support::kWindows) GTEST_SKIP() << "reads the Linux registry stand-in's file";
  platform::ScopedFakeFiles files;
  platform::SetRegistryDir("reg");
  FakeOwner owner;
  owner.storage = csRegistry;
  owner.store.GetOptions();
  owner.store.SaveConfiguration();
  owner.store.SetLoaded(false);
  // The baseline is taken after the first save, and just the difference from it matters below.
  int writes = files.fake.writes;
  owner.store.GetOptions();  // a load leaves the store to be saved, with nothing changed
  EXPECT_TRUE(owner.store.NeedsSave);
  owner.store.SaveConfiguration();
  // NeedsSave was set by the load alone. The store compares its values with what it loaded, finds
  // no difference and leaves the file untouched.
  EXPECT_EQ(files.fake.writes, writes);
  EXPECT_FALSE(owner.store.NeedsSave);
  owner.store.SetOptions(owner.store.OptionSet | SpellOptionBit(soUpcase) | SpellOptionBit(soNumbers));
  owner.store.GetMainList()->Add("More.adm");
  owner.store.SaveConfiguration();
  // Two options and a list item changed, and all of them reach the file in a single write.
  EXPECT_EQ(files.fake.writes, writes + 1);
  const std::string& reg = files.fake.files["reg\\HKCU.reg"];
  EXPECT_NE(reg.find("_soUpcase=sz:+"), std::string::npos) << reg;
  EXPECT_NE(reg.find("_soNumbers=sz:+"), std::string::npos) << reg;
  EXPECT_NE(reg.find("_Main_1=sz:More.adm"), std::string::npos) << reg;
}

// A full disk: the save is said, naming the file, and its changes wait for the next save.
TEST_F(ConfigStorageTest, AFailedSaveIsSaidAndItsChangesStayPending) {
  if (testing_support::kWindows) GTEST_SKIP() << "the Linux registry stand-in's file";
  platform::ScopedFakeFiles files;
  platform::RecordingMessageBoxes messages;
  platform::SetMessageBoxes(&messages);
  platform::SetRegistryDir("reg");
  {
    // The owner lives in an inner block so that its store is destroyed while the fake files and
    // the message recorder are still in place.
    FakeOwner owner;
    owner.storage = csRegistry;
    owner.store.GetOptions();
    owner.store.SaveConfiguration();
    owner.store.SetOptions(owner.store.OptionSet | SpellOptionBit(soHTML));
    files.fake.fail_writes = true;
    owner.store.SaveConfiguration();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message shows the path with forward slashes, while the fake files are keyed with a
    // backslash.
    EXPECT_NE(messages.shown[0].find("reg/HKCU.reg could not be written"), std::string::npos) << messages.shown[0];
    EXPECT_TRUE(owner.store.NeedsSave);
    files.fake.fail_writes = false;
    // Nothing was changed since the failure, so this save succeeds with exactly the changes that
    // were kept pending.
    owner.store.SaveConfiguration();
    EXPECT_FALSE(owner.store.NeedsSave);
  }
  EXPECT_NE(files.fake.files["reg\\HKCU.reg"].find("_soHTML=sz:+"), std::string::npos);
  // Still the one message from the failure; a save that works says nothing.
  EXPECT_EQ(messages.shown.size(), 1u);
  // The recorder is a local object, so it must be taken out of use before it is destroyed.
  platform::SetMessageBoxes(nullptr);
}

TEST_F(ConfigStorageTest, StoredCountsAreBoundedByWhatTheFileHolds) {
  const fs::path file = dir_ / "Spell.cfg";
  // Both counts are far larger than the number of items present. A file can be asked which keys it
  // has, so reading ends with the last real item, and both main names are still found.
  std::ofstream(file, std::ios::binary) << "[alice]\r\n_FirstRun=+\r\n_Main_count=2000000000\r\n"
                                           "_Main_0=A.adm\r\n_Main_1=B.adm\r\n"
                                           "_UserData_count=999999999\r\n_UserData_0=x\r\n";
  FakeOwner owner;
  owner.storage = csFile;
  owner.filename = platform::FromNativePath(file.string());
  EXPECT_EQ(owner.store.GetMainList()->CommaText(), "A.adm,B.adm");
  EXPECT_EQ(owner.store.UserDataNames.CommaText(), "x");
}

TEST_F(ConfigStorageTest, StoredTextsCannotMakeKeysOrSections) {
  const fs::path file = dir_ / "Spell.cfg";
  FakeOwner owner;
  owner.storage = csFile;
  owner.filename = platform::FromNativePath(file.string());
  // Written as it stands, the value would open a section "[evil]" that took in the keys written
  // after it, "_FirstRun" among them, and the "=" in the name would split the key in the wrong
  // place.
  owner.store.SetUserData("a=b", "x\r\n[evil]\r\n_FirstRun=-");
  owner.store.SaveConfiguration();
  FakeOwner again;
  again.storage = csFile;
  again.filename = owner.filename;
  // The name and the value come back unchanged, line breaks included, so they are encoded for the
  // file and not cut.
  EXPECT_EQ(again.store.GetUserData("a=b"), "x\r\n[evil]\r\n_FirstRun=-");
  // A lost "_FirstRun" would show here as "before:first".
  EXPECT_EQ(again.TakeLog().front(), "before:stored");
  platform::TMemIniFile ini(owner.filename);
  EXPECT_FALSE(ini.SectionExists("evil"));
}

}  // namespace
}  // namespace lexium
