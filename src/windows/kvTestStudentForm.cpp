/*
 * Runs the window in which a student takes a test, from loading the questions to confirming the
 * end. ShowQuestion gives the view a clone of a question to edit, and a version number noted at
 * that moment tells whether the answer has changed since. GiveAnswer copies the clone's state back
 * into the question list and submits it to the connector, whose callback brings the grade, the
 * running total and the time left. The stage data is shared by diagram, clock and navigation,
 * while UpdateActions derives the enabled state of the actions from it whenever the event loop
 * goes idle. Running out of time or finishing locks the answers, and a changed answer has to be
 * given before the student can move on or close.
 */
#include "windows/kvTestStudentForm.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <fmt/printf.h>

#include "model/Question.h"
#include "model/QuestionState.h"
#include "persist/Assert.h"
#include "persist/Exception.h"
#include "persist/ObjectStreaming.h"
#include "platform/Platform.h"
#include "session/kvResultsPresenter.h"
#include "session/kvTestSessionConnector.h"
#include "ui/MainForm.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"
#include "ui/UiHelpers.h"
#include "views/QuestionForm.h"
#include "views/ViewStrings.h"
#include "windows/QuestionBrowserForm.h"
#include "windows/QuestionDiagram.h"
#include "windows/TestStudentStrings.h"

namespace kv {

namespace {

// The pictures of the back and forward buttons, a white arrow on a blue disc. They are drawn here
// rather than asked of the style, whose search of the desktop's icon themes cost more at start
// than building the rest of the window; and so the buttons look alike on every desktop.
QIcon ArrowImage(bool forward) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined contents, so it is cleared before the disc is drawn.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(58, 110, 165));
  painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  // One outline serves both pictures: for the forward arrow x is mirrored across the 16 pixels, so
  // the tip at 3.5 moves to 12.5.
  const auto x = [forward](double left) { return forward ? 16 - left : left; };
  const QPolygonF arrow({QPointF(x(3.5), 8), QPointF(x(8), 3.5), QPointF(x(8), 6.5),
                         QPointF(x(12.5), 6.5), QPointF(x(12.5), 9.5), QPointF(x(8), 9.5),
                         QPointF(x(8), 12.5)});
  painter.setBrush(Qt::white);
  painter.drawPolygon(arrow);
  return QIcon(pixmap);
}

const QColor kFormColor(192, 192, 192);   // silver
const QColor kFrameColor(128, 128, 128);  // pnlQuestion's single border
const QColor kMaroon(128, 0, 0);          // lblNoViewerClass
const QColor kGreen(0, 128, 0);           // lblPartRightTotal
const QColor kRed(255, 0, 0);             // lblError, lblTime at 0
const QColor kHighlightColor(0, 0, 255);  // the highlighted finish button
const QColor kTimeColor(0, 0, 0);
const QColor kDisabledTextColor(128, 128, 128);

constexpr int kNavigationHeight = 44;
constexpr int kControlHeight = 59;
// The stage's times are fractions of a day, so 0.5 is twelve hours; this factor converts between
// them and the tick counter's milliseconds.
constexpr double kMsPerDay = 86400000.0;
constexpr int64_t kSecondsDisplayLimitMs = 30000;
// Added before cutting to whole minutes, which rounds up: 90000 ms become 149940 and show as 2
// minutes. It is 60 ms short of a minute, so 120059 ms still show as 2 and 120060 as 3.
constexpr int64_t kMinuteRoundingMs = 59940;
// Half periods start hidden and alternate, so 6 of them make the button vanish three times and end
// visible.
constexpr int kBlinkHalfPeriods = 6;

QString Utf8(std::string_view text) { return Utf8ToQString(text); }

QLabel* MakeLabel(QWidget* parent, const char* name, bool bold, const QColor& color) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
  QPalette colors = label->palette();
  colors.setColor(QPalette::WindowText, color);
  label->setPalette(colors);
  return label;
}

QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameStyle(QFrame::NoFrame);
  return panel;
}

// The short part of a hint "short|long".
QString ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }

// The window owns the action and also gets it added, since a shortcut works only for an action
// that belongs to a widget. Of a hint "short|long" the first part becomes the tooltip and the rest
// the status tip.
QAction* MakeAction(QWidget* window, const char* name, const char* caption,
                    const QKeySequence& shortcut = {}, const char* hint = nullptr) {
  auto* action = new QAction(QString::fromUtf8(caption), window);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  if (hint) {
    const QString text = QString::fromUtf8(hint);
    action->setToolTip(ShortHint(text));
    action->setStatusTip(text.section(QLatin1Char('|'), 1));
  }
  window->addAction(action);
  return action;
}

// A push button that stands for `action`: a click triggers it, and it is enabled with it. The
// caption is the button's own (the finish button changes its caption, not the action's).
QPushButton* MakeActionButton(QWidget* parent, const char* name, QAction* action) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(QLatin1String(name));
  // Enter is handled by PreviewKey and EnterPressed, so the button must not also become a default
  // button.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, button,
                   [button, action] { button->setEnabled(action->isEnabled()); });
  button->setEnabled(action->isEnabled());
  return button;
}

