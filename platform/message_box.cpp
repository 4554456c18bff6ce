#include "platform/message_box.h"

#include <iostream>

namespace platform {
namespace {

class TerminalBoxes final : public IMessageBoxes {
 public:
  void ShowMessage(const AnsiString& text) override {
    std::cerr << "[message] " << AnsiToUtf8(text) << "\n";
  }
};

IMessageBoxes* g_boxes = nullptr;

}  // namespace

IMessageBoxes& TerminalMessageBoxes() {
  static TerminalBoxes terminal;
  return terminal;
}

IMessageBoxes& MessageBoxes() { return g_boxes ? *g_boxes : NativeMessageBoxes(); }

void SetMessageBoxes(IMessageBoxes* boxes) { g_boxes = boxes; }

}  // namespace platform
