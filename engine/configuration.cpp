/*
 * Holds a configuration in memory, loads it on first use from an INI file, the registry or owner
 * callbacks, and writes back what differs from the last load or save. Getters call EnsureLoaded,
 * which runs LoadConfiguration to fill the fields and record them in saved_. Changes go through
 * MarkChanged, which sets NeedsSave and tells the owner; SaveConfiguration later compares
 * HeldValues with saved_. The storage kind, section and expanded paths are taken from the owner at
 * load and reused by the save, so the owner pointer must be set before a load can succeed.
 */
#include "engine/configuration.h"

#include <algorithm>
#include <string>

#include "engine/util.h"
#include "platform/paths.h"

namespace lexium {
namespace {

using platform::TIniFile;
using platform::TRegIniFile;

// ReadStoredValues and HeldValues both walk this table, so an option without a row here is not
// saved and is cleared by the next load of stored values.
struct OptionKey {
  const char* key;
  TSpellOption option;
};
// The order of reading and writing.
constexpr OptionKey kOptionKeys[] = {
    {"_soUpcase", soUpcase},         {"_soNumbers", soNumbers},
    {"_soHTML", soHTML},             {"_soInternet", soInternet},
    {"_soQuoted", soQuoted},         {"_soAbbreviations", soAbbreviations},
    {"_soPrimaryOnly", soPrimaryOnly}, {"_soRepeated", soRepeated},
    {"_soDUalCaps", soDUalCaps},     {"_soLiveSpelling", soLiveSpelling},
    {"_soLiveCorrect", soLiveCorrect}, {"_soUser1", soUser1},
    {"_soUser2", soUser2},           {"_soUser3", soUser3},
    {"_soUser4", soUser4},
};

const char* OptionText(bool set) { return set ? "+" : "-"; }

// A list count: optional sign and decimal digits, 0 for anything else.
std::int64_t ParseCount(const AnsiString& text) {
  std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i == text.size()) return 0;
  std::int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    n = n * 10 + (text[i] - '0');
    // Checked after each digit, so n is at most INT32_MAX before the next step and the 64-bit
    // product cannot overflow.
    if (n > INT32_MAX) return 0;  // not a 32-bit integer
  }
  return text[0] == '-' ? -n : n;
}

// Runs f when the scope ends, by return or by exception. f must not throw, because destructors are
// noexcept by default, and a copy would run f twice.
template <class F>
struct ScopeExit {
  F f;
  ~ScopeExit() { f(); }
};
// Spelled out: clang 14 does not deduce an aggregate's arguments by itself.
template <class F>
ScopeExit(F) -> ScopeExit<F>;

}  // namespace

// Digits are gathered as a positive number and the sign is applied at the end. "-12" gives -12,
// but "-12 " gives 12: the trailing blank is a bad character and takes the early return.
std::int32_t LenientStrToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Decimal 2147483648 is accepted only after a minus. Without one, its last digit would pass the
  // limit, so the result is 214748364. Hexadecimal may use all 32 bits.
  const std::int64_t limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
  std::int64_t n = 0;
  bool digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0 || n * base + d > limit) return static_cast<std::int32_t>(n);  // malformed: no sign
    n = n * base + d;
    digits = true;
  }
  if (!digits) return 0;
  // Wraps to two's complement: "$FFFFFFFF" becomes -1.
  if (base == 16) n = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
  return static_cast<std::int32_t>(negative ? -n : n);
}

// The handlers make edits through the pointers from GetMainList and the other list getters count
// as changes. They capture this, so the object must stay at its address.
TLexiumConfig::TLexiumConfig() {
  AddedFolders.SetSorted(true);
  AddedFolders.SetDuplicates(platform::dupIgnore);
  for (TStringList* list : {&MainNames, &CustomNames, &MSWordNames, &AddedFolders})
    list->OnChange = [this](platform::TObject* sender) { MarkChangedReopen(sender); };
}

