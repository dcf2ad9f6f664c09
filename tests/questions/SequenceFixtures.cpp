/*
 * Builds small ordering questions for the tests and registers the ordering classes before the
 * first test runs.
 */
#include "SequenceFixtures.h"

#include <gtest/gtest.h>

#include "paper/Paper.h"
#include "questions/OrderingClasses.h"
#include "questions/kvaltSpawnSequenceQuestion.h"

namespace kv::sequencetest {

namespace {

// The multiple-choice fixtures register the test model's classes; the ordering group joins them
// for the whole test program.
class TOrderingClasses : public ::testing::Environment {
 public:
  void SetUp() override { RegisterOrderingClasses(); }
};

// Runs during static initialization, before the tests start; GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kOrderingClasses =
    ::testing::AddGlobalTestEnvironment(new TOrderingClasses);

void AddItems(TContentPackage& package, int count, char first) {
  for (int i = 0; i < count; ++i)
    package.Add(std::make_unique<TContentItem>())
        .Content()
        .AppendText(AnsiString(1, static_cast<char>(first + i)));
}

}  // namespace

std::unique_ptr<TSequenceQuestion> MakeQuestion(int right, int trash, int32_t sequenceItemsUsed,
                                                int32_t trashItemsUsed) {
  auto question = std::make_unique<TSequenceQuestion>();
  AddItems(question->Sequence(), right, 'A');
  AddItems(question->Trash(), trash, 'x');
  question->SetSequenceItemsUsed(sequenceItemsUsed);
  question->SetTrashItemsUsed(trashItemsUsed);
  return question;
}

std::unique_ptr<TSequenceQuestion> GradingVariant() {
  auto question = MakeQuestion(4, 1);
  // An entry of 0 or more is a right item's index and -1 - k is distractor k, so -1 offers x. A
  // lies at display index 2, which makes the answer's first entry 2.
  TkvaltSpawnSequenceQuestion({1, 3, 0, 2, -1}).Apply(*question);
  return question;
}

}  // namespace kv::sequencetest
