/*
 * Keeps the dialog's working copies and derives the displayed rows from them. The constructor
 * fills the copies from the store, the setters change only the copies, and Confirm compares the
 * lists with the store and writes them back. Rows are computed anew on each request by merging the
 * names in use with the dictionaries the component lists. The active name is kept as stored but
 * compared in expanded form, so the code goes through ExpandedActive wherever it matches it with a
 * row.
 */
#include "engine/dialogs/options_dialog_model.h"

#include "engine/configuration.h"
#include "engine/dialogs/ui_strings.h"

namespace lexium {
namespace {

bool Holds(const TStringList& list, const AnsiString& name) { return list.IndexOf(name) >= 0; }

// Asking for the state a name already has changes nothing, so no duplicate is added and the order
// of the others stays. An empty name is never added.
void SetInUse(TStringList& list, const AnsiString& name, bool use) {
  const int at = list.IndexOf(name);
  if (use && at < 0 && !name.empty()) list.Add(name);
  if (!use && at >= 0) list.Delete(at);
}

// The names in use, in their order, then the available ones not among them.
std::vector<TDictionaryRow> Rows(const TStringList& in_use, const TStringList& available) {
  // A configured name keeps its row even when it is not among the available ones, so the user can
  // still stop using it. With B, D in use and A, B, C available, the rows are B, D, A, C.
  std::vector<TDictionaryRow> rows;
  for (int i = 0; i < in_use.Count(); ++i) rows.push_back({in_use[i], true, false});
  for (int i = 0; i < available.Count(); ++i)
    if (!Holds(in_use, available[i])) rows.push_back({available[i], false, false});
  return rows;
}

}  // namespace

bool SameEntries(const TStringList& a, const TStringList& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

AnsiString DictionaryRowText(TLexiumSpellBase& spell, const TDictionaryRow& row) {
  AnsiString marks;
  if (row.InUse) marks = UIText(spell, lsInUseMark);
  if (row.Active) marks += (marks.empty() ? "" : ", ") + UIText(spell, lsActiveMark);
  return marks.empty() ? row.Name : row.Name + " (" + marks + ")";
}

TOptionsDialogModel::TOptionsDialogModel(TLexiumSpellBase& spell) : spell_(spell) {
  TLexiumConfig& store = *spell_.ConfigStore;
  MainNames.Assign(*store.GetMainList());
  CustomNames.Assign(*store.GetCustomList());
  MSWordNames.Assign(*store.GetMSWordList());
  // Read directly, without a getter, so it comes after the list getters, which load the store if
  // needed.
  ActiveName = store.ActiveName;
  Options = store.GetOptions();
  QuoteChars = store.GetQuoteChars();
}

std::vector<TDictionaryRow> TOptionsDialogModel::MainRows() {
  const TStringList available = *spell_.ListMainDictionaries();  // a copy: the cache may go
  return Rows(MainNames, available);
}

std::vector<TDictionaryRow> TOptionsDialogModel::CustomRows() {
  const TStringList available = *spell_.ListCustomDictionaries();
  std::vector<TDictionaryRow> rows = Rows(CustomNames, available);
  const AnsiString active = ExpandedActive();
  // Starts as true when there is no active dictionary, so that no row with an empty name is
  // inserted below.
  bool shown = active.empty();
  for (TDictionaryRow& row : rows) {
    row.Active = !active.empty() && row.Name == active;
    shown = shown || row.Active;
  }
  // An active dictionary is always used, even when the custom list does not name it.
  if (!shown) rows.insert(rows.begin(), {active, true, true});
  return rows;
}

std::vector<TDictionaryRow> TOptionsDialogModel::MSWordRows() {
  if (!MSWordOffered()) return {};
  const TStringList available = *spell_.ListMSWordCustomDictionaries();
  return Rows(MSWordNames, available);
}

bool TOptionsDialogModel::MSWordOffered() const { return spell_.ConfigUseMSWordCustom(); }

void TOptionsDialogModel::SetMainInUse(const AnsiString& name, bool use) {
  SetInUse(MainNames, name, use);
}

void TOptionsDialogModel::SetCustomInUse(const AnsiString& name, bool use) {
  if (use) {
    SetInUse(CustomNames, name, true);
    return;
  }
  const bool was_active = ExpandedActive() == name;
  SetInUse(CustomNames, name, false);
  if (!was_active) return;
  // Cleared first, so the name stays empty if no candidate is found. With A, B, C in use, A active
  // and B refused as active, removing A leaves B, C and makes C active.
  ActiveName.clear();
  for (int i = 0; i < CustomNames.Count(); ++i) {
    if (MayBeActive(CustomNames[i])) {
      ActiveName = CustomNames[i];
      break;
    }
  }
}

void TOptionsDialogModel::SetMSWordInUse(const AnsiString& name, bool use) {
  SetInUse(MSWordNames, name, use);
}

AnsiString TOptionsDialogModel::MakeActive(const AnsiString& name) {
  if (name.empty()) return AnsiString();
  if (!MayBeActive(name)) {
    return UIText(spell_, lsCannotBeActive, name);
  }
  // If the stored name already expands to this one, it is left alone, which keeps its macros
  // instead of replacing them with a fixed path.
  if (ExpandedActive() != name) ActiveName = name;
  SetInUse(CustomNames, name, true);
  return AnsiString();
}

std::vector<TSpellOption> TOptionsDialogModel::OfferedOptions() const {
  std::vector<TSpellOption> offered;
  // Walks the enum by value, so an option added outside the range from soLiveSpelling to soUser4
  // would not be offered.
  for (int m = soLiveSpelling; m <= soUser4; ++m) {
    const auto option = static_cast<TSpellOption>(m);
    if (HasSpellOption(spell_.ConfigAvailableOptions(), option)) offered.push_back(option);
  }
  return offered;
}

void TOptionsDialogModel::SetOption(TSpellOption option, bool on) {
  if (on) {
    Options = static_cast<TSpellOptions>(Options | SpellOptionBit(option));
  } else {
    Options = static_cast<TSpellOptions>(Options & ~SpellOptionBit(option));
  }
}

// Applies only the differences between the names before and after the other dialog. If the store
// went from A, B to B, C while the copy here holds A, B, D, then A is removed and C added, giving
// B, D, C; the unconfirmed D survives. Removals go through SetCustomInUse, so losing the active
// dictionary selects a new one.
void TOptionsDialogModel::TakeOverCustomChanges(const TStringList& names_before,
                                                const AnsiString& active_before) {
  TLexiumConfig& store = *spell_.ConfigStore;
  const TStringList after = *store.GetCustomList();  // a copy: the changes below may apply it
  for (int i = 0; i < names_before.Count(); ++i)
    if (!Holds(after, names_before[i])) SetCustomInUse(names_before[i], false);
  for (int i = 0; i < after.Count(); ++i)
    if (!Holds(names_before, after[i])) SetInUse(CustomNames, after[i], true);
  // Comes last so that an active dictionary chosen in the other dialog overrides the one a removal
  // above may have picked. If the store's name did not change, the choice made here stands.
  if (store.ActiveName != active_before) ActiveName = store.ActiveName;
}

void TOptionsDialogModel::Confirm() {
  TLexiumConfig& store = *spell_.ConfigStore;
  // Each change re-applies the configuration at once, so the lists are handed over only
  // when they really differ.
  if (!SameEntries(*store.GetMainList(), MainNames)) store.GetMainList()->Assign(MainNames);
  if (!SameEntries(*store.GetCustomList(), CustomNames)) store.GetCustomList()->Assign(CustomNames);
  if (!SameEntries(*store.GetMSWordList(), MSWordNames)) store.GetMSWordList()->Assign(MSWordNames);
  store.SetActiveCustom(ActiveName);
  store.SetOptions(Options);
  store.SetConfigQuoteChars(AnsiString(platform::TrimControlChars(QuoteChars)));
  // Saving comes after all the setters, so the saved configuration includes each of the values
  // above.
  store.SaveConfiguration();
}

AnsiString TOptionsDialogModel::ExpandedActive() {
  return ActiveName.empty() ? AnsiString() : spell_.ExpandPathMacros(ActiveName);
}

bool TOptionsDialogModel::MayBeActive(const AnsiString& name) {
  return spell_.ConfigDefaultActiveCustomPrevent()->IndexOf(name) < 0;
}

}  // namespace lexium
