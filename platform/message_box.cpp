#include "platform/message_box.h"

#include <iostream>

namespace platform {
namespace {

class TerminalMessageBoxes final : public IMessageBoxes {
 public:
  void ShowMessage(const AnsiString& text) override {
    std::cerr << "[message] " << AnsiToUtf8(text) << "\n";
  }
};

IMessageBoxes* g_boxes = nullptr;

}  // namespace

IMessageBoxes& MessageBoxes() {
  static TerminalMessageBoxes terminal;
  return g_boxes ? *g_boxes : terminal;
}

void SetMessageBoxes(IMessageBoxes* boxes) { g_boxes = boxes; }

}  // namespace platform
