// The spelling component: one object that owns everything the engine needs (configuration
// store, dictionaries, tokenizer, ignore rules, suggestion generator, phonetic map) and
// offers the engine's operations as virtual methods. Its members are defined here and in
// dictionary_set.cpp, word_acceptance.cpp, suggestion_list.cpp, ignore_rules.cpp and, for
// the whole-text check, interactive_check.cpp, check_commands.cpp, check_undo.cpp,
// parser_wrappers.cpp, word_count.cpp and spell_dialog_side.cpp; spell.h holds the
// descendants the options window uses.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/config_owner.h"
#include "engine/control_parser.h"
#include "engine/ignore_rules.h"
#include "engine/reused_text.h"
#include "platform/code_page.h"
#include "platform/component.h"
#include "platform/object_list.h"
#include "platform/string_list.h"

namespace lexium {

class TLexiumConfig;
class TParsingEngine;
class TSuggestionsGenerator;
class TPhoneticsMap;
class TMainDictionary;
class TCustomDictionary;
class TEventList;
class TParserIgnoreWordEventList;
class TPopupResultEventList;
class TConfigurationDialogCtrl;

using platform::AnsiString;
using platform::TComponent;
using platform::TNotifyEvent;
using platform::TObject;
using platform::TStringList;

// Verdict of one word.
enum TWordCheckType : std::uint8_t {
  wcAccepted = 0,   // spelled correctly
  wcExcluded = 1,   // accepted by a route but excluded by a dictionary
  wcCorrected = 2,  // an automatic correction applies
  wcDenied = 3,     // misspelt
  wcRepeated = 4,   // the same word twice (interactive check only)
};

// Which case forms of a dictionary word are accepted.
enum TCaseModification : std::uint8_t {
  cmNone = 0,                 // only the form as stored
  cmInitialCaps = 1,          // also with a capital first letter
  cmInitialCapsOrUpcase = 2,  // also capitalised or all in capitals
  cmAnyCase = 3,              // any case
  cmCustom = 4,               // OnCaseModification decides
};

enum TSpellDialogInitialPos : std::uint8_t {
  ipScreenCenter = 0,
  ipUnderSelection = 1,
  ipAvoidControl = 2,
  ipUserDefined = 3,
  ipLastUserPos = 4,
  ipIgnore = 5,
  ipDesktopCenter = 6,
};

enum TSpellDialogAvoidPos : std::uint8_t {
  saNone = 0,
  saAvoid = 1,
  saAvoidUpDown = 2,
  saMove = 3,
  saMoveUpDown = 4,
};

enum TSpellEndMessage : std::uint8_t {
  emNever = 0,         // never show the end message
  emAlways = 1,        // always show it
  emExceptCancel = 2,  // unless the user cancelled
  emNoDialog = 3,      // only when no dialog was shown
};

enum TSpellEndPosition : std::uint8_t {
  epHome = 0,      // cursor to the start of the text
  epOriginal = 1,  // cursor back where it was
  epNoModify = 2,  // cursor left where the check ended
};

enum TSpellUI : std::uint8_t {
  suiDialog = 0,  // the pack's dialogs are shown
  suiSilent = 1,  // nothing is shown
};

// Language of the pack's texts: 18 languages, ltEnglish 0 to ltHungarian 17.
enum TSpellLanguageType : std::uint8_t { ltEnglish = 0, ltHungarian = 17 };

// Identifier of one of the pack's user-interface texts (its language tables).
using TSpellLanguageString = int;

enum TSpellDialogCommand : std::uint8_t {
  sdcIgnore = 0,
  sdcIgnoreAll,
  sdcChange,
  sdcChangeAll,
  sdcAdd,
  sdcAutoCorrect,
  sdcUndo,
  sdcHelp,
  sdcCancel,
  sdcOptions,
  sdcCustomDictionary,
  sdcCustomDictionaries,
  sdcConfigOK,
  sdcAddedEdit,
  sdcAutoCorrectEdit,
  sdcExcludedEdit,
  sdcInternalEdit,
  sdcMainDictFolderBrowse,
  sdcResetDefaults,
  sdcConfigCancel,
  sdcConfigLearningLink,
  sdcConfigDownloadLink,
  sdcConfigEditDictionaryButton,
};
// 32-bit set of TSpellDialogCommand, bit n for member n.
using TSpellDialogCommands = std::uint32_t;

using THelpContext = std::int32_t;

// The error of a command given what it must never be given (the class library's
// assertion error).
class EAssertionFailed : public std::logic_error {
 public:
  EAssertionFailed() : std::logic_error("Assertion failure") {}
};

// One step the interactive check can take back.
class TLexiumUndo : public TObject {
 public:
  std::int32_t WordX = 0, WordY = 0;
  AnsiString OldText, NewText;
  TSpellAction UndoAction = saIgnore;
  bool MadeByCheck = false, LineEdit = false;
  std::int32_t UndoData = 0;
  // The command put a new entry into a dictionary; undo takes out only such an entry.
  bool EntryAdded = false;
};

using TConfigBeforeLoadEvent = std::function<void(TObject* Sender, bool FirstLoad)>;
using TReadStringEvent =
    std::function<void(TObject* Sender, const AnsiString& ConfigID, const AnsiString& Key,
                       const AnsiString& Default, AnsiString& Value)>;
using TWriteStringEvent = std::function<void(TObject* Sender, const AnsiString& ConfigID,
                                             const AnsiString& Key, const AnsiString& Value)>;
using TWordCheckEvent = std::function<void(TObject* Sender, const AnsiString& Word,
                                           TWordCheckType& CheckType, AnsiString& Replacement)>;
using TWordPromptEvent =
    std::function<void(TObject* Sender, const AnsiString& Word, bool Repeated)>;
using TCustomSpellDialogEvent =
    std::function<void(TObject* Sender, TObject*& SpellForm, bool Create)>;
using TModalDialogEvent = std::function<void(TObject* Sender, TComponent* AOwner)>;
using TModalDictEditEvent = std::function<void(TObject* Sender, TComponent* AOwner,
                                               TCustomDictionary* CustomDictionary)>;
using TGetStringEvent =
    std::function<void(TObject* Sender, TSpellLanguageString LanguageString, AnsiString& Text)>;
using TReplaceWordEvent = std::function<void(TObject* Sender, bool Before,
                                             const AnsiString& Replacement, int State)>;
using TIgnoreWordEvent = std::function<void(TObject* Sender, bool Before, int State)>;
using TUndoLastEvent = std::function<void(TObject* Sender, int UndoState,
                                          TSpellAction UndoAction, int UndoData)>;
using TCreateCustomDictEvent = std::function<void(TObject* Sender, TCustomDictionary*& Dictionary)>;
using TCaseModificationEvent = std::function<void(TObject* Sender, AnsiString& Word)>;
// The live-spelling popup's events belong to the pack's user interface; only the sender
// is modelled here.
using TPopupDoMenuEvent = TNotifyEvent;
using TPopupAddMenuItemEvent = TNotifyEvent;
using TPopupCreateMenuEvent = TNotifyEvent;
using TPopupResultEvent = TNotifyEvent;

class TLexiumSpellBase : public TComponent, public TLexiumConfigOwner {
 public:
  explicit TLexiumSpellBase(TComponent* Owner);
  ~TLexiumSpellBase() override;
  // Writes every dictionary, then lets the store save itself, while descendants still
  // answer their virtual calls.
  void BeforeDestruction() override;

