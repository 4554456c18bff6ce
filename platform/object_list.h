// An owning list of objects: what it holds it frees on delete, clear and destruction.
#pragma once

#include <memory>
#include <vector>

namespace platform {

template <class T>
class TObjectList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  T* operator[](int index) const { return items_[index].get(); }
  T* Items(int index) const { return items_[index].get(); }
  // Takes ownership.
  int Add(T* item) {
    items_.emplace_back(item);
    return Count() - 1;
  }
  void Insert(int index, T* item) { items_.emplace(items_.begin() + index, item); }
  void Delete(int index) { items_.erase(items_.begin() + index); }
  // Gives the object up without freeing it.
  T* Extract(int index) {
    T* item = items_[index].release();
    items_.erase(items_.begin() + index);
    return item;
  }
  int IndexOf(const T* item) const {
    for (int i = 0; i < Count(); ++i)
      if (items_[i].get() == item) return i;
    return -1;
  }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace platform
