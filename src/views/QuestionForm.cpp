/*
 * Gives question views their shared window setup, their creation from class metadata and their key
 * routing. CreateFor goes from the question's runtime class to a view class name and on to the
 * view itself. Key events go first to the overridable handlers, which consume nothing here, and
 * then to Qt's default handling.
 */
#include "views/QuestionForm.h"

#include <QApplication>
#include <QKeyEvent>

#include "model/Question.h"
#include "persist/ClassDescriptor.h"
#include "ui/UiHelpers.h"
#include "views/ViewClassRegistry.h"
#include "views/ViewColors.h"

namespace kv {

TQuestionForm::TQuestionForm(TQuestion& question) : QWidget(nullptr), question_(question) {
  setWindowFlags(Qt::FramelessWindowHint);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, TColorToQColor(ViewColors::clBtnFace));
  setPalette(colors);
  // Qt paints the palette's window colour behind a child widget only with this set, and hosts make
  // the form a child of their panel.
  setAutoFillBackground(true);
  QFont face = QApplication::font();
  face.setPixelSize(11);
  setFont(face);
  resize(393, 196);
  EnableDoubleBuffering(this);
}

TQuestionForm::~TQuestionForm() = default;

std::unique_ptr<TQuestionForm> TQuestionForm::CreateFor(TQuestion& question,
                                                        TClassRegistry& registry) {
  const AnsiString& viewClass = registry.GetDescriptorOf(question.ClassType())
                                    .GetCategory("catQuestion")
                                    .GetProperty("ViewerClass")
                                    .Value();
  return CreateView(viewClass, question, registry);
}

void TQuestionForm::SetReadOnly(bool readOnly) { read_only_ = readOnly; }

void TQuestionForm::AfterShow() {}

bool TQuestionForm::HandleKeyPress(QKeyEvent& /*event*/) { return false; }

bool TQuestionForm::HandleKeyRelease(QKeyEvent& /*event*/) { return false; }

// QWidget's handler marks the event ignored, and this makes Qt offer an unconsumed key to the
// parent.
void TQuestionForm::keyPressEvent(QKeyEvent* event) {
  if (HandleKeyPress(*event))
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

void TQuestionForm::keyReleaseEvent(QKeyEvent* event) {
  if (HandleKeyRelease(*event))
    event->accept();
  else
    QWidget::keyReleaseEvent(event);
}

}  // namespace kv