  // ---- Virtual operations, in slot order ----
  virtual void SetParsingEngine(TParsingEngine* engine);
  virtual void SetSuggestionsGenerator(TSuggestionsGenerator* generator);
  virtual void SetPhoneticsMap(TPhoneticsMap* map);

  virtual void ChangeConfigStorage(TConfigStorage value);
  virtual void ChangeConfigID(const AnsiString& value);
  virtual void ChangeConfigFilename(const AnsiString& value);
  virtual void ChangeConfigRegistryKey(const AnsiString& value);
  virtual void ChangeConfigDictionaryDir(const TStringList& value);
  virtual void ChangeConfigDefaultMain(const TStringList& value);
  virtual void ChangeConfigDefaultCustom(const TStringList& value);
  virtual void ChangeConfigDefaultActiveCustomPrevent(const TStringList& value);
  virtual void ChangeQuoteChars(const AnsiString& value);
  virtual void ChangeKeepDictionariesActive(bool value);
  virtual void ChangePhoneticMaxDistance(int value);
  virtual void ChangePhoneticDivisor(int value);
  virtual void ChangePhoneticDepth(int value);
  virtual void ChangeMappingDictionaryName(const AnsiString& value);
  virtual void ChangeSuggestionsLearning(bool value);
  virtual void ChangeSuggestionsLearningDict(const AnsiString& value);

  virtual TStringList* ListMainDictionaries();
  virtual TStringList* ListCustomDictionaries();
  TStringList* ListMSWordCustomDictionaries() override;