TLexiumConfig::~TLexiumConfig() {
  // The save calls into OwnerEngine, so the owner must still exist here or the pointer must have
  // been cleared.
  try {
    SaveConfiguration();
  } catch (...) {
    // An event handler's error cannot leave a destructor.
  }
  // Detached after the save, so that no list can call back into this object while its members are
  // being destroyed.
  for (TStringList* list : {&MainNames, &CustomNames, &MSWordNames, &AddedFolders}) list->OnChange = nullptr;
}

// ActiveName is set before the list grows, because adding to CustomNames can already make the
// owner re-apply the configuration, and it must then see the new name.
void TLexiumConfig::SetActiveCustom(const AnsiString& name) {
  if (name == ActiveName) return;
  ActiveName = name;
  // No active dictionary is not a dictionary: an empty name never joins the list.
  if (!name.empty() && CustomNames.IndexOf(name) < 0) CustomNames.Add(name);
  MarkChanged(true);
}

void TLexiumConfig::SetLoaded(bool value) {
  if (value == IsLoaded) return;
  if (value) {
    LoadConfiguration();
  } else {
    // Must come before IsLoaded is cleared, as SaveConfiguration returns at once when nothing is
    // loaded.
    SaveConfiguration();
    IsLoaded = false;
  }
}

// A value set while unloaded does not last: the next load replaces OptionSet from the storage or
// the owner's defaults.
void TLexiumConfig::SetOptions(TSpellOptions value) {
  if (value == OptionSet) return;
  OptionSet = value;
  MarkChanged(false);
}

void TLexiumConfig::SetDialogX(std::int32_t value) {
  if (value == DialogLeft) return;
  DialogLeft = value;
  MarkChanged(false);
}

void TLexiumConfig::SetDialogY(std::int32_t value) {
  if (value == DialogTop) return;
  DialogTop = value;
  MarkChanged(false);
}

void TLexiumConfig::SetConfigQuoteChars(const AnsiString& value) {
  if (value == StoredQuoteChars) return;
  StoredQuoteChars = value;
  MarkChanged(false);
}

TStringList* TLexiumConfig::GetMainList() {
  EnsureLoaded();
  return &MainNames;
}

TStringList* TLexiumConfig::GetCustomList() {
  EnsureLoaded();
  return &CustomNames;
}

TStringList* TLexiumConfig::GetMSWordList() {
  EnsureLoaded();
  return &MSWordNames;
}

AnsiString TLexiumConfig::GetActiveCustom() {
  EnsureLoaded();
  // Expanded on each call while ActiveName keeps its macros, so a save stores the macros and not
  // one machine's paths.
  return OwnerEngine ? OwnerEngine->ExpandPathMacros(ActiveName) : ActiveName;
}

TSpellOptions TLexiumConfig::GetOptions() {
  EnsureLoaded();
  return OptionSet;
}

std::int32_t TLexiumConfig::GetDialogX() {
  EnsureLoaded();
  return DialogLeft;
}

std::int32_t TLexiumConfig::GetDialogY() {
  EnsureLoaded();
  return DialogTop;
}

TStringList* TLexiumConfig::GetNewPaths() {
  EnsureLoaded();
  return &AddedFolders;
}

AnsiString TLexiumConfig::GetQuoteChars() {
  EnsureLoaded();
  return StoredQuoteChars;
}

void TLexiumConfig::MarkChangedReopen(platform::TObject*) { MarkChanged(true); }

void TLexiumConfig::MarkChanged(bool reopen) {
  // IsLoaded is false while a load fills the fields, which silences the setters and list handlers
  // that run then.
  if (!OwnerEngine || !IsLoaded) return;
  NeedsSave = true;
  OwnerEngine->ApplyConfigurationChange(reopen);
}

