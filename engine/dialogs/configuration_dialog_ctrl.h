// The bridge control of the pack's dialogs: a non-visual component on a dialog form
// through which the form reaches the spelling component (AttachDialogControl binds it).
// The spelling dialog learns each stop of a check from its OnPromptWord and answers with
// one bridge operation per command.
#pragma once

#include "engine/spell_base.h"

namespace lexium {

class TConfigurationDialogCtrl : public platform::TComponent {
 public:
  explicit TConfigurationDialogCtrl(TComponent* Owner) : TComponent(Owner) {}

  TLexiumSpellBase* LexiumSpell() const { return spell_; }
  // Takes the component only when it has none yet; raises OnConfigurationAvailable.
  void SetLexiumSpell(TLexiumSpellBase* Spell);
  // The component lets the form go (or goes itself): the control holds it no longer.
  void ReleaseLexiumSpell(const TLexiumSpellBase* Spell) {
    if (spell_ == Spell) spell_ = nullptr;
  }
  TCustomDictionary* CustomDictionary() const { return dictionary_; }
  // Raises OnCustomDictionaryAvailable for a dictionary.
  void SetCustomDictionary(TCustomDictionary* Dictionary);

  TNotifyEvent OnConfigurationAvailable;
  TNotifyEvent OnCustomDictionaryAvailable;
  // A stop of the check: Sender the spelling component, the word (for a repeated word the
  // word, a space and the word again) and whether it is a repeated word.
  TWordPromptEvent OnPromptWord;

  // The commands; nothing without a component.
  void CommandIgnore();
  void CommandIgnoreOnce();
  void CommandIgnoreAll();
  void CommandChange(const AnsiString& Replacement);
  void CommandChangeEdited(const AnsiString& EditedLine);
  void CommandChangeAll(const AnsiString& Replacement);
  void CommandAdd();
  void CommandAutoCorrect(const AnsiString& Replacement);
  void CommandUndo();
  void CommandDeleteRepeated();
  void CommandResume();
  void CommandCancel();

  // What the dialog shows at a stop.
  bool CanUndo() const;
  bool RepeatPrompt() const;
  TControlParser* CurrentParser() const;
  void GetSuggestions(const AnsiString& Word, TStringList& List) const;

 private:
  template <class F>
  void Send(F command) const {
    if (spell_) command(*spell_);
  }
  TLexiumSpellBase* spell_ = nullptr;         // not owned
  TCustomDictionary* dictionary_ = nullptr;  // not owned
};

}  // namespace lexium