  virtual bool CanUndo();
  virtual int ReadPhoneticMaxDistance();
  virtual int ReadPhoneticDivisor();
  virtual int ReadPhoneticDepth();
  virtual std::int32_t GetMainLanguage();
  virtual void ChangeOnWordCheck(const TWordCheckEvent& value);
  virtual void ChangeUILanguage(TSpellLanguageType value);
  virtual void ConfigurationEdited();

  virtual void PromoteBusiestDictionary();
  virtual void OpenConfiguredDictionaries();
  virtual void ListDictionaryFiles(const AnsiString& extension, TStringList& list);
  virtual TConfigurationDialogCtrl* AttachDialogControl(TComponent* Form,
                                                        TCustomDictionary* Dictionary);
  virtual void RebuildIgnoreRules(bool force);
  virtual void SpellDialogShow(TObject* Sender);
  virtual void SpellDialogDeactivate(TObject* Sender);
  virtual void SpellDialogActivate(TObject* Sender);
  virtual void PromptWord();
  virtual void PlaceDialogNearWord();
  virtual void PlaceDialogAvoidingControl();
  virtual void PositionDialogInitially();
  virtual void MoveDialogOffSelection();
  virtual void CreateSpellDialog();
  virtual void ShowSpellDialog();
  virtual void HideSpellDialog();
  virtual void ShowEndMessage();
  virtual TObject* CurrentControl();
  virtual void ParserReplaceWord(const AnsiString& replacement, int state);
  virtual void ParserIgnoreWord(int state);
  virtual void ParserUndoLast(int undoState, TSpellAction undoAction, int& undoData);
  virtual void DictionaryDirChanged(TObject* Sender);
  virtual void DoBeforeChange(TObject* Sender);
  virtual void DoConfigChanged();
  virtual void DoDictionariesChanged();
  virtual void DoWordCheck(TObject* Sender, const AnsiString& Word, TWordCheckType& CheckType,
                           AnsiString& Replacement);
  virtual void DoPromptWord(TObject* Sender, const AnsiString& Word, bool Repeated);
  virtual void DoCreateSpellDialog(TObject*& SpellForm, bool Create);
  virtual void DoGetString(TObject* Sender, TSpellLanguageString LanguageString,
                           AnsiString& Text);
  virtual void DoAddCustomIgnore(TObject* Sender);
  virtual bool IsRepeatedWord(const AnsiString& Word, TControlParser* Parser);
  virtual bool IsPossessiveOfKnownWord(const AnsiString& Word);
  virtual AnsiString ApplyAllowedCases(const AnsiString& Word);
  virtual void CountWordsAndErrors(TControlParser* Parser, std::uint8_t Mode, bool CheckErrors,
                                   bool StopAtFirstError, bool& HasErrors, std::int32_t& Errors,
                                   std::int32_t& Words);
  virtual void UndoLast();
  virtual void RecordUndo(TSpellAction action, const AnsiString& replacement, bool madeByCheck,
                          bool lineEdit);
  virtual void PopupItemClick(TObject* Sender);
  virtual void CreateLivePopupMenu();
  virtual void AddPopupMenuItem(const AnsiString& caption, int tag);
  virtual void ShowPopupMenu(int x, int y);
  virtual void CompleteCheck();
  virtual void CheckNextWords();
  virtual void CheckWithWrapAround(TControlParser* Parser);
  virtual void BuildSuggestionList(const AnsiString& Word, int Max, TStringList& List);
  virtual void CandidateIsWord(const char* Candidate, bool& Exists);
  virtual void IgnorePreChar(unsigned char ch, TControlParser* parser, bool& ignore);
  virtual void IgnorePreWord(const AnsiString& word, TControlParser* parser, bool& ignore);
  virtual bool IgnorePostWord(const AnsiString& word, TControlParser* parser);
  virtual bool IgnoreLine(const AnsiString& line);
  virtual void AddIgnoreRule(TParserIgnore* rule);
  virtual void ClearIgnoreRules();
  void ApplyConfigurationChange(bool reopen) override;
  void DoConfigReadString(const AnsiString& ConfigID, const AnsiString& Key,
                          const AnsiString& Default, AnsiString& Value) override;
  void DoConfigWriteString(const AnsiString& ConfigID, const AnsiString& Key,
                           const AnsiString& Value) override;
  void DoConfigBeforeLoad(bool FirstLoad) override;
  void DoConfigLoaded() override;
  void DoConfigSaved() override;
  virtual void DoShowConfigDialog(TComponent* AOwner);
  virtual void DoShowCustomDictionariesDialog(TComponent* AOwner);
  virtual void DoShowEditCustomDictionaryDialog(TComponent* AOwner,
                                                TCustomDictionary* CustomDictionary);
  virtual void DoShowAddDictionaryDir(TComponent* AOwner);
  AnsiString ExpandConfigID(const AnsiString& text) override;
  virtual void UseCustomDictionary(const AnsiString& name, bool use);
  virtual void UseMSWordDictionary(const AnsiString& fileName, bool use);
  virtual void DeleteCustomDictionary(const AnsiString& name, bool confirm);
  virtual void NewCustomDictionary(const AnsiString& name);
  virtual bool RenameCustomDictionary(const AnsiString& oldName, const AnsiString& newName);
  virtual TMainDictionary* OpenMainDictionary(const AnsiString& name);
  virtual TCustomDictionary* OpenCustomDictionary(const AnsiString& name);
  virtual TCustomDictionary* OpenWordListDictionary(const AnsiString& fileName);
  AnsiString ExpandPathMacros(const AnsiString& text) override;
  // Answers whether a dialog was confirmed; the stand-in dialog never is.
  virtual bool ShowOptionsDialog();
  virtual void ShowCustomDictionariesDialog();
  virtual void ShowEditCustomDictionaryDialog(TCustomDictionary* CustomDictionary);
  virtual void ShowAddDictionaryDir();
  virtual void GetUIString(TSpellLanguageString LanguageString, AnsiString& Text);
  virtual void ClearUndo();
  virtual void ReleaseDictionaries();
  virtual void HideDialog();
  // The check's entry points (interactive_check.cpp): Control is an edit control
  // (platform::TCustomEdit) or a window holding one; Window a window handle
  // (WindowHandle); Mode as the check modes.
  virtual void CheckString(AnsiString& Text);
  virtual void CheckEditControl(TObject* Control, std::uint8_t Mode);
  virtual void CheckRichEdit(TObject* Control, std::uint8_t Mode);
  virtual void CheckWindowHandle(std::intptr_t Window, std::uint8_t Mode);
  virtual void CheckFromLiveSpelling(TObject* Control, std::intptr_t Window);
  virtual void CheckParser(TControlParser* Parser, std::uint8_t Mode);
  virtual void BeginCheckSequence();
  virtual void EndCheckSequence();
  virtual void StopCheck(bool Cancel);
  // Word counts (word_count.cpp).
  virtual std::int32_t WordCountOfString(const AnsiString& Text);
  virtual std::int32_t WordCountOfControl(TObject* Control, std::uint8_t Mode);
  virtual std::int32_t WordCountOfParser(TControlParser* Parser, std::uint8_t Mode);
  // The commands of the spelling dialog (check_commands.cpp).
  virtual void CommandIgnore();
  virtual void CommandIgnoreAll();
  virtual void CommandChange(const AnsiString& replacement);
  virtual void CommandChangeEdited(const AnsiString& line);
  virtual void CommandChangeAll(const AnsiString& replacement);
  virtual void CommandAdd();
  virtual void CommandAutoCorrect(const AnsiString& replacement);
  virtual void CommandUndo();
  virtual void CommandIgnoreOnce();
  virtual void CommandDeleteRepeated();
  virtual void CommandResume();
  virtual void CommandNoOp();
  virtual void CommandCancel();
  virtual bool FindInMainDictionaries(const AnsiString& Word);
  virtual bool FindInAnyDictionary(const AnsiString& Word);
  virtual bool AcceptsWord(const AnsiString& Word);
  virtual bool IsExcludedWord(const AnsiString& Word);
  virtual bool LookupAutoCorrection(const AnsiString& Word, AnsiString& Replacement);
  virtual bool ClassifyWord(TObject* Sender, const AnsiString& Word, AnsiString& Replacement);
  virtual void GetSuggestions(const AnsiString& Word, TStringList& List);
  virtual void LearnCorrection(const AnsiString& Misspelled, const AnsiString& Replacement);
  virtual void ShowLivePopup(TObject* control, int x, int y);