// The default action supplies text, icon, enabled state and click. The button takes no focus, so a
// click leaves it in the question view. The style is chosen from the icon at this moment, so an
// action must have its icon before its button is made.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, QAction* action) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                     : Qt::ToolButtonTextBesideIcon);
  return button;
}

// Pads but does not cut: 7 gives 07, while a longer number stays whole.
QString TwoDigits(int64_t value) {
  return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// Repaints the diagram when it goes out of scope, also when a step failed.
class TDiagramRepaint {
 public:
  explicit TDiagramRepaint(std::function<void()> repaint) : repaint_(std::move(repaint)) {}
  // Runs on return and on an exception alike. A destructor is noexcept by default, so the callback
  // must not let an exception out.
  ~TDiagramRepaint() { repaint_(); }
  TDiagramRepaint(const TDiagramRepaint&) = delete;
  TDiagramRepaint& operator=(const TDiagramRepaint&) = delete;

 private:
  std::function<void()> repaint_;
};

// Stops painting of a widget for a scope. It restores the earlier state instead of switching
// updates on, so an inner lock does not end an outer one. The widget has to outlive the lock.
class TUpdatesLock {
 public:
  explicit TUpdatesLock(QWidget* widget) : widget_(widget), was_enabled_(widget->updatesEnabled()) {
    widget_->setUpdatesEnabled(false);
  }
  ~TUpdatesLock() { widget_->setUpdatesEnabled(was_enabled_); }
  TUpdatesLock(const TUpdatesLock&) = delete;
  TUpdatesLock& operator=(const TUpdatesLock&) = delete;

 private:
  QWidget* widget_;
  bool was_enabled_;
};

}  // namespace

// Above 30 seconds the time is shown as hours and minutes, rounded up, so the student does not see
// 00:00 while time remains: 30001 ms give 00:01. From 30000 ms down the seconds are added and cut
// to whole ones, giving 00:00:30. Negative input counts as 0. Full days drop out, so 25 hours read
// 01:00.
QString FormatTimeLeft(int64_t remainingMs) {
  remainingMs = std::max<int64_t>(remainingMs, 0);
  const bool withSeconds = remainingMs <= kSecondsDisplayLimitMs;
  if (!withSeconds) remainingMs += kMinuteRoundingMs;
  const int64_t ofDay = remainingMs % static_cast<int64_t>(kMsPerDay);
  const int64_t hours = ofDay / 3600000;
  const int64_t minutes = ofDay / 60000 % 60;
  QString text = TwoDigits(hours) + QLatin1Char(':') + TwoDigits(minutes);
  if (withSeconds) text += QLatin1Char(':') + TwoDigits(ofDay / 1000 % 60);
  return text;
}

TkvTestStudentForm::TkvTestStudentForm(TTickSource ticks)
    : ticks_(ticks ? std::move(ticks) : TTickSource(&Platform::TickCount)) {
  setObjectName(QStringLiteral("kvTestStudentForm"));
  // The window deletes itself when closed, which is why Start can give up its ownership.
  setAttribute(Qt::WA_DeleteOnClose);
  // The timers and UpdateActions below use the controls, so these have to exist first.
  BuildForm();
  EnableDoubleBuffering(this);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer"));
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &TkvTestStudentForm::RefreshTime);
  timer_->start();

  tm_blink_ = new QTimer(this);
  tm_blink_->setObjectName(QStringLiteral("tmBlink"));
  tm_blink_->setInterval(BlinkIntervalMs);
  connect(tm_blink_, &QTimer::timeout, this, &TkvTestStudentForm::BlinkStep);

  // The application's idle moment: the view changes the answer without telling the window.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            &TkvTestStudentForm::UpdateActions);
  // There is no question yet, so this leaves answering, navigation and browsing disabled from the
  // start.
  UpdateActions();
}

TkvTestStudentForm::~TkvTestStudentForm() {
  // The filter was set on the native window by showEvent and must not stay there while this object
  // is being destroyed.
  if (key_filter_installed_)
    if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
  // The view goes before the question it was created for.
  view_.reset();
  current_.reset();
  questions_.clear();
  stage_.ClearInfos();
  if (connector_) {
    // The callbacks hold a pointer to this window. They are cleared before the connector is
    // released, so that nothing it does on its way out can call into a window half destroyed.
    connector_->OnAnswerEvaluated = nullptr;
    connector_->OnMessage = nullptr;
  }
  connector_.reset();
  presenter_.reset();
  // Set by CloseQuery from the connector's answer. The request to the main window comes last, when
  // the session is already released, and is left out if that window is closing or closed.
  if (close_application_) {
    TMainForm* shell = TMainForm::Instance();
    if (shell && !shell->ClosingAll() && !shell->Closed()) shell->PostCloseRequest();
  }
}

