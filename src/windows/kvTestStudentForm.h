// TkvTestStudentForm: the testing window. It shows one question at a time through the view that
// the question's class names, takes the student's answers and hands them to the session
// connector, lets the student move between questions (buttons, F2/F3, the question diagram, the
// question browser), keeps the countdown and ends the session with a confirmation. It is a
// document window of the shell, shown maximized with the test's title as its caption.
//
// Layout (design client size 632 x 272, also the minimum size; controls keep their distances to
// the edges they are anchored to):
//   pnlNavigation, top, 44 high: lblQuestionOrdinal "Вопрос %d из %d" at 9,5; lblUserName at the
//     top right; pbxDiagram at 9,20, 544 x 17, stretching right (to where btnBrowse ends when the
//     browser is not offered); btnBrowse "Обзор" at 560,20, 62 x 17, right.
//   pnlQuestion at 8,51, 617 x 155, stretching both ways: the question view fills it, or
//     lblNoViewerClass "Ошибка при отображении вопроса." when no view could be made.
//   pnlControl, bottom, 59 high: btnAnswer "Ответить" at 8,27; lblPartRightTotal (running
//     result) at 9,8; btnBack, btnForward at 171,27 and 251,27; on the right pgbTime at 386,27
//     (79 x 13) over lblTime at 384,40 (81 x 13), btnFinish "Завершить работу" at 476,27
//     (148 x 23); lblError (connector messages) at the top right.
//
// Actions: actBack (F2), actForward (F3), actAnswer (Enter), actFinish (F4), actBrowse. Every
// key event the window gets is first offered to the view (digits choose options); the window
// stops those it consumed. Alt and F10 are swallowed. Enter and Return that the view does not
// consume press the window's focused push button, or else answer when an answer can be given.
//
// Rules the window keeps:
// - The answer is modified while the shown copy's Version differs from the one it had when it
//   was shown or last answered. Navigation and finishing wait until it is given; trying to close
//   meanwhile blinks btnAnswer (three times within about 1.25 s) instead of asking.
// - Answering copies the shown copy's State into the student copy, marks the position answered
//   and submits it; a first answer moves on to the next unanswered position (round past the last
//   to the first); answering an answered question again stays. With EditableAnswers off an
//   answered question is read-only from then on.
// - The time display: hidden without a limit; remaining at most 30 s shows "hh:nn:ss", otherwise
//   "hh:nn" with the minutes rounded up (59.94 s added); hours are those within the day; red at 0.
//   When it reaches 0 and the connector locks answers on time-out, the time is up: an answer that
//   was changed but not yet given is given at that moment (it was made within the time), every
//   view is read-only from then on and the finish button is highlighted. The window stays open
//   until the student finishes.
// - Finishing (actFinish or any close) asks "Завершить работу?" (with a warning and No as the
//   default when the connector has unsaved answers), then calls Finish; the window closes and is
//   destroyed, and when the connector says so the shell is asked to end the program.
//
// The clock is the tick counter by default; tests pass their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "session/kvTestStage.h"
#include "ui/BasicForm.h"

class QAction;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace kv {

class IResultsPresenter;
class TQuestion;
class TQuestionDiagram;
class TQuestionForm;
class TkvTestSessionConnector;

class TkvTestStudentForm : public TBasicForm {
  Q_OBJECT

 public:
  // Milliseconds of a counter that may wrap around at 2^32.
  using TTickSource = std::function<uint32_t()>;

  static constexpr int DesignWidth = 632;
  static constexpr int DesignHeight = 272;
  static constexpr int BlinkIntervalMs = 250;

  // An empty window (no connector yet), hidden. `ticks` empty: the platform's tick counter. The
  // shell window must exist.
  explicit TkvTestStudentForm(TTickSource ticks = {});
  // Frees the view, the copies, the stage, the connector and then the presenter; when Finish
  // asked for it, and the shell is not closing everything itself, asks the shell to close.
  ~TkvTestStudentForm() override;

  // Creates the window for `connector` (taken over, and `presenter` with it: it lives as long as
  // the window), captions it, starts it (BeginTesting) and shows it. On an error the window is
  // destroyed with what it took over, and the error passes on.
  static TkvTestStudentForm* Start(std::unique_ptr<TkvTestSessionConnector>&& connector,
                                   std::unique_ptr<IResultsPresenter>&& presenter,
                                   const QString& caption, TTickSource ticks = {});

  // Takes the connector over (the window must not have one: internal error). `presenter`, when
  // given, is the one the connector shows its results with: the window keeps it alive and
  // destroys it after the connector.
  void TakeConnector(std::unique_ptr<TkvTestSessionConnector>&& connector,
                     std::unique_ptr<IResultsPresenter>&& presenter = nullptr);
  // Binds the connector's events, fetches the stage and the questions, maximizes the window and
  // shows the first question. Fails with "Question information unavailable." for a stage without
  // questions and "Question count mismatch (expected %d, received %d)." when the questions do
  // not match the stage.
  void BeginTesting();

