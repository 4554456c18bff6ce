/*
 * Ties components into an owner tree through a child list and a back pointer, which
 * InsertComponent and RemoveComponent change together. Destroying an owner destroys its children,
 * and a child that dies first leaves its owner's list.
 */
#include "platform/component.h"

#include <algorithm>

namespace platform {

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  state_ |= csDestroying;
  // Owned components go in reverse order; each removes itself from this list.
  while (!components_.empty()) {
    // BeforeDestruction must come before delete, while derived overrides can still be reached. The
    // loop ends because the child's destructor takes it off this list.
    TComponent* last = components_.back();
    last->BeforeDestruction();
    delete last;
  }
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  // The former owner hears opRemove before the new one hears opInsert.
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  const auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  components_.erase(it);
  component->owner_ = nullptr;
  Notification(component, opRemove);
}

void TComponent::Loaded() { state_ &= ~(csLoading | csReading); }

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::BeforeDestruction() {
  if (before_destruction_done_) return;
  before_destruction_done_ = true;
  state_ |= csDestroying;
}

}  // namespace platform
