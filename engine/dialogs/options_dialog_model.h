// What the spelling options dialog edits: working copies of the configuration's dictionary
// lists, active dictionary, option set and quote characters, held apart from the store
// until the user confirms, so a cancelled dialog changes nothing. Confirm writes them into
// the store in the order the engine relies on. The form (options_dialog_form.h) only shows
// these rows and calls the operations.
#pragma once

#include <vector>

#include "engine/spell_base.h"

namespace lexium {

// One dictionary as the dialog lists it.
struct TDictionaryRow {
  AnsiString Name;
  bool InUse = false;
  bool Active = false;  // custom dictionaries only
};

class TOptionsDialogModel {
 public:
  // Reads the store (loading it when it is not loaded yet).
  explicit TOptionsDialogModel(TLexiumSpellBase& spell);

  TLexiumSpellBase& Spell() { return spell_; }

  // Available files and configured names together: the names in use first, in their
  // order, then the other available files.
  std::vector<TDictionaryRow> MainRows();
  std::vector<TDictionaryRow> CustomRows();
  std::vector<TDictionaryRow> MSWordRows();
  // Word-processor dictionaries are offered only when the component allows them.
  bool MSWordOffered() const;

  void SetMainInUse(const AnsiString& name, bool use);
  // Stopping to use the active dictionary makes the first remaining one that may be
  // active the active one (none when there is no such dictionary).
  void SetCustomInUse(const AnsiString& name, bool use);
  void SetMSWordInUse(const AnsiString& name, bool use);
  // Empty when done; else the message for the user (a name the component refuses as
  // active, ConfigDefaultActiveCustomPrevent). The dictionary is taken into use too.
  AnsiString MakeActive(const AnsiString& name);

  // The members of ConfigAvailableOptions, in member order.
  std::vector<TSpellOption> OfferedOptions() const;
  bool Option(TSpellOption option) const { return HasSpellOption(Options, option); }
  void SetOption(TSpellOption option, bool on);

  // Another dialog changed the store's custom names or active dictionary from these: take
  // over what it changed (names it added or removed, a new active one), and keep the
  // changes made here and not yet confirmed.
  void TakeOverCustomChanges(const TStringList& names_before, const AnsiString& active_before);

  // Writes into the store, in this order: the main, custom and word-processor lists, each
  // only when its content differs; the active dictionary; the option set; the quote
  // characters, trimmed; then saves the configuration.
  void Confirm();

  // The working copies.
  TStringList MainNames;
  TStringList CustomNames;
  TStringList MSWordNames;
  AnsiString ActiveName;  // as the store holds it (macros not expanded)
  TSpellOptions Options = 0;
  AnsiString QuoteChars;

 private:
  AnsiString ExpandedActive();
  bool MayBeActive(const AnsiString& name);

  TLexiumSpellBase& spell_;
};

// The row as a list shows it: "name (in use, active)".
AnsiString DictionaryRowText(TLexiumSpellBase& spell, const TDictionaryRow& row);

// Whether two lists hold the same texts in the same order, compared exactly.
bool SameEntries(const TStringList& a, const TStringList& b);

}  // namespace lexium