// Counts all values in the section, a generous bound because each list item takes one. In a
// section of 40 values, a stored count of 2000000000 leads to at most 40 item reads.
std::int64_t TLexiumConfig::StorageCapacity() {
  TStringList names;
  switch (StorageAtLoad) {
    case csFile:
      if (!OpenIni) return 0;
      OpenIni->ReadSection(SectionName, names);
      return names.Count();
    case csRegistry:
      if (!OpenRegistry) return 0;
      OpenRegistry->ReadSection(SectionName, names);
      return names.Count();
    case csCallback:
      return kMaxCallbackListCount;
    default:
      return 0;
  }
}

// A list "_Main" of two items is "_Main_count" = "2", "_Main_0" and "_Main_1". Reading appends, so
// callers pass an emptied list. ListEntries builds the same layout for saves, and the two must
// change together.
void TLexiumConfig::TransferStringList(const AnsiString& name, TStringList& list, bool reading) {
  const AnsiString key = name + "_count";
  std::int64_t n = 0;
  if (reading) {
    const AnsiString t = ReadConfigValue(key, "-");
    if (t != "-") n = ParseCount(t);
    // Each item is a value of its own, so a count above what the storage holds is damage;
    // it must not drive billions of reads.
    if (n > 0) n = std::min(n, StorageCapacity());
  } else {
    n = list.Count();
    WriteConfigValue(key, std::to_string(n));
  }
  for (std::int64_t i = 0; i < n; ++i) {
    const AnsiString item_key = name + "_" + std::to_string(i);
    if (reading) {
      const AnsiString t = ReadConfigValue(item_key, "");
      // A missing or empty item is skipped, so the list may end up shorter than its count and
      // later items move down.
      if (!t.empty()) list.Add(t);
    } else {
      WriteConfigValue(item_key, list[static_cast<int>(i)]);
    }
  }
}

AnsiString TLexiumConfig::ReadConfigValue(const AnsiString& key, const AnsiString& def) {
  switch (StorageAtLoad) {
    case csFile:
      return OpenIni ? OpenIni->ReadString(SectionName, key, def) : def;
    case csRegistry:
      return OpenRegistry ? OpenRegistry->ReadString(SectionName, key, def) : def;
    case csCallback: {
      if (!OwnerEngine) return def;
      // Starts as the default, so a handler that leaves it alone reads as an absent value.
      AnsiString value = def;
      try {
        OwnerEngine->DoConfigReadString(SectionName, key, def, value);
      } catch (...) {
        return def;  // a handler that fails reads as an absent value
      }
      return value;
    }
    default:
      return def;
  }
}

void TLexiumConfig::WriteConfigValue(const AnsiString& key, const AnsiString& value) {
  // After the first failure the rest of the save is skipped.
  if (write_failed_) return;
  switch (StorageAtLoad) {
    case csFile:
      if (OpenIni && !OpenIni->WriteString(SectionName, key, value)) {
        OpenIni.reset();
        write_failed_ = true;
      }
      break;
    case csRegistry:
      if (OpenRegistry && !OpenRegistry->WriteString(SectionName, key, value)) {
        OpenRegistry.reset();
        write_failed_ = true;
      }
      break;
    case csCallback:
      if (!OwnerEngine) break;
      try {
        OwnerEngine->DoConfigWriteString(SectionName, key, value);
      } catch (...) {
        // The error is kept as a flag instead of thrown; UpdateStorage reads it to report the save
        // as failed.
        write_failed_ = true;
      }
      break;
    default:
      break;
  }
}

void TLexiumConfig::OpenStorage() {
  switch (StorageAtLoad) {
    case csFile:
      // Uses the path expanded at the last load, so a save is not diverted when the owner's file
      // name changes in between.
      OpenIni = std::make_unique<TIniFile>(ExpandedFilename);
      break;
    case csRegistry:
      OpenRegistry = std::make_unique<TRegIniFile>(ExpandedRegistryKey, platform::HKEY_CURRENT_USER);
      break;
    default:
      break;
  }
}

