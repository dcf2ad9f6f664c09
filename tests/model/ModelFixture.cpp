/*
 * Registers the question classes these tests use, and implements two question types simple enough
 * to predict by hand. One is graded by comparing a student's answer text with the text in its own
 * state. The other gives itself a fixed weight before any modifier runs. Registration has to come
 * before a test loads or looks up these classes by name, so the fixtures call it in SetUp.
 */
#include "ModelFixture.h"

#include <exception>

#include <pthread.h>

#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "model/TestModelClasses.h"
#include "model/kvmodSetWeight.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/ClassRegistry.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"
#include "support/RecordTestUtil.h"

namespace kv::modeltest {

void EnsureClassesRegistered() {
  // The static initializer runs once however many tests call this, so the classes are not
  // registered twice.
  static const bool registered = [] {
    RegisterTestModelClasses(Registry());
    Registry().RegisterClasses({&ClassOf<TSimpleQuestion>(), &ClassOf<TSimpleQuestionState>(),
                                &ClassOf<TSequenceQuestion>()});
    return true;
  }();
  (void)registered;
}

void TSimpleQuestionState::SetAnswer(const AnsiString& answer) {
  // An equal text returns before Changed(), so it is not reported as a change.
  if (answer == answer_) return;
  answer_ = answer;
  Changed();
}

void TSimpleQuestionState::SaveToBag(TBagWriter& writer) const {
  TQuestionState::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteString(answer_, "Answer");
}

void TSimpleQuestionState::LoadFromBag(TBagReader& reader) {
  TQuestionState::LoadFromBag(reader);
  // Formats 0 and 1 are both accepted; 2 or more is refused before the answer is read.
  CheckFormat(reader.ReadFormat() <= 1);
  SetAnswer(reader.ReadString());
}

bool TSimpleQuestion::IsStateCompatible(const TQuestionState& state) const {
  return Is<TSimpleQuestionState>(state);
}

float TSimpleQuestion::Evaluate(const TQuestionState& state) const {
  CheckState(state);
  KV_ASSERT(EvaluationModel() != nullptr &&
            (Is<TevmDichotomic>(*EvaluationModel()) || Is<TevmLax>(*EvaluationModel())));
  // The question's own state holds the right answer; the argument is the one being graded.
  const auto& right = static_cast<const TSimpleQuestionState&>(State());
  return static_cast<const TSimpleQuestionState&>(state).Answer() == right.Answer() ? 1.0f : 0.0f;
}

void TSimpleQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  // Evaluate takes the right answer from this state, so resetting it removes that answer from the
  // student's question.
  State().Reset();
}

bool TSequenceQuestion::IsStateCompatible(const TQuestionState& state) const {
  // Compares the exact class, so a state of a derived class is refused.
  return &state.ClassType() == &ClassOf<TQuestionState>();
}

void TSequenceQuestion::AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) {
  auto alterant = std::make_unique<TkvaltSetWeight>();
  alterant->SetNewWeight(kDefaultWeight);
  // Moving the pointer hands over ownership but leaves the object where it is, so this reference
  // still works after Add.
  const TkvaltSetWeight& added = *alterant;
  alterants.Add(std::move(alterant));
  added.Apply(question);
}

AnsiString Ansi(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

}  // namespace kv::modeltest
