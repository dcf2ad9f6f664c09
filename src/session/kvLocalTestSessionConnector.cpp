/*
 * Runs a session on a plan fixed in the constructor; a plan position is also the index into the
 * stage's infos, the questions handed out, the stored answers and the outcome's slots. The student
 * gets prepared copies, while grading and the outcome use fresh rebuilds from the test's question
 * and the plan item's alterants, so changes to a shown copy, such as its points, do not reach the
 * grading. Each accepted SubmitAnswer replaces the stored answer of its position, and Finish works
 * out the exit code and the result from the stored answers.
 */
#include "session/kvLocalTestSessionConnector.h"

#include <cmath>

#include "model/AlterantList.h"
#include "model/Question.h"
#include "model/kvSection.h"
#include "persist/Assert.h"
#include "platform/Platform.h"
#include "session/kvResultsPresenter.h"
#include "session/kvRuntimeSupport.h"
#include "session/kvSessionOutcome.h"
#include "session/kvStudentSessionResult.h"
#include "session/kvTestStage.h"

namespace kv {

TkvLocalTestSessionConnector::TkvLocalTestSessionConnector(
    std::unique_ptr<TkvTest>&& test, std::unique_ptr<TkvTestProfile>&& profile,
    bool showProductLink, bool standAlone, TkvStudentData student, IResultsPresenter* presenter)
    : test_(std::move(test)),
      profile_(std::move(profile)),
      student_(std::move(student)),
      show_product_link_(showProductLink),
      stand_alone_(standAlone),
      presenter_(presenter) {
  KV_ASSERT(test_ != nullptr && profile_ != nullptr);
  // The plan's varied copies, made ready for the student at once, are the first copies
  // GetQuestions hands out: they are what BuildQuestion would rebuild.
  plan_ = TkvPlan::Build(*test_, *profile_, RandomBelow,
                         [](TQuestion& copy) { copy.PrepareForStudent(); });
  // One null slot for each plan position; null means not answered yet.
  answers_.resize(static_cast<size_t>(plan_->Count()));
}

TkvLocalTestSessionConnector::~TkvLocalTestSessionConnector() = default;

const TQuestion& TkvLocalTestSessionConnector::SourceQuestion(int32_t position) const {
  return test_->Section().FlatQuestions(plan_->Item(position).QuestionIndex);
}

std::unique_ptr<TQuestion> TkvLocalTestSessionConnector::BuildQuestion(int32_t position) const {
  std::unique_ptr<TQuestion> question = SourceQuestion(position).Clone();
  // The alterants recorded while planning are replayed in place of new random draws, so each
  // rebuild has the same options in the same order as the student's copy.
  plan_->Item(position).Alterants.ApplyAll(*question);
  return question;
}

void TkvLocalTestSessionConnector::GetStage(TkvTestStage& stage) {
  const TkvWorkConfiguration& configuration = profile_->Configuration();
  stage.EditableAnswers = configuration.EditableAnswers;
  stage.Browsable = configuration.ClientBrowsableQuestions;
  stage.CurrentIndex = 0;
  // The limit is a fraction of a day, which has 1440 minutes: 90 minutes give 0.0625, and a
  // configured 0 gives -1 for no limit.
  stage.TimeLimit =
      configuration.TimeLimitMinutes() != 0 ? configuration.TimeLimitMinutes() / 1440.0 : -1;
  stage.TimeLeft = stage.TimeLimit;
  stage.TotalPartRight = configuration.InstantOverallPercent ? 0.0f : -1.0f;
  stage.ClearInfos();
  for (int i = 0; i < plan_->Count(); ++i) {
    TQuestionInfo info;
    info.Weight = configuration.WeightsAvailable ? plan_->Item(i).Weight : 1;
    stage.AddInfo(info);
  }
}

void TkvLocalTestSessionConnector::GetQuestions(
    std::vector<std::unique_ptr<TQuestion>>& questions) {
  const bool weightsShown = profile_->Configuration().WeightsAvailable;
  for (int i = 0; i < plan_->Count(); ++i) {
    // The kept copy is moved out, so a second call finds null and rebuilds the question.
    std::unique_ptr<TQuestion> question = plan_->TakeModifiedCopy(i);  // ready for the student
    if (question == nullptr) {
      question = BuildQuestion(i);
      question->PrepareForStudent();
    }
    // Only the copy's points change; the real weights stay in the plan and still count in the
    // totals.
    if (!weightsShown) question->SetPoints(1);
    questions.push_back(std::move(question));
  }
}

void TkvLocalTestSessionConnector::SubmitAnswer(int32_t position, const TQuestionState& state) {
  float grade = 0;
  try {
    grade = BuildQuestion(position)->Evaluate(state);
  } catch (const std::exception& e) {
    throw Exception(TkvRuntimeSupport::FormatTestError(e.what(), SourceQuestion(position).Tag()));
  }
  auto answer = std::make_unique<TkvEvaluatedAnswer>();
  answer->State = state.Clone();
  answer->PartRight = grade;
  answers_[static_cast<size_t>(position)] = std::move(answer);

  const TkvWorkConfiguration& configuration = profile_->Configuration();
  const float questionPartRight = configuration.InstantQuestionResults ? grade : -1.0f;
  float totalPartRight = -1;
  if (configuration.InstantOverallPercent) {
    // Unanswered positions add nothing, but their weight stays in the divisor: with weights 2, 3
    // and 5, a fully right first answer, a half-right second and no third give (2 + 1.5) / 10 =
    // 0.35.
    double weightRight = 0;
    for (int i = 0; i < plan_->Count(); ++i)
      if (const auto& stored = answers_[static_cast<size_t>(i)])
        weightRight += static_cast<double>(plan_->Item(i).Weight) * stored->PartRight;
    totalPartRight = static_cast<float>(weightRight / static_cast<double>(plan_->TotalWeight()));
  }
  if (OnAnswerEvaluated) OnAnswerEvaluated(*this, position, questionPartRight, totalPartRight, -2);
}

std::unique_ptr<TkvSessionOutcome> TkvLocalTestSessionConnector::BuildOutcome() const {
  auto outcome = std::make_unique<TkvSessionOutcome>();
  for (int i = 0; i < plan_->Count(); ++i) {
    auto slot = std::make_unique<TkvSessionSlot>();
    slot->QuestionIndex = plan_->Item(i).QuestionIndex;
    slot->Weight = plan_->Item(i).Weight;
    if (const auto& stored = answers_[static_cast<size_t>(i)]) {
      slot->PartRight = stored->PartRight;
      slot->SetUserAnswer(stored->State->Clone());
    }
    std::unique_ptr<TQuestion> question = BuildQuestion(i);
    // The order matters: the rebuilt question's State holds the right answer until
    // PrepareForStudent turns it into the empty one, so it is cloned once before that call and
    // once after.
    slot->SetRightAnswer(question->State().Clone());
    question->PrepareForStudent();
    slot->SetEmptyAnswer(question->State().Clone());
    outcome->Add(std::move(slot));
  }
  return outcome;
}

bool TkvLocalTestSessionConnector::Finish(
    bool showResults, const std::vector<std::unique_ptr<TQuestion>>& questions) {
  std::unique_ptr<TkvSessionOutcome> outcome;
  if (stand_alone_) {
    outcome = BuildOutcome();
    // The exit code is set before the checks below, so it holds even when no results are shown.
    Platform::SetExitCode(SessionExitCode(outcome->WeightRight(), outcome->TotalWeight()));
  }
  if (!showResults || !profile_->ResultPolicy().ResultsAvailable || presenter_ == nullptr)
    return stand_alone_;

  if (!outcome) outcome = BuildOutcome();
  std::unique_ptr<TkvStudentSessionResult> result =
      TkvStudentSessionResult::Build(*test_, *profile_, *outcome);
  result->TestName = test_->Title();
  result->LastName = student_.LastName;
  result->FirstName = student_.FirstName;
  result->MiddleName = student_.MiddleName;
  result->GroupName = student_.GroupName;
  result->RegDate = Platform::Now();
  presenter_->ShowResults(*result, questions, show_product_link_, stand_alone_);
  return false;
}

// A weight right of 1 out of 8 is 12.5 percent, which rounds to 12 and gives 22; 3 out of 8 is
// 37.5 percent, which rounds to 38 and gives 48.
int SessionExitCode(double weightRight, int64_t totalWeight) {
  KV_ASSERT(totalWeight > 0);
  // nearbyint rounds halves to even in the default rounding mode, as the exit code requires.
  return static_cast<int>(std::nearbyint(100.0 * weightRight / static_cast<double>(totalWeight))) +
         10;
}

}  // namespace kv
