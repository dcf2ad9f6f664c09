#include "views/SimpleQuestionForm.h"

#include <algorithm>
#include <exception>

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include "persist/Assert.h"
#include "persist/Cp1251.h"
#include "questions/SimpleQuestion.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"
#include "ui/UiHelpers.h"
#include "views/PaperViewer.h"
#include "views/ViewColors.h"

namespace kv {

namespace {

TSimpleQuestion& AsSimpleQuestion(TQuestion& question) {
  KV_ASSERT(Is<TSimpleQuestion>(question));
  return static_cast<TSimpleQuestion&>(question);
}

// Refuses input with a character that an answer cannot hold: one outside Windows-1251 or the
// character of code 0.
class TAnswerValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& /*position*/) const override {
    for (const QChar c : input)
      if (c.isNull() || c.isSurrogate() || !Cp1251::FromUnicode(c.unicode())) return Invalid;
    return Acceptable;
  }
};

// The answer edit: Escape is swallowed (also before it could trigger a shortcut of the window
// around the view), and entering the edit puts the caret at the end of the text, also when
// the edit came by Tab, which would select it all.
class TAnswerEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      event->accept();  // no shortcut: the key comes to keyPressEvent instead
      return true;
    }
    return QLineEdit::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    end(false);
  }
};

}  // namespace

TSimpleQuestionForm::TSimpleQuestionForm(TQuestion& question)
    : TPaperQuestionForm(question), simple_question_(AsSimpleQuestion(question)) {
  resize(368, 285);

  pnl_answer_ = new QFrame(this);
  pnl_answer_->setObjectName(QStringLiteral("pnlAnswer"));
  pnl_answer_->setFrameShape(QFrame::NoFrame);
  QPalette panelColors = pnl_answer_->palette();
  panelColors.setColor(QPalette::Window, TColorToQColor(ViewColors::clSilver));
  pnl_answer_->setPalette(panelColors);
  pnl_answer_->setAutoFillBackground(true);

  lbl_answer_ = new QLabel(QStringLiteral("Ответ:"), pnl_answer_);
  lbl_answer_->setObjectName(QStringLiteral("lblAnswer"));
  QFont labelFont = font();
  labelFont.setBold(true);
  lbl_answer_->setFont(labelFont);
  QPalette labelColors = lbl_answer_->palette();
  labelColors.setColor(QPalette::WindowText, TColorToQColor(ViewColors::clBlack));
  lbl_answer_->setPalette(labelColors);
  // 40 x 13 in the design; wide enough for the caption in whatever sans-serif font is at hand.
  lbl_answer_->setGeometry(8, 16, std::max(40, lbl_answer_->sizeHint().width()), 13);

  edt_answer_ = new TAnswerEdit(pnl_answer_);
  edt_answer_->setObjectName(QStringLiteral("edtAnswer"));
  QFont editFont(QStringLiteral("Liberation Mono"));
  editFont.setPixelSize(13);
  edt_answer_->setFont(editFont);
  QPalette editColors = edt_answer_->palette();
  editColors.setColor(QPalette::Base, TColorToQColor(ViewColors::clWhite));
  editColors.setColor(QPalette::Text, TColorToQColor(ViewColors::clNavy));
  edt_answer_->setPalette(editColors);
  edt_answer_->setGeometry(56, 12, 303, 24);
  edt_answer_->setValidator(new TAnswerValidator(edt_answer_));
  edt_answer_->setText(ToQString(simple_question_.State().Answer()));
  edt_answer_->setMaxLength(TSimpleQuestionState::kMaxAnswerLength);
  connect(edt_answer_, &QLineEdit::textChanged, this, &TSimpleQuestionForm::AnswerChange);
  // A screen reader names the edit after its caption.
  lbl_answer_->setBuddy(edt_answer_);

  EnableDoubleBuffering(pnl_answer_);
  setFocusProxy(edt_answer_);
}

TSimpleQuestionForm::~TSimpleQuestionForm() = default;

void TSimpleQuestionForm::AnswerChange(const QString& text) {
  TSimpleQuestionState& state = simple_question_.State();
  try {
    state.SetAnswer(FromQString(text));
  } catch (const std::exception& error) {
    // The State kept its text: show that again, with the caret where it was before the change.
    const QString kept = ToQString(state.Answer());
    const int caret = edt_answer_->cursorPosition() - static_cast<int>(text.size() - kept.size());
    {
      const QSignalBlocker quiet(edt_answer_);
      edt_answer_->setText(kept);
      edt_answer_->setCursorPosition(std::clamp(caret, 0, static_cast<int>(kept.size())));
    }
    TMessageBox::StandardError(Utf8ToQString(error.what()));
  }
}

void TSimpleQuestionForm::SetReadOnly(bool readOnly) {
  TPaperQuestionForm::SetReadOnly(readOnly);
  edt_answer_->setReadOnly(readOnly);
  if (readOnly) {
    // Setting the text anew is the edit's only way to forget its undo history.
    const QSignalBlocker quiet(edt_answer_);
    edt_answer_->setText(edt_answer_->text());
  }
}

void TSimpleQuestionForm::AfterShow() {
  if (ReadOnly()) {
    QuestionPaper().setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(&QuestionPaper(), edt_answer_);
  }
  layout_enabled_ = true;
  Layout();
}

void TSimpleQuestionForm::Layout() {
  QuestionPaper().resize(width(), QuestionPaper().height());  // the text wraps at this width
  const int paperHeight = std::min(ContentHeight(), std::max(height() - 45, 0));
  QuestionPaper().setGeometry(0, 0, width(), paperHeight);
  pnl_answer_->setGeometry(0, paperHeight, width(), height() - paperHeight);
  // The edit keeps its right margin of the design (9 pixels) as the panel widens.
  edt_answer_->resize(std::max(pnl_answer_->width() - 65, 0), edt_answer_->height());
}

void TSimpleQuestionForm::resizeEvent(QResizeEvent* event) {
  TPaperQuestionForm::resizeEvent(event);
  if (layout_enabled_) Layout();
}

}  // namespace kv