  void BeginBusy();
  void EndBusy();

  // ---- Owner interface of the configuration store ----
  TConfigStorage ConfigStorage() const override { return FConfigStorage; }
  AnsiString ConfigID() const override { return FConfigID; }
  AnsiString ConfigFilename() const override { return FConfigFilename; }
  AnsiString ConfigRegistryKey() const override { return FConfigRegistryKey; }
  const TStringList& ConfigDefaultMain() const override { return FConfigDefaultMain; }
  const TStringList& ConfigDefaultCustom() const override { return FConfigDefaultCustom; }
  bool ConfigUseMSWordCustom() const override { return FConfigUseMSWordCustom; }
  bool ConfigDefaultUseMSWordCustom() const override { return FConfigDefaultUseMSWordCustom; }
  TSpellOptions ConfigDefaultOptions() const override { return FConfigDefaultOptions; }
  AnsiString QuoteChars() const override { return FQuoteChars; }
  AnsiString ConfigDefaultActiveCustom() const override { return FConfigDefaultActiveCustom; }
  bool IsDesigning() const override { return HasState(platform::csDesigning); }

  // ---- Published properties ----
  TStringList* ConfigDictionaryDir() { return &FConfigDictionaryDir; }
  TSpellOptions ConfigAvailableOptions() const { return FConfigAvailableOptions; }
  void SetConfigAvailableOptions(TSpellOptions v) { FConfigAvailableOptions = v; }
  AnsiString ConfigUserOption(int n) const { return FConfigUserOption[Clamp4(n)]; }
  void SetConfigUserOption(int n, const AnsiString& v) { FConfigUserOption[Clamp4(n)] = v; }
  void SetConfigUseMSWordCustom(bool v) { FConfigUseMSWordCustom = v; }
  TStringList* ConfigDefaultActiveCustomPrevent() { return &FConfigDefaultActiveCustomPrevent; }
  void SetConfigDefaultActiveCustom(const AnsiString& v) { FConfigDefaultActiveCustom = v; }
  void SetConfigDefaultOptions(TSpellOptions v) { FConfigDefaultOptions = v; }
  void SetConfigDefaultUseMSWordCustom(bool v) { FConfigDefaultUseMSWordCustom = v; }
  AnsiString HelpFile() const { return FHelpFile; }
  void SetHelpFile(const AnsiString& v) { FHelpFile = v; }
  THelpContext HelpCtxSpellDialog = 0;
  THelpContext HelpCtxConfigDialog = 0;
  THelpContext HelpCtxDictionariesDialog = 0;
  THelpContext HelpCtxDictionaryEditDialog = 0;
  bool SuggestionsAutoReplace() const { return FSuggestionsAutoReplace; }
  void SetSuggestionsAutoReplace(bool v) { FSuggestionsAutoReplace = v; }
  bool SuggestionsLearning() const { return FSuggestionsLearning; }
  AnsiString SuggestionsLearningDict() const { return FSuggestionsLearningDict; }
  bool LiveSpelling() const { return FLiveSpelling; }
  bool LiveCorrect() const { return FLiveCorrect; }
  TSpellDialogInitialPos DialogInitialPos() const { return FDialogInitialPos; }
  void SetDialogInitialPos(TSpellDialogInitialPos v) { FDialogInitialPos = v; }
  TSpellDialogAvoidPos DialogSelectionAvoid() const { return FDialogSelectionAvoid; }
  void SetDialogSelectionAvoid(TSpellDialogAvoidPos v) { FDialogSelectionAvoid = v; }
  bool DialogShowImmediate() const { return FDialogShowImmediate; }
  void SetDialogShowImmediate(bool v) { FDialogShowImmediate = v; }
  bool DialogShowModal() const { return FDialogShowModal; }
  void SetDialogShowModal(bool v) { FDialogShowModal = v; }
  TSpellEndMessage EndMessage() const { return FEndMessage; }
  void SetEndMessage(TSpellEndMessage v) { FEndMessage = v; }
  TSpellEndPosition EndCursorPosition() const { return FEndCursorPosition; }
  void SetEndCursorPosition(TSpellEndPosition v) { FEndCursorPosition = v; }
  bool EndMessageWordCount() const { return FEndMessageWordCount; }
  void SetEndMessageWordCount(bool v) { FEndMessageWordCount = v; }
  int MaxUndo() const { return FMaxUndo; }
  void SetMaxUndo(int v) { FMaxUndo = v; }
  int MaxSuggestions() const { return FMaxSuggestions; }
  void SetMaxSuggestions(int v) { FMaxSuggestions = v; }
  bool KeepDictionariesActive() const { return FKeepDictionariesActive; }
  bool SynchronousCheck() const { return FSynchronousCheck; }
  void SetSynchronousCheck(bool v) { FSynchronousCheck = v; }
  bool UseHourglassCursor() const { return FUseHourglassCursor; }
  void SetUseHourglassCursor(bool v) { FUseHourglassCursor = v; }
  TSpellDialogCommands CommandsVisible() const { return FCommandsVisible; }
  void SetCommandsVisible(TSpellDialogCommands v) { FCommandsVisible = v; }
  TSpellDialogCommands CommandsEnabled() const { return FCommandsEnabled; }
  void SetCommandsEnabled(TSpellDialogCommands v) { FCommandsEnabled = v; }
  bool PhoneticSuggestions() const { return FPhoneticSuggestions; }
  void SetPhoneticSuggestions(bool v) { FPhoneticSuggestions = v; }
  AnsiString MappingDictionaryName() const { return FMappingDictionaryName; }
  bool MappingAutoReplace() const { return FMappingAutoReplace; }
  void SetMappingAutoReplace(bool v) { FMappingAutoReplace = v; }
  bool UseExcludeWords() const { return FUseExcludeWords; }
  void SetUseExcludeWords(bool v) { FUseExcludeWords = v; }
  bool UseAutoCorrectFirst() const { return FUseAutoCorrectFirst; }
  void SetUseAutoCorrectFirst(bool v) { FUseAutoCorrectFirst = v; }
  bool RecheckReplacedWords() const { return FRecheckReplacedWords; }
  void SetRecheckReplacedWords(bool v) { FRecheckReplacedWords = v; }
  bool ResumeFromLastPosition() const { return FResumeFromLastPosition; }
  void SetResumeFromLastPosition(bool v) { FResumeFromLastPosition = v; }
  TCaseModification AllowedCases() const { return FAllowedCases; }
  void SetAllowedCases(TCaseModification v) { FAllowedCases = v; }
  TSpellLanguageType UILanguage() const { return FUILanguage; }
  TSpellUI UIType() const { return FUIType; }
  void SetUIType(TSpellUI v) { FUIType = v; }
  AnsiString ReadVersion() const;
  void ChangeVersion(const AnsiString&) {}  // read-only: the value is ignored
  const TWordCheckEvent& OnWordCheck() const { return FOnWordCheck; }