// Until the end the window is held by a unique_ptr, so a failure while loading destroys it and
// passes the exception to the caller. After release it lives until it is closed. The connector and
// presenter are references to the caller's pointers and are emptied only in TakeConnector.
TkvTestStudentForm* TkvTestStudentForm::Start(std::unique_ptr<TkvTestSessionConnector>&& connector,
                                              std::unique_ptr<IResultsPresenter>&& presenter,
                                              const QString& caption, TTickSource ticks) {
  std::unique_ptr<TkvTestStudentForm> window(new TkvTestStudentForm(std::move(ticks)));
  window->setWindowTitle(caption);
  window->TakeConnector(std::move(connector), std::move(presenter));
  window->BeginTesting();
  window->show();
  return window.release();
}

// Builds the actions before the buttons that copy their state, and all controls before the first
// PlaceControls, which touches nearly all of them.
void TkvTestStudentForm::BuildForm() {
  QFont face = QApplication::font();
  face.setPixelSize(11);
  setFont(face);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, kFormColor);
  colors.setColor(QPalette::Button, kFormColor);
  // Disabled captions in the grey of the classic desktop: Qt's own would vanish on silver.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    colors.setColor(QPalette::Disabled, role, kDisabledTextColor);
  setPalette(colors);
  setAutoFillBackground(true);
  setMinimumSize(DesignWidth, DesignHeight);
  resize(DesignWidth, DesignHeight);

  act_back_ = MakeAction(this, "actBack", "Назад", QKeySequence(Qt::Key_F2),
                         "Перейти к предыдущему вопросу|Перейти к предыдущему вопросу");
  act_back_->setIcon(ArrowImage(false));
  act_forward_ = MakeAction(this, "actForward", "Вперед", QKeySequence(Qt::Key_F3),
                            "Перейти к следующему вопросу|Перейти к следующему вопросу");
  act_forward_->setIcon(ArrowImage(true));
  // Has no shortcut of its own: Enter reaches it through PreviewKey and EnterPressed.
  act_answer_ = MakeAction(this, "actAnswer", "Ответить");
  act_finish_ = MakeAction(this, "actFinish", "Завершить работу", QKeySequence(Qt::Key_F4));
  act_browse_ = MakeAction(this, "actBrowse", "Обзор");
  connect(act_back_, &QAction::triggered, this, &TkvTestStudentForm::GoBack);
  connect(act_forward_, &QAction::triggered, this, &TkvTestStudentForm::GoForward);
  connect(act_answer_, &QAction::triggered, this, &TkvTestStudentForm::Answer);
  // Finishing is just closing the window; the confirmation and the end of the session are in
  // CloseQuery, so F4 and the title bar's close button take the same path.
  connect(act_finish_, &QAction::triggered, this, [this] { close(); });
  connect(act_browse_, &QAction::triggered, this, &TkvTestStudentForm::Browse);

  pnl_navigation_ = MakePanel(this, "pnlNavigation");
  lbl_question_ordinal_ = MakeLabel(pnl_navigation_, "lblQuestionOrdinal", true, Qt::black);
  lbl_user_name_ = MakeLabel(pnl_navigation_, "lblUserName", true, Qt::black);
  lbl_user_name_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  pbx_diagram_ = new TQuestionDiagram(pnl_navigation_);
  pbx_diagram_->setObjectName(QStringLiteral("pbxDiagram"));
  pbx_diagram_->OnCellClicked = [this](int position) { GoTo(position); };
  btn_browse_ = MakeSpeedButton(pnl_navigation_, "btnBrowse", act_browse_);

  pnl_question_ = new QFrame(this);
  pnl_question_->setObjectName(QStringLiteral("pnlQuestion"));
  pnl_question_->setFrameStyle(QFrame::Box | QFrame::Plain);
  pnl_question_->setLineWidth(1);
  QPalette frame_colors = pnl_question_->palette();
  frame_colors.setColor(QPalette::WindowText, kFrameColor);
  pnl_question_->setPalette(frame_colors);
  // The layout stretches whichever is visible, the question view or the error label, over the
  // whole inside of the frame.
  auto* question_layout = new QVBoxLayout(pnl_question_);
  question_layout->setContentsMargins(0, 0, 0, 0);
  question_layout->setSpacing(0);
  lbl_no_viewer_class_ = MakeLabel(pnl_question_, "lblNoViewerClass", true, kMaroon);
  lbl_no_viewer_class_->setText(Utf8(ResStr(ViewStr::QuestionViewError)));
  lbl_no_viewer_class_->setAlignment(Qt::AlignCenter);
  lbl_no_viewer_class_->setWordWrap(true);
  lbl_no_viewer_class_->hide();
  question_layout->addWidget(lbl_no_viewer_class_);

  pnl_control_ = MakePanel(this, "pnlControl");
  btn_answer_ = MakeActionButton(pnl_control_, "btnAnswer", act_answer_);
  lbl_part_right_total_ = MakeLabel(pnl_control_, "lblPartRightTotal", true, kGreen);
  lbl_part_right_total_->hide();
  btn_back_ = MakeSpeedButton(pnl_control_, "btnBack", act_back_);
  btn_forward_ = MakeSpeedButton(pnl_control_, "btnForward", act_forward_);
  const QString time_hint = QStringLiteral("Оставшееся время");
  pgb_time_ = new QProgressBar(pnl_control_);
  pgb_time_->setObjectName(QStringLiteral("pgbTime"));
  pgb_time_->setRange(0, 100);
  pgb_time_->setTextVisible(false);
  pgb_time_->setToolTip(time_hint);
  lbl_time_ = MakeLabel(pnl_control_, "lblTime", true, kTimeColor);
  QFont time_font(QStringLiteral("Courier New"));
  // Digits of equal width keep the time from jiggling sideways as it counts down; the style hint
  // finds a substitute where the named font is missing.
  time_font.setStyleHint(QFont::Monospace);
  time_font.setPixelSize(11);
  time_font.setBold(true);
  lbl_time_->setFont(time_font);
  lbl_time_->setAlignment(Qt::AlignCenter);
  lbl_time_->setToolTip(time_hint);
  btn_finish_ = MakeActionButton(pnl_control_, "btnFinish", act_finish_);
  lbl_error_ = MakeLabel(pnl_control_, "lblError", true, kRed);
  lbl_error_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_error_->hide();

  PlaceControls();
}

