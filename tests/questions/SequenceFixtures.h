// Shared helpers of the ordering question's tests: small questions built in code and the
// session copy the grading examples use.
#pragma once

#include <cstdint>
#include <memory>

#include "questions/SequenceQuestion.h"

namespace kv::sequencetest {

// A question whose right items are "A", "B", ... (`right` of them) and whose distractors are
// "x", "y", ... (`trash` of them), with the given counts and the class's default model.
std::unique_ptr<TSequenceQuestion> MakeQuestion(int right, int trash, int32_t sequenceItemsUsed = 0,
                                                int32_t trashItemsUsed = 0);

// The session copy of the grading examples: four right items offered as B, D, A, C and one
// distractor x last, so that the right answer is R = 2, 0, 3, 1 and display index 4 is the
// distractor.
std::unique_ptr<TSequenceQuestion> GradingVariant();

}  // namespace kv::sequencetest
