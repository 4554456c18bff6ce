// The application's message processing: what a modal form or a waiting spell check runs
// while a person answers. The terminal backend shows the topmost form and reads one line
// of input per message; tests install a scripted loop that plays queued user actions.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <stdexcept>

namespace platform {

// Nothing can ever answer: the input ended, or no form is shown that could be answered.
class MessageLoopEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A scripted loop was asked for a message after its last queued action.
class ScriptRanDry : public MessageLoopEnded {
 public:
  ScriptRanDry() : MessageLoopEnded("the scripted user actions ran out") {}
};

class IMessageLoop {
 public:
  virtual ~IMessageLoop() = default;
  // Runs one pending message, waiting for one when none is pending.
  virtual void HandleMessage() = 0;
};

IMessageLoop& MessageLoop();
// Shows the topmost shown form on the terminal and reads one line that acts on it (see
// terminal_forms.cpp); throws MessageLoopEnded when no form is shown or the input ended.
IMessageLoop& TerminalMessageLoop();
// The platform's own (the terminal on Linux, the window messages on Windows).
IMessageLoop& NativeMessageLoop();
void SetMessageLoop(IMessageLoop* loop);  // nullptr restores the platform's
// Runs one message of the installed loop; forms released meanwhile are freed after it.
void HandleMessage();
// How many HandleMessage calls are under way (nested ones count).
int MessageDepth();

// Runs messages until done() answers true (checked before each message).
void ProcessMessagesUntil(const std::function<bool()>& done);

// While one of these lives, someone runs the message loop, so a modeless form shown on
// the terminal returns at once instead of running a loop of its own.
class MessageLoopOwner {
 public:
  MessageLoopOwner();
  ~MessageLoopOwner();
  MessageLoopOwner(const MessageLoopOwner&) = delete;
  MessageLoopOwner& operator=(const MessageLoopOwner&) = delete;
};
bool MessageLoopOwned();

class ScriptedMessageLoop final : public IMessageLoop {
 public:
  // One user action: press a button, type into an edit, tick a box.
  void Push(std::function<void()> action) { actions_.push_back(std::move(action)); }
  void HandleMessage() override;
  int Pending() const { return static_cast<int>(actions_.size()); }
  int Handled() const { return handled_; }

 private:
  std::deque<std::function<void()>> actions_;
  int handled_ = 0;
};

// Where the terminal backends (forms, message boxes) read and write; the standard streams
// unless changed (a program whose standard streams carry data talks to /dev/tty instead).
std::istream& TerminalInput();
std::ostream& TerminalOutput();
void SetTerminalStreams(std::istream* in, std::ostream* out);  // nullptr: standard stream

}  // namespace platform
