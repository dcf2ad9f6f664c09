// The single-choice hint and how to withhold it. A multiple-choice question with exactly one
// right option is shown with radio buttons by default (TTestQuestion::AddDefaultAlterants makes a
// TkvaltSingleChoice(true)), which tells the student that one option is right;
// TkvmodNoSingleChoiceHint takes that hint away again.
//
// Bag records (after the modifier's or alterant's base "FMT" 1); formats 0 and 1 are read, a newer
// one fails with the unknown-format error (resource string 65264):
//   "kvmodNoSingleChoiceHint":  "FMT" 1
//   "kvaltSingleChoice":        "FMT" 1; "BLN" "SingleChoice" (the value to set)
#pragma once

#include "model/Alterant.h"
#include "model/Modifier.h"

namespace kv {

class TkvmodNoSingleChoiceHint : public TkvModifier {
  KV_CLASS(TkvmodNoSingleChoiceHint, TkvModifier)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // For a TTestQuestion with SingleChoice true: a TkvaltSingleChoice(false) is appended and
  // applied. Any other question is left alone.
  void Apply(TQuestion& question, TkvAlterantList& alterants) override;
};

class TkvaltSingleChoice : public TkvAlterant {
  KV_CLASS(TkvaltSingleChoice, TkvAlterant)

 public:
  bool SingleChoice() const { return single_choice_; }
  void SetSingleChoice(bool value);  // Changed only when the value differs

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // SetSingleChoice(SingleChoice()) on the question, which must be a TTestQuestion (internal
  // check).
  void Apply(TQuestion& question) const override;

 private:
  bool single_choice_ = false;
};

}  // namespace kv
