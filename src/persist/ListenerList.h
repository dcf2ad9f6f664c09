// TListenerList: the change listeners of one object, in the order they were added. Nearly every
// object of a model has exactly one, its owner: that one is kept in place, so a test of a hundred
// thousand questions does not make a separate allocation for each of its objects' lists.
#pragma once

#include <cstddef>
#include <vector>

#include "persist/Interfaces.h"

namespace kv {

class TListenerList {
 public:
  size_t size() const { return first_ == nullptr ? 0 : 1 + more_.size(); }
  bool empty() const { return first_ == nullptr; }
  // 0 .. size() - 1, in the order of push_back.
  IChangeListener* operator[](size_t index) const { return index == 0 ? first_ : more_[index - 1]; }
  void push_back(IChangeListener* listener) {
    if (first_ == nullptr)
      first_ = listener;
    else
      more_.push_back(listener);
  }
  // Removes the first occurrence of `listener`, if any; the others keep their order.
  void erase(IChangeListener* listener) {
    if (first_ == listener) {
      first_ = more_.empty() ? nullptr : more_.front();
      if (!more_.empty()) more_.erase(more_.begin());
      return;
    }
    for (auto it = more_.begin(); it != more_.end(); ++it)
      if (*it == listener) {
        more_.erase(it);
        return;
      }
  }

 private:
  IChangeListener* first_ = nullptr;
  std::vector<IChangeListener*> more_;
};

}  // namespace kv