  // ---- Published events (OnWordCheck above, through ChangeOnWordCheck) ----
  TConfigBeforeLoadEvent OnConfigBeforeLoad;
  TNotifyEvent OnConfigChanged;
  TNotifyEvent OnConfigLoaded;
  TNotifyEvent OnConfigSaved;
  TReadStringEvent OnConfigReadString;
  TWriteStringEvent OnConfigWriteString;
  TNotifyEvent OnDictionariesChanged;
  TWordPromptEvent OnPromptWord;
  TCustomSpellDialogEvent OnCreateSpellDialog;
  TModalDialogEvent OnShowConfigDialog;
  TModalDialogEvent OnShowCustomDictionariesDialog;
  TModalDialogEvent OnShowAddDictionaryDir;
  TModalDictEditEvent OnShowEditCustomDictionaryDialog;
  TGetStringEvent OnGetString;
  TNotifyEvent OnAddCustomIgnore;
  TNotifyEvent OnSpellDialogShow;
  TNotifyEvent OnSpellDialogHide;
  TNotifyEvent OnPositionDialog;
  TNotifyEvent OnShowEndMessage;
  TNotifyEvent OnCompleteCheck;
  TNotifyEvent OnDialogDeactivate;
  TNotifyEvent OnDialogActivate;
  TNotifyEvent OnAdjustPhoneticsMap;
  TReplaceWordEvent OnParserReplaceWord;
  TIgnoreWordEvent OnParserIgnoreWord;
  TUndoLastEvent OnParserUndoLast;
  TNotifyEvent OnBeforeChange;
  TCreateCustomDictEvent OnCreateCustomDictionary;
  TPopupDoMenuEvent OnPopupDoMenu;
  TPopupAddMenuItemEvent OnPopupAddMenuItem;
  TPopupCreateMenuEvent OnPopupCreateMenu;
  TPopupResultEvent OnPopupResult;
  TCaseModificationEvent OnCaseModification;

