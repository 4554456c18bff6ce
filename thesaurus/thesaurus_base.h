// The thesaurus component: owns the thesaurus data file object (thesaurus_file.h) and a
// tokenizer (engine/parsing_engine.h), turns its Filename setting into the data file's
// name, and carries the settings and events of the thesaurus dialog. The dialog itself
// belongs to the component pack's user interface and is not built here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/parsing_engine.h"
#include "platform/component.h"
#include "platform/string_list.h"
#include "thesaurus/thesaurus_file.h"

namespace lexium {

enum TDialogDoubleClickAction {
  dcaNone,     // a double click in the dialog does nothing
  dcaReplace,  // it takes the word as the replacement
  dcaLookup,   // it looks the word up
};

// Scoped: the spelling component has a language type of its own with the same member names.
enum class TThesaurusLanguageType {
  ltEnglish,
  ltSwedish,
  ltGerman,
  ltRussian,
  ltCzech,
  ltDanish,
  ltNorwegianBok,
  ltPolish,
  ltItalian,
  ltEstonian,
  ltFrench,
  ltSpanish,
  ltBrPort,
  ltHebrew,
  ltHungarian,
};

// The dialog's commands; a set of them is a mask of bits 0 to 4.
enum TThesaurusDialogCommand {
  tdcLookedUp,  // the list of words looked up
  tdcPrevious,  // back to the previous word
  tdcLookup,    // look the chosen word up
  tdcReplace,   // take the chosen word
  tdcClose,     // close the dialog
};
using TThesaurusDialogCommands = std::uint8_t;
constexpr TThesaurusDialogCommands kAllThesaurusDialogCommands = 0x1F;
constexpr TThesaurusDialogCommands DialogCommand(TThesaurusDialogCommand c) {
  return static_cast<TThesaurusDialogCommands>(1u << c);
}

// Index of one of the dialog's texts in the pack's language tables.
using TThesaurusLanguageString = std::int32_t;

using TCustomThesaurusDialogEvent =
    std::function<void(platform::TObject* Sender, platform::TObject*& ThesaurusForm, bool Create)>;
using TPromptLookupEvent =
    std::function<void(platform::TObject* Sender, const AnsiString& Word,
                       const platform::TObjectList<TThesaurusEntry>& ContextList)>;
using TPromptContextEvent =
    std::function<void(platform::TObject* Sender, platform::TStringList& Words)>;
using TThesaurusGetStringEvent = std::function<void(
    platform::TObject* Sender, TThesaurusLanguageString LanguageString, AnsiString& Text)>;

class TLexiumThesaurusBase : public platform::TComponent {
 public:
  explicit TLexiumThesaurusBase(platform::TComponent* owner);
  // Frees the data file object (its data and last entries), then the tokenizer.
  ~TLexiumThesaurusBase() override;

  const AnsiString& Filename() const { return filename_; }
  // Stores the raw setting; outside a form designer hands the expanded name to the file.
  virtual void ChangeFilename(const AnsiString& value);
  // Owns the engine in place of the current one; null, or the engine it owns, changes
  // nothing.
  virtual void SetParsingEngine(TParsingEngine* engine);

  TParsingEngine* Tokenizer() const { return tokenizer_.get(); }
  TThesaurusFile* ThesaurusFile() const { return thesaurus_file_.get(); }

  bool SortedLists() const { return sorted_lists_; }
  void SetSortedLists(bool value) { sorted_lists_ = value; }
  TDialogDoubleClickAction DoubleClickAction() const { return double_click_action_; }
  void SetDoubleClickAction(TDialogDoubleClickAction value) { double_click_action_ = value; }
  TThesaurusLanguageType UILanguage() const { return ui_language_; }
  void SetUILanguage(TThesaurusLanguageType value) { ui_language_ = value; }
  TThesaurusDialogCommands CommandsEnabled() const { return commands_enabled_; }
  void SetCommandsEnabled(TThesaurusDialogCommands value) { commands_enabled_ = value; }
  TThesaurusDialogCommands CommandsVisible() const { return commands_visible_; }
  void SetCommandsVisible(TThesaurusDialogCommands value) { commands_visible_ = value; }
  const AnsiString& HelpFile() const { return help_file_; }
  void SetHelpFile(const AnsiString& value) { help_file_ = value; }
  std::int32_t HelpCtxThesaurusDialog() const { return help_ctx_thesaurus_dialog_; }
  void SetHelpCtxThesaurusDialog(std::int32_t value) { help_ctx_thesaurus_dialog_ = value; }
  AnsiString Version() const;
  void SetVersion(const AnsiString&) {}  // read-only in effect; never stored

  TCustomThesaurusDialogEvent OnCreateThesaurusDialog;
  TPromptLookupEvent OnPromptLookup;
  TPromptContextEvent OnPromptContext;
  platform::TNotifyEvent OnBeforeChange;
  TThesaurusGetStringEvent OnGetString;

 private:
  // Members die in reverse order: the file object before the tokenizer.
  std::unique_ptr<TParsingEngine> tokenizer_;
  std::unique_ptr<TThesaurusFile> thesaurus_file_;
  AnsiString filename_;
  bool sorted_lists_ = false;
  TDialogDoubleClickAction double_click_action_ = dcaReplace;
  TThesaurusLanguageType ui_language_ = TThesaurusLanguageType::ltEnglish;
  TThesaurusDialogCommands commands_enabled_ = kAllThesaurusDialogCommands;
  TThesaurusDialogCommands commands_visible_ = kAllThesaurusDialogCommands;
  AnsiString help_file_;
  std::int32_t help_ctx_thesaurus_dialog_ = 0;
};

// The class of the options window's instance: the pack's descendant, which changes only
// how the dialog is created.
class TLexiumThesaurus : public TLexiumThesaurusBase {
 public:
  explicit TLexiumThesaurus(platform::TComponent* owner) : TLexiumThesaurusBase(owner) {}

  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool value) { parent_font_ = value; }

  TCustomThesaurusDialogEvent OnCreateLexiumDialog;

 private:
  bool parent_font_ = false;
};

}  // namespace lexium
