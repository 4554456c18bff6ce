// The Windows backend of the forms layer (forms.h): each shown form is a top-level window
// of its own class with native controls, kept in step with the form's controls after each
// message; its message loop is the system's. What tests and tools need to find a form's
// windows: the window class and each control's id, which comes from the control's name.
#pragma once

#include "platform/forms.h"
#include "platform/message_loop.h"

namespace platform::win32 {

// The class of every form's top-level window.
extern const char kFormWindowClass[];

// The window id of the control of that name (GetDlgItem on the form's window finds it).
int ControlId(const AnsiString& name);

// Whether windows can be made at all: false for a service or a process without a display,
// whose forms then answer as if closed at once.
bool DisplayAvailable();

IFormBackend& WindowFormBackend();
IMessageLoop& WindowMessageLoop();

}  // namespace platform::win32