  // ---- Owned objects (the engine's other units read them) ----
  TParsingEngine* Tokenizer = nullptr;
  TCustomDictionary* SessionWordList = nullptr;
  TSuggestionsGenerator* SuggestionsGenerator = nullptr;
  TPhoneticsMap* SoundMap = nullptr;
  TLexiumConfig* ConfigStore = nullptr;
  platform::TObjectList<TMainDictionary> MainDictionaries;
  platform::TObjectList<TCustomDictionary> CustomDictionaries;
  platform::TObjectList<TCustomDictionary> WordListDictionaries;
  TCustomDictionary* ActiveUserDictionary = nullptr;
  TCustomDictionary* MappingDictionary = nullptr;
  TCustomDictionary* LearningDictionary = nullptr;
  // Only PostRules owns its rules; the other two point into it.
  std::vector<TParserIgnore*> PreRules;
  platform::TObjectList<TParserIgnore> PostRules;
  std::vector<TParserIgnore*> LineRules;
  platform::TObjectList<TLexiumUndo> UndoRecords;
  TStringList DictionarySearchFolders;
  TStringList AvailableMain, AvailableCustom, AvailableMSWord;
  TEventList* ConfigChangedListeners = nullptr;
  TEventList* AddCustomIgnoreListeners = nullptr;
  TParserIgnoreWordEventList* ParserIgnoreWordListeners = nullptr;
  TPopupResultEventList* PopupResultListeners = nullptr;