  // Shows the question at `position`: a fresh copy of its student copy in a new view (read-only
  // when the answer cannot be changed any more), or lblNoViewerClass when no view can be made.
  void ShowQuestion(int position);
  // actAnswer: gives the shown answer (see above). Does nothing unless the answer is modified and
  // answers may still be given. A grading error passes on; the position stays answered.
  void Answer();
  // Navigation; each does nothing unless navigation is allowed and the target exists.
  void GoBack();
  void GoForward();
  void GoTo(int position);
  // actBrowse: the question browser over the right half of pnlQuestion.
  void Browse();
  // The Timer's tick (every second): refreshes the time display and applies time-up.
  void RefreshTime();
  // Brings the actions' enabled state and the diagram's cursor up to date with the answer (the
  // view edits the State without telling the window). Runs whenever the application is idle
  // and before every shortcut.
  void UpdateActions();

  bool CloseQuery() override;

  // State, for the session launch and for tests.
  const TkvTestStage& Stage() const { return stage_; }
  int CurrentIndex() const { return stage_.CurrentIndex; }
  TQuestionForm* View() const { return view_.get(); }
  // The student copies, one per plan position.
  const std::vector<std::unique_ptr<TQuestion>>& Questions() const { return questions_; }
  bool AnswerModified() const;
  bool NavigationAllowed() const;
  bool TimeUp() const { return time_up_; }
  bool Finished() const { return finished_; }
  bool FinishHighlighted() const { return finish_highlighted_; }
  bool Blinking() const;

  QAction* BackAction() const { return act_back_; }
  QAction* ForwardAction() const { return act_forward_; }
  QAction* AnswerAction() const { return act_answer_; }
  QAction* FinishAction() const { return act_finish_; }
  QAction* BrowseAction() const { return act_browse_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Key events of the window, before any of its controls sees them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void PlaceControls();
  bool PreviewKey(QKeyEvent& event);
  void EnterPressed();
  void OnAnswerEvaluated(int32_t position, float questionPartRight, float totalPartRight,
                         double timeLeft);
  void OnMessage(const std::string& text);
  void RefreshRunningResult();
  void RepaintDiagram();
  void HighlightFinishButton();
  void StartBlinking();
  void BlinkStep();
  void FreezeView();
  bool AnswersLocked(int position) const;
  // Gives the shown answer; with `moveOn` a first answer moves to the next unanswered position.
  void GiveAnswer(bool moveOn);

  TTickSource ticks_;
  std::unique_ptr<TkvTestSessionConnector> connector_;
  std::unique_ptr<IResultsPresenter> presenter_;
  TkvTestStage stage_;
  std::vector<std::unique_ptr<TQuestion>> questions_;
  std::unique_ptr<TQuestion> current_;
  std::unique_ptr<TQuestionForm> view_;
  uint64_t snapshot_version_ = 0;
  uint32_t time_base_ = 0;
  bool newly_answered_ = false;
  bool time_up_ = false;
  bool finished_ = false;
  bool close_application_ = false;
  bool finish_highlighted_ = false;
  int blink_count_ = 0;
  bool key_filter_installed_ = false;

  QFrame* pnl_navigation_ = nullptr;
  QLabel* lbl_question_ordinal_ = nullptr;
  QLabel* lbl_user_name_ = nullptr;
  TQuestionDiagram* pbx_diagram_ = nullptr;
  QToolButton* btn_browse_ = nullptr;
  QFrame* pnl_question_ = nullptr;
  QLabel* lbl_no_viewer_class_ = nullptr;
  QFrame* pnl_control_ = nullptr;
  QPushButton* btn_answer_ = nullptr;
  QLabel* lbl_part_right_total_ = nullptr;
  QToolButton* btn_back_ = nullptr;
  QToolButton* btn_forward_ = nullptr;
  QProgressBar* pgb_time_ = nullptr;
  QLabel* lbl_time_ = nullptr;
  QPushButton* btn_finish_ = nullptr;
  QLabel* lbl_error_ = nullptr;
  QTimer* timer_ = nullptr;
  QTimer* tm_blink_ = nullptr;

  QAction* act_back_ = nullptr;
  QAction* act_forward_ = nullptr;
  QAction* act_answer_ = nullptr;
  QAction* act_finish_ = nullptr;
  QAction* act_browse_ = nullptr;
};

// The time display's text for `remainingMs` milliseconds left: "hh:nn:ss" up to 30 seconds,
// otherwise "hh:nn" after adding 59.94 seconds; hours within the day.
QString FormatTimeLeft(int64_t remainingMs);

}  // namespace kv
