/*
 * Runs forms and controls without a window system: user actions arrive as method calls, change the
 * control's state and then run its handlers, while a backend is told when forms appear, hide or
 * go. Shown forms are kept in one list, the topmost last, and released forms wait in another until
 * freeing them is possible. A modal form pumps messages until a button, Close or Release sets its
 * ModalResult, or until it is hidden. The lists and the backend are plain globals without locking,
 * so forms belong to one thread.
 */
#include "platform/forms.h"

#include <algorithm>

#include "platform/message_box.h"
#include "platform/message_loop.h"

namespace platform {
namespace {

IFormBackend* g_backend = nullptr;
std::vector<TForm*> g_shown;
std::vector<TForm*> g_released;

void Forget(std::vector<TForm*>& list, TForm* form) {
  list.erase(std::remove(list.begin(), list.end(), form), list.end());
}

// Follows owners, not Parent, so a button reaches its form however deeply panels nest; the
// component itself counts too.
TForm* FormOf(TComponent* c) {
  for (; c; c = c->Owner())
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  return nullptr;
}

// Runs a user's handler; an error out of it goes to a message box, as the class
// library's message loop reports it.
void RunHandler(const TNotifyEvent& handler, TObject* sender) {
  if (!handler) return;
  try {
    handler(sender);
  } catch (const MessageLoopEnded&) {
    throw;  // nobody is left to answer: the waiting code must end
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  } catch (...) {
    ShowMessage("An unexpected error occurred.");
  }
}

}  // namespace

IFormBackend& FormBackend() { return g_backend ? *g_backend : NativeFormBackend(); }
void SetFormBackend(IFormBackend* backend) { g_backend = backend; }

void TCheckBox::Toggle() {
  if (!Enabled || !Visible) return;
  // Changed before the handler runs, so OnClick sees the new state.
  Checked = !Checked;
  RunHandler(OnClick, this);
}

void TButton::Click() {
  if (!Enabled || !Visible) return;
  // Set before OnClick, so a handler can put the form's ModalResult back to mrNone and keep a
  // modal form open.
  if (ModalResult != mrNone)
    if (TForm* form = FormOf(Owner())) form->ModalResult = ModalResult;
  RunHandler(OnClick, this);
}

void TCustomEdit::SetText(const AnsiString& text) {
  text_ = text;
  sel_start_ = sel_length_ = 0;
  if (OnChange) OnChange(this);
}

void TCustomEdit::SetSel(int start, int length) {
  const int size = TextLength();
  // The start is clamped first, because the room left for the length depends on it: in a text of
  // 10 bytes, SetSel(8, 5) selects 2 bytes from 8.
  start = std::clamp(start, 0, size);
  sel_start_ = start;
  sel_length_ = std::clamp(length, 0, size - start);
}

void TCustomEdit::ReplaceSel(const AnsiString& text) {
  text_.replace(static_cast<std::size_t>(sel_start_), static_cast<std::size_t>(sel_length_), text);
  sel_start_ += static_cast<int>(text.size());
  sel_length_ = 0;
  if (OnChange) OnChange(this);
}

int TCustomEdit::LineCount() const {
  // Breaks are counted, not lines, so an empty text has one line and a trailing CR LF adds an
  // empty last one.
  int lines = 1;
  for (std::size_t at = text_.find("\r\n"); at != AnsiString::npos; at = text_.find("\r\n", at + 2))
    ++lines;
  return lines;
}

int TCustomEdit::LineIndex(int line) const {
  if (line < 0) return -1;
  std::size_t at = 0;
  for (int i = 0; i < line; ++i) {
    at = text_.find("\r\n", at);
    if (at == AnsiString::npos) return -1;
    at += 2;
  }
  return static_cast<int>(at);
}

int TCustomEdit::LineFromChar(int offset) const {
  offset = std::clamp(offset, 0, TextLength());
  int line = 0;
  for (std::size_t at = text_.find("\r\n"); at != AnsiString::npos && static_cast<int>(at) < offset;
       at = text_.find("\r\n", at + 2))
    ++line;
  return line;
}

AnsiString TCustomEdit::Line(int line) const {
  const int start = LineIndex(line);
  if (start < 0) return {};
  const std::size_t end = text_.find("\r\n", static_cast<std::size_t>(start));
  return text_.substr(static_cast<std::size_t>(start),
                      end == AnsiString::npos ? AnsiString::npos : end - static_cast<std::size_t>(start));
}

void TListBox::Select(int index) {
  // An index of -1 is let through and clears the choice; OnClick runs even when the entry was
  // already chosen.
  if (!Enabled || !Visible || index < -1 || index >= Items.Count()) return;
  ItemIndex = index;
  RunHandler(OnClick, this);
}

TForm::~TForm() {
  FormBackend().FormDestroyed(*this);
  Forget(g_shown, this);
  Forget(g_released, this);
}

void TForm::Show() {
  if (Visible && std::find(g_shown.begin(), g_shown.end(), this) != g_shown.end()) {
    Forget(g_shown, this);  // to the front
    g_shown.push_back(this);
    FormBackend().FormBroughtForward(*this);
    return;
  }
  Visible = true;
  Forget(g_shown, this);
  g_shown.push_back(this);
  if (OnShow) OnShow(this);
  // OnShow may already have closed it.
  if (Visible) FormBackend().FormShown(*this);
}

void TForm::Hide() {
  if (!Visible) return;
  // Cleared before OnHide, so a handler that calls Hide again returns at once.
  Visible = false;
  Forget(g_shown, this);
  if (OnHide) OnHide(this);
  FormBackend().FormHidden(*this);
}

int TForm::ShowModal() {
  if (modal_) throw std::logic_error("the form " + Name() + " is already shown modally");
  ModalResult = mrNone;
  modal_ = true;
  struct Guard {
    TForm& form;
    ~Guard() {
      form.modal_ = false;
      form.Hide();
    }
  };
  {
    MessageLoopOwner owner;
    // Declared after the loop owner and so destroyed first: the form is hidden while the loop
    // still has its owner, also when an exception leaves the loop.
    Guard guard{*this};
    Show();
    // A result set in OnShow ends this before any message is handled.
    while (ModalResult == mrNone) {
      if (!Visible) {
        ModalResult = mrCancel;
        break;
      }
      HandleMessage();
    }
  }
  // Copied out because the form may free itself below, after which no member may be touched.
  const int result = ModalResult;
  // Within a message handler the form stays in g_released instead, as code further up the stack
  // may still use it.
  if (release_pending_ && MessageDepth() == 0) {
    Forget(g_released, this);
    TForm* self = this;
    FreeComponent(self);
  }
  return result;
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Only the result is set here; ShowModal hides the form when its loop ends.
  if (modal_) {
    ModalResult = mrCancel;
    return;
  }
  if (action == caHide || action == caFree) Hide();
  if (action == caFree) Release();
}

void TForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TForm::Release() {
  Hide();
  if (modal_ && ModalResult == mrNone) ModalResult = mrCancel;
  if (release_pending_) return;
  release_pending_ = true;
  g_released.push_back(this);
}

const std::vector<TForm*>& ShownForms() { return g_shown; }
TForm* TopmostForm() { return g_shown.empty() ? nullptr : g_shown.back(); }

void FreeReleasedForms() {
  std::vector<TForm*> keep;
  while (!g_released.empty()) {
    TForm* form = g_released.back();
    // Taken off the list before it is freed, since form destructors edit g_released too; looping
    // on empty() holds no iterator they could invalidate.
    g_released.pop_back();
    if (form->Modal()) {
      keep.push_back(form);  // its ShowModal frees it on the way out
      continue;
    }
    FreeComponent(form);
  }
  g_released = std::move(keep);
}

TComponent* FindOwnedComponent(const TComponent& owner, const AnsiString& name) {
  struct Walk {
    // Searches depth first, so a match below an earlier component wins over a later sibling.
    static TComponent* Find(const TComponent& root, const AnsiString& name) {
      for (int i = 0; i < root.ComponentCount(); ++i) {
        TComponent* c = root.Components(i);
        if (c->Name() == name) return c;
        if (TComponent* below = Find(*c, name)) return below;
      }
      return nullptr;
    }
  };
  if (TComponent* found = Walk::Find(owner, name)) return found;
  throw std::logic_error("no control named " + name);
}

}  // namespace platform
