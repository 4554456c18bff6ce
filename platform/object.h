// The root of the class library's object model as the system uses it: a polymorphic base
// for senders of events, and the notify-event type. See component.h for owned components.
#pragma once

#include <functional>

namespace platform {

class TObject {
 public:
  virtual ~TObject() = default;
};

// An event handler; "assigned" means non-empty.
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace platform
