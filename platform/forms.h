// Forms and controls of the class library, as far as the plug-in's windows and the
// engine's dialogs use them: components with a caption, a place and a size, check boxes,
// buttons, edits, list boxes, pages, and forms shown modeless or modal. How a shown form
// reaches a person is a backend: a terminal one for people (terminal_forms.cpp), a
// recording one for tests; a modal form runs the message loop (message_loop.h).
#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/component.h"
#include "platform/string_list.h"

namespace platform {

enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Modal results of forms and buttons, and the answers of message boxes.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TFont {
  AnsiString Name;
  int Height = 0;
  int Color = 0;
  int Charset = 1;  // DEFAULT_CHARSET
  unsigned Style = 0;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner) : TComponent(owner) {}
  TControl* Parent = nullptr;
  AnsiString Caption;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Enabled = true;
  int TabOrder = 0;
  unsigned Anchors = akLeft | akTop;
  TAlign Align = alNone;
  void SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
  }
};

class TCheckBox : public TControl {
 public:
  using TControl::TControl;
  bool Checked = false;
  TNotifyEvent OnClick;
  // The user's click: toggles the box and runs OnClick; nothing when disabled.
  void Toggle();
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  // Set on the button's form when the button is clicked; closes a modal form.
  int ModalResult = mrNone;
  // The button that Enter presses, and the one that Esc presses (a window's keyboard).
  bool Default = false;
  bool Cancel = false;
  // The user's click; nothing when the button is disabled or hidden. An error out of the
  // handler is reported the way the class library's message loop reports it: in a
  // message box.
  void Click();
};

// An edit control's text and selection, as the Windows edit messages see them: byte
// offsets into the text, lines separated by CR LF.
class TCustomEdit : public TControl {
 public:
  using TControl::TControl;
  const AnsiString& Text() const { return text_; }
  // Sets the whole text (the selection becomes the empty one at its start); OnChange.
  void SetText(const AnsiString& text);
  int SelStart() const { return sel_start_; }
  int SelLength() const { return sel_length_; }
  AnsiString SelText() const { return text_.substr(sel_start_, sel_length_); }
  // Clamped to the text, as EM_SETSEL does.
  void SetSel(int start, int length);
  // Replaces the selection; the caret goes behind the new text. OnChange.
  void ReplaceSel(const AnsiString& text);
  int TextLength() const { return static_cast<int>(text_.size()); }

  int LineCount() const;
  // Offset of the line's first byte; -1 for a line beyond the last.
  int LineIndex(int line) const;
  int LineFromChar(int offset) const;
  // The line without its line break.
  AnsiString Line(int line) const;
  bool ReadOnly = false;
  TNotifyEvent OnChange;

 private:
  AnsiString text_;
  int sel_start_ = 0, sel_length_ = 0;
};

// One line of text.
class TEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
};

// A multi-line edit control.
class TMemo : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
};

class TListBox : public TControl {
 public:
  using TControl::TControl;
  TStringList Items;
  int ItemIndex = -1;
  TNotifyEvent OnClick;
  // The user's choice of an entry (-1 for none); OnClick. Nothing when disabled or out of
  // range.
  void Select(int index);
};

// A button with a glyph bitmap; the glyph is the window's own decoration.
class TBitBtn : public TButton {
 public:
  using TButton::TButton;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  bool AutoSize = true;
  bool WordWrap = false;
};

class TGroupBox : public TControl {
 public:
  using TControl::TControl;
};

class TTabSheet : public TControl {
 public:
  using TControl::TControl;
  bool TabVisible = true;
};

class TPageControl : public TControl {
 public:
  using TControl::TControl;
  TTabSheet* ActivePage = nullptr;
};

class TForm;

// Where a shown form goes.
class IFormBackend {
 public:
  virtual ~IFormBackend() = default;
  // The form has been shown, modeless or modal (it is visible when this is called).
  virtual void FormShown(TForm& form) = 0;
  virtual void FormHidden(TForm& form) = 0;
  // A shown form was shown again: it comes to the front.
  virtual void FormBroughtForward(TForm&) {}
  // The form is being freed (it may still be shown).
  virtual void FormDestroyed(TForm&) {}
};

IFormBackend& FormBackend();
void SetFormBackend(IFormBackend* backend);  // nullptr restores the platform's

// For tests: counts shows and hides and never waits for a person.
class RecordingFormBackend final : public IFormBackend {
 public:
  int shown = 0, hidden = 0;
  void FormShown(TForm&) override { ++shown; }
  void FormHidden(TForm&) override { ++hidden; }
};

class TForm : public TControl {
 public:
  using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
  explicit TForm(TComponent* owner) : TControl(owner) { Visible = false; }

  TFormStyle FormStyle = fsNormal;
  TPosition Position = poDesigned;
  TFont Font;
  // The window's icon, an .ico file; empty: the system's.
  AnsiString IconFile;
  int ClientWidth = 0, ClientHeight = 0;
  int MinWidth = 0, MinHeight = 0;
  TCloseEvent OnClose;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  // The form became the active window again (after the user worked elsewhere).
  TNotifyEvent OnActivate;
  // Set by a button's ModalResult or by the code; a modal form ends when it is not mrNone.
  int ModalResult = mrNone;

  ~TForm() override;
  // Modeless show; showing a visible form only brings it forward. OnShow when it was not
  // visible.
  void Show();
  void Hide();
  // Shows the form, runs the message loop until ModalResult is set (or the form is hidden,
  // which answers mrCancel), hides it and answers the result. An error out of the message
  // loop hides the form and goes on to the caller.
  int ShowModal();
  bool Modal() const { return modal_; }
  // The title bar's close button: asks OnClose what to do; a modal form answers mrCancel.
  void Close();
  // The form coming to the front again: OnActivate.
  void Activate();
  // Hides the form and frees it once the message being handled is over (or when its
  // modal loop ends, or with its owner), so that a handler of the form's own controls may
  // give the form up.
  void Release();
  void SetFormStyle(TFormStyle style) { FormStyle = style; }

 private:
  bool modal_ = false;
  bool release_pending_ = false;
};

// The shown forms, the topmost last.
const std::vector<TForm*>& ShownForms();
TForm* TopmostForm();
// Frees the released forms that are not in a modal loop (HandleMessage does it after
// each outermost message).
void FreeReleasedForms();

// The control of that name among the components the form owns (directly or below);
// throws std::logic_error when there is none or it has another type.
TComponent* FindOwnedComponent(const TComponent& owner, const AnsiString& name);
template <class T>
T& FindControl(const TComponent& owner, const AnsiString& name) {
  auto* control = dynamic_cast<T*>(FindOwnedComponent(owner, name));
  if (!control) throw std::logic_error("control " + name + " has another type");
  return *control;
}

// The terminal backend: a modeless form shown while nobody runs the message loop (see
// MessageLoopOwner) runs the terminal loop itself until it is hidden, when a person is at
// the terminal; otherwise the running loop shows it.
IFormBackend& TerminalFormBackend();
// The platform's default (posix/posix_selectors.cpp, win32/win32_selectors.cpp): the
// terminal on Linux, real windows on Windows; and whether a person may answer on standard
// input.
IFormBackend& NativeFormBackend();
bool StandardInputIsTerminal();

// The system's own folder dialog, where forms are the system's windows: answers false when
// there is none (the caller shows a form of its own), else true with the chosen folder in
// `chosen`, empty when the person cancelled or nobody can answer.
bool SystemFolderDialog(const AnsiString& title, AnsiString& chosen);

}  // namespace platform
