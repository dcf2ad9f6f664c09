// The random source of a question type's own per-session variation (the spawn alterants of the
// ordering, matching and classification questions): the secure random source, which tests may
// replace with scripted draws through the type's SetRandomSource.
#pragma once

#include <utility>

#include "persist/ListUtils.h"
#include "persist/SecureRandom.h"

namespace kv {

class TVariantRandomSource {
 public:
  const TRandomBelow& Get() const { return source_; }
  // Null gives back the secure source.
  void Set(TRandomBelow source) { source_ = source ? std::move(source) : TRandomBelow(RandomBelow); }

 private:
  TRandomBelow source_ = RandomBelow;
};

}  // namespace kv
