// The terminal backends of forms and of the message loop: one renderer for every form, so
// a dialog only builds its controls. Each message prints the topmost shown form, its
// visible controls numbered, and reads one line that acts on one control.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/message_loop.h"

namespace platform {
namespace {

bool Actionable(TComponent* c) {
  return dynamic_cast<TButton*>(c) || dynamic_cast<TCheckBox*>(c) || dynamic_cast<TListBox*>(c) ||
         dynamic_cast<TCustomEdit*>(c);
}

void Collect(const TComponent& root, std::vector<TControl*>& out) {
  for (int i = 0; i < root.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(root.Components(i));
    if (control && control->Visible) out.push_back(control);
    if (root.Components(i)->ComponentCount()) Collect(*root.Components(i), out);
  }
}

// The edit's text with its selection in brackets, one output line per text line.
void PrintEdit(std::ostream& out, const TCustomEdit& edit, const char* indent) {
  const AnsiString& text = edit.Text();
  const int sel_end = edit.SelStart() + edit.SelLength();
  std::string shown;
  for (int i = 0; i <= edit.TextLength(); ++i) {
    if (edit.SelLength() > 0 && i == edit.SelStart()) shown += '[';
    if (edit.SelLength() > 0 && i == sel_end) shown += ']';
    if (i < edit.TextLength()) shown += text[static_cast<std::size_t>(i)];
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = shown.find("\r\n", start);
    out << indent << "| " << AnsiToUtf8(shown.substr(start, end == std::string::npos ? end : end - start))
        << "\n";
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

void Print(std::ostream& out, TForm& form, const std::vector<TControl*>& controls) {
  out << "== " << AnsiToUtf8(form.Caption) << " ==\n";
  int number = 0;
  for (TControl* c : controls) {
    const std::string caption = AnsiToUtf8(c->Caption.empty() ? c->Name() : c->Caption);
    if (!Actionable(c)) {
      if (dynamic_cast<TLabel*>(c) && !c->Caption.empty()) out << "  " << AnsiToUtf8(c->Caption) << "\n";
      if (dynamic_cast<TGroupBox*>(c) && !c->Caption.empty())
        out << "  -- " << AnsiToUtf8(c->Caption) << " --\n";
      continue;
    }
    out << "  " << ++number << ") ";
    if (auto* box = dynamic_cast<TCheckBox*>(c)) {
      out << "[" << (box->Checked ? 'x' : ' ') << "] " << caption;
    } else if (dynamic_cast<TButton*>(c)) {
      out << "<" << caption << ">";
    } else if (auto* list = dynamic_cast<TListBox*>(c)) {
      out << caption << ":";
      for (int i = 0; i < list->Items.Count(); ++i)
        out << (i == 0 ? " " : ", ") << i + 1 << (i == list->ItemIndex ? "*" : "") << " "
            << AnsiToUtf8(list->Items[i]);
      if (list->Items.Empty()) out << " (empty)";
    } else if (auto* edit = dynamic_cast<TCustomEdit*>(c)) {
      out << caption << ":";
      if (!c->Enabled) out << " (disabled)";
      out << "\n";
      PrintEdit(out, *edit, "       ");
      continue;
    }
    if (!c->Enabled) out << " (disabled)";
    out << "\n";
  }
  out << "N: press or toggle, N K: pick entry K, N TEXT: type (\\n: new line), empty line: close\n> "
      << std::flush;
}

AnsiString EditText(const std::string& typed) {
  AnsiString text = Utf8ToAnsi(typed);
  for (std::size_t at = text.find("\\n"); at != AnsiString::npos; at = text.find("\\n", at + 2))
    text.replace(at, 2, "\r\n");
  return text;
}

// One line of the person's input on one control.
void Act(std::ostream& out, TControl& c, const std::string& argument) {
  if (!c.Enabled) {
    out << "(that control is disabled)\n";
    return;
  }
  if (auto* box = dynamic_cast<TCheckBox*>(&c)) {
    box->Toggle();
  } else if (auto* button = dynamic_cast<TButton*>(&c)) {
    button->Click();
  } else if (auto* list = dynamic_cast<TListBox*>(&c)) {
    try {
      list->Select(std::stoi(argument) - 1);
    } catch (const std::exception&) {
      out << "(give the entry's number after the list's)\n";
    }
  } else if (auto* edit = dynamic_cast<TCustomEdit*>(&c)) {
    if (edit->ReadOnly) return;
    // Typed as '?'s the text would name something else: nothing is typed at all.
    if (!Utf8FitsAnsi(argument))
      out << "(\"" << argument << "\" holds characters outside Windows-1252, which words and "
          << "names here cannot hold: not typed)\n";
    else
      edit->SetText(EditText(argument));
  }
}

class TerminalLoop final : public IMessageLoop {
 public:
  void HandleMessage() override {
    TForm* form = TopmostForm();
    if (!form) throw MessageLoopEnded("no window is shown that could be answered");
    std::ostream& out = TerminalOutput();
    std::vector<TControl*> controls;
    Collect(*form, controls);
    std::vector<TControl*> numbered;
    for (TControl* c : controls)
      if (Actionable(c)) numbered.push_back(c);
    Print(out, *form, controls);
    std::string line;
    if (ended_ || !std::getline(TerminalInput(), line)) {
      ended_ = true;
      out << "\n";
      form->Close();  // as the title bar's close button
      if (TopmostForm() == form && form->Visible && !form->Modal())
        throw MessageLoopEnded("the input ended");
      if (form->Modal() && form->ModalResult == mrNone) throw MessageLoopEnded("the input ended");
      return;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      form->Close();
      return;
    }
    std::size_t used = 0;
    unsigned long n = 0;
    try {
      n = std::stoul(line, &used);
    } catch (const std::exception&) {
      out << "(start with a control's number)\n";
      return;
    }
    if (n < 1 || n > numbered.size()) {
      out << "(no control " << n << ")\n";
      return;
    }
    const std::string argument = used < line.size() ? line.substr(used + 1) : std::string();
    Act(out, *numbered[n - 1], argument);
  }

 private:
  bool ended_ = false;
};

class TerminalBackend final : public IFormBackend {
 public:
  void FormShown(TForm& form) override {
    // Whoever runs the message loop shows it; a modal form runs its own.
    if (MessageLoopOwned() || form.Modal()) return;
    // Without a person at the terminal the window is only shown, never answered; the note
    // goes with the message boxes, so that it never mixes with a program's own output.
    if (&TerminalInput() == &std::cin && !StandardInputIsTerminal()) {
      std::cerr << "== " << AnsiToUtf8(form.Caption) << " == (shown)\n";
      return;
    }
    try {
      // Only the form's address is compared: a form freed on closing is never touched.
      const TForm* shown = &form;
      ProcessMessagesUntil([shown] {
        const auto& forms = ShownForms();
        return std::find(forms.begin(), forms.end(), shown) == forms.end();
      });
    } catch (const MessageLoopEnded&) {
    }
  }
  void FormHidden(TForm&) override {}
};

}  // namespace

IMessageLoop& TerminalMessageLoop() {
  static TerminalLoop loop;
  return loop;
}

IFormBackend& TerminalFormBackend() {
  static TerminalBackend backend;
  return backend;
}

}  // namespace platform
