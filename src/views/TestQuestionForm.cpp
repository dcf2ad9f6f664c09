#include "views/TestQuestionForm.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "paper/Paper.h"
#include "persist/Assert.h"
#include "questions/TestQuestion.h"
#include "ui/UiHelpers.h"
#include "views/AccessibleText.h"
#include "views/PaperViewer.h"
#include "views/ViewColors.h"

namespace kv {

namespace {

TTestQuestion& AsTestQuestion(TQuestion& question) {
  KV_ASSERT(Is<TTestQuestion>(question));
  return static_cast<TTestQuestion&>(question);
}

// A radio button that a click only ever checks, as radio buttons do; the view unchecks the
// others itself (the buttons are not auto-exclusive, so that a State with no option chosen
// shows no checked button).
class TAnswerRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override { setChecked(true); }
};

// A check box of an option. Its own class lets the accessibility factory below tell it from
// other check boxes.
class TAnswerCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
};

// What assistive technology is told of an answer button. Qt's own interface would call the
// radio buttons check boxes (it goes by auto-exclusiveness, which they lack, see above), and its
// toggle action changes a button's check without a click, which the view does not hear, so the
// State would not follow. Here a radio button is a radio button, and pressing or toggling either
// kind clicks it, as the student does.
class TAnswerButtonAccessible : public QAccessibleWidget {
 public:
  TAnswerButtonAccessible(QAbstractButton* button, QAccessible::Role role)
      : QAccessibleWidget(button, role) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = Button()->isChecked();
    return state;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& actionName) override {
    if (actionName == pressAction() || actionName == toggleAction()) {
      if (Button()->isEnabled()) Button()->click();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* AnswerButtonAccessible(const QString&, QObject* object) {
  if (auto* radio = dynamic_cast<TAnswerRadioButton*>(object))
    return new TAnswerButtonAccessible(radio, QAccessible::RadioButton);
  if (auto* box = dynamic_cast<TAnswerCheckBox*>(object))
    return new TAnswerButtonAccessible(box, QAccessible::CheckBox);
  return nullptr;
}

}  // namespace

TTestQuestionForm::TTestQuestionForm(TQuestion& question)
    : TPaperQuestionForm(question), test_question_(AsTestQuestion(question)) {
  resize(444, 233);

  sbx_answers_ = new QScrollArea(this);
  sbx_answers_->setObjectName(QStringLiteral("sbxAnswers"));
  sbx_answers_->setFrameShape(QFrame::NoFrame);
  sbx_answers_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbx_answers_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  sbx_answers_->verticalScrollBar()->setTracking(true);
  // A tab stop that a left press on the area focuses (eventFilter); Qt's own click focus would
  // come with any button.
  sbx_answers_->setFocusPolicy(Qt::TabFocus);
  sbx_answers_->setWidgetResizable(false);
  QPalette colors = sbx_answers_->palette();
  colors.setColor(QPalette::Window, TColorToQColor(ViewColors::kAnswersBackground));
  sbx_answers_->setPalette(colors);
  sbx_answers_->setBackgroundRole(QPalette::Window);
  sbx_answers_->viewport()->setBackgroundRole(QPalette::Window);
  sbx_answers_->viewport()->setAutoFillBackground(true);

  answers_content_ = new QWidget;
  answers_content_->setObjectName(QStringLiteral("sbxAnswersContent"));
  answers_content_->setAutoFillBackground(true);
  answers_content_->setBackgroundRole(QPalette::Window);
  sbx_answers_->setWidget(answers_content_);

  TTestQuestionState& state = test_question_.State();
  const bool radio = test_question_.SingleChoice();
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(AnswerButtonAccessible);
    return true;
  }();
  (void)factoryInstalled;
  const int count = test_question_.AnswerCount();
  for (int i = 0; i < count; ++i) {
    QAbstractButton* button = radio ? static_cast<QAbstractButton*>(new TAnswerRadioButton)
                                    : static_cast<QAbstractButton*>(new TAnswerCheckBox);
    button->setParent(answers_content_);
    button->setObjectName(QStringLiteral("AnswerButtons[%1]").arg(i));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoExclusive(false);
    button->setChecked(state.Contains(i));
    // The button shows no text of its own: a screen reader reads the option's.
    button->setAccessibleName(AccessibleText(test_question_.GetAnswer(i).Paper()));
    button->setGeometry(10, 0, 20, button->sizeHint().height());
    connect(button, &QAbstractButton::clicked, this, [this, i] { ButtonClick(i); });
    answer_buttons_.push_back(button);

    auto* viewer = new TPaperViewer(answers_content_);
    viewer->setObjectName(QStringLiteral("AnswerViewers[%1]").arg(i));
    viewer->SetNoScrollBar(true);
    viewer->move(35, 0);
    viewer->SetOnClick([this, i](TPaperViewer&) { ContentClick(i); });
    viewer->Paper().Assign(test_question_.GetAnswer(i).Paper());
    viewer->SetReadOnly(true);
    answer_viewers_.push_back(viewer);
  }
  RecolorAnswers();

  bottom_spacer_ = new QLabel(answers_content_);
  bottom_spacer_->setObjectName(QStringLiteral("BottomSpacer"));
  bottom_spacer_->setGeometry(0, 0, 0, 15);

  // Presses on the area's background and wheel turns over any part of it (they travel up to the
  // viewport from the content and the option viewers).
  sbx_answers_->viewport()->installEventFilter(this);
  setFocusProxy(sbx_answers_);
}