void TLexiumConfig::CloseStorage() {
  OpenIni.reset();
  OpenRegistry.reset();
}

// Needs a non-null OwnerEngine, which LoadConfiguration has checked.
void TLexiumConfig::TakeFirstRunDefaults() {
  TLexiumConfigOwner& owner = *OwnerEngine;
  MainNames.Assign(owner.ConfigDefaultMain());
  CustomNames.Assign(owner.ConfigDefaultCustom());
  MSWordNames.Clear();
  if (owner.ConfigUseMSWordCustom() && owner.ConfigDefaultUseMSWordCustom())
    if (const TStringList* word = owner.ListMSWordCustomDictionaries()) MSWordNames.Assign(*word);
  OptionSet = owner.ConfigDefaultOptions();
  DialogLeft = -1;
  DialogTop = -1;
  AddedFolders.Clear();
  StoredQuoteChars = owner.QuoteChars();
  // Comes after CustomNames is assigned, since SetActiveCustom may add the name to that list and a
  // later Assign would drop it.
  SetActiveCustom(ExpandNameMacros(owner.ExpandConfigID(owner.ConfigDefaultActiveCustom())));
}

void TLexiumConfig::ReadStoredValues(TStringList& stored_folders) {
  MainNames.Clear();
  TransferStringList("_Main", MainNames, true);
  CustomNames.Clear();
  TransferStringList("_Custom", CustomNames, true);
  MSWordNames.Clear();
  TransferStringList("_MSWordCustom", MSWordNames, true);
  // Read after "_Custom", so that a newly active name missing from the stored list is added to it
  // and not cleared away.
  SetActiveCustom(ReadConfigValue("_ActiveCustom", ""));
  // Cleared first: an option whose key is absent or holds anything but "+" ends up off.
  OptionSet = 0;
  for (const OptionKey& o : kOptionKeys)
    if (ReadConfigValue(o.key, "-") == "+") OptionSet |= SpellOptionBit(o.option);
  DialogLeft = LenientStrToInt(ReadConfigValue("_DialogX", "-1"));
  DialogTop = LenientStrToInt(ReadConfigValue("_DialogY", "-1"));
  // Merged into the folders held, deliberately: a new section keeps the folders added.
  TransferStringList("_NewPaths", stored_folders, true);
  for (int i = 0; i < stored_folders.Count(); ++i) AddedFolders.Add(stored_folders[i]);
  // An absent key gives empty quote characters, not the field's initial ">".
  SetConfigQuoteChars(ReadConfigValue("_QuoteChars", ""));
  UserDataNames.Clear();
  UserDataValues.Clear();
  // Values are looked up by name after the names are read, which keeps both lists in step even if
  // an item was skipped. The name "Color" at "_UserData_0" has its value under "User_Color".
  TransferStringList("_UserData", UserDataNames, true);
  for (int i = 0; i < UserDataNames.Count(); ++i)
    UserDataValues.Add(ReadConfigValue("User_" + UserDataNames[i], ""));
}

