#include "engine/event_list.h"

#include <algorithm>

namespace lexium {

TEventList::~TEventList() {
  while (!pairs_.empty()) RemoveListener(pairs_.front().listener);
}

void TEventList::AddListener(platform::TObject* listener, const platform::TNotifyEvent& method) {
  for (const Pair& p : pairs_)
    if (p.listener == listener) return;
  pairs_.push_back({listener, std::make_shared<const platform::TNotifyEvent>(method)});
}

void TEventList::RemoveListener(platform::TObject* listener) {
  const auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.listener == listener; });
  if (it != pairs_.end()) pairs_.erase(it);
}

void TEventList::NotifyListeners(platform::TObject* sender) {
  // Work on a snapshot: a handler may add or remove pairs, and the method running must
  // stay alive even when its own pair is removed.
  std::vector<std::shared_ptr<const platform::TNotifyEvent>> methods;
  methods.reserve(pairs_.size());
  for (const Pair& p : pairs_) methods.push_back(p.method);
  for (const auto& m : methods) {
    const bool present = std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.method == m; });
    if (present && *m) (*m)(sender);
  }
}

}  // namespace lexium
