// The texts of the spelling engine's user interface, by identifier and language: what the
// dialogs, the end-of-check messages and the live-spelling menu show. GetUIString
// (spell_base.h) answers them and lets OnGetString replace each.
#pragma once

#include "engine/spell_base.h"

namespace lexium {

// The identifiers, from lsLiveSpelling to lsConfigSpellingOptions. Texts holding "%s" take
// one argument (FormatUIText).
enum : TSpellLanguageString {
  lsLiveSpelling = 0,
  // The option set, in the order of its members after lsLiveSpelling.
  lsLiveCorrect,
  lsIgnoreUpcase,
  lsIgnoreNumbers,
  lsIgnoreHTML,
  lsIgnoreInternet,
  lsIgnoreQuoted,
  lsIgnoreAbbreviations,
  lsPrimaryOnly,
  lsRepeatedWords,
  lsDUalCaps,
  lsUserOption,
  // The interactive check's messages.
  lsSpelling,
  lsEndMessage,
  lsWordsChecked,
  lsEndSelectionMessage,
  // Buttons.
  lsOK,
  lsCancel,
  lsClose,
  lsCustomDictionariesButton,
  lsEditDictionaryButton,
  lsAddedEditButton,
  lsAutoCorrectEditButton,
  lsExcludedEditButton,
  lsAddFolderButton,
  lsUseButton,
  lsStopUsingButton,
  lsMakeActiveButton,
  lsNewButton,
  lsRenameButton,
  lsDeleteButton,
  lsAddButton,
  lsChangeButton,
  lsRemoveButton,
  // Labels of the options dialog.
  lsOptionsGroup,
  lsMainDictionariesLabel,
  lsCustomDictionariesLabel,
  lsMSWordDictionariesLabel,
  lsQuotedLinesLabel,
  lsDictionaryFoldersLabel,
  lsInUseMark,
  lsActiveMark,
  // The custom dictionaries dialog.
  lsCustomDictionariesTitle,
  lsDictionaryNameLabel,
  lsNoNameGiven,
  lsBadName,
  lsNameExists,
  lsNoDictionarySelected,
  lsCannotCreate,
  lsCannotRename,
  lsCannotDelete,
  lsCannotBeActive,
  lsCannotOpenDictionary,
  lsConfirmDelete,
  // The dictionary editor.
  lsEditDictionaryTitle,
  lsAddedWordsKind,
  lsExcludedWordsKind,
  lsAutoCorrectKind,
  lsEntryKindLabel,
  lsEntriesLabel,
  lsWordLabel,
  lsReplacementLabel,
  lsNoWordGiven,
  lsNoReplacementGiven,
  lsNoEntrySelected,
  lsWordNotStored,
  lsEntryExists,
  lsCannotSaveDictionary,
  // The folder picker.
  lsSelectFolderTitle,
  lsFolderLabel,
  lsNoFolderGiven,
  lsFolderMissing,
  lsFolderAlreadySearched,
  // The spelling dialog.
  lsNotInDictionaryLabel,
  lsRepeatedWordLabel,
  lsSentenceLabel,
  lsSuggestionsLabel,
  lsChangeToLabel,
  lsIgnoreOnceButton,
  lsIgnoreAllButton,
  lsAddToDictionaryButton,
  lsChangeAllButton,
  lsAutoCorrectButton,
  lsUndoButton,
  lsHelpButton,         // not shown by our dialogs
  lsOptionsButton,      // not shown by our dialogs
  lsResumeButton,       // not shown by our dialogs
  // Parts of the pack's options dialog and live-spelling menu that ours do not show.
  lsResetDefaultsButton,
  lsBrowseButton,
  lsDownloadDictionariesLink,
  lsEditDictionariesLink,
  lsNoSuggestions,
  lsPopupIgnore,
  lsPopupIgnoreAll,
  lsPopupAddToDictionary,
  lsPopupSpelling,
  lsConfigSpellingOptions,
};
static_assert(lsConfigSpellingOptions == 96, "97 identifiers, as handlers number them");

// How many identifiers there are.
constexpr TSpellLanguageString kSpellLanguageStringCount = lsConfigSpellingOptions + 1;

// The language table's text; languages without a table of their own, and identifiers out
// of range, answer the English text (empty for an unknown identifier).
AnsiString LanguageTableText(TSpellLanguageType language, TSpellLanguageString id);

// The refusal of a dictionary name that begins with a dot. The identifiers are a fixed set
// that handlers of OnGetString know, so this text has none and is not asked for.
AnsiString NameBeginsWithDotText(const AnsiString& name);

// The text with its first "%s" replaced by the argument.
AnsiString FormatUIText(const AnsiString& text, const AnsiString& argument);

// GetUIString of the identifier, as it stands: a "%s" in a handler's text is kept.
AnsiString UIText(TLexiumSpellBase& spell, TSpellLanguageString id);
// GetUIString of an identifier whose text takes a value, with the value filled in.
AnsiString UIText(TLexiumSpellBase& spell, TSpellLanguageString id, const AnsiString& argument);

// The text of a label as the caption of the list or edit it names: a control shows its
// caption followed by a colon of its own, so the text's colon is dropped.
AnsiString FieldCaption(TLexiumSpellBase& spell, TSpellLanguageString id);

// The caption of an option of the set: its text, or for the user options soUser1 to
// soUser4 the caption the application gave (ConfigUserOption1 .. 4), else a numbered one.
AnsiString OptionCaption(TLexiumSpellBase& spell, TSpellOption option);

}  // namespace lexium