void TLexiumConfig::LoadConfiguration() {
  // A load asked for from inside a load (a handler calling a getter) is refused; the
  // outer load goes on and the caller sees the values held.
  if (loading_) return;
  // Cleared before anything else, so a load that throws midway leaves the store unloaded and the
  // next getter tries again.
  IsLoaded = false;
  if (!OwnerEngine) return;
  loading_ = true;
  // The storage objects go and the load ends on every path, exceptions included.
  ScopeExit scope{[this] {
    CloseStorage();
    loading_ = false;
  }};
  TLexiumConfigOwner& owner = *OwnerEngine;
  StorageAtLoad = owner.ConfigStorage();
  SectionName = owner.ExpandPathMacros(owner.ConfigID());
  if (StorageAtLoad == csFile) {
    ExpandedFilename = owner.ExpandPathMacros(owner.ConfigFilename());
    ForceFolders(platform::ExtractFileDir(ExpandedFilename));
  } else if (StorageAtLoad == csRegistry) {
    ExpandedRegistryKey = owner.ExpandPathMacros(owner.ConfigRegistryKey());
  }
  OpenStorage();
  // "_FirstRun" is the last key a save writes, so its absence means no finished save. A pending
  // reset takes the same path whatever is stored.
  const bool first = ReadConfigValue("_FirstRun", "-") == "-" || ResetPending;
  // Carries the reset over to the next save, because ResetPending is used up here.
  write_all_ = ResetPending;
  ResetPending = false;
  owner.DoConfigBeforeLoad(first);
  TStringList stored_folders;
  stored_folders.SetSorted(true);
  stored_folders.SetDuplicates(platform::dupIgnore);
  if (first)
    TakeFirstRunDefaults();
  else
    ReadStoredValues(stored_folders);
  // What the storage holds now, as this process would write it. The folders held beyond
  // those stored (kept from another section) count as changed.
  saved_.clear();
  for (StoredValue& v : HeldValues()) saved_[v.name] = std::move(v.entries);
  // Replaces the snapshot of the merged folders. With A stored and A and B held, the entries
  // differ, so the next save writes both.
  saved_["_NewPaths"] = ListEntries("_NewPaths", stored_folders);
  // Set before the owner is told, so that changes made by its handler are marked.
  IsLoaded = true;
  NeedsSave = false;
  owner.DoConfigLoaded();
  // This also sets NeedsSave, so the next save opens the storage even without an edit; the
  // comparison with saved_ then filters out unchanged values.
  MarkChanged(true);
}

void TLexiumConfig::EnsureLoaded() {
  if (!IsLoaded) LoadConfiguration();
}

AnsiString TLexiumConfig::GetUserData(const AnsiString& name) {
  EnsureLoaded();
  // Still unloaded when there is no owner or when called from inside a load.
  if (!IsLoaded) return AnsiString();
  const int i = UserDataNames.IndexOf(name);
  return i >= 0 && i < UserDataValues.Count() ? UserDataValues[i] : AnsiString();
}

void TLexiumConfig::SetUserData(const AnsiString& name, const AnsiString& value) {
  // Loads first, unlike the other setters, because a later load would clear both user data lists
  // and lose the entry.
  EnsureLoaded();
  if (!IsLoaded) return;
  NeedsSave = true;
  const int i = UserDataNames.IndexOf(name);
  if (i < 0) {
    UserDataNames.Add(name);
    UserDataValues.Add(value);
  } else {
    while (UserDataValues.Count() <= i) UserDataValues.Add("");
    UserDataValues.Put(i, value);
  }
  MarkChanged(false);
}

// When unloaded, Reload does nothing and the flag waits for the next load. When loaded, pending
// changes are saved before the defaults replace them.
void TLexiumConfig::ResetConfiguration() {
  ResetPending = true;
  Reload();
}

void TLexiumConfig::Reload() {
  if (!IsLoaded) return;
  SaveConfiguration();
  LoadConfiguration();
}

// The count and items form one unit, so a change to one item rewrites the whole list. Shrinking
// from three items to two writes a count of 2, and a leftover third item is no longer read.
TLexiumConfig::Entries TLexiumConfig::ListEntries(const AnsiString& name, const TStringList& list) {
  Entries entries{{name + "_count", std::to_string(list.Count())}};
  for (int i = 0; i < list.Count(); ++i) entries.emplace_back(name + "_" + std::to_string(i), list[i]);
  return entries;
}

