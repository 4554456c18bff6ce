// The terminal backends of forms and of the message loop: one renderer for every form, so
// a dialog only builds its controls. Each message prints the topmost shown form, its
// visible controls numbered, and reads one line that acts on one control.

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms.h"
#include "platform/message_loop.h"
#include "platform/terminal_text.h"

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

// A one-line text longer than this with a marked part (the spelling dialog's line at a stop)
// is shown as a window around the mark, so that a text of one paragraph per line does not
// fill the screen at every stop. Other texts are shown whole, and typing replaces them.
constexpr std::size_t kShownLineChars = 200;

struct Window {
  std::size_t begin, end;
};

// The part of the line [line_begin, line_end) that is shown: about kShownLineChars around
// the selection, its cut ends moved to a blank nearby, so that whole words are shown.
Window LineWindow(std::string_view text, std::size_t line_begin, std::size_t line_end,
                  std::size_t sel_begin, std::size_t sel_end) {
  if (line_end - line_begin <= kShownLineChars) return {line_begin, line_end};
  std::size_t begin = line_begin;
  const bool in_line = sel_begin >= line_begin && sel_begin <= line_end;
  if (in_line) {
    const std::size_t marked = std::min(sel_end, line_end) - sel_begin;
    const std::size_t margin = marked >= kShownLineChars ? 0 : (kShownLineChars - marked) / 2;
    begin = sel_begin - std::min(margin, sel_begin - line_begin);
  }
  std::size_t end = std::min(line_end, begin + kShownLineChars);
  begin = end - kShownLineChars;
  constexpr std::size_t kReach = 30;
  const std::size_t keep_begin = in_line ? sel_begin : end;
  const std::size_t keep_end = in_line ? std::min(sel_end, line_end) : begin;
  if (begin > line_begin) {
    const std::size_t blank = text.find(' ', begin);
    if (blank != std::string_view::npos && blank < begin + kReach && blank < keep_begin) begin = blank + 1;
  }
  if (end < line_end) {
    const std::size_t blank = text.rfind(' ', end);
    if (blank != std::string_view::npos && blank + kReach > end && blank >= keep_end && blank > begin) end = blank;
  }
  return {begin, end};
}

struct Selection {
  std::size_t begin, end;
  bool marked;
};

Selection SelectionOf(const TCustomEdit& edit) {
  const std::size_t size = edit.Text().size();
  const std::size_t begin = std::min<std::size_t>(static_cast<std::size_t>(std::max(edit.SelStart(), 0)), size);
  const std::size_t end =
      std::clamp<std::size_t>(begin + static_cast<std::size_t>(std::max(edit.SelLength(), 0)), begin, size);
  return {begin, end, edit.SelLength() > 0};
}

bool Windowed(const TCustomEdit& edit) {
  const AnsiString& text = edit.Text();
  return edit.SelLength() > 0 && text.size() > kShownLineChars && text.find("\r\n") == std::string::npos;
}

// The edit's text with its selection in brackets, one output line per text line, control
// characters written visibly; a long line as a window of it, its cut ends marked.
void PrintEdit(std::ostream& out, const TCustomEdit& edit, const char* indent) {
  const AnsiString& text = edit.Text();
  const Selection sel = SelectionOf(edit);
  const auto part = [&text](std::size_t a, std::size_t b) { return TerminalText(text.substr(a, b - a)); };
  std::size_t line_begin = 0;
  for (;;) {
    const std::size_t found = text.find("\r\n", line_begin);
    const std::size_t line_end = found == std::string::npos ? text.size() : found;
    const Window w = Windowed(edit) ? LineWindow(text, line_begin, line_end, sel.begin, sel.end)
                                    : Window{line_begin, line_end};
    const std::size_t s = std::clamp(sel.begin, w.begin, w.end);
    const std::size_t e = std::clamp(sel.end, w.begin, w.end);
    const bool open = sel.marked && sel.begin >= w.begin && sel.begin <= w.end;
    const bool close = sel.marked && sel.end >= w.begin && sel.end <= w.end;
    out << indent << "| " << (w.begin > line_begin ? "\u2026" : "") << part(w.begin, s)
        << (open ? "[" : "") << part(s, e) << (close ? "]" : "") << part(e, w.end)
        << (w.end < line_end ? "\u2026" : "") << "\n";
    if (found == std::string::npos) break;
    line_begin = found + 2;
  }
}

// Typing into an edit replaces what is shown: the window of a windowed text (what was
// typed is marked then, so the next window shows it), otherwise the whole text.
void TypeInto(TCustomEdit& edit, const AnsiString& typed) {
  if (!Windowed(edit)) {
    edit.SetText(typed);
    return;
  }
  const AnsiString text = edit.Text();
  const Selection sel = SelectionOf(edit);
  const Window w = LineWindow(text, 0, text.size(), sel.begin, sel.end);
  edit.SetText(text.substr(0, w.begin) + typed + text.substr(w.end));
  edit.SetSel(static_cast<int>(w.begin), static_cast<int>(typed.size()));
}

void Print(std::ostream& out, TForm& form, const std::vector<TControl*>& controls) {
  out << "== " << TerminalText(form.Caption) << " ==\n";
  int number = 0;
  for (TControl* c : controls) {
    const std::string caption = TerminalText(c->Caption.empty() ? c->Name() : c->Caption);
    if (!Actionable(c)) {
      if (dynamic_cast<TLabel*>(c) && !c->Caption.empty()) out << "  " << TerminalText(c->Caption) << "\n";
      if (dynamic_cast<TGroupBox*>(c) && !c->Caption.empty())
        out << "  -- " << TerminalText(c->Caption) << " --\n";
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
            << TerminalText(list->Items[i]);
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
      TypeInto(*edit, EditText(argument));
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
      std::cerr << "== " << TerminalText(form.Caption) << " == (shown)\n";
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
