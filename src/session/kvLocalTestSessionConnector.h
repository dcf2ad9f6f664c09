// TkvLocalTestSessionConnector: the whole session in this process. It owns the test, the profile
// and the plan, keeps the latest graded answer of every plan position, grades each answer at once
// on a freshly rebuilt copy of the full question (right answer and model included), and when the
// session finishes sets the exit code and hands the student result to the results presenter.
//
// It enforces neither EditableAnswers nor the time limit: the testing window does, from the
// settings the stage hands over. Nothing is written anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/QuestionState.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "session/kvPlan.h"
#include "session/kvTestSessionConnector.h"

namespace kv {

class IResultsPresenter;
class TkvSessionOutcome;

// An accepted answer: a copy of the submitted state and its grade.
struct TkvEvaluatedAnswer {
  std::unique_ptr<TQuestionState> State;
  float PartRight = 0;
};

struct TkvStudentData {
  AnsiString LastName;
  AnsiString FirstName;
  AnsiString MiddleName;
  AnsiString GroupName;
  AnsiString UserName;  // the name shown in the testing window
};

class TkvLocalTestSessionConnector : public TkvTestSessionConnector {
  KV_CLASS(TkvLocalTestSessionConnector, TkvTestSessionConnector)

 public:
  // Takes the test and the profile over (the caller's pointers are cleared) and builds the plan
  // at once, so every planning error surfaces here. With `standAlone` the session is the
  // program's whole job: finishing sets the process exit code and the results, when shown, end
  // the program when closed. `presenter` (not owned; may be null when there is no user interface)
  // shows the result.
  TkvLocalTestSessionConnector(std::unique_ptr<TkvTest>&& test,
                               std::unique_ptr<TkvTestProfile>&& profile, bool showProductLink,
                               bool standAlone, TkvStudentData student,
                               IResultsPresenter* presenter);
  ~TkvLocalTestSessionConnector() override;

  void GetStage(TkvTestStage& stage) override;
  void GetQuestions(std::vector<std::unique_ptr<TQuestion>>& questions) override;
  // Sets the exit code when stand-alone: round(100 x weight right / total weight) + 10, halves to
  // even. Shows the results when asked and the policy allows; returns whether the caller should
  // close the application (stand-alone without results shown).
  bool Finish(bool showResults, const std::vector<std::unique_ptr<TQuestion>>& questions) override;
  // A grading error fails with "Обнаружена ошибка в тесте: ..." and keeps the stored answer.
  void SubmitAnswer(int32_t position, const TQuestionState& state) override;
  int32_t GetUnsavedAnswerCount() override { return 0; }
  bool IsAnswerPending(int32_t) override { return false; }
  AnsiString GetStudentName() override { return student_.UserName; }
  bool LocksAnswersOnTimeout() override { return true; }

  const TkvTest& Test() const { return *test_; }
  const TkvTestProfile& Profile() const { return *profile_; }
  const TkvPlan& Plan() const { return *plan_; }

 private:
  // The session's variant of the question at `position`: a clone of the test's question with the
  // plan item's alterants applied, right answer included.
  std::unique_ptr<TQuestion> BuildQuestion(int32_t position) const;
  const TQuestion& SourceQuestion(int32_t position) const;
  std::unique_ptr<TkvSessionOutcome> BuildOutcome() const;

  std::unique_ptr<TkvTest> test_;
  std::unique_ptr<TkvTestProfile> profile_;
  std::unique_ptr<TkvPlan> plan_;
  std::vector<std::unique_ptr<TkvEvaluatedAnswer>> answers_;
  TkvStudentData student_;
  bool show_product_link_;
  bool stand_alone_;
  IResultsPresenter* presenter_;
};

// round(100 x weightRight / totalWeight) + 10 with halves to even: 10 for nothing right, 110 for
// everything right. `totalWeight` must be positive (internal check).
int SessionExitCode(double weightRight, int64_t totalWeight);

}  // namespace kv
