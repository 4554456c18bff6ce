// The spelling component classes the options window holds: TLexiumSpellDialogs adds the
// pack's dialogs to TLexiumSpellBase (spell_base.h), TLexiumSpell its live spelling. Here
// the dialogs are stand-ins that show nothing; the live-spelling controls list is empty.
#pragma once

#include "engine/spell_base.h"

namespace lexium {

// Which of the pack's two options dialogs is shown.
enum TSpellConfigDialogType : std::uint8_t {
  cdtOffice = 0,   // the Office-style dialog
  cdtClassic = 1,  // the classic dialog
};

class TLexiumSpellDialogs : public TLexiumSpellBase {
 public:
  explicit TLexiumSpellDialogs(TComponent* Owner);

  void ChangeUILanguage(TSpellLanguageType value) override;
  void DoShowConfigDialog(TComponent* AOwner) override;
  void DoShowCustomDictionariesDialog(TComponent* AOwner) override;
  void DoShowEditCustomDictionaryDialog(TComponent* AOwner,
                                        TCustomDictionary* CustomDictionary) override;
  void DoShowAddDictionaryDir(TComponent* AOwner) override;

  TSpellConfigDialogType ConfigDialogType = cdtOffice;
};

class TLexiumSpell : public TLexiumSpellDialogs {
 public:
  explicit TLexiumSpell(TComponent* Owner);

  void DoConfigChanged() override;
  void ChangeOnWordCheck(const TWordCheckEvent& value) override;

 protected:
  // Redraws the live-spelling controls; none are registered in this system.
  virtual void RefreshLiveControls() {}
};

}  // namespace lexium
