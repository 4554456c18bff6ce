// TLexiumSpellDialogs: the spelling component with the pack's dialogs. Its four dialog
// hooks show the options dialog, the custom dictionaries dialog, the dictionary editor and
// the folder picker (the forms in options_dialog_form.h, custom_dictionaries_form.h,
// dictionary_editor_form.h, folder_picker_form.h) unless an event takes their place, and it
// holds the settings only those dialogs read. spell.h adds live spelling on top.
#pragma once

#include "engine/spell_base.h"
#include "platform/forms.h"
#include "platform/graphics.h"

namespace lexium {

// Which of the pack's dialog styles is shown.
enum TSpellDialogType : std::uint8_t {
  sdOffice = 0,   // the Office-style dialogs
  sdClassic = 1,  // the classic ones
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
  // Answers whether the options dialog was confirmed.
  bool ShowOptionsDialog() override;

  // The dialog settings.
  TSpellDialogType DialogTypeSpelling = sdOffice;
  TSpellDialogType DialogTypeConfiguration = sdOffice;
  platform::TColor DialogMisspelledWordColor = platform::clRed;
  platform::TFontStyles DialogMisspelledWordStyle = platform::fsBold;
  platform::TFont UILanguageFontControls = DefaultUIFont();
  platform::TFont UILanguageFontText = DefaultUIFont();
  bool UILanguageUseFonts = false;
  bool ParentFont = false;
  bool DoubleBuffered = false;
  AnsiString URLDownloadDictionaries =
      "https://www.lexium-software.test/dl-dictionaries.htm?app=%AppName%";
  AnsiString URLEditDictionaries =
      "https://www.lexium-software.test/ed-dictionaries.htm?app=%AppName%";

  // The kind of entry the next dictionary editor opens on (kIgnoreEntry, kExcludeEntry,
  // kAutoCorrectEntry); the options dialog's edit buttons set it.
  char EditorEntryKind = 'I';

  static platform::TFont DefaultUIFont();

 private:
  bool config_confirmed_ = false;
};

class TConfigurationDialogCtrl;

// The bridge control of a dialog form, "DialogCtrl", through which AttachDialogControl
// hands the form the component.
TConfigurationDialogCtrl* AddDialogCtrl(platform::TForm& form);

// Shows and enables one control of a dialog as the component's CommandsVisible and
// CommandsEnabled say for its command.
void ApplyDialogCommand(const TLexiumSpellBase& spell, platform::TControl& control,
                        TSpellDialogCommand command);

}  // namespace lexium
