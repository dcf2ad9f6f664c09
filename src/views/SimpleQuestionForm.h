// TSimpleQuestionForm: the view of a text-input question. Under the question text, the silver
// panel pnlAnswer holds the label "Ответ:" and the one-line edit edtAnswer in which the student
// types the answer (at most 200 characters, navy monospaced text on white). The label is the
// edit's buddy, so that a screen reader names the edit "Ответ:".
//
// The edit starts with the State's answer; every change of its text is stored in the State
// (TSimpleQuestionState::SetAnswer). Characters that the Windows-1251 answers cannot hold are
// refused by the edit as the 201st character is. Should the State refuse a text all the same
// (a character of code 0 set from outside), the error is shown in the application's standard
// error box, the State keeps its text and the edit shows that text again, so that what the
// student sees is what is stored. Escape in the edit is swallowed: it neither closes nor cancels
// anything around the view. Entering the edit puts the caret at the end of the text.
//
// Layout (after AfterShow and on every resize): the question text gets
// min(ContentHeight(), max(H - 45, 0)) at the top, the panel the rest.
#pragma once

#include "views/PaperQuestionForm.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace kv {

class TSimpleQuestion;

class TSimpleQuestionForm : public TPaperQuestionForm {
  Q_OBJECT
  KV_CLASS(TSimpleQuestionForm, TPaperQuestionForm)

 public:
  // `question` must be a TSimpleQuestion (internal check). The edit is filled with the State's
  // answer before the view starts following its changes, so filling it changes nothing. Design
  // client size 368 x 285.
  explicit TSimpleQuestionForm(TQuestion& question);
  ~TSimpleQuestionForm() override;

  TSimpleQuestion& SimpleQuestion() const { return simple_question_; }
  QLineEdit& AnswerEdit() const { return *edt_answer_; }

  // The base operation, then the edit's read-only flag. Becoming read-only also empties the
  // edit's undo history, so that nothing typed before can be brought back.
  void SetReadOnly(bool readOnly) override;
  // A read-only view lets the keyboard reach the question text first (to scroll it); then the
  // layout is enabled and runs.
  void AfterShow() override;

  void Layout();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AnswerChange(const QString& text);

  TSimpleQuestion& simple_question_;
  QFrame* pnl_answer_ = nullptr;
  QLabel* lbl_answer_ = nullptr;
  QLineEdit* edt_answer_ = nullptr;
  bool layout_enabled_ = false;
};

}  // namespace kv