// Keys here must match those in ReadStoredValues, or a value would be written under one name and
// looked up under another.
std::vector<TLexiumConfig::StoredValue> TLexiumConfig::HeldValues() const {
  std::vector<StoredValue> values;
  auto list = [&](const char* name, const TStringList& l) { values.push_back({name, ListEntries(name, l)}); };
  auto one = [&](const AnsiString& key, const AnsiString& value) { values.push_back({key, {{key, value}}}); };
  list("_Main", MainNames);
  list("_Custom", CustomNames);
  list("_MSWordCustom", MSWordNames);
  one("_ActiveCustom", ActiveName);
  for (const OptionKey& o : kOptionKeys) one(o.key, OptionText(HasSpellOption(OptionSet, o.option)));
  one("_DialogX", std::to_string(DialogLeft));
  one("_DialogY", std::to_string(DialogTop));
  list("_NewPaths", AddedFolders);
  one("_QuoteChars", StoredQuoteChars);
  list("_UserData", UserDataNames);
  const int n = std::min(UserDataNames.Count(), UserDataValues.Count());
  for (int i = 0; i < n; ++i) one("User_" + UserDataNames[i], UserDataValues[i]);
  return values;
}

namespace {

// The callback storage seen as one update; the first write that fails ends it.
class CallbackValues final : public platform::TKeyValues {
 public:
  explicit CallbackValues(TLexiumConfig& store) : store_(store) {}
  AnsiString ReadString(std::string_view ident, std::string_view def) override {
    return store_.ReadConfigValue(AnsiString(ident), AnsiString(def));
  }
  void WriteString(std::string_view ident, std::string_view value) override {
    // WriteConfigValue reports no failure to its caller, so the outcome is taken from
    // write_failed_ once the update ends.
    store_.WriteConfigValue(AnsiString(ident), AnsiString(value));
  }

 private:
  TLexiumConfig& store_;
};

}  // namespace

bool TLexiumConfig::UpdateStorage(const platform::TSectionChange& change) {
  switch (StorageAtLoad) {
    case csFile:
      return OpenIni && OpenIni->UpdateSection(SectionName, change);
    case csRegistry:
      return OpenRegistry && OpenRegistry->Opened() && OpenRegistry->UpdateSection(SectionName, change);
    case csCallback: {
      CallbackValues values(*this);
      change(values);
      return !write_failed_;
    }
    default:
      // With no storage there is nothing to write, and the save counts as done: NeedsSave is
      // cleared and the owner is notified.
      return true;
  }
}

void TLexiumConfig::SaveConfiguration() {
  // NeedsSave stays set while the owner is in design mode, and nothing is written.
  if (!NeedsSave || !IsLoaded || !OwnerEngine || OwnerEngine->IsDesigning()) return;
  const std::vector<StoredValue> held = HeldValues();
  // Against the storage as it is now: only the values this process changed since it read
  // them are written, so those another process stored meanwhile stay. A storage that holds
  // no configuration (a first run, or one removed since) gets every value, as does a reset.
  auto change = [&](platform::TKeyValues& values) {
    const bool all = write_all_ || values.ReadString("_FirstRun", "-") == "-";
    bool wrote = false;
    for (const StoredValue& v : held) {
      const auto saved = saved_.find(v.name);
      // A name absent from saved_, such as user data added since the load, is written as well.
      if (!all && saved != saved_.end() && saved->second == v.entries) continue;
      for (const auto& [key, value] : v.entries) values.WriteString(key, value);
      wrote = true;
    }
    // Last, so that a save cut short is not read as a configured store.
    if (all || wrote) values.WriteString("_FirstRun", "+");
  };
  OpenStorage();
  // Cleared for each save; otherwise one failed callback would block the writes of later ones.
  write_failed_ = false;
  const bool stored = UpdateStorage(change);
  CloseStorage();
  // A save that did not reach its storage stays to be done, and is not announced.
  if (!stored) return;
  saved_.clear();
  for (const StoredValue& v : held) saved_[v.name] = v.entries;
  write_all_ = false;
  NeedsSave = false;
  // Called last, when NeedsSave is already false, so a handler that saves again returns at once
  // unless it changed something.
  OwnerEngine->DoConfigSaved();
}

}  // namespace lexium
