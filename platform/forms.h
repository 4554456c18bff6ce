// Forms and controls of the class library, as far as the plug-in's options window uses
// them: components with a caption, a place and a size, check boxes, buttons, pages, and a
// form that is shown modeless and hidden. How a shown form reaches a person is a backend:
// a terminal one for people, a scripted one for tests (see SetFormBackend).
#pragma once

#include <functional>

#include "platform/component.h"

namespace platform {

enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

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
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  // An error out of the handler is reported the way the class library's message loop
  // reports it: in a message box.
  void Click();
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
  // The form has been shown modeless (it is visible when this is called).
  virtual void FormShown(TForm& form) = 0;
  virtual void FormHidden(TForm& form) = 0;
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
  int ClientWidth = 0, ClientHeight = 0;
  int MinWidth = 0, MinHeight = 0;
  TCloseEvent OnClose;

  // Modeless show; showing a visible form only brings it forward.
  void Show();
  void Hide();
  // The title bar's close button: asks OnClose what to do.
  void Close();
  void SetFormStyle(TFormStyle style) { FormStyle = style; }
};

// The terminal backend: prints the form and lets a person toggle its check boxes and press
// its buttons; reads from the given streams.
IFormBackend& TerminalFormBackend();
// The platform's default (posix/posix_selectors.cpp, win32/win32_selectors.cpp), and
// whether a person may answer on standard input.
IFormBackend& NativeFormBackend();
bool StandardInputIsTerminal();

}  // namespace platform
