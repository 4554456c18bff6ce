// Modal message boxes: a note with an OK button, and MessageDlg with an icon and a choice
// of buttons, answering the button pressed (mrOk, mrYes, ...). The terminal backend writes
// them for a person and reads the answer from the terminal; tests install a recording
// backend that answers from a queue. Each platform's selector (posix/posix_selectors.cpp,
// win32/win32_selectors.cpp) picks the default.
#pragma once

#include <deque>
#include <vector>

#include "platform/code_page.h"

namespace platform {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  virtual void ShowMessage(const AnsiString& text) = 0;
  // Answers mrOk, mrCancel, mrYes or mrNo (forms.h); a box closed without a choice
  // answers mrCancel, or mrNo when it has no Cancel button.
  virtual int MessageDlg(const AnsiString& caption, const AnsiString& text, TMsgDlgType type,
                         TMsgDlgButtons buttons) = 0;
};

IMessageBoxes& MessageBoxes();
void SetMessageBoxes(IMessageBoxes* boxes);  // nullptr restores the platform's
// On the terminal; the platform's own message boxes.
IMessageBoxes& TerminalMessageBoxes();
IMessageBoxes& NativeMessageBoxes();

inline void ShowMessage(const AnsiString& text) { MessageBoxes().ShowMessage(text); }
inline int MessageDlg(const AnsiString& caption, const AnsiString& text, TMsgDlgType type,
                      TMsgDlgButtons buttons) {
  return MessageBoxes().MessageDlg(caption, text, type, buttons);
}
// The answer of a box closed without pressing a button.
int ClosedBoxAnswer(TMsgDlgButtons buttons);

class RecordingMessageBoxes final : public IMessageBoxes {
 public:
  struct Dialog {
    AnsiString caption, text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
  };
  // Every text shown, by ShowMessage and by MessageDlg.
  std::vector<AnsiString> shown;
  std::vector<Dialog> dialogs;
  // The answers MessageDlg gives, in order; when none is left it throws ScriptRanDry.
  std::deque<int> answers;
  void ShowMessage(const AnsiString& text) override { shown.push_back(text); }
  int MessageDlg(const AnsiString& caption, const AnsiString& text, TMsgDlgType type,
                 TMsgDlgButtons buttons) override;
};

}  // namespace platform
