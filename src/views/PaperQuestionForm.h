// TPaperQuestionForm: the base of the views whose question text is a paper. The text is shown in
// QuestionPaper, a read-only viewer across the top of the form with a soft raised bevel along its
// bottom edge; the view's answer area takes the rest.
//
// The split between the text and the answer area (the multiple-choice view and the drag views
// use it): with H the form's client height, P = ContentHeight() and S the height the answer area
// needs,
//   half = H / 2; room = max(H - S, half);
//   room >= P: the text gets its full height P on top and the area takes the rest;
//   otherwise: the area gets min(max(H - P, S), half) at the bottom, and the text takes the rest
//              and scrolls.
// So the answer area never takes more than half of the form when the text does not fit.
#pragma once

#include "views/QuestionForm.h"

class QScrollArea;
class QWheelEvent;

namespace kv {

class TPaperQuestion;
class TPaperViewer;

class TPaperQuestionForm : public TQuestionForm {
  Q_OBJECT
  KV_CLASS(TPaperQuestionForm, TQuestionForm)

 public:
  // `question` must be a TPaperQuestion (internal check). Makes QuestionPaper with a copy of the
  // question's text.
  explicit TPaperQuestionForm(TQuestion& question);
  ~TPaperQuestionForm() override;

  TPaperViewer& QuestionPaper() const { return *question_paper_; }

  // The height the question text needs: the viewer's content height plus its bevel.
  int ContentHeight() const;

 protected:
  // Places QuestionPaper and `answerArea` (a child of the form) by the split above, both across
  // the whole width of the form.
  void ApplySplit(int neededHeight, QWidget& answerArea);

  // The wheel rule of a view's answer area: a turn is taken exactly when the area's vertical
  // scroll bar is visible, and then the position moves by -wheelDelta / 3 (truncated toward
  // zero; one notch of 120 is 40 pixels).
  static bool ScrollAreaByWheel(QScrollArea& area, int wheelDelta);

  // A wheel turn that no control under the mouse took goes to the question text.
  void wheelEvent(QWheelEvent* event) override;

 private:
  TPaperViewer* question_paper_ = nullptr;  // a child
};

}  // namespace kv
