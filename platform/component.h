// Components of the class library: an owner tree in which the owner frees what it owns,
// in reverse order of insertion, and the component state flags. Work a descendant must do
// through virtual calls before it dies (saving on release) runs in BeforeDestruction,
// which the owner, or FreeComponent, calls while the object is still whole.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/code_page.h"
#include "platform/object.h"

namespace platform {

enum TComponentStateFlag : std::uint32_t {
  csLoading = 1u << 0,     // the form resource is being read and Loaded has not yet come
  csReading = 1u << 1,     // the component's own properties are being read
  csDesigning = 1u << 2,   // the component is in a form designer
  csDestroying = 1u << 3,  // destruction has begun
};
using TComponentState = std::uint32_t;

enum TOperation { opInsert, opRemove };

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_[index]; }
  const AnsiString& Name() const { return name_; }
  void SetName(const AnsiString& name) { name_ = name; }

  TComponentState ComponentState() const { return state_; }
  bool HasState(TComponentStateFlag flag) const { return (state_ & flag) != 0; }
  void SetState(TComponentState flags) { state_ |= flags; }
  void ClearState(TComponentState flags) { state_ &= ~flags; }

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  // Called once reading of the form resource is over; clears csLoading and csReading.
  virtual void Loaded();
  // Told of a component inserted into or removed from the owner tree.
  virtual void Notification(TComponent* component, TOperation operation);
  // Virtual work to do before destruction; runs once. Descendants call the base last.
  virtual void BeforeDestruction();

 private:
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  AnsiString name_;
  TComponentState state_ = 0;
  bool before_destruction_done_ = false;
};

// Runs BeforeDestruction and deletes; sets the pointer to null.
template <class T>
void FreeComponent(T*& component) {
  if (!component) return;
  T* c = component;
  component = nullptr;
  c->BeforeDestruction();
  delete c;
}

}  // namespace platform
