#include "platform/message_loop.h"

#include <iostream>

#include "platform/forms.h"

namespace platform {
namespace {

IMessageLoop* g_loop = nullptr;
int g_owners = 0;
int g_depth = 0;
std::istream* g_in = nullptr;
std::ostream* g_out = nullptr;

}  // namespace

void HandleMessage() {
  struct Depth {
    Depth() { ++g_depth; }
    ~Depth() {
      // Only the outermost call frees forms, since outer handlers may still be using them. As a
      // destructor, it also runs when the loop throws.
      if (--g_depth == 0) FreeReleasedForms();
    }
  } depth;
  MessageLoop().HandleMessage();
}

int MessageDepth() { return g_depth; }

IMessageLoop& MessageLoop() { return g_loop ? *g_loop : NativeMessageLoop(); }
void SetMessageLoop(IMessageLoop* loop) { g_loop = loop; }

void ProcessMessagesUntil(const std::function<bool()>& done) {
  MessageLoopOwner owner;
  while (!done()) HandleMessage();
}

MessageLoopOwner::MessageLoopOwner() { ++g_owners; }
MessageLoopOwner::~MessageLoopOwner() { --g_owners; }
bool MessageLoopOwned() { return g_owners > 0; }

void ScriptedMessageLoop::HandleMessage() {
  if (actions_.empty()) throw ScriptRanDry();
  // Dequeued before it runs, so an action that calls HandleMessage itself gets the next action.
  auto action = std::move(actions_.front());
  actions_.pop_front();
  ++handled_;
  action();
}

std::istream& TerminalInput() { return g_in ? *g_in : std::cin; }
std::ostream& TerminalOutput() { return g_out ? *g_out : std::cout; }
void SetTerminalStreams(std::istream* in, std::ostream* out) {
  g_in = in;
  g_out = out;
}

}  // namespace platform