// Computes all positions from the window's size. It has to run again when the size, the visibility
// of the browse action or the caption of the finish button changes.
void TkvTestStudentForm::PlaceControls() {
  const int w = width();
  const int h = height();
  pnl_navigation_->setGeometry(0, 0, w, kNavigationHeight);
  pnl_control_->setGeometry(0, h - kControlHeight, w, kControlHeight);
  // 8,51 617 x 155 in the design: 7 pixels to the right edge, 66 to the bottom.
  pnl_question_->setGeometry(8, 51, std::max(w - 15, 0), std::max(h - 117, 0));

  lbl_question_ordinal_->setGeometry(9, 5, std::max(w / 2 - 9, 0), 14);
  lbl_user_name_->setGeometry(w / 2, 5, std::max(w - w / 2 - 10, 0), 14);
  // btnBrowse at 560,20 ends 10 pixels before the right edge; the diagram ends 7 pixels before
  // btnBrowse, or where btnBrowse ends when the browser is not offered.
  btn_browse_->setGeometry(w - 72, 20, 62, 17);
  // At the design width of 632 the browse button spans 560 to 622 and the diagram ends at 553;
  // without the button the diagram extends to 622.
  const int diagram_right = act_browse_->isVisible() ? w - 79 : w - 10;
  pbx_diagram_->setGeometry(9, 20, std::max(diagram_right - 9, 0), 17);

  btn_answer_->setGeometry(8, 27, 75, 23);
  lbl_part_right_total_->setGeometry(9, 8, 160, 14);
  btn_back_->setGeometry(171, 27, 75, 23);
  btn_forward_->setGeometry(251, 27, 75, 23);
  // The highlighted caption "Завершить работу (F4)" in bold needs more than the design's 148
  // pixels: the button grows to the left and the time display moves with it.
  const int finish_width = std::max(148, btn_finish_->sizeHint().width());
  const int shift = finish_width - 148;
  pgb_time_->setGeometry(w - 246 - shift, 27, 79, 13);
  lbl_time_->setGeometry(w - 248 - shift, 40, 81, 13);
  btn_finish_->setGeometry(w - 8 - finish_width, 27, finish_width, 23);
  lbl_error_->setGeometry(171, 6, std::max(w - 8 - 171, 0), 16);
}

void TkvTestStudentForm::resizeEvent(QResizeEvent* event) {
  TBasicForm::resizeEvent(event);
  PlaceControls();
}

void TkvTestStudentForm::showEvent(QShowEvent* event) {
  TBasicForm::showEvent(event);
  // The window's own surface sees every key before the focused control does.
  if (!key_filter_installed_) {
    // The native window need not exist before the first show, so the filter cannot be set in the
    // constructor. The flag limits this to one time and tells the destructor that there is a
    // filter to remove.
    if (QWindow* handle = windowHandle()) {
      handle->installEventFilter(this);
      key_filter_installed_ = true;
    }
  }
  // ShowQuestion has already run before the window is shown for the first time, so the focus is
  // given to the view again here.
  if (view_) FocusSafely(view_.get());
}

void TkvTestStudentForm::TakeConnector(std::unique_ptr<TkvTestSessionConnector>&& connector,
                                       std::unique_ptr<IResultsPresenter>&& presenter) {
  // A window serves one session, so a second connector is refused. The connector is required,
  // while the presenter is taken unchecked; the destructor releases it after the connector.
  KV_ASSERT_MSG(connector_ == nullptr, "The testing window has a connector already");
  KV_ASSERT(connector != nullptr);
  connector_ = std::move(connector);
  presenter_ = std::move(presenter);
}

