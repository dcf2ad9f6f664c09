// TVariantQuestion<TSelf, TState, TSpawn>: the middle class of the question kinds whose session
// copy is drawn at random (ordering, matching, classification). TSelf is the kind itself, TSpawn
// its spawn alterant, which provides
//   static std::unique_ptr<TSpawn> Draw(const TSelf& question, const TRandomBelow& randomBelow);
// The default variation draws the copy's variant from the kind's random source with TSpawn::Draw,
// appends the alterant and applies it to the copy.
//
// Like TTypedQuestion it has no run-time class and no record level of its own.
#pragma once

#include <memory>
#include <utility>

#include "model/AlterantList.h"
#include "persist/ListUtils.h"
#include "questions/TypedQuestion.h"
#include "questions/VariantRandomSource.h"

namespace kv {

template <typename TSelf, typename TState, typename TSpawn>
class TVariantQuestion : public TTypedQuestion<TState> {
 public:
  // Where the default variation draws from (randomBelow(n) in 0 .. n - 1), for every question
  // of the kind TSelf in the process; null gives back the secure random source (RandomBelow). A
  // replaceable source lets a test script the draws and a benchmark use a cheap generator.
  static void SetRandomSource(TRandomBelow randomBelow) {
    RandomSource().Set(std::move(randomBelow));
  }

  // Draws the session variant of `question`, which must be a TSelf (internal check), from the
  // random source with TSpawn::Draw; the alterant is appended and applied.
  void AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) override {
    auto& copy = AsQuestion<TSelf>(question);
    alterants.AddAndApply(TSpawn::Draw(copy, RandomSource().Get()), copy);
  }

 protected:
  TVariantQuestion() = default;

 private:
  // One source per kind.
  static TVariantRandomSource& RandomSource() {
    static TVariantRandomSource source;
    return source;
  }
};

}  // namespace kv
