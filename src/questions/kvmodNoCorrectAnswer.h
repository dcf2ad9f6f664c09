// The "no right answer" option: TkvmodNoCorrectAnswer adds to a multiple-choice question an
// option saying that none of the options is right (resource string 65194 "Среди предложенных
// вариантов нет верного."). The option is a distractor: it is never right, it is fixed last and
// keeps its place when the options are shuffled later.
//
// Bag records (after the modifier's or alterant's base "FMT" 1); formats 0 and 1 are read, a newer
// one fails with the unknown-format error (resource string 65264):
//   "kvmodNoCorrectAnswer":  "FMT" 1
//   "kvaltNoCorrectAnswer":  "FMT" 1
#pragma once

#include "model/Alterant.h"
#include "model/Modifier.h"

namespace kv {

class TkvmodNoCorrectAnswer : public TkvModifier {
  KV_CLASS(TkvmodNoCorrectAnswer, TkvModifier)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // For a TTestQuestion that has no option flagged kNoCorrectAnswerOption yet: a
  // TkvaltNoCorrectAnswer is appended and applied. Any other question is left alone.
  void Apply(TQuestion& question, TkvAlterantList& alterants) override;
};

class TkvaltNoCorrectAnswer : public TkvAlterant {
  KV_CLASS(TkvaltNoCorrectAnswer, TkvAlterant)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // TTestQuestion::AppendNoCorrectAnswerOption; the question must be a TTestQuestion (internal
  // check).
  void Apply(TQuestion& question) const override;
};

}  // namespace kv
