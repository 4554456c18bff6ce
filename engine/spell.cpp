#include "engine/spell.h"

namespace lexium {

TLexiumSpellDialogs::TLexiumSpellDialogs(TComponent* Owner) : TLexiumSpellBase(Owner) {
  FUIType = suiDialog;
}

void TLexiumSpellDialogs::ChangeUILanguage(TSpellLanguageType value) {
  TLexiumSpellBase::ChangeUILanguage(value);
  // The pack picks its dialog style with the language; both styles look alike here.
}

// An assigned event is the dialog; otherwise the pack's form would be shown here, and this
// system has none to show.
void TLexiumSpellDialogs::DoShowConfigDialog(TComponent* AOwner) {
  TLexiumSpellBase::DoShowConfigDialog(AOwner);
  if (OnShowConfigDialog) return;
  PromoteBusiestDictionary();
}

void TLexiumSpellDialogs::DoShowCustomDictionariesDialog(TComponent* AOwner) {
  TLexiumSpellBase::DoShowCustomDictionariesDialog(AOwner);
}

void TLexiumSpellDialogs::DoShowEditCustomDictionaryDialog(TComponent* AOwner,
                                                           TCustomDictionary* CustomDictionary) {
  TLexiumSpellBase::DoShowEditCustomDictionaryDialog(AOwner, CustomDictionary);
  if (OnShowEditCustomDictionaryDialog) return;
  ApplyConfigurationChange(true);
}

void TLexiumSpellDialogs::DoShowAddDictionaryDir(TComponent* AOwner) {
  TLexiumSpellBase::DoShowAddDictionaryDir(AOwner);
}

TLexiumSpell::TLexiumSpell(TComponent* Owner) : TLexiumSpellDialogs(Owner) {}

void TLexiumSpell::DoConfigChanged() {
  TLexiumSpellDialogs::DoConfigChanged();
  RefreshLiveControls();
}

void TLexiumSpell::ChangeOnWordCheck(const TWordCheckEvent& value) {
  TLexiumSpellDialogs::ChangeOnWordCheck(value);
  RefreshLiveControls();
}

}  // namespace lexium