// Loads the session and shows the current question; TakeConnector must have run. The callbacks are
// set before the first request, so that no report is missed. An exception from here leaves Start,
// which then destroys the window.
void TkvTestStudentForm::BeginTesting() {
  KV_ASSERT(connector_ != nullptr);
  connector_->OnAnswerEvaluated = [this](TkvTestSessionConnector&, int32_t position,
                                         float questionPartRight, float totalPartRight,
                                         double timeLeft) {
    OnAnswerEvaluated(position, questionPartRight, totalPartRight, timeLeft);
  };
  connector_->OnMessage = [this](TkvTestSessionConnector&, const std::string& text) {
    OnMessage(text);
  };

  connector_->GetStage(stage_);
  // Taken right after the stage arrives: TimeLeft counts from this tick, and a later base would
  // give the student the loading time for free.
  time_base_ = ticks_();
  RefreshRunningResult();
  // If the time is already gone and the connector locks answers then, this sets time_up_ before
  // the first view is made, and ShowQuestion creates it read-only.
  RefreshTime();
  if (stage_.Count() == 0) throw Exception("Question information unavailable.");
  connector_->GetQuestions(questions_);
  // Stage and question list are indexed by the same position throughout, so different lengths
  // cannot be worked with.
  if (static_cast<int>(questions_.size()) != stage_.Count()) {
    throw Exception(fmt::sprintf("Question count mismatch (expected %d, received %d).",
                                 stage_.Count(), static_cast<int>(questions_.size())));
  }

  // PlaceControls reads this visibility to decide how wide the diagram may be, so it is set first.
  act_browse_->setVisible(stage_.Browsable);
  btn_browse_->setVisible(stage_.Browsable);
  PlaceControls();
  RepaintDiagram();
  lbl_user_name_->setText(ToQString(connector_->GetStudentName()));
  SetFullScreen(true);
  // Without a window manager nothing maximizes a window; the work area is its size either way.
  if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowQuestion(stage_.CurrentIndex);
}

// True for any question once the time is up or the work is finished, and before that for a
// question already answered when the session does not let answers be edited.
bool TkvTestStudentForm::AnswersLocked(int position) const {
  return (!stage_.EditableAnswers && stage_.Info(position).Answered()) || time_up_ || finished_;
}

// Discards whatever the current clone holds, so callers check NavigationAllowed first or have just
// given the answer. The position must be valid; it is asserted, not corrected.
void TkvTestStudentForm::ShowQuestion(int position) {
  KV_ASSERT(position >= 0 && position < static_cast<int>(questions_.size()));
  TUpdatesLock lock(pnl_question_);
  // The view edits a clone, so the list keeps the last answer given. Cloning comes before the old
  // view is dropped: if it fails, the previous question is still in place.
  std::unique_ptr<TQuestion> copy = questions_[static_cast<size_t>(position)]->Clone();
  // The old view refers to the old clone, so it has to go before current_ is replaced.
  view_.reset();
  current_ = std::move(copy);
  // The mark against which AnswerModified compares; from here on, any new version of the clone
  // counts as a changed answer.
  snapshot_version_ = current_->Version();

  stage_.CurrentIndex = position;
  lbl_question_ordinal_->setText(
      Utf8(fmt::sprintf(std::string(ResStr(TestStudentStr::QuestionOrdinal)), position + 1,
                        static_cast<int>(questions_.size()))));
  const bool read_only = AnswersLocked(position);
  try {
    std::unique_ptr<TQuestionForm> view = TQuestionForm::CreateFor(*current_);
    view->SetReadOnly(read_only);
    view->setParent(pnl_question_);
    pnl_question_->layout()->addWidget(view.get());
    view->show();
    view->AfterShow();
    // Stored only after AfterShow has succeeded. If a step before this throws, the local pointer
    // deletes the unfinished view, which also leaves the panel's layout.
    view_ = std::move(view);
    lbl_no_viewer_class_->hide();
    FocusSafely(view_.get());
  } catch (...) {
    // The student can still move on and finish; the error goes no further.
    view_.reset();
    lbl_no_viewer_class_->show();
  }
  RepaintDiagram();
  UpdateActions();
}

// Compares version numbers and not contents, which makes it cheap enough to run at every idle
// moment.
bool TkvTestStudentForm::AnswerModified() const {
  return current_ != nullptr && current_->Version() != snapshot_version_;
}

// Moving to another question would replace the clone and lose a changed answer, so it is barred
// until the answer is given.
bool TkvTestStudentForm::NavigationAllowed() const {
  return current_ != nullptr && !AnswerModified();
}

bool TkvTestStudentForm::Blinking() const { return tm_blink_->isActive(); }

void TkvTestStudentForm::Answer() {
  // Repeats the conditions of the action, whose enabled state may be older than the last change.
  if (!AnswerModified() || time_up_ || finished_ || !connector_) return;
  GiveAnswer(true);
}