  // ---- Other fields ----
  TControlParser* CurrentParser = nullptr;
  bool ChangeAnnounced = false, CheckRunning = false, CheckCancelled = false;
  AnsiString CheckedWord;
  std::int32_t BusyCount = 0;
  bool Busy = false;
  // Starts as "never applied" (no 16-bit set), so the first rebuild always runs.
  std::uint32_t AppliedOptions = kNeverApplied;
  bool MainOnlyLookup = false;
  bool RepeatCheck = true, DUalCapsCheck = true;
  bool EnglishPossessives = false;
  bool ClassMapFollowUp = true;
  TObject* SpellDialogForm = nullptr;
  TConfigurationDialogCtrl* DialogControl = nullptr;
  bool SpellDialogShowing = false;
  std::int32_t CheckedWordCount = 0;
  std::int32_t PromoteAfterWords = 100;
  std::int32_t CheckSequenceDepth = 0;
  std::int32_t StartCaretX = 0, StartCaretY = 0;
  bool SavedCloseDialogAtEnd = false, SavedKeepDictionariesActive = false;
  AnsiString PreviousWord;
  bool RepeatPrompt = false;
  bool CloseDialogAtEnd = true, OwnsParser = true;
  // Counts the checks started, so that the word loop sees when a handler it called ended
  // its check (and maybe started another); CompleteCheck runs once per check.
  std::uint32_t CheckSerial = 0;
  bool CheckCompleting = false;
  // Counts the stops and completions, so that a prompt answered at once by its first
  // listener is not announced again to the second.
  std::uint32_t StopSerial = 0;
  // Counts the modal showings of the spelling dialog, so that a check started with the
  // dialog shown at once knows whether the dialog ran it.
  std::uint32_t ModalDialogShows = 0;

  static constexpr std::uint32_t kNeverApplied = 0x10000;

 protected:
  TConfigStorage FConfigStorage = csRegistry;
  AnsiString FConfigID = "%UserName%";
  AnsiString FConfigFilename = "%AppDir%\\Spell.cfg";
  AnsiString FConfigRegistryKey = "Software\\Lexium Software\\%AppName%";
  TStringList FConfigDictionaryDir;
  TSpellOptions FConfigAvailableOptions = 0x07FF;  // soLiveSpelling .. soDUalCaps
  AnsiString FConfigUserOption[4];
  bool FConfigUseMSWordCustom = true;
  TStringList FConfigDefaultMain;
  TStringList FConfigDefaultCustom;
  TStringList FConfigDefaultActiveCustomPrevent;
  AnsiString FConfigDefaultActiveCustom = "%ConfigID%.adu";
  TSpellOptions FConfigDefaultOptions = 1699;
  bool FConfigDefaultUseMSWordCustom = false;
  AnsiString FHelpFile;
  bool FSuggestionsAutoReplace = false;
  bool FSuggestionsLearning = true;
  AnsiString FSuggestionsLearningDict = "%AppDir%\\%UserName%_sp.adl";
  bool FLiveSpelling = true, FLiveCorrect = true;
  AnsiString FQuoteChars = ">";
  TSpellDialogInitialPos FDialogInitialPos = ipLastUserPos;
  TSpellDialogAvoidPos FDialogSelectionAvoid = saAvoid;
  bool FDialogShowImmediate = false, FDialogShowModal = false;
  TSpellEndMessage FEndMessage = emExceptCancel;
  TSpellEndPosition FEndCursorPosition = epOriginal;
  bool FEndMessageWordCount = false;
  int FMaxUndo = -1;
  int FMaxSuggestions = -1;
  bool FKeepDictionariesActive = false;
  bool FSynchronousCheck = true, FUseHourglassCursor = true;
  TSpellDialogCommands FCommandsVisible = (1u << 22) - 1;  // sdcIgnore .. sdcConfigDownloadLink
  TSpellDialogCommands FCommandsEnabled = (1u << 22) - 1;
  bool FPhoneticSuggestions = true;
  AnsiString FMappingDictionaryName;
  bool FMappingAutoReplace = true;
  bool FUseExcludeWords = true, FUseAutoCorrectFirst = true;
  bool FRecheckReplacedWords = true, FResumeFromLastPosition = true;
  TCaseModification FAllowedCases = cmInitialCapsOrUpcase;
  TSpellLanguageType FUILanguage = ltEnglish;
  TSpellUI FUIType = suiSilent;
  TWordCheckEvent FOnWordCheck;

