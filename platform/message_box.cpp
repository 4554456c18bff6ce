/*
 * Shows modal boxes through the installed backend, or the platform's native one when none is
 * installed. The terminal backend prints a note to the error stream without waiting, but asks a
 * choice on the message loop's terminal streams until a reply fits. The recording backend logs
 * each box and answers choices from its queue. Both treat a box without Yes, No or Cancel as a
 * note.
 */
#include "platform/message_box.h"

#include <iostream>
#include <string>

#include "platform/forms.h"
#include "platform/message_loop.h"

namespace platform {
namespace {

const char* TypeName(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return "warning";
    case mtError: return "error";
    case mtInformation: return "information";
    case mtConfirmation: return "question";
    case mtCustom: break;
  }
  return "message";
}

class TerminalBoxes final : public IMessageBoxes {
 public:
  void ShowMessage(const AnsiString& text) override {
    std::cerr << "[message] " << AnsiToUtf8(text) << "\n";
  }
  // A box with only OK is a note; a choice is asked on the terminal, and an ended input
  // closes the box.
  int MessageDlg(const AnsiString& caption, const AnsiString& text, TMsgDlgType type,
                 TMsgDlgButtons buttons) override {
    if ((buttons & (mbYes | mbNo | mbCancel)) == 0) {
      std::cerr << "[" << TypeName(type) << "] " << AnsiToUtf8(caption) << ": " << AnsiToUtf8(text)
                << "\n";
      return mrOk;
    }
    std::ostream& out = TerminalOutput();
    out << "[" << TypeName(type) << "] " << AnsiToUtf8(caption) << ": " << AnsiToUtf8(text) << "\n";
    std::string choices;
    if (buttons & mbYes) choices += " y=Yes";
    if (buttons & mbNo) choices += " n=No";
    if (buttons & mbOK) choices += " o=OK";
    if (buttons & mbCancel) choices += " c=Cancel";
    for (;;) {
      // The early return for notes leaves at least one choice here, so there is a leading blank
      // for substr(1) to drop.
      out << "answer (" << choices.substr(1) << "): " << std::flush;
      std::string line;
      if (!std::getline(TerminalInput(), line)) {
        out << "\n";
        return ClosedBoxAnswer(buttons);
      }
      // Only the first character counts, in either case. An empty line becomes a blank, which fits
      // no button, so the question is asked again.
      const char c = line.empty() ? ' ' : static_cast<char>(AnsiLowerChar(line[0]));
      if (c == 'y' && (buttons & mbYes)) return mrYes;
      if (c == 'n' && (buttons & mbNo)) return mrNo;
      if (c == 'o' && (buttons & mbOK)) return mrOk;
      if (c == 'c' && (buttons & mbCancel)) return mrCancel;
    }
  }
};

// Not owned: an installed backend must outlive its use, or be replaced first.
IMessageBoxes* g_boxes = nullptr;

}  // namespace

IMessageBoxes& TerminalMessageBoxes() {
  static TerminalBoxes terminal;
  return terminal;
}

IMessageBoxes& MessageBoxes() { return g_boxes ? *g_boxes : NativeMessageBoxes(); }

void SetMessageBoxes(IMessageBoxes* boxes) { g_boxes = boxes; }

// Cancel goes before No: Yes, No and Cancel give mrCancel, Yes and No give mrNo.
int ClosedBoxAnswer(TMsgDlgButtons buttons) {
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  return mrOk;
}

int RecordingMessageBoxes::MessageDlg(const AnsiString& caption, const AnsiString& text,
                                      TMsgDlgType type, TMsgDlgButtons buttons) {
  // Recorded before the answer is looked up, so a box that throws ScriptRanDry is still listed.
  shown.push_back(text);
  dialogs.push_back({caption, text, type, buttons});
  if ((buttons & (mbYes | mbNo | mbCancel)) == 0) return mrOk;  // a note needs no answer
  if (answers.empty()) throw ScriptRanDry();
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace platform