// Takes the clone's state as the answer and submits it. moveOn is true for the student's own
// command and false when the time runs out, where the question stays on display.
void TkvTestStudentForm::GiveAnswer(bool moveOn) {
  // Declared first so that it runs last: diagram and actions then reflect the submitted answer,
  // also if submitting throws.
  TDiagramRepaint repaint([this] {
    RepaintDiagram();
    UpdateActions();
  });
  const int position = stage_.CurrentIndex;
  // When answers cannot be edited, the view is locked before the answer is sent.
  if (!stage_.EditableAnswers && view_) view_->SetReadOnly(true);
  // The list receives the answer, so that coming back to the question shows it and Finish is
  // handed the current state.
  AssignObject(questions_[static_cast<size_t>(position)]->State(), current_->State());
  TQuestionInfo& info = stage_.Info(position);
  // Has to be read before the flag is set below; afterwards a first answer and a corrected one
  // look the same.
  const bool first_answer = !info.Answered();
  if (first_answer) newly_answered_ = true;
  info.Flags |= TQuestionInfo::kAnswered;
  // From here the answer counts as given, so AnswerModified turns false and navigation and closing
  // are open again, before the connector gets to act.
  snapshot_version_ = current_->Version();
  connector_->SubmitAnswer(position, current_->State());

  // Goes to the next open question, wrapping past the end: after position 3 of 5 the order is 4,
  // 0, 1, 2. A corrected answer does not move on, and neither does the last open one.
  if (moveOn && first_answer) {
    const int count = stage_.Count();
    for (int step = 1; step < count; ++step) {
      const int candidate = (position + step) % count;
      if (!stage_.Info(candidate).Answered()) {
        ShowQuestion(candidate);
        return;
      }
    }
  }
  FocusSafely(view_.get());
}

void TkvTestStudentForm::GoBack() {
  // The view changes the answer without a signal, so the actions may be out of date when F2
  // arrives; they are refreshed before the move is decided.
  UpdateActions();
  if (NavigationAllowed() && stage_.CurrentIndex > 0) ShowQuestion(stage_.CurrentIndex - 1);
}

void TkvTestStudentForm::GoForward() {
  UpdateActions();
  if (NavigationAllowed() && stage_.CurrentIndex < stage_.Count() - 1)
    ShowQuestion(stage_.CurrentIndex + 1);
}

// Takes clicks on the diagram. A click on the current cell is ignored, which spares rebuilding the
// view.
void TkvTestStudentForm::GoTo(int position) {
  if (NavigationAllowed() && position >= 0 && position < stage_.Count() &&
      position != stage_.CurrentIndex)
    ShowQuestion(position);
}

void TkvTestStudentForm::Browse() {
  if (!NavigationAllowed() || !act_browse_->isVisible()) return;
  QRect area(pnl_question_->mapToGlobal(QPoint(0, 0)), pnl_question_->size());
  // The list covers the right half of the question panel: setLeft moves the left edge and keeps
  // the right one.
  area.setLeft(area.left() + area.width() / 2);
  std::vector<TBrowsedQuestion> lines;
  lines.reserve(questions_.size());
  for (size_t i = 0; i < questions_.size(); ++i)
    lines.push_back({questions_[i]->GetText(), stage_.Info(static_cast<int>(i)).Answered()});
  btn_browse_->setDown(true);
  // The window can be deleted while the list is open. The pointer then turns null, and the method
  // has to return without touching a member.
  const QPointer<TkvTestStudentForm> alive(this);
  const int chosen = BrowseQuestions(area, lines, stage_.CurrentIndex, this);
  if (!alive) return;
  btn_browse_->setDown(false);
  // -1 means that nothing was chosen. The permission is checked again because the state may have
  // changed in the meantime.
  if (chosen != -1 && chosen != stage_.CurrentIndex && NavigationAllowed()) ShowQuestion(chosen);
}

// Receives the outcome of a submitted answer. The position may differ from the current question,
// as the student can have moved on already.
void TkvTestStudentForm::OnAnswerEvaluated(int32_t position, float questionPartRight,
                                           float totalPartRight, double timeLeft) {
  lbl_error_->hide();
  // A value below -1 means that no new time came, and the clock runs on. -1 itself is accepted and
  // stands for no time limit. Time left and base tick change together; with the old base, elapsed
  // time would be subtracted twice.
  if (timeLeft >= -1) {
    stage_.TimeLeft = timeLeft;
    time_base_ = ticks_();
    RefreshTime();
  }
  stage_.Info(position).PartRight = questionPartRight;
  stage_.TotalPartRight = totalPartRight;
  RefreshRunningResult();
  // Highlights the finish button once all questions are answered and nothing waits to be saved.
  // newly_answered_ limits this to answers given for the first time since the last highlight, so
  // corrections do not repeat it.
  if (connector_->GetUnsavedAnswerCount() == 0 && newly_answered_) {
    bool all_answered = true;
    for (int i = 0; i < stage_.Count() && all_answered; ++i)
      all_answered = stage_.Info(i).Answered();
    if (all_answered) HighlightFinishButton();
  }
  RepaintDiagram();
}

void TkvTestStudentForm::OnMessage(const std::string& text) {
  lbl_error_->setText(Utf8(text));
  lbl_error_->show();
}

void TkvTestStudentForm::RefreshRunningResult() {
  // -1 means that there is no running result to show.
  if (stage_.TotalPartRight == -1) {
    lbl_part_right_total_->clear();
    return;
  }
  // nearbyint by default rounds halves to the even number: a total of 0.125 shows 12 and 0.375
  // shows 38.
  const int percent = static_cast<int>(std::nearbyint(100.0 * stage_.TotalPartRight));
  lbl_part_right_total_->setText(
      Utf8(fmt::sprintf(std::string(ResStr(TestStudentStr::RunningResult)), percent)));
  lbl_part_right_total_->show();
}

