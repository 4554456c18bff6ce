/*
 * Computes a rectangle for each control it can place and the client size they need, without moving
 * any window. The Builder first collects the form's controls in one flat list, then Build walks
 * those directly on the form: fields go down the left column, acting buttons down the right,
 * closing buttons are kept for last. Field places one control and hands group boxes to Group,
 * which calls Field again for what it holds. Texts are measured on the window's device context, so
 * the font is selected before any placing.
 */
#include "platform/win32/win32_form_layout.h"

#include <algorithm>
#include <vector>

namespace platform::win32 {
namespace {

constexpr int kPad = 10, kGap = 6, kColumn = 360, kButtonWidth = 150, kButtonHeight = 23;
constexpr int kCheckHeight = 17, kEditHeight = 21, kListHeight = 90, kMemoHeight = 60;

bool Closes(const TButton& b) { return b.ModalResult != mrNone || b.Default || b.Cancel; }

class Builder {
 public:
  Builder(const TForm* form, HWND window, HFONT font) : form_(form), dc_(::GetDC(window)), window_(window) {
    old_ = ::SelectObject(dc_, font);
    Gather(*form);
  }
  ~Builder() {
    ::SelectObject(dc_, old_);
    ::ReleaseDC(window_, dc_);
  }

  Layout Build() {
    // `list_top` is the top of a list still waiting for its first button, or -1 when none is.
    int left_y = kPad, right_y = kPad, list_top = -1;
    bool right_column = false;
    std::vector<TButton*> closing;
    for (TControl* c : ChildrenOf(nullptr)) {
      if (auto* b = dynamic_cast<TButton*>(c)) {
        if (!b->Visible) continue;  // a command the component does not offer
        if (Closes(*b)) {
          closing.push_back(b);
          continue;
        }
        // Beside the list it acts on.
        if (list_top >= 0) right_y = std::max(right_y, list_top);
        // Only the first button lines up with the list; later ones stack below it. A first list at
        // y 10 has its box at 26, so its buttons go to 26 and 53.
        list_top = -1;
        Put(c, kPad + kColumn + 12, right_y, kButtonWidth, kButtonHeight);
        right_y += kButtonHeight + 4;
        right_column = true;
        continue;
      }
      const int top = left_y;
      left_y = Field(c, kPad, left_y, kColumn);
      if (dynamic_cast<TListBox*>(c)) list_top = top + kFieldCaptionHeight;
    }
    // 380 with one column, 542 with the button column.
    layout_.width = kPad + kColumn + (right_column ? 12 + kButtonWidth : 0) + kPad;
    int y = std::max(left_y, right_y) + 4;
    if (!closing.empty()) {
      int x = layout_.width - kPad;
      // Placed from the right edge inwards, so going backwards keeps the buttons in their order
      // from left to right.
      for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        const int width = std::max(80, TextWidth((*it)->Caption) + 24);
        x -= width;
        Put(*it, x, y, width, kButtonHeight);
        x -= kGap;
      }
      y += kButtonHeight + kGap;
    }
    // After a button row `y` already holds one gap, taken off here so that the margin below is
    // just kPad.
    layout_.height = y + kPad - kGap;
    // Moves the result out, so Build can be called only once.
    return std::move(layout_);
  }

 private:
  void Gather(const TComponent& root) {
    for (int i = 0; i < root.ComponentCount(); ++i) {
      TComponent* c = root.Components(i);
      // A form owned by this one is a window of its own; it is skipped with all it owns.
      if (dynamic_cast<const TForm*>(c)) continue;
      if (auto* control = dynamic_cast<TControl*>(c)) all_.push_back(control);
      Gather(*c);
    }
  }

  std::vector<TControl*> ChildrenOf(const TControl* parent) const {
    std::vector<TControl*> out;
    for (TControl* c : all_) {
      // A control with no parent counts as directly on the form.
      const TControl* p = c->Parent == form_ ? nullptr : c->Parent;
      if (p == parent) out.push_back(c);
    }
    return out;
  }

