/*
 * Builds small multiple-choice questions with options A, B, C and so on, reads their texts back as
 * one string, and supplies a scripted random source. A test program that links this code also gets
 * the model and question classes registered before its first test runs, which creating a question
 * depends on.
 */
#include "ChoiceFixtures.h"

#include <gtest/gtest.h>

#include "model/TestModelClasses.h"
#include "paper/Paper.h"
#include "questions/MultipleChoiceClasses.h"

namespace kv::choicetest {

namespace {

// Questions read their default model from the class registry, and nested records are created
// through it: the classes are registered once for the whole test program.
class TRegisteredClasses : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterTestModelClasses();
    RegisterMultipleChoiceClasses();
  }
};

// The initializer runs during static initialization, ahead of the tests. GoogleTest owns the
// environment and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const kRegisteredClasses =
    ::testing::AddGlobalTestEnvironment(new TRegisteredClasses);

}  // namespace

std::unique_ptr<TTestQuestion> MakeQuestion(int count, std::initializer_list<int32_t> right,
                                            std::initializer_list<int32_t> fixed) {
  auto question = std::make_unique<TTestQuestion>();
  question->Question().AppendText("Question");
  for (int i = 0; i < count; ++i)
    question->CreateAnswer().Paper().AppendText(AnsiString(1, static_cast<char>('A' + i)));
  for (const int32_t i : fixed) question->GetAnswer(i).SetFlags(TTestAnswer::kFixedPosition);
  question->State().AddAll(std::vector<int32_t>(right));
  return question;
}

std::string OptionTexts(const TTestQuestion& question) {
  std::string texts;
  for (int i = 0; i < question.AnswerCount(); ++i) texts += question.GetAnswer(i).Paper().GetText();
  return texts;
}

TRandomBelow TScriptedRandom::Source() {
  // The function holds a pointer to this object, which must outlive it; copies share one position
  // in the script.
  return [this](int32_t n) {
    asked_.push_back(n);
    // Running out fails the test but still returns 0, so the code under test can finish.
    if (next_ >= values_.size()) {
      ADD_FAILURE() << "the scripted random source ran out of values";
      return 0;
    }
    return values_[next_++];
  };
}

}  // namespace kv::choicetest
