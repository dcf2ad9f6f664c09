// The weight modifier and its alterant: give a question another weight (Points) for the session.
//
// Bag records (after the modifier's or alterant's base "FMT" 1):
//   "kvmodSetWeight":  "FMT" 1; "INT" "NewWeight"
//   "kvaltSetWeight":  "FMT" 1; "INT" "NewWeight"
// Formats 0 and 1 are read; a stored weight outside 1 .. 1000 fails the load with resource string
// 65247 "Вес вопроса должен быть в пределах от 1 до 1000.".
#pragma once

#include <cstdint>

#include "model/Alterant.h"
#include "model/Modifier.h"

namespace kv {

class TkvmodSetWeight : public TkvModifier {
  KV_CLASS(TkvmodSetWeight, TkvModifier)

 public:
  int32_t NewWeight() const { return new_weight_; }
  // Checks 1 .. 1000 (TQuestion::CheckPoints); Changed only when the value differs.
  void SetNewWeight(int32_t value);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // Nothing when the question already has NewWeight; otherwise a TkvaltSetWeight with NewWeight
  // is appended to `alterants` and applied.
  void Apply(TQuestion& question, TkvAlterantList& alterants) override;

 private:
  int32_t new_weight_ = 1;
};

class TkvaltSetWeight : public TkvAlterant {
  KV_CLASS(TkvaltSetWeight, TkvAlterant)

 public:
  int32_t NewWeight() const { return new_weight_; }
  // Checks 1 .. 1000 (TQuestion::CheckPoints); Changed only when the value differs.
  void SetNewWeight(int32_t value);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // question.SetPoints(NewWeight).
  void Apply(TQuestion& question) const override;

 private:
  int32_t new_weight_ = 1;
};

}  // namespace kv