  void Put(const TControl* c, int x, int y, int width, int height) {
    layout_.rects[c] = RECT{x, y, x + width, y + height};
  }

  int TextWidth(const AnsiString& text) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

  int WrappedHeight(const AnsiString& text, int width) {
    // DT_CALCRECT draws nothing and only sets the rectangle's height. A blank stands in for an
    // empty text, to measure one line.
    RECT r{0, 0, width, 0};
    ::DrawTextA(dc_, text.empty() ? " " : text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return std::max<int>(r.bottom - r.top, 13);
  }

  // One control of a column at y; answers the y below it.
  int Field(TControl* c, int x, int y, int width) {
    if (dynamic_cast<TCheckBox*>(c)) {
      Put(c, x, y, width, kCheckHeight);
      return y + kCheckHeight + 2;
    }
    if (dynamic_cast<TButton*>(c)) {
      const int w = std::max(80, TextWidth(c->Caption) + 24);
      Put(c, x, y, std::min(w, width), kButtonHeight);
      return y + kButtonHeight + kGap;
    }
    if (dynamic_cast<TLabel*>(c)) {
      const int h = WrappedHeight(c->Caption, width);
      Put(c, x, y, width, h);
      return y + h + kGap;
    }
    if (dynamic_cast<TListBox*>(c) || dynamic_cast<TCustomEdit*>(c)) {
      const int h = dynamic_cast<TListBox*>(c) ? kListHeight : dynamic_cast<TMemo*>(c) ? kMemoHeight : kEditHeight;
      Put(c, x, y + kFieldCaptionHeight, width, h);
      return y + kFieldCaptionHeight + h + kGap;
    }
    if (dynamic_cast<TGroupBox*>(c)) return Group(c, x, y, width);
    // Other kinds get no rectangle and take no height, and their children are not visited.
    return y;
  }

  // A group's controls inside its frame; many check boxes go in two columns when their
  // captions fit.
  int Group(TControl* group, int x, int y, int width) {
    const std::vector<TControl*> kids = ChildrenOf(group);
    const int inner_x = x + 10, inner_w = width - 20;
    int checks = 0, widest = 0;
    for (TControl* k : kids)
      if (dynamic_cast<TCheckBox*>(k)) {
        ++checks;
        widest = std::max(widest, TextWidth(k->Caption) + 20);
      }
    // In a group 360 wide, `inner_w` is 340 and each column 166, so captions may be up to 146 wide
    // beside the 20 for the box.
    const bool two = checks >= 6 && widest <= inner_w / 2 - 4;
    int at = y + 18, column = 0;
    for (TControl* k : kids) {
      if (two && dynamic_cast<TCheckBox*>(k)) {
        Put(k, inner_x + column * (inner_w / 2), at, inner_w / 2 - 4, kCheckHeight);
        if (++column == 2) {
          column = 0;
          at += kCheckHeight + 2;
        }
        continue;
      }
      // A full-width control after a half-filled row must start below it, or it would cover the
      // check box there.
      if (column) {
        column = 0;
        at += kCheckHeight + 2;
      }
      at = Field(k, inner_x, at, inner_w);
    }
    if (column) at += kCheckHeight + 2;
    // The frame comes last, as its height follows from its contents: at y 10, six check boxes in
    // two columns end at 85, so it is 81 high and the next control starts at 97.
    Put(group, x, y, width, at - y + 6);
    return at + 6 + kGap;
  }

  const TForm* form_;
  HDC dc_;
  HWND window_;
  HGDIOBJ old_;
  // In component order, which decides the order of placing.
  std::vector<TControl*> all_;
  Layout layout_;
};

}  // namespace

// The temporary Builder gives back the font and device context as this statement ends.
Layout LayOut(const TForm* form, HWND window, HFONT font) { return Builder(form, window, font).Build(); }

}  // namespace platform::win32
