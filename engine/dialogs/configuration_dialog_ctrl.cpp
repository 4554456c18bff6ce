#include "engine/dialogs/configuration_dialog_ctrl.h"

namespace lexium {

void TConfigurationDialogCtrl::SetLexiumSpell(TLexiumSpellBase* Spell) {
  if (spell_ || !Spell) return;
  spell_ = Spell;
  if (OnConfigurationAvailable) OnConfigurationAvailable(this);
}

void TConfigurationDialogCtrl::SetCustomDictionary(TCustomDictionary* Dictionary) {
  dictionary_ = Dictionary;
  if (Dictionary && OnCustomDictionaryAvailable) OnCustomDictionaryAvailable(this);
}

void TConfigurationDialogCtrl::CommandIgnore() { Send([](auto& s) { s.CommandIgnore(); }); }
void TConfigurationDialogCtrl::CommandIgnoreOnce() { Send([](auto& s) { s.CommandIgnoreOnce(); }); }
void TConfigurationDialogCtrl::CommandIgnoreAll() { Send([](auto& s) { s.CommandIgnoreAll(); }); }
void TConfigurationDialogCtrl::CommandChange(const AnsiString& R) {
  Send([&R](auto& s) { s.CommandChange(R); });
}
void TConfigurationDialogCtrl::CommandChangeEdited(const AnsiString& L) {
  Send([&L](auto& s) { s.CommandChangeEdited(L); });
}
void TConfigurationDialogCtrl::CommandChangeAll(const AnsiString& R) {
  Send([&R](auto& s) { s.CommandChangeAll(R); });
}
void TConfigurationDialogCtrl::CommandAdd() { Send([](auto& s) { s.CommandAdd(); }); }
void TConfigurationDialogCtrl::CommandAutoCorrect(const AnsiString& R) {
  Send([&R](auto& s) { s.CommandAutoCorrect(R); });
}
void TConfigurationDialogCtrl::CommandUndo() { Send([](auto& s) { s.CommandUndo(); }); }
void TConfigurationDialogCtrl::CommandDeleteRepeated() {
  Send([](auto& s) { s.CommandDeleteRepeated(); });
}
void TConfigurationDialogCtrl::CommandResume() { Send([](auto& s) { s.CommandResume(); }); }
void TConfigurationDialogCtrl::CommandCancel() { Send([](auto& s) { s.CommandCancel(); }); }

bool TConfigurationDialogCtrl::CanUndo() const { return spell_ && spell_->CanUndo(); }
bool TConfigurationDialogCtrl::RepeatPrompt() const { return spell_ && spell_->RepeatPrompt; }
TControlParser* TConfigurationDialogCtrl::CurrentParser() const {
  return spell_ ? spell_->CurrentParser : nullptr;
}
void TConfigurationDialogCtrl::GetSuggestions(const AnsiString& Word, TStringList& List) const {
  List.Clear();
  if (spell_) spell_->GetSuggestions(Word, List);
}

}  // namespace lexium
