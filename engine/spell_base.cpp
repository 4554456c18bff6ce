/*
 * Builds the spelling component's working parts, wires them together, passes setting changes on to
 * them and takes them down again. The constructor creates the tokenizer, suggestion generator,
 * sound map, configuration store and listener lists, and the tokenizer calls back into the
 * component to ask what to ignore. Most setters store a value and then reload the store, reopen
 * dictionaries or rebuild ignore rules. ApplyConfigurationChange is the shared path after a change
 * of folders. The Do operations fire events, some followed by registered listeners, and the dialog
 * operations run inside a busy count.
 */
#include "engine/spell_base.h"

#include <utility>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/event_list.h"
#include "engine/main_dictionary.h"
#include "engine/parsing_engine.h"
#include "engine/phonetics.h"
#include "engine/suggestions_generator.h"
#include "engine/dialogs/ui_strings.h"
#include "engine/util.h"

namespace lexium {

using platform::csLoading;
using platform::csReading;

namespace {
// Out of its field before it dies, as the class library's FreeAndNil.
template <class T>
void FreeAndNil(T*& object) {
  // A null field is fine here, since deleting null does nothing; the setters count on that when no
  // dictionary has been opened yet.
  delete std::exchange(object, nullptr);
}
}  // namespace

TLexiumSpellBase::TLexiumSpellBase(TComponent* Owner) : TComponent(Owner) {
  SessionWordList = new TCustomDictionary();
  SuggestionsGenerator = new TSuggestionsGenerator();
  SoundMap = new TPhoneticsMap();
  Tokenizer = new TMainParsingEngine();
  // Needs the tokenizer made just above: with none, BindTokenizerHooks returns without binding
  // anything.
  BindTokenizerHooks();
  // The check fields, lists and flags start with their member initialisers.
  ConfigStore = new TLexiumConfig();
  // The store works through this back pointer, so it is set before anything can ask the store to
  // load.
  ConfigStore->OwnerEngine = this;
  // The default entry is added before the change notification is bound, so it fires nothing.
  FConfigDictionaryDir.Add("%AppDir%");
  FConfigDictionaryDir.OnChange = [this](TObject* Sender) { DictionaryDirChanged(Sender); };
  DictionarySearchFolders.Assign(FConfigDictionaryDir);
  FConfigDefaultMain.Add("American.adm");
  FConfigDefaultCustom.Add("Autocorrect.adu");
  FConfigDefaultActiveCustomPrevent.Add("autocorrect.adu");
  FConfigDefaultActiveCustomPrevent.Add("autocorrect-british.adu");
  AddCustomIgnoreListeners = new TEventList();
  ConfigChangedListeners = new TEventList();
  ParserIgnoreWordListeners = new TParserIgnoreWordEventList();
  PopupResultListeners = new TPopupResultEventList();
  ComponentCreatedHook();
}

// Calls FreeDictionariesAndStore again in case BeforeDestruction did not run; the flag in there
// makes a second call do nothing. The listener lists go last because the notifying operations use
// them without a null test, and closing the dictionaries or the store may still reach one.
TLexiumSpellBase::~TLexiumSpellBase() {
  // A check still waiting for its answer when the component goes frees what it owns.
  if (CheckRunning && OwnsParser) delete std::exchange(CurrentParser, nullptr);
  // A form the application keeps must not call into this component once it is gone.
  LetSpellDialogGo();
  FreeDictionariesAndStore();
  UndoRecords.Clear();
  delete AddCustomIgnoreListeners;
  delete ConfigChangedListeners;
  delete ParserIgnoreWordListeners;
  delete PopupResultListeners;
}

// Frees the dictionaries and the store ahead of the destructors, while the object is still whole.
// Once this class's own destructor runs, a virtual call made from the store's save would stop at
// this class and miss a descendant's override.
void TLexiumSpellBase::BeforeDestruction() {
  FreeDictionariesAndStore();
  TComponent::BeforeDestruction();
}

void TLexiumSpellBase::FreeDictionariesAndStore() {
  if (dictionaries_freed_) return;
  // Set before the work starts, so a call that comes back here during the teardown returns at once
  // instead of freeing things twice.
  dictionaries_freed_ = true;
  FreeAndNil(SessionWordList);
  FreeAndNil(SuggestionsGenerator);
  FreeAndNil(SoundMap);
  FreeAndNil(Tokenizer);
  MainDictionaries.Clear();
  CustomDictionaries.Clear();
  WordListDictionaries.Clear();
  FreeAndNil(ActiveUserDictionary);
  FreeAndNil(MappingDictionary);
  FreeAndNil(LearningDictionary);
  PreRules.clear();
  LineRules.clear();
  PostRules.Clear();
  // The store saves itself when freed: after every dictionary has written its changes.
  FreeAndNil(ConfigStore);
}

// The hooks capture this component, and they belong to one tokenizer object. A replacement engine
// therefore has to be bound again, which SetParsingEngine does.
void TLexiumSpellBase::BindTokenizerHooks() {
  if (!Tokenizer) return;
  Tokenizer->PreCharHook = [this](unsigned char ch, TControlParser* parser, bool& ignore) {
    IgnorePreChar(ch, parser, ignore);
  };
  Tokenizer->PreWordHook = [this](const AnsiString& word, TControlParser* parser, bool& ignore) {
    IgnorePreWord(word, parser, ignore);
  };
}

// Every look-up of every near miss passes here: a loaded store is not asked again.
void TLexiumSpellBase::EnsureConfigLoaded() {
  if (!ConfigStore->IsLoaded) ConfigStore->SetLoaded(true);
}

// ---- Engine replacement ----

void TLexiumSpellBase::SetParsingEngine(TParsingEngine* engine) {
  // The same pointer must be turned away, or the next line would delete the very engine about to
  // be installed. Otherwise the component takes ownership of the engine passed in.
  if (!engine || engine == Tokenizer) return;
  delete Tokenizer;
  Tokenizer = engine;
  BindTokenizerHooks();
  RebuildIgnoreRules(true);
}

void TLexiumSpellBase::SetSuggestionsGenerator(TSuggestionsGenerator* generator) {
  if (!generator || generator == SuggestionsGenerator) return;
  delete SuggestionsGenerator;
  SuggestionsGenerator = generator;
}

// Takes ownership of the map. Depth, divisor, maximum distance and loaded rules live in the map
// itself, so after a swap the ReadPhonetic operations report the new map's values, not those set
// on the old one.
void TLexiumSpellBase::SetPhoneticsMap(TPhoneticsMap* map) {
  if (!map || map == SoundMap) return;
  delete SoundMap;
  SoundMap = map;
}

// ---- Property setters ----

void TLexiumSpellBase::ChangeConfigStorage(TConfigStorage value) {
  FConfigStorage = value;
  ConfigStore->Reload();
}

void TLexiumSpellBase::ChangeConfigID(const AnsiString& value) {
  FConfigID = value;
  ConfigStore->Reload();
}

void TLexiumSpellBase::ChangeConfigFilename(const AnsiString& value) {
  FConfigFilename = value;
  // The filename matters only to file storage. Under another storage it is just kept, and takes
  // effect when ChangeConfigStorage switches over and reloads.
  if (FConfigStorage == csFile) ConfigStore->Reload();
}

void TLexiumSpellBase::ChangeConfigRegistryKey(const AnsiString& value) {
  FConfigRegistryKey = value;
  if (FConfigStorage == csRegistry) ConfigStore->Reload();
}

void TLexiumSpellBase::ChangeConfigDictionaryDir(const TStringList& value) {
  FConfigDictionaryDir.Assign(value);
  // Done here as well as in DictionaryDirChanged, because that handler returns early while the
  // component is loading or being read.
  RebuildSearchFolders();
  ClearAvailableLists();
}

void TLexiumSpellBase::ChangeConfigDefaultMain(const TStringList& value) {
  FConfigDefaultMain.Assign(value);
}

void TLexiumSpellBase::ChangeConfigDefaultCustom(const TStringList& value) {
  FConfigDefaultCustom.Assign(value);
}

void TLexiumSpellBase::ChangeConfigDefaultActiveCustomPrevent(const TStringList& value) {
  FConfigDefaultActiveCustomPrevent.Assign(value);
}

void TLexiumSpellBase::ChangeQuoteChars(const AnsiString& value) {
  FQuoteChars = value;
  RebuildIgnoreRules(true);
}

void TLexiumSpellBase::ChangeKeepDictionariesActive(bool value) {
  // Stored first because ReleaseDictionaries tests this field and would do nothing while it is
  // still true.
  FKeepDictionariesActive = value;
  if (!value) ReleaseDictionaries();
}

// The maximum is a cap on top of the divisor's limit. With divisor 2 and maximum 4, a 7-letter
// word allows a distance of 3 (7 / 2 rounded down), while a 12-letter word is held to 4 instead of
// 6.
void TLexiumSpellBase::ChangePhoneticMaxDistance(int value) { SoundMap->SetMaxDistance(value); }

void TLexiumSpellBase::ChangePhoneticDivisor(int value) { SoundMap->SetDivisor(value); }

// The map ignores a depth below 1, so the previous one stays. The depth is the number of leading
// characters copied verbatim: under the English rules "night" becomes "nt" at depth 1 and "nit" at
// depth 2.
void TLexiumSpellBase::ChangePhoneticDepth(int value) { SoundMap->SetDepth(value); }

void TLexiumSpellBase::ChangeMappingDictionaryName(const AnsiString& value) {
  if (value == FMappingDictionaryName) return;
  FMappingDictionaryName = value;
  FreeAndNil(MappingDictionary);
  // With no main dictionary open, the new name simply waits until the dictionaries are next
  // opened.
  if (MainDictionaries.Count() > 0) OpenConfiguredDictionaries();
}

void TLexiumSpellBase::ChangeSuggestionsLearning(bool value) {
  if (value == FSuggestionsLearning) return;
  FreeAndNil(LearningDictionary);
  FSuggestionsLearning = value;
  // Before the configuration is loaded only the flag changes. Switching learning off needs no
  // reopening, as the dictionary is already freed above.
  if (value && ConfigStore->IsLoaded) OpenConfiguredDictionaries();
}

void TLexiumSpellBase::ChangeSuggestionsLearningDict(const AnsiString& value) {
  if (value == FSuggestionsLearningDict) return;
  FSuggestionsLearningDict = value;
  // With no learning dictionary open there is nothing to swap, so the name is only stored.
  if (LearningDictionary && FSuggestionsLearning) {
    FreeAndNil(LearningDictionary);
    OpenConfiguredDictionaries();
  }
}

// ---- Small operations of this unit ----

bool TLexiumSpellBase::CanUndo() { return UndoRecords.Count() > 0; }

int TLexiumSpellBase::ReadPhoneticMaxDistance() { return SoundMap->MaxDistance(); }

int TLexiumSpellBase::ReadPhoneticDivisor() { return SoundMap->Divisor(); }

int TLexiumSpellBase::ReadPhoneticDepth() { return SoundMap->Depth(); }

// The first main dictionary decides the language; 0 means that none is open.
std::int32_t TLexiumSpellBase::GetMainLanguage() {
  if (MainDictionaries.Count() == 0) return 0;
  return static_cast<std::int32_t>(MainDictionaries[0]->Language());
}

void TLexiumSpellBase::ChangeOnWordCheck(const TWordCheckEvent& value) { FOnWordCheck = value; }

void TLexiumSpellBase::ChangeUILanguage(TSpellLanguageType value) { FUILanguage = value; }

AnsiString TLexiumSpellBase::ReadVersion() const { return VersionText(); }

void TLexiumSpellBase::ClearUndo() { UndoRecords.Clear(); }

// ---- Configuration glue ----

void TLexiumSpellBase::RebuildSearchFolders() {
  // Assign starts the list over, so repeated calls do not pile up folders. The configured
  // directories come first and the store's added paths after them; a store that is not loaded adds
  // none.
  DictionarySearchFolders.Assign(FConfigDictionaryDir);
  if (ConfigStore && ConfigStore->IsLoaded) {
    DictionarySearchFolders.AddStrings(*ConfigStore->GetNewPaths());
  }
}

void TLexiumSpellBase::ClearAvailableLists() {
  AvailableMain.Clear();
  AvailableCustom.Clear();
  AvailableMSWord.Clear();
}

void TLexiumSpellBase::DictionaryDirChanged(TObject*) {
  // While the component's properties are being read in, the directory list may be only partly
  // filled, so nothing is reopened yet.
  if (HasState(csLoading) || HasState(csReading)) return;
  ApplyConfigurationChange(true);
}

void TLexiumSpellBase::ApplyConfigurationChange(bool reopen) {
  RebuildSearchFolders();
  ClearAvailableLists();
  if (reopen) {
    // The path is copied as text because reopening may replace the dictionary object, which leaves
    // no old pointer to compare with.
    const AnsiString remembered = ActiveUserDictionary ? ActiveUserDictionary->FilePath() : "";
    if (ConfigStore->IsLoaded) OpenConfiguredDictionaries();
    // Undo records survive only if the same user dictionary file is active afterwards. Having none
    // active clears them too.
    if (!ActiveUserDictionary || ActiveUserDictionary->FilePath() != remembered) ClearUndo();
  }
  RebuildIgnoreRules(false);
  // Comes last, so that handlers and listeners find the new folders, dictionaries and ignore rules
  // in place.
  DoConfigChanged();
}

void TLexiumSpellBase::ReleaseDictionaries() {
  // A running check still reads the dictionaries, so they stay loaded until a later call made
  // after it ends.
  if (FKeepDictionariesActive || CheckRunning) return;
  ConfigStore->SaveConfiguration();
  // The dictionary objects stay in their lists and only their contents are let go, so they need
  // not be configured again.
  for (int i = 0; i < MainDictionaries.Count(); ++i) MainDictionaries[i]->SetMapped(false);
  if (ActiveUserDictionary) ActiveUserDictionary->SetDictLoaded(false);
  for (int i = 0; i < CustomDictionaries.Count(); ++i) CustomDictionaries[i]->SetDictLoaded(false);
  if (LearningDictionary) LearningDictionary->SetDictLoaded(false);
}

AnsiString TLexiumSpellBase::ExpandPathMacros(const AnsiString& text) {
  return ExpandConfigID(ExpandMacros(text));
}

AnsiString TLexiumSpellBase::ExpandConfigID(const AnsiString& text) {
  // The ID's own macros are expanded before it is put in: ExpandPathMacros has already been over
  // the surrounding text and does not go over the result again.
  return ReplaceMacroOnce("%ConfigID%", ExpandMacros(FConfigID), text);
}

// ---- Event operations ----

void TLexiumSpellBase::DoConfigChanged() {
  if (OnConfigChanged) OnConfigChanged(this);
  ConfigChangedListeners->NotifyListeners(this);
}

void TLexiumSpellBase::DoDictionariesChanged() {
  if (OnDictionariesChanged) OnDictionariesChanged(this);
}

void TLexiumSpellBase::DoWordCheck(TObject* Sender, const AnsiString& Word,
                                   TWordCheckType& CheckType, AnsiString& Replacement) {
  // CheckType and Replacement are passed by reference, so the handler's answer goes straight back
  // to the caller. Without a handler the caller's values stand.
  if (FOnWordCheck) FOnWordCheck(Sender, Word, CheckType, Replacement);
}

void TLexiumSpellBase::DoGetString(TObject* Sender, TSpellLanguageString LanguageString,
                                   AnsiString& Text) {
  if (OnGetString) OnGetString(Sender, LanguageString, Text);
}

void TLexiumSpellBase::DoAddCustomIgnore(TObject* Sender) {
  if (OnAddCustomIgnore) OnAddCustomIgnore(Sender);
  AddCustomIgnoreListeners->NotifyListeners(Sender);
}

void TLexiumSpellBase::DoConfigReadString(const AnsiString& ConfigID, const AnsiString& Key,
                                          const AnsiString& Default, AnsiString& Value) {
  // Set before the event, so the default is the result when there is no handler or the handler
  // leaves Value alone.
  Value = Default;
  if (OnConfigReadString) OnConfigReadString(this, ConfigID, Key, Default, Value);
}

void TLexiumSpellBase::DoConfigWriteString(const AnsiString& ConfigID, const AnsiString& Key,
                                           const AnsiString& Value) {
  if (OnConfigWriteString) OnConfigWriteString(this, ConfigID, Key, Value);
}

void TLexiumSpellBase::DoConfigBeforeLoad(bool FirstLoad) {
  if (OnConfigBeforeLoad) OnConfigBeforeLoad(this, FirstLoad);
}

void TLexiumSpellBase::DoConfigLoaded() {
  if (OnConfigLoaded) OnConfigLoaded(this);
}

void TLexiumSpellBase::DoConfigSaved() {
  if (OnConfigSaved) OnConfigSaved(this);
}

void TLexiumSpellBase::DoBeforeChange(TObject* Sender) {
  if (OnBeforeChange) OnBeforeChange(Sender);
}

void TLexiumSpellBase::DoPromptWord(TObject* Sender, const AnsiString& Word, bool Repeated) {
  if (OnPromptWord) OnPromptWord(Sender, Word, Repeated);
}

void TLexiumSpellBase::DoCreateSpellDialog(TObject*& SpellForm, bool Create) {
  if (OnCreateSpellDialog) OnCreateSpellDialog(this, SpellForm, Create);
}

// ---- Dialog operations: the hooks only fire their events ----

void TLexiumSpellBase::BeginBusy() {
  // A count, not just a flag, because dialogs can nest: with two open it is 2, and closing the
  // inner one leaves 1, so Busy stays true.
  ++BusyCount;
  Busy = true;
}

void TLexiumSpellBase::EndBusy() {
  // The test keeps an unpaired call from taking the count below zero, which would make the next
  // BeginBusy leave Busy out of step.
  if (BusyCount > 0) --BusyCount;
  Busy = BusyCount > 0;
}


bool TLexiumSpellBase::ShowOptionsDialog() {
  {
    // The inner block ends the busy scope before ConfigurationEdited, so listeners are not
    // notified while this dialog still counts as busy.
    TBusyScope busy(*this);
    DoShowConfigDialog(this);
  }
  ConfigurationEdited();
  return false;
}

void TLexiumSpellBase::ShowCustomDictionariesDialog() {
  TBusyScope busy(*this);
  DoShowCustomDictionariesDialog(this);
}

void TLexiumSpellBase::ShowEditCustomDictionaryDialog(TCustomDictionary* CustomDictionary) {
  {
    TBusyScope busy(*this);
    DoShowEditCustomDictionaryDialog(this, CustomDictionary);
  }
  ConfigurationEdited();
}

void TLexiumSpellBase::ShowAddDictionaryDir() {
  TBusyScope busy(*this);
  DoShowAddDictionaryDir(this);
}

void TLexiumSpellBase::DoShowConfigDialog(TComponent* AOwner) {
  if (OnShowConfigDialog) OnShowConfigDialog(this, AOwner);
}

void TLexiumSpellBase::DoShowCustomDictionariesDialog(TComponent* AOwner) {
  if (OnShowCustomDictionariesDialog) OnShowCustomDictionariesDialog(this, AOwner);
}

void TLexiumSpellBase::DoShowEditCustomDictionaryDialog(TComponent* AOwner,
                                                        TCustomDictionary* CustomDictionary) {
  if (OnShowEditCustomDictionaryDialog)
    OnShowEditCustomDictionaryDialog(this, AOwner, CustomDictionary);
}

void TLexiumSpellBase::DoShowAddDictionaryDir(TComponent* AOwner) {
  if (OnShowAddDictionaryDir) OnShowAddDictionaryDir(this, AOwner);
}

void TLexiumSpellBase::ConfigurationEdited() {
  // Unloading drops the copy in memory, so the next use has to load the dictionary again. Unlike
  // DoConfigChanged, this operation notifies only the registered listeners and does not fire
  // OnConfigChanged.
  if (ActiveUserDictionary) ActiveUserDictionary->SetDictLoaded(false);
  ConfigChangedListeners->NotifyListeners(this);
}

void TLexiumSpellBase::GetUIString(TSpellLanguageString LanguageString, AnsiString& Text) {
  // The built-in text for the current language goes in first, so a handler of OnGetString may
  // replace it or leave it as it is.
  Text = LanguageTableText(FUILanguage, LanguageString);
  DoGetString(this, LanguageString, Text);
}

void TLexiumSpellBase::HideDialog() { HideSpellDialog(); }

// ---- The pack's live spelling: nothing on this system's path ----

void TLexiumSpellBase::PlaceDialogNearWord() {}
void TLexiumSpellBase::PlaceDialogAvoidingControl() {}
void TLexiumSpellBase::MoveDialogOffSelection() {}
void TLexiumSpellBase::PopupItemClick(TObject*) {}
void TLexiumSpellBase::CreateLivePopupMenu() {}
void TLexiumSpellBase::AddPopupMenuItem(const AnsiString&, int) {}
void TLexiumSpellBase::ShowPopupMenu(int, int) {}
void TLexiumSpellBase::ShowLivePopup(TObject*, int, int) {}

}  // namespace lexium
