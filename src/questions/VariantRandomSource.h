// The random source of a question type's own per-session variation (the spawn alterants of the
// ordering, matching and classification questions): the secure random source, which tests may
// replace with scripted draws through the type's SetRandomSource; and the checked draw the
// spawn alterants make from it.
#pragma once

#include <cstdint>
#include <utility>

#include "persist/Assert.h"
#include "persist/ListUtils.h"
#include "persist/SecureRandom.h"

namespace kv {

class TVariantRandomSource {
 public:
  const TRandomBelow& Get() const { return source_; }
  // Null gives back the secure source.
  void Set(TRandomBelow source) {
    source_ = source ? std::move(source) : TRandomBelow(RandomBelow);
  }

 private:
  TRandomBelow source_ = RandomBelow;
};

// A position among the `count` entries left, from `randomBelow`; a value outside 0 .. count - 1
// is an internal error ("Assertion failure: the random source answered out of range").
inline int32_t DrawBelow(const TRandomBelow& randomBelow, int32_t count) {
  const int32_t k = randomBelow(count);
  KV_ASSERT_MSG(k >= 0 && k < count, "Assertion failure: the random source answered out of range");
  return k;
}

}  // namespace kv
