// What the configuration store (configuration.h) needs of the spelling component that
// owns it: the settings it reads at each load and the operations it calls back. The
// spelling component (spell_base.h) implements TLexiumConfigOwner; tests use a fake.
// Also the option set and the storage kinds, which both sides share.
#pragma once

#include <cstdint>

#include "platform/code_page.h"
#include "platform/string_list.h"

namespace lexium {

using platform::AnsiString;
using platform::TStringList;

// One spelling option; its value is its bit in TSpellOptions.
enum TSpellOption : std::uint8_t {
  soLiveSpelling = 0,    // mark misspelt words while typing
  soLiveCorrect = 1,     // auto-correct while typing
  soUpcase = 2,          // ignore words in capitals
  soNumbers = 3,         // ignore words holding digits
  soHTML = 4,            // ignore markup
  soInternet = 5,        // ignore web and e-mail addresses
  soQuoted = 6,          // ignore quoted lines
  soAbbreviations = 7,   // ignore dotted abbreviations
  soPrimaryOnly = 8,     // suggest from the main dictionaries only
  soRepeated = 9,        // report repeated words
  soDUalCaps = 10,       // correct two initial capitals
  soUser1 = 11,          // free options of the application
  soUser2 = 12,
  soUser3 = 13,
  soUser4 = 14,
};

// A set of TSpellOption, bit n for member n (16 bits).
using TSpellOptions = std::uint16_t;

constexpr TSpellOptions SpellOptionBit(TSpellOption option) {
  return static_cast<TSpellOptions>(1u << option);
}
constexpr bool HasSpellOption(TSpellOptions set, TSpellOption option) {
  return (set & SpellOptionBit(option)) != 0;
}

// Where the configuration lives.
enum TConfigStorage : std::uint8_t {
  csFile = 0,      // a section of the INI file ConfigFilename
  csRegistry = 1,  // a subkey of ConfigRegistryKey below HKEY_CURRENT_USER
  csCallback = 2,  // OnConfigReadString / OnConfigWriteString of the component
  csNone = 3,      // nowhere: every load is a first run, nothing is written
};

// The spelling component as its configuration store sees it. The store holds a pointer
// to it (OwnerEngine, not owned) and calls it on the owner's own thread.
//
// Re-entrance: the store calls DoConfigBeforeLoad, DoConfigReadString and
// ApplyConfigurationChange from inside a load. During the first two the store is not yet
// loaded, so implementations must not call the store's getters there (a nested load is
// refused and the getter answers the values held). ApplyConfigurationChange comes after
// the load completed and may read the store freely.
class TLexiumConfigOwner {
 public:
  virtual ~TLexiumConfigOwner() = default;

  // Settings read at each load (published properties of the component).
  virtual TConfigStorage ConfigStorage() const = 0;
  // Unexpanded; the store expands it with ExpandPathMacros into its section name.
  virtual AnsiString ConfigID() const = 0;
  // Used with csFile, expanded with ExpandPathMacros.
  virtual AnsiString ConfigFilename() const = 0;
  // Used with csRegistry: a key below HKEY_CURRENT_USER, expanded with ExpandPathMacros.
  virtual AnsiString ConfigRegistryKey() const = 0;

  // First-run defaults, taken at the moment of a first-run load.
  virtual const TStringList& ConfigDefaultMain() const = 0;
  virtual const TStringList& ConfigDefaultCustom() const = 0;
  // Both true: a first run adopts ListMSWordCustomDictionaries.
  virtual bool ConfigUseMSWordCustom() const = 0;
  virtual bool ConfigDefaultUseMSWordCustom() const = 0;
  virtual TSpellOptions ConfigDefaultOptions() const = 0;
  // The component's quote characters, the first-run value of the stored ones.
  virtual AnsiString QuoteChars() const = 0;
  // Unexpanded ("%ConfigID%.adu"); the store expands "%ConfigID%" and the name macros.
  virtual AnsiString ConfigDefaultActiveCustom() const = 0;
  // csDesigning in the component state: a designed component never saves.
  virtual bool IsDesigning() const = 0;

  // Every path macro plus "%ConfigID%".
  virtual AnsiString ExpandPathMacros(const AnsiString& text) = 0;
  // Only the first "%ConfigID%".
  virtual AnsiString ExpandConfigID(const AnsiString& text) = 0;
  // The word processor's existing custom dictionary files; owned by the component.
  virtual TStringList* ListMSWordCustomDictionaries() = 0;

  // Events of a load and a save: before the values are read (FirstLoad: defaults will be
  // taken), after they were read, after a save that reached its storage.
  virtual void DoConfigBeforeLoad(bool FirstLoad) = 0;
  virtual void DoConfigLoaded() = 0;
  virtual void DoConfigSaved() = 0;
  // The callback storage (csCallback). Value arrives holding Default; ConfigID is the
  // expanded section name. An exception thrown here reads as the default / ends the save
  // as a failed one; it does not leave the store.
  virtual void DoConfigReadString(const AnsiString& ConfigID, const AnsiString& Key,
                                  const AnsiString& Default, AnsiString& Value) = 0;
  virtual void DoConfigWriteString(const AnsiString& ConfigID, const AnsiString& Key,
                                   const AnsiString& Value) = 0;

  // A loaded value changed (and once at the end of every load): re-apply the
  // configuration, reopening the dictionaries when reopen is set.
  virtual void ApplyConfigurationChange(bool reopen) = 0;
};

}  // namespace lexium
