// Shared helpers of the ordering question's tests: small questions built in code, item texts,
// the replaceable random source held for one test, and a reproducible random source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/ContentPackage.h"
#include "persist/ListUtils.h"
#include "persist/SecureRandom.h"
#include "questions/SequenceQuestion.h"

namespace kv::sequencetest {

// A question whose right items are "A", "B", ... (`right` of them) and whose distractors are
// "x", "y", ... (`trash` of them), with the given counts and the class's default model.
std::unique_ptr<TSequenceQuestion> MakeQuestion(int right, int trash, int32_t sequenceItemsUsed = 0,
                                                int32_t trashItemsUsed = 0);

// The items' texts in order, e.g. "DCyxA".
std::string ItemTexts(const TContentPackage& package);

// Makes `randomBelow` the source of every ordering question's variation for its lifetime, and
// the secure random source again afterwards.
class TRandomSourceScope {
 public:
  explicit TRandomSourceScope(TRandomBelow randomBelow);
  ~TRandomSourceScope();
  TRandomSourceScope(const TRandomSourceScope&) = delete;
  TRandomSourceScope& operator=(const TRandomSourceScope&) = delete;
};

// The secure generator seeded with a fixed text: good random values that are the same on every
// run, so that statistical checks cannot fail by chance on one run and pass on the next.
class TSeededRandom {
 public:
  explicit TSeededRandom(std::string_view seed);
  TRandomBelow Source();

 private:
  std::unique_ptr<TSecureRandom> generator_;
};

}  // namespace kv::sequencetest
