// TkvaltSpawnSimpleQuestion: the text-input question's own session variation, made by
// TSimpleQuestion::AddDefaultAlterants for every session copy before any modifier runs. It shows
// the first answer pattern as the right answer: the copy's State answer becomes RightAnswer's
// criterion text. Variable substitution, which runs later, then reaches that text through
// ReplaceText, so the results show the first pattern with the variables filled in.
//
// Bag record "kvaltSpawnSimpleQuestion": only the alterant base's "FMT" 1.
#pragma once

#include "model/Alterant.h"

namespace kv {

class TkvaltSpawnSimpleQuestion : public TkvAlterant {
  KV_CLASS(TkvaltSpawnSimpleQuestion, TkvAlterant)

 public:
  // State().SetAnswer(RightAnswer().GetCriterionText()) on the question, which must be a
  // TSimpleQuestion (internal check); fails with SetAnswer's messages when that text is longer
  // than an answer may be or holds a code 0.
  void Apply(TQuestion& question) const override;
};

}  // namespace kv
