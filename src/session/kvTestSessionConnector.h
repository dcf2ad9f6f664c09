// TkvTestSessionConnector: the boundary between the testing window and a session. The window
// never touches the test: it asks for the stage and the student copies of the questions, submits
// each answer, and finally finishes the session; the connector answers every accepted answer with
// OnAnswerEvaluated carrying the grades the profile lets the student see.
//
// Calls over a session's life: GetStage and GetQuestions once when the window starts;
// GetStudentName and LocksAnswersOnTimeout whenever needed; SubmitAnswer, GetUnsavedAnswerCount
// and IsAnswerPending any number of times; Finish once. Events are raised synchronously from
// inside the operations, to at most one receiver each.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TQuestion;
class TQuestionState;
class TkvTestStage;

class TkvTestSessionConnector : public TSolidInterfacedObject {
  KV_CLASS(TkvTestSessionConnector, TSolidInterfacedObject)

 public:
  // (connector, plan position, question part right (-1 hidden), total part right (-1 hidden),
  //  time left in days (-1 no limit, -2 unchanged))
  using TAnswerEvaluatedEvent =
      std::function<void(TkvTestSessionConnector&, int32_t, float, float, double)>;
  // (connector, text for the student, UTF-8)
  using TMessageEvent = std::function<void(TkvTestSessionConnector&, const std::string&)>;

  TAnswerEvaluatedEvent OnAnswerEvaluated;
  TMessageEvent OnMessage;

  // Fills the stage: settings, time limit, running result and one info per plan position.
  virtual void GetStage(TkvTestStage& stage) = 0;
  // Appends one student copy per plan position; the caller owns them.
  virtual void GetQuestions(std::vector<std::unique_ptr<TQuestion>>& questions) = 0;
  // Ends the session. `showResults` false suppresses the results window (the shell is closing
  // everything). Returns whether the caller should close the application.
  virtual bool Finish(bool showResults,
                      const std::vector<std::unique_ptr<TQuestion>>& questions) = 0;
  // Grades and stores the answer at `position`, then raises OnAnswerEvaluated.
  virtual void SubmitAnswer(int32_t position, const TQuestionState& state) = 0;
  // Answers submitted but not yet accepted by the session.
  virtual int32_t GetUnsavedAnswerCount() = 0;
  // The answer at `position` is submitted but not yet graded.
  virtual bool IsAnswerPending(int32_t position) = 0;
  // The name shown in the testing window (Windows-1251).
  virtual AnsiString GetStudentName() = 0;
  // Answers are frozen when the time runs out.
  virtual bool LocksAnswersOnTimeout() = 0;
};

}  // namespace kv
