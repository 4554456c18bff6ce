#include "platform/forms.h"

#include "platform/message_box.h"

#include <iostream>
#include <string>
#include <vector>

namespace platform {
namespace {

IFormBackend* g_backend = nullptr;

void Collect(TComponent& root, std::vector<TCheckBox*>& boxes, std::vector<TButton*>& buttons) {
  for (int i = 0; i < root.ComponentCount(); ++i) {
    TComponent* c = root.Components(i);
    if (auto* box = dynamic_cast<TCheckBox*>(c); box && box->Visible) boxes.push_back(box);
    if (auto* button = dynamic_cast<TButton*>(c); button && button->Visible) buttons.push_back(button);
  }
}

// A person at a terminal: the form is listed, a number toggles a check box, a letter
// presses a button, an empty line closes the window with its title bar button.
class TerminalBackend final : public IFormBackend {
 public:
  void FormShown(TForm& form) override {
    if (active_) return;  // a form shown from its own handlers is already on screen
    // Without a person at the terminal the window is only shown, never answered; the note
    // goes with the message boxes, so that it never mixes with a program's own output.
    if (!StandardInputIsTerminal()) {
      std::cerr << "== " << form.Caption << " == (shown)\n";
      return;
    }
    active_ = true;
    while (form.Visible) {
      std::vector<TCheckBox*> boxes;
      std::vector<TButton*> buttons;
      Collect(form, boxes, buttons);
      std::cout << "== " << form.Caption << " ==\n";
      for (std::size_t i = 0; i < boxes.size(); ++i)
        std::cout << "  " << i + 1 << " [" << (boxes[i]->Checked ? 'x' : ' ') << "] "
                  << boxes[i]->Caption << "\n";
      for (std::size_t i = 0; i < buttons.size(); ++i)
        std::cout << "  " << static_cast<char>('a' + i) << ") " << buttons[i]->Caption << "\n";
      std::cout << "toggle a box by number, press a button by letter, empty line closes: "
                << std::flush;
      std::string line;
      if (!std::getline(std::cin, line) || line.empty()) {
        form.Close();
        break;
      }
      if (line[0] >= 'a' && line[0] < static_cast<char>('a' + buttons.size())) {
        buttons[static_cast<std::size_t>(line[0] - 'a')]->Click();
      } else {
        try {
          const std::size_t n = std::stoul(line);
          if (n >= 1 && n <= boxes.size()) boxes[n - 1]->Checked = !boxes[n - 1]->Checked;
        } catch (const std::exception&) {
        }
      }
    }
    active_ = false;
  }
  void FormHidden(TForm&) override {}

 private:
  bool active_ = false;
};

}  // namespace

IFormBackend& TerminalFormBackend() {
  static TerminalBackend backend;
  return backend;
}

IFormBackend& FormBackend() { return g_backend ? *g_backend : NativeFormBackend(); }
void SetFormBackend(IFormBackend* backend) { g_backend = backend; }

void TButton::Click() {
  if (!OnClick) return;
  try {
    OnClick(this);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  } catch (...) {
    ShowMessage("An unexpected error occurred.");
  }
}

void TForm::Show() {
  Visible = true;
  FormBackend().FormShown(*this);
}

void TForm::Hide() {
  if (!Visible) return;
  Visible = false;
  FormBackend().FormHidden(*this);
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caHide || action == caFree) Hide();
}

}  // namespace platform
