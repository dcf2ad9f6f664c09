// A change listener that counts the notifications it hears, for tests of change propagation.
#pragma once

#include "persist/Interfaces.h"

namespace kv::testutil {

class TCountingListener : public IChangeListener {
 public:
  void ObjectChanged(TObject& sender) override {
    ++count;
    last = &sender;
  }

  int count = 0;
  TObject* last = nullptr;  // the sender of the latest notification
};

}  // namespace kv::testutil
