#include "views/PaperQuestionForm.h"

#include <algorithm>

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "model/PaperQuestion.h"
#include "persist/Assert.h"
#include "views/PaperViewer.h"

namespace kv {

namespace {

TPaperQuestion& AsPaperQuestion(TQuestion& question) {
  KV_ASSERT(Is<TPaperQuestion>(question));
  return static_cast<TPaperQuestion&>(question);
}

}  // namespace

TPaperQuestionForm::TPaperQuestionForm(TQuestion& question) : TQuestionForm(question) {
  const TPaperQuestion& paperQuestion = AsPaperQuestion(question);
  question_paper_ = new TPaperViewer(this);
  question_paper_->setObjectName(QStringLiteral("QuestionPaper"));
  question_paper_->SetBevel(TBevelKind::Soft, TBevelCut::None, TBevelCut::Raised, beBottom);
  question_paper_->Paper().Assign(paperQuestion.Question());
  question_paper_->SetReadOnly(true);
}

TPaperQuestionForm::~TPaperQuestionForm() = default;

int TPaperQuestionForm::ContentHeight() const {
  return question_paper_->ContentHeight() + question_paper_->BevelWidth();
}

void TPaperQuestionForm::ApplySplit(int neededHeight, QWidget& answerArea) {
  const int width = this->width();
  const int height = this->height();
  // The text wraps at the form's width: measure it there.
  question_paper_->resize(width, question_paper_->height());
  const int paperHeight = ContentHeight();
  const int half = height / 2;
  const int room = std::max(height - neededHeight, half);
  if (room >= paperHeight) {
    question_paper_->setGeometry(0, 0, width, paperHeight);
    answerArea.setGeometry(0, paperHeight, width, height - paperHeight);
  } else {
    const int areaHeight = std::min(std::max(height - paperHeight, neededHeight), half);
    answerArea.setGeometry(0, height - areaHeight, width, areaHeight);
    question_paper_->setGeometry(0, 0, width, height - areaHeight);
  }
}

bool TPaperQuestionForm::ScrollAreaByWheel(QScrollArea& area, int wheelDelta) {
  QScrollBar& bar = *area.verticalScrollBar();
  // The bar is shown exactly when there is something to scroll. Its range is current at once,
  // while the scroll area shows or hides the bar only when it next handles its events.
  if (bar.maximum() <= bar.minimum()) return false;
  bar.setValue(bar.value() - wheelDelta / 3);
  return true;
}

void TPaperQuestionForm::wheelEvent(QWheelEvent* event) {
  if (question_paper_->ScrollByWheel(
          event->modifiers(), event->angleDelta().y(),
          question_paper_->mapFromGlobal(event->globalPosition()).toPoint()))
    event->accept();
  else
    event->ignore();
}

}  // namespace kv
