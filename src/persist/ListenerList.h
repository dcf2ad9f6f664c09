// TListenerList: the change listeners of one object, in the order they were added. Nearly every
// object of a model has exactly one, its owner: that one is kept in place, so a test of a hundred
// thousand questions does not make a separate allocation for each of its objects' lists, and the
// rare others live in a list of their own, so that the common case costs two pointers.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "persist/Interfaces.h"

namespace kv {

class TListenerList {
 public:
  size_t size() const { return first_ == nullptr ? 0 : 1 + MoreCount(); }
  bool empty() const { return first_ == nullptr; }
  // 0 .. size() - 1, in the order of push_back.
  IChangeListener* operator[](size_t index) const {
    return index == 0 ? first_ : (*more_)[index - 1];
  }
  void push_back(IChangeListener* listener) {
    if (first_ == nullptr) {
      first_ = listener;
      return;
    }
    if (more_ == nullptr) more_ = std::make_unique<std::vector<IChangeListener*>>();
    more_->push_back(listener);
  }
  // Removes the first occurrence of `listener`, if any; the others keep their order.
  void erase(IChangeListener* listener) {
    if (first_ == listener) {
      if (MoreCount() == 0) {
        first_ = nullptr;
        return;
      }
      first_ = more_->front();
      more_->erase(more_->begin());
      return;
    }
    if (more_ == nullptr) return;
    for (auto it = more_->begin(); it != more_->end(); ++it)
      if (*it == listener) {
        more_->erase(it);
        return;
      }
  }

 private:
  size_t MoreCount() const { return more_ == nullptr ? 0 : more_->size(); }

  IChangeListener* first_ = nullptr;
  std::unique_ptr<std::vector<IChangeListener*>> more_;  // the second listener on; null before
};

}  // namespace kv