// Runs each second and after each new time from the connector. Besides drawing the clock it
// detects the end of the time, so it can lock the window and submit an answer.
void TkvTestStudentForm::RefreshTime() {
  if (stage_.TimeLeft == -1) {
    lbl_time_->hide();
    pgb_time_->hide();
    return;
  }
  lbl_time_->show();
  pgb_time_->show();
  // Unsigned arithmetic: the difference is right across the counter's wrap-around.
  const uint32_t elapsed = ticks_() - time_base_;
  // With 0.5 days left at the base tick and 21600000 ms elapsed, 0.25 days remain and the clock
  // shows 06:00. The result does not go below 0.
  const double remaining =
      std::max(stage_.TimeLeft - static_cast<double>(elapsed) / kMsPerDay, 0.0);
  lbl_time_->setText(FormatTimeLeft(std::llround(remaining * kMsPerDay)));
  QPalette colors = lbl_time_->palette();
  colors.setColor(QPalette::WindowText, remaining > 0 ? kTimeColor : kRed);
  lbl_time_->setPalette(colors);

  if (stage_.TimeLimit == -1) {
    pgb_time_->setValue(0);
  } else {
    // The bar shows the share of the limit that remains: 0.25 of 0.5 days is 50. The clamp keeps
    // the bar full when more time is left than the limit.
    const double percent = std::nearbyint(100.0 * remaining / stage_.TimeLimit);
    pgb_time_->setValue(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
  }

  if (remaining <= 0 && !time_up_ && connector_ && connector_->LocksAnswersOnTimeout()) {
    // Set first, so that this block runs once even if submitting the answer leads back here.
    // GiveAnswer is then called directly, because Answer refuses once this flag is set.
    time_up_ = true;
    FreezeView();
    HighlightFinishButton();
    // An answer changed within the time but not yet given is given now, so that it is neither
    // lost nor left open to change.
    if (AnswerModified() && !finished_) GiveAnswer(false);
    UpdateActions();
  }
}

void TkvTestStudentForm::FreezeView() {
  if (view_) view_->SetReadOnly(true);
}

// Builds the cells anew from the stage and the connector, in question order, so a cell's number is
// the position GoTo expects.
void TkvTestStudentForm::RepaintDiagram() {
  std::vector<TDiagramCell> cells;
  cells.reserve(static_cast<size_t>(stage_.Count()));
  for (int i = 0; i < stage_.Count(); ++i) {
    const TQuestionInfo& info = stage_.Info(i);
    TDiagramCell cell;
    cell.Weight = info.Weight;
    cell.Answered = info.Answered();
    // A question can be pending only once it is answered; the connector tells which answers still
    // wait.
    cell.Pending = cell.Answered && connector_ && connector_->IsAnswerPending(i);
    cell.PartRight = info.PartRight;
    cells.push_back(cell);
  }
  pbx_diagram_->SetCells(std::move(cells));
  // BeginTesting calls this before the first question is shown, and -1 then marks no cell as
  // current.
  pbx_diagram_->SetCurrent(current_ ? stage_.CurrentIndex : -1);
}

// Can run more than once, on the last answer and again at the end of the time. The caption is
// built from the action's text, which stays unchanged, so the shortcut is not appended twice.
void TkvTestStudentForm::HighlightFinishButton() {
  newly_answered_ = false;
  finish_highlighted_ = true;
  QFont font = btn_finish_->font();
  font.setBold(true);
  btn_finish_->setFont(font);
  QPalette colors = btn_finish_->palette();
  colors.setColor(QPalette::ButtonText, kHighlightColor);
  btn_finish_->setPalette(colors);
  btn_finish_->setCursor(Qt::PointingHandCursor);
  const QKeySequence shortcut = act_finish_->shortcut();
  if (!shortcut.isEmpty()) {
    btn_finish_->setText(act_finish_->text() + QStringLiteral(" (") +
                         shortcut.toString(QKeySequence::NativeText) + QLatin1Char(')'));
  }
  // Bold type and the added shortcut make the caption wider, so the button and the time display
  // are placed again.
  PlaceControls();
}

// Draws attention to the answer button when closing is refused because of a changed answer. The
// first step is taken at once instead of after one interval, and a new call restarts the count.
void TkvTestStudentForm::StartBlinking() {
  if (!btn_answer_->isEnabled()) return;
  blink_count_ = kBlinkHalfPeriods;
  tm_blink_->start();
  BlinkStep();
}

// From 6 the button is hidden, at 5 shown, and so on; the step that starts at 1 shows it and stops
// the timer. If the button is disabled in between, because the answer was given, blinking ends
// early. Both ways leave the button visible.
void TkvTestStudentForm::BlinkStep() {
  if (blink_count_ <= 0 || !btn_answer_->isEnabled()) {
    tm_blink_->stop();
    blink_count_ = 0;
    btn_answer_->show();
    return;
  }
  const int before = blink_count_--;
  btn_answer_->setVisible(before % 2 == 1);
  if (blink_count_ == 0) {
    tm_blink_->stop();
    btn_answer_->show();
  }
}

// Derives all enabled states anew from the current state, so it can be called at any time and in
// any order with other updates.
void TkvTestStudentForm::UpdateActions() {
  const bool modified = AnswerModified();
  const bool navigation = NavigationAllowed();
  act_answer_->setEnabled(modified && !time_up_ && !finished_ && connector_ != nullptr);
  act_back_->setEnabled(navigation && stage_.CurrentIndex > 0);
  act_forward_->setEnabled(navigation && stage_.CurrentIndex < stage_.Count() - 1);
  act_browse_->setEnabled(navigation);
  // A changed answer blocks finishing until it is given, just as it blocks navigation.
  act_finish_->setEnabled(!modified);
  const Qt::CursorShape cursor = navigation ? Qt::PointingHandCursor : Qt::ArrowCursor;
  // This runs at every idle moment, so the cursor is set only when it differs.
  if (pbx_diagram_->cursor().shape() != cursor) pbx_diagram_->setCursor(cursor);
}

// Decides whether the window may close, and ends the session if so. Without a connector, or once
// finished, it agrees at once. Otherwise a changed answer refuses the closing and blinks the
// answer button, and after that the student has to confirm.
bool TkvTestStudentForm::CloseQuery() {
  close_application_ = false;
  if (finished_ || !connector_) return true;
  ShowDocument();
  UpdateActions();
  if (AnswerModified()) {
    StartBlinking();
    return false;
  }
  const int32_t unsaved = connector_->GetUnsavedAnswerCount();
  TBoxRequest request;
  request.icon = TBoxIcon::Question;
  request.caption = Utf8(ResStr(TestStudentStr::Confirmation));
  request.text =
      unsaved > 0
          ? Utf8(fmt::sprintf(std::string(ResStr(TestStudentStr::FinishLosingAnswers)), unsaved))
          : Utf8(ResStr(TestStudentStr::FinishWork));
  request.buttons = {TBoxButton::Yes, TBoxButton::No};
  // When answers not yet saved would be lost, No is the default, so a hasty Enter does not discard
  // them.
  request.defaultButton = unsaved > 0 ? TBoxButton::No : TBoxButton::Yes;
  if (TMessageBox::Show(request) != TBoxButton::Yes) return false;

  const TMainForm* shell = TMainForm::Instance();
  // No results are asked for while the whole program is closing.
  const bool show_results = !(shell && shell->ClosingAll());
  const bool close_application = connector_->Finish(show_results, questions_);
  close_application_ = close_application;
  // Set after Finish has returned: if Finish throws, the work still counts as unfinished and the
  // student can try to close again.
  finished_ = true;
  FreezeView();
  UpdateActions();
  return true;
}

void TkvTestStudentForm::closeEvent(QCloseEvent* event) {
  // Refused until the question is answered: an error on the way keeps the window open.
  event->ignore();
  if (CloseQuery()) event->accept();
}

// Takes keys from the native window only; other watched objects and events go to the base class.
bool TkvTestStudentForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    return PreviewKey(*static_cast<QKeyEvent*>(event));
  return TBasicForm::eventFilter(watched, event);
}

