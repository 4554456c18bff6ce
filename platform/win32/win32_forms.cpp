// Windows: each shown form becomes a window with native controls. The form's controls stay
// the truth: a person's click, typing or choice is handed to the control (Click, Toggle,
// SetText, Select), and after every message the windows are brought in line with the
// controls again (captions, texts, ticks, list entries, enabled and visible), so handlers
// that change other controls, or build new ones, show at once.
#include "platform/win32/win32_forms.h"

#include "platform/win32/windows_api.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "platform/win32/win32_form_layout.h"

namespace platform::win32 {

const char kFormWindowClass[] = "QuorSpellForm";

int ControlId(const AnsiString& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return 1000 + static_cast<int>(h % 30000u);
}

namespace {

enum class Kind { kButton, kCheckBox, kEdit, kMemo, kListBox, kLabel, kGroupBox, kPageControl, kTabSheet, kOther };

Kind KindOf(TControl* c) {
  if (dynamic_cast<TCheckBox*>(c)) return Kind::kCheckBox;
  if (dynamic_cast<TButton*>(c)) return Kind::kButton;
  if (dynamic_cast<TMemo*>(c)) return Kind::kMemo;
  if (dynamic_cast<TCustomEdit*>(c)) return Kind::kEdit;
  if (dynamic_cast<TListBox*>(c)) return Kind::kListBox;
  if (dynamic_cast<TLabel*>(c)) return Kind::kLabel;
  if (dynamic_cast<TGroupBox*>(c)) return Kind::kGroupBox;
  if (dynamic_cast<TPageControl*>(c)) return Kind::kPageControl;
  if (dynamic_cast<TTabSheet*>(c)) return Kind::kTabSheet;
  return Kind::kOther;
}

// What was last written to one control's window, so only changes are written.
struct ControlWindow {
  TControl* control = nullptr;
  Kind kind = Kind::kOther;
  HWND hwnd = nullptr;
  HWND caption_label = nullptr;  // the field caption an automatic layout puts above it
  AnsiString caption, text;
  bool visible = false, enabled = true, checked = false;
  RECT rect{};
  int sel_start = -1, sel_length = -1, item_index = -2;
  std::vector<AnsiString> items;
  std::vector<TTabSheet*> tabs;  // a page control's visible sheets, in tab order
  bool on_page = false;          // a page of a page control holds it
};

struct FormWindow {
  TForm* form = nullptr;  // none once the form is freed
  HWND hwnd = nullptr;
  HFONT font = nullptr;
  bool automatic = false;  // the form gives no places: the backend lays it out
  Layout layout;
  int designed_width = 0, designed_height = 0;
  std::vector<ControlWindow> controls;
  std::vector<HWND> disabled;  // windows a modal show disabled
  AnsiString caption;
  HBRUSH page_brush = nullptr;  // the face of its page control, made when first needed
  HWND last_focus = nullptr;    // the control that had the keyboard when the form was left
  HICON icons[2] = {};          // big and small, from the form's icon file
  COLORREF page_colour = 0;
  bool creating = true;
  bool dead = false;
  TFormStyle style = fsNormal;
};

// Never freed: forms may still be freed after this file's static data at unload.
std::vector<std::unique_ptr<FormWindow>>& g_windows = *new std::vector<std::unique_ptr<FormWindow>>;
int g_in_proc = 0;          // window procedures of ours under way
bool g_syncing = false;     // writes to the windows, whose notices are not the user's
std::exception_ptr g_pending;  // an error out of a handler, raised again by the loop
HHOOK g_hook = nullptr;
int g_own_get = 0;                // our loop is in GetMessage: it handles the keys itself
int g_own_loops = 0;              // messages our loop is handling (nested ones count)
std::vector<MSG> g_deferred_keys;  // keys the hook took from the host's loop
constexpr UINT kDeferredKey = WM_APP + 0x51;
// Code that runs outside any message of ours (a check started by the host, which returns
// at once) changes the controls while the host's loop runs: a message of our own, and a
// timer as the net below it, bring the windows in line.
constexpr UINT kSync = WM_APP + 0x52;
constexpr UINT_PTR kSyncTimer = 0x5153;
constexpr UINT kSyncEveryMs = 250;

// The module this code is in: the DLL inside the launcher, so that the class goes with it.
HINSTANCE OwnModule() {
  HMODULE self = nullptr;
  ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&OwnModule), &self);
  return self;
}

FormWindow* WindowOf(const TForm* form) {
  for (auto& w : g_windows)
    if (!w->dead && w->form == form) return w.get();
  return nullptr;
}

FormWindow* WindowOf(HWND hwnd) {
  for (auto& w : g_windows)
    if (!w->dead && w->hwnd == hwnd) return w.get();
  return nullptr;
}

