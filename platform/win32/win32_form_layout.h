// Places for the controls of a form that gives none (the engine's dialogs build their
// controls without places): a column of fields, each edit and list under its caption, the
// buttons that act on them in a column at the right beside the list they follow, and the
// buttons that close the form in a row at the bottom. See win32_forms.cpp.
#pragma once

#include "platform/win32/windows_api.h"

#include <map>

#include "platform/forms.h"

namespace platform::win32 {

struct Layout {
  std::map<const TControl*, RECT> rects;  // in the form's client area
  int width = 0, height = 0;              // the client area the places need
};

// With the font the form's window shows, measured on its window.
Layout LayOut(const TForm* form, HWND window, HFONT font);

// The height above an edit or list that its caption takes.
constexpr int kFieldCaptionHeight = 16;

}  // namespace platform::win32