TTestQuestionForm::~TTestQuestionForm() = default;

QAbstractButton& TTestQuestionForm::AnswerButton(int index) const {
  KV_ASSERT(index >= 0 && index < AnswerCount());
  return *answer_buttons_[static_cast<size_t>(index)];
}

TPaperViewer& TTestQuestionForm::AnswerViewer(int index) const {
  KV_ASSERT(index >= 0 && index < AnswerCount());
  return *answer_viewers_[static_cast<size_t>(index)];
}

void TTestQuestionForm::SetReadOnly(bool readOnly) {
  TPaperQuestionForm::SetReadOnly(readOnly);
  for (QAbstractButton* button : answer_buttons_) button->setEnabled(!readOnly);
}

void TTestQuestionForm::AfterShow() {
  layout_enabled_ = true;
  Layout();
}

bool TTestQuestionForm::HandleKeyPress(QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress) return false;
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  if (text.size() != 1 || !KeyPress(text.front())) return false;
  event.accept();
  return true;
}

bool TTestQuestionForm::KeyPress(QChar key) {
  if (ReadOnly()) return false;
  if (key < QLatin1Char('1') || key > QLatin1Char('9')) return false;
  const int index = key.unicode() - '1';
  if (index >= AnswerCount()) return false;
  ToggleAnswer(index);
  sbx_answers_->ensureWidgetVisible(&AnswerViewer(index), 0, 0);
  return true;
}

void TTestQuestionForm::ToggleAnswer(int index) {
  QAbstractButton& button = AnswerButton(index);
  if (qobject_cast<QRadioButton*>(&button) != nullptr) {
    if (button.isChecked()) return;
    button.setChecked(true);
  } else if (qobject_cast<QCheckBox*>(&button) != nullptr) {
    button.setChecked(!button.isChecked());
  } else {
    KV_ASSERT_MSG(false, "An answer button of an unknown kind");
  }
  ButtonClick(index);
}

void TTestQuestionForm::ButtonClick(int index) {
  if (ReadOnly()) return;
  TTestQuestionState& state = test_question_.State();
  QAbstractButton& button = AnswerButton(index);
  if (test_question_.SingleChoice()) {
    state.Reset();
    for (QAbstractButton* other : answer_buttons_)
      if (other != &button) other->setChecked(false);
    if (button.isChecked()) state.Add(index);
  } else if (button.isChecked()) {
    state.Add(index);
  } else {
    state.Remove(index);
  }
  RecolorAnswers();
}

void TTestQuestionForm::ContentClick(int index) {
  if (ReadOnly()) return;
  ToggleAnswer(index);
}

void TTestQuestionForm::RecolorAnswers() {
  const TTestQuestionState& state = test_question_.State();
  for (int i = 0; i < AnswerCount(); ++i)
    AnswerViewer(i).SetColor(
        TColorToQColor(state.Contains(i) ? ViewColors::kChosenAnswer : ViewColors::clWhite));
}

void TTestQuestionForm::Layout() {
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The options area always spans the form; the scroll bar's width is kept free for it whether
  // or not the bar is shown, so that showing it never rewraps the options.
  const int viewerWidth = std::max(width() - barWidth - 45, 0);
  int y = 0;
  for (int i = 0; i < AnswerCount(); ++i) {
    TPaperViewer& viewer = AnswerViewer(i);
    QAbstractButton& button = AnswerButton(i);
    viewer.resize(viewerWidth, viewer.height());
    const int viewerHeight = viewer.ContentHeight();
    viewer.setGeometry(35, y + 15, viewerWidth, viewerHeight);
    button.move(10, y + 15);
    y += std::max(button.height(), viewerHeight) + 15;
  }
  bottom_spacer_->move(0, y);
  const int neededHeight = y + 15;
  answers_content_->resize(std::max(width() - barWidth, 0), neededHeight);
  ApplySplit(neededHeight, *sbx_answers_);
}

void TTestQuestionForm::resizeEvent(QResizeEvent* event) {
  TPaperQuestionForm::resizeEvent(event);
  if (layout_enabled_) Layout();
}

void TTestQuestionForm::wheelEvent(QWheelEvent* event) {
  TPaperQuestionForm::wheelEvent(event);
  if (!event->isAccepted() && ScrollAreaByWheel(*sbx_answers_, event->angleDelta().y()))
    event->accept();
}

bool TTestQuestionForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sbx_answers_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      FocusSafely(sbx_answers_);
    } else if (event->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Taken here only when the area scrolls; otherwise the turn travels on to the form.
      if (ScrollAreaByWheel(*sbx_answers_, wheel->angleDelta().y())) {
        wheel->accept();
        return true;
      }
    }
  }
  return TPaperQuestionForm::eventFilter(watched, event);
}

}  // namespace kv
