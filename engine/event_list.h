// Multicast notification lists: each listener object is stored once with the event method
// to call, and NotifyListeners calls the methods in the order the listeners were added.
// The spelling component keeps four of them; util.h holds the rest of the shared utilities.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace lexium {

class TEventList : public platform::TObject {
 public:
  TEventList() = default;
  ~TEventList() override;
  TEventList(const TEventList&) = delete;
  TEventList& operator=(const TEventList&) = delete;

  // Adds the pair unless the listener is present; then the pair stored first stays.
  void AddListener(platform::TObject* listener, const platform::TNotifyEvent& method);
  // Removes the listener's pair; an unknown listener is ignored.
  void RemoveListener(platform::TObject* listener);
  // Calls every stored method with sender. A pair added meanwhile is not called by this
  // notification, and one removed meanwhile is not called any more.
  void NotifyListeners(platform::TObject* sender);

 private:
  struct Pair {
    platform::TObject* listener;  // compared by identity only
    std::shared_ptr<const platform::TNotifyEvent> method;
  };
  std::vector<Pair> pairs_;
};

// Carries the state of the word being skipped to the listeners of ParserIgnoreWord.
class TParserIgnoreWordEventList : public TEventList {
 public:
  std::int32_t State = 0;  // the skip's state code
  bool Before = false;     // true before the parser skips, false after
};

// Carries the result of the live-spelling popup to its listeners.
class TPopupResultEventList : public TEventList {
 public:
  std::int32_t PopupResult = 0;
};

}  // namespace lexium
