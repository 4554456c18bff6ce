// Builds one control of a form as the form's resource would: owned by the form, placed in
// its parent, named, captioned and placed.
#pragma once

#include "platform/forms.h"

namespace platform {

template <class T>
T* NewControl(TComponent* owner, TControl* parent, const AnsiString& name,
              const AnsiString& caption, int left = 0, int top = 0, int width = 0, int height = 0) {
  T* control = new T(owner);
  control->SetName(name);
  control->Parent = parent;
  control->Caption = caption;
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace platform
