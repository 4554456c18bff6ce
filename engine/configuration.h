// The spelling component's configuration store: the dictionaries in use, the active user
// dictionary, the option set, the spell dialog's position, the added dictionary folders,
// the quote characters and named user data, loaded lazily from an INI file, the registry
// or callbacks and written back at the save points. config_owner.h is its view of the
// owning component (spell_base.h); platform/ini_file.h and platform/registry.h its storage.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/config_owner.h"
#include "platform/ini_file.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/string_list.h"

namespace lexium {

class TLexiumConfig : public platform::TObject {
 public:
  TLexiumConfig();
  // Saves (when changed and loaded) before the lists go.
  ~TLexiumConfig() override;
  TLexiumConfig(const TLexiumConfig&) = delete;
  TLexiumConfig& operator=(const TLexiumConfig&) = delete;

  // Setters: they do not load the store; while it is unloaded they mark nothing.
  virtual void SetActiveCustom(const AnsiString& name);
  // true: load; false: save, then unloaded.
  virtual void SetLoaded(bool value);
  virtual void SetOptions(TSpellOptions value);
  virtual void SetDialogX(std::int32_t value);
  virtual void SetDialogY(std::int32_t value);
  virtual void SetConfigQuoteChars(const AnsiString& value);
  // Getters load first. The lists are the held objects themselves.
  virtual TStringList* GetMainList();
  virtual TStringList* GetCustomList();
  virtual TStringList* GetMSWordList();
  // The active name with its macros expanded by the owner.
  virtual AnsiString GetActiveCustom();
  virtual TSpellOptions GetOptions();
  virtual std::int32_t GetDialogX();
  virtual std::int32_t GetDialogY();
  virtual TStringList* GetNewPaths();
  virtual AnsiString GetQuoteChars();
  // Bound to the OnChange of the four dictionary lists.
  virtual void MarkChangedReopen(platform::TObject* Sender);
  // Only when owned and loaded: NeedsSave, then the owner re-applies the configuration.
  virtual void MarkChanged(bool reopen);
  // Reads or writes one list as "<name>_count" and "<name>_<i>".
  virtual void TransferStringList(const AnsiString& name, TStringList& list, bool reading);
  // One value of the section SectionName in the storage of the last load.
  virtual AnsiString ReadConfigValue(const AnsiString& key, const AnsiString& def);
  virtual void WriteConfigValue(const AnsiString& key, const AnsiString& value);
  virtual void LoadConfiguration();
  virtual void EnsureLoaded();
  // Empty unless loaded and the name is known (case ignored).
  virtual AnsiString GetUserData(const AnsiString& name);
  virtual void SetUserData(const AnsiString& name, const AnsiString& value);
  // The next load is a first run; at once through Reload when loaded.
  virtual void ResetConfiguration();
  // When loaded: save to the place of the last load, then load from the owner's current one.
  virtual void Reload();
  virtual void SaveConfiguration();

  // Fields, public as the component reads them.
  bool NeedsSave = false;
  TStringList MainNames;
  TStringList CustomNames;
  TStringList MSWordNames;
  AnsiString ActiveName;  // as stored, macros not expanded
  TStringList UserDataNames;
  TStringList UserDataValues;  // entry i belongs to UserDataNames entry i
  TSpellOptions OptionSet = 0;
  std::int32_t DialogLeft = -1;  // -1: none
  std::int32_t DialogTop = -1;
  TStringList AddedFolders;  // sorted, duplicates ignored
  AnsiString StoredQuoteChars = ">";
  // Exist only while a load or a save runs.
  std::unique_ptr<platform::TIniFile> OpenIni;
  std::unique_ptr<platform::TRegIniFile> OpenRegistry;
  TConfigStorage StorageAtLoad = csNone;
  AnsiString ExpandedFilename;
  AnsiString ExpandedRegistryKey;
  AnsiString SectionName;
  bool IsLoaded = false;
  TLexiumConfigOwner* OwnerEngine = nullptr;  // not owned
  bool ResetPending = false;

  // Most items a stored list count may ask for where the storage cannot tell how many
  // values it holds (callbacks).
  static constexpr std::int64_t kMaxCallbackListCount = 65536;

 private:
  // One value of the storage as a save writes it: a key, or a list with its count and items.
  using Entries = std::vector<std::pair<AnsiString, AnsiString>>;
  struct StoredValue {
    AnsiString name;
    Entries entries;
  };
  static Entries ListEntries(const AnsiString& name, const TStringList& list);
  // Every value held, in the order of writing ("_FirstRun" aside).
  std::vector<StoredValue> HeldValues() const;
  // Hands the storage of the last load to `change` in one update (one write of the file).
  bool UpdateStorage(const platform::TSectionChange& change);

  void OpenStorage();
  void CloseStorage();
  void TakeFirstRunDefaults();
  // The folders stored are merged into AddedFolders and also given back as they were.
  void ReadStoredValues(TStringList& stored_folders);
  // How many values the section can hold at most, to bound a stored count.
  std::int64_t StorageCapacity();

  bool loading_ = false;
  bool write_failed_ = false;
  // The values as this process last read or wrote them: a save writes only those that
  // differ, so it never undoes what another process stored meanwhile.
  std::map<AnsiString, Entries> saved_;
  // A reset: the next save writes every value, whatever the storage holds.
  bool write_all_ = false;
};

// The class library's lenient integer parse (Val): leading blanks, a sign, decimal digits
// or hexadecimal after "$"; a malformed text gives the digits before the first bad
// character without their sign, 0 when there are none.
std::int32_t LenientStrToInt(std::string_view text);

}  // namespace lexium
