// Modal message boxes with an OK button. The terminal backend writes them for a person;
// tests install a scripted backend that records what was shown. Each platform's
// selector (posix/posix_selectors.cpp, win32/win32_selectors.cpp) picks the default.
#pragma once

#include <vector>

#include "platform/code_page.h"

namespace platform {

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  virtual void ShowMessage(const AnsiString& text) = 0;
};

IMessageBoxes& MessageBoxes();
void SetMessageBoxes(IMessageBoxes* boxes);  // nullptr restores the platform's
// Text on standard error; the platform's own message boxes.
IMessageBoxes& TerminalMessageBoxes();
IMessageBoxes& NativeMessageBoxes();

inline void ShowMessage(const AnsiString& text) { MessageBoxes().ShowMessage(text); }

class RecordingMessageBoxes final : public IMessageBoxes {
 public:
  std::vector<AnsiString> shown;
  void ShowMessage(const AnsiString& text) override { shown.push_back(text); }
};

}  // namespace platform
