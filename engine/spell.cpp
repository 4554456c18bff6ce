/*
 * Follows a configuration change or a newly assigned word-check handler with a redraw of the
 * live-spelling controls.
 */
#include "engine/spell.h"

namespace lexium {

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
