// The spelling component class the options window holds: TLexiumSpell adds live spelling
// to TLexiumSpellDialogs (spell_dialogs.h), which adds the pack's dialogs to
// TLexiumSpellBase (spell_base.h). The live-spelling controls list is empty here.
#pragma once

#include "engine/dialogs/spell_dialogs.h"

namespace lexium {

class TLexiumSpell : public TLexiumSpellDialogs {
 public:
  explicit TLexiumSpell(TComponent* Owner);

  void DoConfigChanged() override;
  void ChangeOnWordCheck(const TWordCheckEvent& value) override;

  // Live spelling's timings, in milliseconds (TimingBadTimeCount is a count).
  int TimingWindow = 800;
  int TimingBadTimeCount = 2;
  int TimingNoActivityRestart = 1600;
  int TimingCutoff = 300;

 protected:
  // Redraws the live-spelling controls; none are registered in this system.
  virtual void RefreshLiveControls() {}
};

}  // namespace lexium