ControlWindow* ControlOf(FormWindow& w, HWND hwnd) {
  for (ControlWindow& c : w.controls)
    if (c.hwnd == hwnd) return &c;
  return nullptr;
}

void Destroy(FormWindow& w) {
  for (HWND h : w.disabled)
    if (::IsWindow(h)) ::EnableWindow(h, TRUE);
  w.disabled.clear();
  if (w.hwnd) {
    ::SetWindowLongPtrA(w.hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(w.hwnd);  // and its controls
  }
  w.hwnd = nullptr;
  if (w.font) ::DeleteObject(w.font);
  w.font = nullptr;
  if (w.page_brush) ::DeleteObject(w.page_brush);
  w.page_brush = nullptr;
  for (HICON& icon : w.icons) {
    if (icon) ::DestroyIcon(icon);
    icon = nullptr;
  }
  w.dead = true;
  w.form = nullptr;
}

// Forgets the windows of hidden and freed forms once no procedure of theirs is running.
void Sweep() {
  if (g_in_proc > 0) return;
  g_windows.erase(std::remove_if(g_windows.begin(), g_windows.end(), [](const auto& w) { return w->dead; }),
                  g_windows.end());
  if (g_windows.empty() && g_hook) {
    ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
}

// Every control of the form, parents before their children; other forms it owns are
// windows of their own.
void Collect(const TComponent& root, std::vector<TControl*>& out) {
  for (int i = 0; i < root.ComponentCount(); ++i) {
    TComponent* c = root.Components(i);
    if (dynamic_cast<TForm*>(c)) continue;
    if (auto* control = dynamic_cast<TControl*>(c)) out.push_back(control);
    Collect(*c, out);
  }
}

AnsiString WindowText(HWND h) {
  const int n = ::GetWindowTextLengthA(h);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  const int got = ::GetWindowTextA(h, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

TButton* FindButton(FormWindow& w, bool for_default) {
  TButton* fallback = nullptr;
  for (ControlWindow& c : w.controls) {
    auto* b = dynamic_cast<TButton*>(c.control);
    if (!b || c.kind != Kind::kButton) continue;
    if (for_default ? b->Default : b->Cancel) return b;
    if (!fallback && b->ModalResult == (for_default ? mrOk : mrCancel)) fallback = b;
  }
  return fallback;
}

// A control is shown when it, its parents and (on a page control) its page are.
bool EffectivelyVisible(TControl* c, const TForm& form) {
  for (TControl* at = c; at && at != &form; at = at->Parent) {
    if (!at->Visible) return false;
    if (auto* sheet = dynamic_cast<TTabSheet*>(at)) {
      auto* pages = dynamic_cast<TPageControl*>(sheet->Parent);
      if (pages && pages->ActivePage != sheet) return false;
    }
  }
  return true;
}

HWND MakeControl(FormWindow& w, ControlWindow& c) {
  const char* cls = "BUTTON";
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD ex = 0;
  switch (c.kind) {
    case Kind::kButton: {
      auto* b = static_cast<TButton*>(c.control);
      style |= WS_TABSTOP | (b == FindButton(w, true) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      break;
    }
    case Kind::kCheckBox: style |= WS_TABSTOP | BS_CHECKBOX; break;  // the control ticks itself
    case Kind::kEdit:
      cls = "EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_NOHIDESEL;
      ex = WS_EX_CLIENTEDGE;
      break;
    case Kind::kMemo:
      cls = "EDIT";
      style |= WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL;
      ex = WS_EX_CLIENTEDGE;
      break;
    case Kind::kListBox:
      cls = "LISTBOX";
      style |= WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
      ex = WS_EX_CLIENTEDGE;
      break;
    case Kind::kLabel: {
      auto* label = static_cast<TLabel*>(c.control);
      cls = "STATIC";
      style |= label->WordWrap || w.automatic ? SS_LEFT : SS_LEFTNOWORDWRAP;
      break;
    }
    case Kind::kGroupBox:
      // Painted after what lies below it (a page control), never clipping it away.
      style = (style & ~WS_CLIPSIBLINGS) | BS_GROUPBOX;
      ex = WS_EX_TRANSPARENT;
      break;
    case Kind::kPageControl: cls = WC_TABCONTROLA; break;
    case Kind::kTabSheet:
    case Kind::kOther: return nullptr;  // a page is the page control's display area
  }
  if (!c.control->Enabled) style |= WS_DISABLED;
  const int id = ControlId(c.control->Name());
  int free_id = id;
  while (::GetDlgItem(w.hwnd, free_id)) ++free_id;  // two names of one hash: the next id
  HWND h = ::CreateWindowExA(ex, cls, "", style, 0, 0, 0, 0, w.hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(free_id)), OwnModule(),
                             nullptr);
  if (h) ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(w.font), FALSE);
  if (h && w.automatic && (c.kind == Kind::kEdit || c.kind == Kind::kMemo || c.kind == Kind::kListBox)) {
    c.caption_label = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_LEFTNOWORDWRAP, 0, 0, 0, 0, w.hwnd,
                                        nullptr, OwnModule(), nullptr);
    ::SendMessageA(c.caption_label, WM_SETFONT, reinterpret_cast<WPARAM>(w.font), FALSE);
  }
  return h;
}

// The display area of a page control at the given size, within the control.
RECT PageArea(HWND tabs, int width, int height) {
  RECT r{0, 0, width, height};
  if (tabs) ::SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

// The control's place in the form's client area, with its anchors applied to the size its
// parent has now.
RECT Place(FormWindow& w, TControl* c, int depth = 0) {
  if (w.automatic) {
    auto at = w.layout.rects.find(c);
    return at == w.layout.rects.end() ? RECT{} : at->second;
  }
  RECT client{};
  ::GetClientRect(w.hwnd, &client);
  TControl* parent = c->Parent && c->Parent != w.form && depth < 32 ? c->Parent : nullptr;
  RECT area{0, 0, client.right, client.bottom};
  int designed_w = w.designed_width, designed_h = w.designed_height;
  if (auto* sheet = dynamic_cast<TTabSheet*>(c)) {
    // A page fills its page control's display area.
    auto* pages = dynamic_cast<TPageControl*>(sheet->Parent);
    if (!pages) return RECT{};
    const RECT box = Place(w, pages, depth + 1);
    HWND tabs = nullptr;
    for (ControlWindow& cw : w.controls)
      if (cw.control == pages) tabs = cw.hwnd;
    RECT inner = PageArea(tabs, box.right - box.left, box.bottom - box.top);
    ::OffsetRect(&inner, box.left, box.top);
    return inner;
  }
  if (parent) {
    area = Place(w, parent, depth + 1);
    if (auto* sheet = dynamic_cast<TTabSheet*>(parent)) {
      auto* pages = dynamic_cast<TPageControl*>(sheet->Parent);
      HWND tabs = nullptr;
      for (ControlWindow& cw : w.controls)
        if (pages && cw.control == pages) tabs = cw.hwnd;
      const RECT designed = pages ? PageArea(tabs, pages->Width, pages->Height) : RECT{};
      designed_w = designed.right - designed.left;
      designed_h = designed.bottom - designed.top;
    } else {
      designed_w = parent->Width;
      designed_h = parent->Height;
    }
  }
  const int grow_w = (area.right - area.left) - designed_w;
  const int grow_h = (area.bottom - area.top) - designed_h;
  int left = c->Left, top = c->Top, width = c->Width, height = c->Height;
  if (c->Align == alTop || c->Align == alClient) {
    left = 0;
    top = 0;
    width = area.right - area.left;
    if (c->Align == alClient || (c->Anchors & akBottom)) height += grow_h;
  } else {
    if ((c->Anchors & akLeft) && (c->Anchors & akRight)) width += grow_w;
    else if (c->Anchors & akRight) left += grow_w;
    if ((c->Anchors & akTop) && (c->Anchors & akBottom)) height += grow_h;
    else if (c->Anchors & akBottom) top += grow_h;
  }
  return RECT{area.left + left, area.top + top, area.left + left + std::max(width, 0),
              area.top + top + std::max(height, 0)};
}

void SetText(HWND h, AnsiString& cached, const AnsiString& text) {
  if (cached == text && WindowText(h) == text) return;
  ::SetWindowTextA(h, text.c_str());
  cached = text;
}

// Brings one control's window in line with the control.
void SyncControl(FormWindow& w, ControlWindow& c) {
  TControl* control = c.control;
  const bool visible = EffectivelyVisible(control, *w.form);
  if (c.hwnd) {
    const RECT r = Place(w, control);
    if (!::EqualRect(&r, &c.rect)) {
      ::MoveWindow(c.hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
      if (c.caption_label) ::MoveWindow(c.caption_label, r.left, r.top - kFieldCaptionHeight, r.right - r.left,
                                        kFieldCaptionHeight - 2, TRUE);
      c.rect = r;
    }
    if (c.kind != Kind::kEdit && c.kind != Kind::kMemo && c.kind != Kind::kListBox &&
        c.kind != Kind::kPageControl)
      SetText(c.hwnd, c.caption, control->Caption);
    if (c.caption_label) {
      AnsiString ignored;
      SetText(c.caption_label, ignored, control->Caption);
    }
    if (c.enabled != control->Enabled || !c.visible) {
      ::EnableWindow(c.hwnd, control->Enabled);
      c.enabled = control->Enabled;
    }
  }
  switch (c.kind) {
    case Kind::kCheckBox: {
      const bool checked = static_cast<TCheckBox*>(control)->Checked;
      ::SendMessageA(c.hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
      c.checked = checked;
      break;
    }
    case Kind::kEdit:
    case Kind::kMemo: {
      auto* edit = static_cast<TCustomEdit*>(control);
      // Only a change of the control's own text is written: what a person typed and the
      // control has not heard of yet stays.
      if (c.text != edit->Text() || !c.visible) {
        if (WindowText(c.hwnd) != edit->Text()) ::SetWindowTextA(c.hwnd, edit->Text().c_str());
        c.sel_start = -1;
        c.text = edit->Text();
      }
      ::SendMessageA(c.hwnd, EM_SETREADONLY, edit->ReadOnly, 0);
      if (c.sel_start != edit->SelStart() || c.sel_length != edit->SelLength()) {
        ::SendMessageA(c.hwnd, EM_SETSEL, edit->SelStart(), edit->SelStart() + edit->SelLength());
        c.sel_start = edit->SelStart();
        c.sel_length = edit->SelLength();
      }
      break;
    }
    case Kind::kListBox: {
      auto* list = static_cast<TListBox*>(control);
      std::vector<AnsiString> items;
      for (int i = 0; i < list->Items.Count(); ++i) items.push_back(list->Items[i]);
      if (items != c.items) {
        ::SendMessageA(c.hwnd, LB_RESETCONTENT, 0, 0);
        for (const AnsiString& item : items)
          ::SendMessageA(c.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        c.items = std::move(items);
        c.item_index = -2;
      }
      if (c.item_index != list->ItemIndex) {
        ::SendMessageA(c.hwnd, LB_SETCURSEL, static_cast<WPARAM>(list->ItemIndex), 0);
        c.item_index = list->ItemIndex;
      }
      break;
    }
    case Kind::kPageControl: {
      auto* pages = static_cast<TPageControl*>(control);
      std::vector<TTabSheet*> tabs;
      for (ControlWindow& other : w.controls)
        if (auto* sheet = dynamic_cast<TTabSheet*>(other.control); sheet && sheet->Parent == pages && sheet->TabVisible)
          tabs.push_back(sheet);
      if (tabs != c.tabs) {
        ::SendMessageA(c.hwnd, TCM_DELETEALLITEMS, 0, 0);
        for (std::size_t i = 0; i < tabs.size(); ++i) {
          TCITEMA item{};
          item.mask = TCIF_TEXT;
          AnsiString caption = tabs[i]->Caption;
          item.pszText = caption.data();
          ::SendMessageA(c.hwnd, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        c.tabs = tabs;
      }
      const auto at = std::find(tabs.begin(), tabs.end(), pages->ActivePage);
      const int index = at == tabs.end() ? -1 : static_cast<int>(at - tabs.begin());
      if (::SendMessageA(c.hwnd, TCM_GETCURSEL, 0, 0) != index) ::SendMessageA(c.hwnd, TCM_SETCURSEL, index, 0);
      break;
    }
    default: break;
  }
  if (c.hwnd && visible != c.visible) {
    ::ShowWindow(c.hwnd, visible ? SW_SHOWNA : SW_HIDE);
    if (c.caption_label) ::ShowWindow(c.caption_label, visible ? SW_SHOWNA : SW_HIDE);
  }
  c.visible = visible;
}

// Tab order: depth first through the parents, siblings by TabOrder; containers go below
// what they contain, so their painting never covers it.
void Order(FormWindow& w) {
  std::vector<ControlWindow*> leaves, containers;
  struct Walk {
    FormWindow& w;
    std::vector<ControlWindow*>& leaves;
    std::vector<ControlWindow*>& containers;
    void Children(TControl* parent, int depth) {
      std::vector<ControlWindow*> kids;
      for (ControlWindow& c : w.controls) {
        TControl* p = c.control->Parent == w.form ? nullptr : c.control->Parent;
        if (p == parent) kids.push_back(&c);
      }
      std::stable_sort(kids.begin(), kids.end(),
                       [](auto* a, auto* b) { return a->control->TabOrder < b->control->TabOrder; });
      for (ControlWindow* k : kids) {
        const bool container = k->kind == Kind::kGroupBox || k->kind == Kind::kPageControl ||
                               k->kind == Kind::kTabSheet;
        if (container && depth < 32) {
          if (k->hwnd) containers.push_back(k);
          Children(k->control, depth + 1);
        } else if (k->hwnd) {
          leaves.push_back(k);
        }
      }
    }
  } walk{w, leaves, containers};
  walk.Children(nullptr, 0);
  std::reverse(containers.begin(), containers.end());  // the deepest right below the leaves
  HWND after = HWND_TOP;
  auto place = [&after](HWND h) {
    if (!h) return;
    ::SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = h;
  };
  for (ControlWindow* c : leaves) {
    place(c->caption_label);
    place(c->hwnd);
  }
  for (ControlWindow* c : containers) place(c->hwnd);
}

void SyncForm(FormWindow& w) {
  if (w.dead || !w.form || !w.hwnd) return;
  TForm& form = *w.form;
  std::vector<TControl*> now;
  Collect(form, now);
  // Windows of controls that are gone (or whose place a new control took) go too.
  std::vector<ControlWindow> kept;
  for (ControlWindow& c : w.controls) {
    const bool alive = std::find(now.begin(), now.end(), c.control) != now.end() && KindOf(c.control) == c.kind;
    if (alive) {
      kept.push_back(std::move(c));
      continue;
    }
    if (c.hwnd) ::DestroyWindow(c.hwnd);
    if (c.caption_label) ::DestroyWindow(c.caption_label);
  }
  w.controls = std::move(kept);
  bool added = false;
  for (TControl* control : now) {
    const bool known = std::any_of(w.controls.begin(), w.controls.end(),
                                   [control](const ControlWindow& c) { return c.control == control; });
    if (known) continue;
    ControlWindow c;
    c.control = control;
    c.kind = KindOf(control);
    for (TControl* p = control->Parent; p && p != &form && !c.on_page; p = p->Parent)
      c.on_page = dynamic_cast<TTabSheet*>(p) != nullptr;
    w.controls.push_back(std::move(c));
    added = true;
  }
  if (added) {
    if (w.automatic) w.layout = LayOut(w.form, w.hwnd, w.font);
    for (ControlWindow& c : w.controls)
      if (!c.hwnd) c.hwnd = MakeControl(w, c);
    Order(w);
  }
  for (ControlWindow& c : w.controls) SyncControl(w, c);
  SetText(w.hwnd, w.caption, form.Caption);
  if (form.FormStyle != w.style) {
    ::SetWindowPos(w.hwnd, form.FormStyle == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    w.style = form.FormStyle;
  }
}

void SyncAll() {
  if (g_syncing) return;
  g_syncing = true;
  try {
    for (std::size_t i = 0; i < g_windows.size(); ++i) SyncForm(*g_windows[i]);
  } catch (...) {
    g_syncing = false;
    throw;
  }
  g_syncing = false;
}

// What the person changed in windows whose notices did not come (LB_SETCURSEL sends none)
// goes to the controls before a button acts on them.
void TakeUserChanges(FormWindow& w) {
  for (std::size_t i = 0; i < w.controls.size() && !w.dead; ++i) {
    ControlWindow& c = w.controls[i];
    if (!c.hwnd) continue;
    if (c.kind == Kind::kEdit || c.kind == Kind::kMemo) {
      auto* edit = static_cast<TCustomEdit*>(c.control);
      const AnsiString text = WindowText(c.hwnd);
      if (text != edit->Text() && !edit->ReadOnly) edit->SetText(text);
    } else if (c.kind == Kind::kListBox) {
      auto* list = static_cast<TListBox*>(c.control);
      const int at = static_cast<int>(::SendMessageA(c.hwnd, LB_GETCURSEL, 0, 0));
      if (at != list->ItemIndex) list->Select(at);
    }
  }
}

// One notice from a control, handed to the form's control.
void Notice(FormWindow& w, HWND from, int code) {
  ControlWindow* c = ControlOf(w, from);
  if (!c || g_syncing) return;
  TControl* control = c->control;
  switch (c->kind) {
    case Kind::kButton:
      if (code == BN_CLICKED) {
        TakeUserChanges(w);
        static_cast<TButton*>(control)->Click();
      }
      break;
    case Kind::kCheckBox:
      if (code == BN_CLICKED) static_cast<TCheckBox*>(control)->Toggle();
      break;
    case Kind::kEdit:
    case Kind::kMemo:
      if (code == EN_CHANGE) {
        auto* edit = static_cast<TCustomEdit*>(control);
        const AnsiString text = WindowText(from);
        if (text != edit->Text() && !edit->ReadOnly) edit->SetText(text);
      }
      break;
    case Kind::kListBox:
      if (code == LBN_SELCHANGE) {
        auto* list = static_cast<TListBox*>(control);
        list->Select(static_cast<int>(::SendMessageA(from, LB_GETCURSEL, 0, 0)));
      }
      break;
    default: break;
  }
}

// The keyboard's Enter and Esc (IsDialogMessage sends IDOK and IDCANCEL).
void KeyCommand(FormWindow& w, int id) {
  TButton* button = FindButton(w, id == IDOK);
  if (button && button->Visible && button->Enabled) {
    TakeUserChanges(w);
    button->Click();
  } else if (id == IDCANCEL && w.form) {
    w.form->Close();
  }
}

void FocusFirst(FormWindow& w) {
  HWND first = ::GetNextDlgTabItem(w.hwnd, nullptr, FALSE);
  if (first) ::SetFocus(first);
}

// The colour the page control paints its display area in (it differs between systems and
// themes): the control paints itself into a bitmap once, and the middle of its area is read.
HBRUSH PageBrush(FormWindow& w) {
  if (w.page_brush) return w.page_brush;
  HWND tabs = nullptr;
  for (ControlWindow& c : w.controls)
    if (c.kind == Kind::kPageControl && c.hwnd) tabs = c.hwnd;
  COLORREF colour = ::GetSysColor(COLOR_BTNFACE);
  RECT r{};
  if (tabs && ::GetClientRect(tabs, &r) && r.right > 0 && r.bottom > 0) {
    HDC screen = ::GetDC(tabs);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageA(tabs, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    RECT area = PageArea(tabs, r.right, r.bottom);
    const COLORREF seen = ::GetPixel(dc, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    if (seen != CLR_INVALID) colour = seen;
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(tabs, screen);
  }
  w.page_colour = colour;
  w.page_brush = ::CreateSolidBrush(colour);
  return w.page_brush;
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  FormWindow* w = reinterpret_cast<FormWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!w || w->dead || !w->form || w->creating) return ::DefWindowProcA(hwnd, msg, wp, lp);
  struct InProc {
    InProc() { ++g_in_proc; }
    ~InProc() { --g_in_proc; }
  } in_proc;
  TForm& form = *w->form;
  LRESULT result = 0;
  bool handled = true;
  bool sync = true;  // after what a person did; not after painting and the like
  try {
    switch (msg) {
      case WM_COMMAND:
        if (lp) {
          Notice(*w, reinterpret_cast<HWND>(lp), HIWORD(wp));
        } else if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
          KeyCommand(*w, LOWORD(wp));
        }
        break;
      case WM_NOTIFY: {
        const auto* note = reinterpret_cast<const NMHDR*>(lp);
        ControlWindow* c = ControlOf(*w, note->hwndFrom);
        if (c && c->kind == Kind::kPageControl && note->code == TCN_SELCHANGE) {
          const int at = static_cast<int>(::SendMessageA(note->hwndFrom, TCM_GETCURSEL, 0, 0));
          if (at >= 0 && at < static_cast<int>(c->tabs.size()))
            static_cast<TPageControl*>(c->control)->ActivePage = c->tabs[static_cast<std::size_t>(at)];
        }
        break;
      }
      case DM_GETDEFID: {
        TButton* button = FindButton(*w, true);
        ControlWindow* c = nullptr;
        for (ControlWindow& cw : w->controls)
          if (cw.control == button) c = &cw;
        result = c && c->hwnd ? MAKELONG(::GetDlgCtrlID(c->hwnd), DC_HASDEFID) : 0;
        break;
      }
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN: {
        // On a page the page control's own face goes behind labels and boxes.
        ControlWindow* c = ControlOf(*w, reinterpret_cast<HWND>(lp));
        HBRUSH page = c && c->on_page && c->kind != Kind::kButton ? PageBrush(*w) : nullptr;
        if (page) {
          ::SetBkColor(reinterpret_cast<HDC>(wp), w->page_colour);
          result = reinterpret_cast<LRESULT>(page);
        } else {
          handled = false;
        }
        sync = false;
        break;
      }
      case kSync:
      case WM_TIMER:
        break;  // only the sync below
      case kDeferredKey:
        if (!g_deferred_keys.empty()) {
          MSG key = g_deferred_keys.front();
          g_deferred_keys.erase(g_deferred_keys.begin());
          if (!::IsDialogMessageA(hwnd, &key)) {
            ::TranslateMessage(&key);
            ::DispatchMessageA(&key);
          }
        }
        break;
      case WM_CLOSE: form.Close(); break;
      case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
          HWND focus = ::GetFocus();
          if (focus && ::IsChild(hwnd, focus)) w->last_focus = focus;
        } else {
          form.Activate();
        }
        handled = false;
        break;
      case WM_SETFOCUS:
        // Back where the person left it.
        if (w->last_focus && ::IsChild(hwnd, w->last_focus) && ::IsWindowVisible(w->last_focus) &&
            ::IsWindowEnabled(w->last_focus))
          ::SetFocus(w->last_focus);
        else
          FocusFirst(*w);
        sync = false;
        break;
      case WM_MOVE: {
        RECT r{};
        ::GetWindowRect(hwnd, &r);
        form.Left = r.left;
        form.Top = r.top;
        handled = false;
        sync = false;
        break;
      }
      case WM_SIZE: handled = false; break;  // the anchors place the controls anew
      case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        if (form.MinWidth > 0) info->ptMinTrackSize.x = form.MinWidth;
        if (form.MinHeight > 0) info->ptMinTrackSize.y = form.MinHeight;
        sync = false;
        break;
      }
      default:
        handled = false;
        sync = false;
    }
    if (sync && !w->dead) SyncAll();
  } catch (...) {
    // Nothing may unwind through the system's code: our loop raises it again. In the
    // host's loop only a loop that ended can come here, and nobody is left to tell.
    if (!g_pending && g_own_loops > 0) g_pending = std::current_exception();
  }
  if (!handled) result = ::DefWindowProcA(hwnd, msg, wp, lp);
  // In the host's loop nobody else frees the forms that handlers gave up.
  if (g_in_proc == 1 && MessageDepth() == 0) {
    try {
      FreeReleasedForms();
    } catch (...) {
    }
  }
  return result;
}

bool KeyForOurWindow(const MSG& msg, HWND& root) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  root = ::GetAncestor(msg.hwnd, GA_ROOT);
  return root && WindowOf(root);
}

// Tab, Enter and Esc for our windows also when the host's own loop runs them: the key is
// taken out of the host's hands and handed to the window by a message of its own, since
// what Enter starts (a modal dialog) must not run inside the hook.
LRESULT CALLBACK KeyboardHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp == PM_REMOVE && g_own_get == 0) {
    auto* msg = reinterpret_cast<MSG*>(lp);
    HWND root = nullptr;
    if (KeyForOurWindow(*msg, root)) {
      g_deferred_keys.push_back(*msg);
      ::PostMessageA(root, kDeferredKey, 0, 0);
      msg->message = WM_NULL;
    }
  }
  return ::CallNextHookEx(g_hook, code, wp, lp);
}

bool RegisterFormClass() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    WNDCLASSA cls{};
    cls.lpfnWndProc = FormProc;
    cls.hInstance = OwnModule();
    cls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    cls.lpszClassName = kFormWindowClass;
    cls.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    return ::RegisterClassA(&cls) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// When the library unloads, nothing of it may stay behind in the process: its windows, its
// hook and its window class, whose procedure would be gone.
struct Unload {
  ~Unload() {
    for (auto& w : g_windows)
      if (!w->dead) Destroy(*w);
    g_windows.clear();
    if (g_hook) ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    ::UnregisterClassA(kFormWindowClass, OwnModule());
  }
} g_unload;

HFONT MakeFont(const TFont& font) {
  const AnsiString name = font.Name.empty() ? AnsiString("Tahoma") : font.Name;
  const int height = font.Height ? font.Height : -11;
  return ::CreateFontA(height, 0, 0, 0, (font.Style & 1u) ? FW_BOLD : FW_NORMAL, (font.Style & 2u) != 0,
                       (font.Style & 4u) != 0, (font.Style & 8u) != 0, static_cast<BYTE>(font.Charset),
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       name.c_str());
}

BOOL CALLBACK DisableOther(HWND hwnd, LPARAM lp) {
  auto* w = reinterpret_cast<FormWindow*>(lp);
  if (hwnd != w->hwnd && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
    ::EnableWindow(hwnd, FALSE);
    w->disabled.push_back(hwnd);
  }
  return TRUE;
}

void Create(TForm& form) {
  if (!RegisterFormClass()) return;
  auto owned = std::make_unique<FormWindow>();
  FormWindow& w = *owned;
  w.form = &form;
  w.font = MakeFont(form.Font);
  std::vector<TControl*> controls;
  Collect(form, controls);
  w.automatic = form.ClientWidth <= 0 &&
                std::none_of(controls.begin(), controls.end(), [](TControl* c) { return c->Width || c->Height; });
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN |
                      (w.automatic ? 0 : WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  const DWORD ex = WS_EX_CONTROLPARENT | (w.automatic ? WS_EX_DLGMODALFRAME : 0) |
                   (form.FormStyle == fsStayOnTop ? WS_EX_TOPMOST : 0);
  w.style = form.FormStyle;
  w.hwnd = ::CreateWindowExA(ex, kFormWindowClass, form.Caption.c_str(), style, 0, 0, 100, 100, nullptr,
                             nullptr, OwnModule(), nullptr);
  if (!w.hwnd) return;
  ::SetWindowLongPtrA(w.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&w));
  g_windows.push_back(std::move(owned));
  if (!form.IconFile.empty()) {
    const int sizes[2][2] = {{::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)},
                             {::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)}};
    for (int i = 0; i < 2; ++i) {
      w.icons[i] = static_cast<HICON>(
          ::LoadImageA(nullptr, form.IconFile.c_str(), IMAGE_ICON, sizes[i][0], sizes[i][1], LR_LOADFROMFILE));
      if (w.icons[i])
        ::SendMessageA(w.hwnd, WM_SETICON, i == 0 ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(w.icons[i]));
    }
  }
  if (w.automatic) {
    w.layout = LayOut(&form, w.hwnd, w.font);
    form.ClientWidth = w.layout.width;
    form.ClientHeight = w.layout.height;
  }
  w.designed_width = form.ClientWidth > 0 ? form.ClientWidth : form.Width;
  w.designed_height = form.ClientHeight > 0 ? form.ClientHeight : form.Height;
  RECT frame{0, 0, w.designed_width, w.designed_height};
  ::AdjustWindowRectEx(&frame, style, FALSE, ex);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  int left = form.Left, top = form.Top;
  if (form.Position == poScreenCenter || (left == 0 && top == 0)) {
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    left = work.left + std::max(0L, (work.right - work.left - width) / 2);
    top = work.top + std::max(0L, (work.bottom - work.top - height) / 2);
  }
  ::SetWindowPos(w.hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  form.Left = left;
  form.Top = top;
  g_syncing = true;
  SyncForm(w);
  g_syncing = false;
  if (form.Modal()) ::EnumThreadWindows(::GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&w));
  if (!g_hook) g_hook = ::SetWindowsHookExA(WH_GETMESSAGE, KeyboardHook, nullptr, ::GetCurrentThreadId());
  ::ShowWindow(w.hwnd, SW_SHOW);
  ::SetForegroundWindow(w.hwnd);
  FocusFirst(w);
  w.creating = false;
  ::PostMessageA(w.hwnd, kSync, 0, 0);
  ::SetTimer(w.hwnd, kSyncTimer, kSyncEveryMs, nullptr);
}

class WindowBackend final : public IFormBackend {
 public:
  void FormShown(TForm& form) override {
    if (!DisplayAvailable()) return;  // the loop answers it as closed
    if (WindowOf(&form)) return FormBroughtForward(form);
    Create(form);
    // A modeless form lives on in the host's message loop; a modal one runs ours.
  }
  void FormBroughtForward(TForm& form) override {
    FormWindow* w = WindowOf(&form);
    if (!w) return;
    if (::IsIconic(w->hwnd)) ::ShowWindow(w->hwnd, SW_RESTORE);
    ::SetForegroundWindow(w->hwnd);
    ::PostMessageA(w->hwnd, kSync, 0, 0);
  }
  void FormHidden(TForm& form) override { Forget(form); }
  void FormDestroyed(TForm& form) override { Forget(form); }

 private:
  static void Forget(TForm& form) {
    FormWindow* w = WindowOf(&form);
    if (!w) return;
    Destroy(*w);
    Sweep();
  }
};

class WindowLoop final : public IMessageLoop {
 public:
  void HandleMessage() override {
    TForm* top = TopmostForm();
    if (!top) throw MessageLoopEnded("no window is shown that could be answered");
    if (!DisplayAvailable()) {
      // Nobody can answer: the window is closed as its title bar's button would.
      top->Close();
      if (TopmostForm() == top && top->Visible && !top->Modal()) throw MessageLoopEnded("no display");
      if (top->Modal() && top->ModalResult == mrNone) throw MessageLoopEnded("no display");
      return;
    }
    // What the code changed since the last message (a check's next stop) shows first.
    SyncAll();
    struct Depth {
      Depth() { ++g_own_loops; }
      ~Depth() { --g_own_loops; }
    } depth;
    MSG msg;
    ++g_own_get;
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    --g_own_get;
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that waits outside ours
      throw MessageLoopEnded("the program is quitting");
    }
    if (got < 0) throw MessageLoopEnded("the message queue failed");
    HWND root = nullptr;
    if (!KeyForOurWindow(msg, root) || !::IsDialogMessageA(root, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    Sweep();
    if (g_pending) {
      std::exception_ptr error = g_pending;
      g_pending = nullptr;
      std::rethrow_exception(error);
    }
  }
};

}  // namespace

bool DisplayAvailable() {
  static const bool available = [] {
    // A service's window station is invisible; without a display no window can be made.
    USEROBJECTFLAGS flags{};
    DWORD size = 0;
    if (::GetUserObjectInformationA(::GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, &size) &&
        !(flags.dwFlags & WSF_VISIBLE))
      return false;
    HWND probe = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   OwnModule(), nullptr);
    if (!probe) return false;
    ::DestroyWindow(probe);
    return true;
  }();
  return available;
}

IFormBackend& WindowFormBackend() {
  static WindowBackend backend;
  return backend;
}

IMessageLoop& WindowMessageLoop() {
  static WindowLoop loop;
  return loop;
}

}  // namespace platform::win32