  // Binds the tokenizer's two hooks to this component's dispatch (through the virtual table).
  void BindTokenizerHooks();
  // The newest undo record; none when there is none.
  TLexiumUndo* NewestUndo() const;
  // RecordUndo for a command; the record made, none when none was made.
  TLexiumUndo* RecordCommandUndo(TSpellAction action, const AnsiString& replacement);
  // Whether a command may act now: a check waits at a stop.
  bool CommandsAct() const { return CheckRunning && !CheckCompleting && CurrentParser; }
  // Loads the store when it is not loaded (the look-ups' first step).
  void EnsureConfigLoaded();
  // DictionarySearchFolders from its two sources: ConfigDictionaryDir, then the added folders.
  void RebuildSearchFolders();
  // Drops the three cached listings.
  void ClearAvailableLists();
  // The main dictionaries in order; the one that holds the word counts a hit.
  bool SearchMainDictionaries(const AnsiString& Word);
  // ApplyAllowedCases into Folded; false when the fold leaves Word as it is (Folded then
  // holds nothing of use), so that a caller neither copies nor looks up the same word again.
  bool FoldAllowedCases(const AnsiString& Word, AnsiString& Folded);
  // The same through the virtual ApplyAllowedCases when a descendant may have replaced it.
  bool FoldAsAllowed(const AnsiString& Word, AnsiString& Folded);
  bool FoldIsOwn() const;  // ApplyAllowedCases is this class's
  // The bytes that make CandidateIsWord answer false wherever they stand but first (Unusable)
  // and as the first (UnusableFirst): no dictionary it consults holds them there, in either
  // case. False when that cannot be known (a class that may look up in its own way, a custom
  // case fold, a dictionary not mapped or holding added words); both are then left as they were.
  bool UnusableNearMissLetters(std::array<bool, 256>& Unusable, std::array<bool, 256>& UnusableFirst);
  // Ends the running check, as cancelled, when it runs on Parser, which is about to go:
  // afterwards nothing points to Parser, even when a handler of the completion throws.
  void AbandonCheckOn(const TControlParser* Parser) noexcept;
  // Takes the check's handlers off the spelling dialog's form and lets the form and its
  // bridge control go (the form is not freed).
  void LetSpellDialogGo();

 private:
  static int Clamp4(int n) { return n < 1 ? 0 : (n > 4 ? 3 : n - 1); }
  // Frees the dictionaries, the rules and then the store, in that order; runs once.
  void FreeDictionariesAndStore();
  bool dictionaries_freed_ = false;
  // CandidateIsWord's and IsPossessiveOfKnownWord's texts, reused for every near miss.
  TReusedText candidate_text_, folded_candidate_text_, stem_text_, folded_stem_text_;
  mutable signed char fold_is_own_ = -1;  // FoldIsOwn's answer once asked
  // While the near misses of a word are generated: every look-up is the component's own and
  // no user dictionary holds an added word (UnusableNearMissLetters said so).
  bool near_misses_in_mains_only_ = false;
};

// BeginBusy now, EndBusy on every way out of the scope.
class TBusyScope {
 public:
  explicit TBusyScope(TLexiumSpellBase& spell) : spell_(spell) { spell_.BeginBusy(); }
  ~TBusyScope() { spell_.EndBusy(); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TLexiumSpellBase& spell_;
};

// Whether the whole text reads as a floating-point number under the decimal separator.
bool ReadsAsNumber(const AnsiString& text);

}  // namespace lexium
