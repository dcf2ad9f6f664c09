// Random sources for tests of random draws: a seeded secure generator that gives the same good
// values on every run, and a scope that lends a question type's variation a scripted source.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persist/ListUtils.h"
#include "persist/SecureRandom.h"

namespace kv::testutil {

// The secure generator seeded with a fixed text: good random values that are the same on every
// run, so that statistical checks cannot fail by chance on one run and pass on the next.
class TSeededRandom {
 public:
  explicit TSeededRandom(std::string_view seed)
      : generator_(std::make_unique<TSecureRandom>(
            [text = std::string(seed)] { return std::vector<std::string>{text}; })) {}

  TSecureRandom& Generator() { return *generator_; }

  // A RandomBelow over this generator; valid while the generator lives.
  TRandomBelow Source() {
    return [generator = generator_.get()](int32_t n) { return generator->RandomBelow(n); };
  }

 private:
  std::unique_ptr<TSecureRandom> generator_;
};

// Makes `randomBelow` the source of question class Q's own variation for the scope's lifetime,
// and the secure random source again afterwards.
template <typename Q>
class TRandomSourceScope {
 public:
  explicit TRandomSourceScope(TRandomBelow randomBelow) {
    Q::SetRandomSource(std::move(randomBelow));
  }
  ~TRandomSourceScope() { Q::SetRandomSource(nullptr); }
  TRandomSourceScope(const TRandomSourceScope&) = delete;
  TRandomSourceScope& operator=(const TRandomSourceScope&) = delete;
};

}  // namespace kv::testutil