// Returning true ends the key's way here; false lets it go on to shortcuts and the focused
// control. The question view is asked before Enter is interpreted, so a view can use Enter for
// itself. Releases are offered to the view and nothing else.
bool TkvTestStudentForm::PreviewKey(QKeyEvent& event) {
  if (event.type() == QEvent::KeyRelease) {
    if (view_ && view_->HandleKeyRelease(event)) {
      event.accept();
      return true;
    }
    return false;
  }
  // These keys would otherwise activate a menu and take the focus from the question; their press
  // is swallowed before the view sees it.
  if (event.key() == Qt::Key_Alt || event.key() == Qt::Key_F10) return true;
  if (view_ && view_->HandleKeyPress(event)) {
    event.accept();
    return true;
  }
  const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  // Shift and the keypad flag are not among the chords, so Shift+Enter and the keypad's Enter also
  // answer, while Ctrl+Enter passes through.
  if (enter && (event.modifiers() & chords) == 0) {
    EnterPressed();
    event.accept();
    return true;
  }
  return false;
}

void TkvTestStudentForm::EnterPressed() {
  // A focused push button of the window takes Enter itself, as a default button would not.
  QWidget* focus = QApplication::focusWidget();
  // A disabled button with the focus still uses up Enter, so the key does not give an answer by
  // surprise.
  if (focus == btn_answer_ || focus == btn_finish_) {
    auto* button = static_cast<QPushButton*>(focus);
    if (button->isEnabled()) button->click();
    return;
  }
  // The answer may have changed since the last idle moment, so the action is brought up to date
  // before it is asked.
  UpdateActions();
  if (act_answer_->isEnabled()) act_answer_->trigger();
}

}  // namespace kv
