// The pack's spelling dialog, as the whole-text check shows it: the line of the word it
// stopped at (editable, the word selected), the suggestions, the word to change to, and
// the buttons that send the check's commands through the bridge control. It is a plain
// form of platform/forms.h, so the terminal renderer and the scripted loop drive it.
#pragma once

#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "platform/forms.h"

namespace lexium {

class TSpellDialog : public platform::TForm {
 public:
  explicit TSpellDialog(TComponent* Owner);

  TConfigurationDialogCtrl* DialogCtrl = nullptr;
  platform::TLabel* LabelKind = nullptr;
  platform::TEdit* EditLine = nullptr;
  platform::TListBox* ListSuggestions = nullptr;
  platform::TEdit* EditChangeTo = nullptr;
  platform::TButton* ButtonIgnoreOnce = nullptr;
  platform::TButton* ButtonIgnoreAll = nullptr;
  platform::TButton* ButtonAdd = nullptr;
  platform::TButton* ButtonChange = nullptr;
  platform::TButton* ButtonChangeAll = nullptr;
  platform::TButton* ButtonAutoCorrect = nullptr;
  platform::TButton* ButtonUndo = nullptr;
  platform::TButton* ButtonCancel = nullptr;

  // The stop the check told the bridge control of.
  void PromptWord(const AnsiString& Word, bool Repeated);
  // The line as shown at the stop (the parser's line without its trailing blanks) and
  // where the word starts in it.
  const AnsiString& ShownLine() const { return shown_line_; }
  std::int32_t WordStart() const { return word_start_; }

 private:
  void Change();
  void UpdateButtons();
  // A text of the dialog, as the component's GetUIString gives it.
  AnsiString DialogText(TSpellLanguageString id);
  AnsiString ChosenReplacement() const { return EditChangeTo->Text(); }

  AnsiString word_;
  bool repeated_ = false;
  AnsiString shown_line_;
  std::int32_t word_start_ = 0;
};

}  // namespace lexium
