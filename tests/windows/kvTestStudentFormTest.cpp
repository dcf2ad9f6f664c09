// The testing window on a real local session built from a small test: answering and where it
// moves, read-only questions, keys (digits reach the view once, Enter answers, F2/F3 move), the
// diagram's cells, the time display and time-up, blinking instead of asking, the confirmation
// and what finishing ends, and the start's contract errors.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "model/EvaluationModel.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "platform/Platform.h"
#include "questions/BasicTextPattern.h"
#include "questions/CompositeTextPattern.h"
#include "questions/SimpleQuestionState.h"
#include "questions/TestQuestionState.h"
#include "session/kvLocalTestSessionConnector.h"
#include "session/kvResultsPresenter.h"
#include "support/ErrorCapture.h"
#include "support/UiTestMain.h"
#include "ui/MessageBox.h"
#include "ui/UiTestUtil.h"
#include "views/SimpleQuestionForm.h"
#include "views/TestQuestionForm.h"
#include "views/ViewTestUtil.h"
#include "windows/QuestionBrowserForm.h"
#include "windows/QuestionDiagram.h"
#include "windows/WindowTestClasses.h"
#include "windows/kvTestStudentForm.h"

namespace kv::test {

namespace {

using TQuestions = std::vector<std::unique_ptr<TQuestion>>;

// A text-input question whose right answer is `answer`.
std::unique_ptr<TSimpleQuestion> Typed(std::string_view text, std::string_view answer) {
  // The answer is stored as CP1251 bytes, converted from the UTF-8 literal, and the pattern
  // carries quality 1. Typing exactly that text therefore earns a full part of 1.0, which the
  // typed-answer test checks.
  auto question = MakeSimpleQuestion(text);
  auto pattern = std::make_unique<TBasicTextPattern>();
  pattern->SetDefaults();
  pattern->SetCriterionText(Cp1251::FromUtf8(answer));
  pattern->SetQuality(1);
  question->RightAnswer().Add(std::move(pattern));
  return question;
}

// `count` multiple-choice questions "Вопрос <n>" with options "А", "Б", "В", option 0 right.
TQuestions Choices(int count, const std::vector<int32_t>& weights = {}) {
  TQuestions questions;
  for (int i = 0; i < count; ++i) {
    auto question = MakeTestQuestion("Вопрос " + std::to_string(i + 1), {"А", "Б", "В"}, true, {0});
    // Weights may be shorter than `count`: questions past its end keep the points they were built
    // with. The size check also makes the default empty vector mean that no points are set at all.
    if (static_cast<size_t>(i) < weights.size()) question->SetPoints(weights[i]);
    questions.push_back(std::move(question));
  }
  return questions;
}

// What a test may vary about the profile. The defaults give an untimed, editable, browsable
// session with instant results, so a test names just the setting it is about. A limit of 0 minutes
// means no limit.
struct TSettings {
  int timeLimitMinutes = 0;
  bool editable = true;
  bool weights = false;
  bool instantResults = true;
  bool instantTotal = true;
  bool browsable = true;
  bool resultsAvailable = true;
  bool standAlone = false;
};

// The local connector with what a test may want to change about the session's answers.
class TTestConnector : public TkvLocalTestSessionConnector {
 public:
  using TkvLocalTestSessionConnector::TkvLocalTestSessionConnector;

  int32_t GetUnsavedAnswerCount() override { return unsaved; }
  // Positions count from 0, so the default -1 matches no question and nothing is reported as
  // pending until a test sets a position.
  bool IsAnswerPending(int32_t position) override { return position == pending; }
  void GetStage(TkvTestStage& stage) override {
    TkvLocalTestSessionConnector::GetStage(stage);
    // The base class fills the stage first and the infos are removed afterwards, so the rest of
    // the stage is still what a real session reports.
    if (emptyStage) stage.ClearInfos();
  }
  void GetQuestions(std::vector<std::unique_ptr<TQuestion>>& questions) override {
    TkvLocalTestSessionConnector::GetQuestions(questions);
    // Dropping the last question after the base class has filled the list leaves it one shorter
    // than the stage's infos. The list must not be empty here, since pop_back on an empty vector
    // is undefined.
    if (dropQuestion) questions.pop_back();
  }
  bool Finish(bool showResults, const std::vector<std::unique_ptr<TQuestion>>& questions) override {
    // Counted before the real call, so a test can show with a count of 0 that a refused or
    // postponed close did not reach the session.
    ++finishCalls;
    return TkvLocalTestSessionConnector::Finish(showResults, questions);
  }

  int32_t unsaved = 0;
  int pending = -1;
  bool emptyStage = false;
  bool dropQuestion = false;
  int finishCalls = 0;
};

// Counts the requests to show results instead of opening anything, so a finished session leaves no
// results window behind for the next test.
class TRecordingPresenter : public IResultsPresenter {
 public:
  // The counter is borrowed, not owned, and has to outlive the presenter. The fixture passes the
  // address of its own member.
  explicit TRecordingPresenter(int* shown) : shown_(shown) {}
  void ShowResults(const TkvStudentSessionResult&, const std::vector<std::unique_ptr<TQuestion>>&,
                   bool, bool) override {
    ++*shown_;
  }

 private:
  int* shown_;
};

// Builds the test and its profile from the settings and hands both to the connector, which owns
// them from then on. The questions are moved into the test's section in order, so a question's
// index in the vector is its position in the session.
std::unique_ptr<TTestConnector> MakeConnector(TQuestions questions, const TSettings& settings,
                                              IResultsPresenter* presenter = nullptr) {
  auto test = std::make_unique<TkvTest>();
  for (auto& question : questions) test->Section().AddQuestion(std::move(question));
  auto profile = std::make_unique<TkvTestProfile>();
  TkvWorkConfiguration& configuration = profile->Configuration();
  configuration.SetTimeLimitMinutes(settings.timeLimitMinutes);
  configuration.EditableAnswers = settings.editable;
  configuration.WeightsAvailable = settings.weights;
  configuration.InstantQuestionResults = settings.instantResults;
  configuration.InstantOverallPercent = settings.instantTotal;
  configuration.ClientBrowsableQuestions = settings.browsable;
  // Whether results may be shown is part of the result policy, unlike the other settings, which
  // belong to the work configuration.
  profile->ResultPolicy().ResultsAvailable = settings.resultsAvailable;
  return std::make_unique<TTestConnector>(std::move(test), std::move(profile), true,
                                          settings.standAlone, TkvStudentData{}, presenter);
}

// Finds a control by its object name at any depth below the form. A missing control stops the
// program with qFatal, because QVERIFY would merely return from this helper and could not do so
// from a function with a return value.
template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QLatin1String(name));
  if (!child) qFatal("No control %s", name);
  return child;
}

}  // namespace

// Each test gets a new main form from init(), opens its window with Open(), drives it with keys,
// clicks and a clock it sets by hand, and cleanup() takes both away. Time moves just when a test
// changes now_, so no test waits for a real limit to run out.
class kvTestStudentFormTest : public QObject {
  Q_OBJECT

  // The window on a session of `questions`, shown and active, with the test's clock.
  TkvTestStudentForm& Open(TQuestions questions, const TSettings& settings = {}) {
    auto connector = MakeConnector(std::move(questions), settings, &presenter_);
    // The raw pointer has to be taken before the move on the next line, after which `connector` is
    // empty. It stays valid as long as the window lives.
    connector_ = connector.get();
    // The clock reads now_ at each call rather than copying it, so a test advances the session's
    // time by assigning to now_ and then calling RefreshTime().
    form_ = TkvTestStudentForm::Start(std::move(connector), nullptr, QStringLiteral("Тест"),
                                      [this] { return now_; });
    form_->activateWindow();
    // An inactive window gives a warning instead of a failure: some desktops withhold activation,
    // and the checks that follow decide whether that matters.
    if (!QTest::qWaitForWindowActive(form_)) qWarning("The testing window is not active");
    return *form_;
  }

  // A key as the student presses it: to the window's surface, as the window system sends it.
  void Press(Qt::Key key, const QString& text = {}) {
    QTest::sendKeyEvent(QTest::Press, form_->windowHandle(), key, text, Qt::NoModifier);
    // A key that finishes the session may have taken the window away.
    if (form_)
      QTest::sendKeyEvent(QTest::Release, form_->windowHandle(), key, text, Qt::NoModifier);
  }
  // Sends each character as text with no real key code. That is enough for a line edit, which
  // inserts the event's text, and it works for Cyrillic letters without a keyboard layout.
  void Type(const QString& text) {
    for (const QChar c : text) Press(Qt::Key_unknown, QString(c));
  }
  // Relies on Qt::Key_0 to Qt::Key_9 being consecutive, so `digit` must be 0 to 9. Digits number
  // the options from 1 while answers hold indices from 0: PressDigit(1) chooses index 0.
  void PressDigit(int digit) {
    Press(static_cast<Qt::Key>(Qt::Key_0 + digit), QString::number(digit));
  }

  // Asks the window for its view at each call instead of keeping a reference, since moving to
  // another question changes the view shown.
  TTestQuestionForm& ChoiceView() {
    auto* view = dynamic_cast<TTestQuestionForm*>(form_->View());
    if (!view) qFatal("The question shown has no multiple-choice view");
    return *view;
  }

  // Reads the answer stored in the question's state, not the buttons on screen, so a choice that
  // has not been given yet does not appear here. The cast is unchecked: the question at `position`
  // must be a multiple-choice one.
  std::vector<int32_t> GivenAnswer(int position) const {
    return static_cast<const TTestQuestionState&>(form_->Questions()[position]->State()).Indices();
  }

  // Runs the window's idle update, as the event loop does before it waits.
  void Idle() {
    // Waiting events go first, so that the action update sees the state they leave behind.
    QCoreApplication::processEvents();
    form_->UpdateActions();
  }

 private slots:
  // Runs once, before the first test: the window can build a question's view only from a
  // registered view class.
  void initTestCase() { EnsureViewClassesRegistered(); }

  // Runs before each test and each data row. The exit code is process-wide, so it is reset here;
  // otherwise a code left by one finished session could pass for the result of the next.
  void init() {
    shell_ = std::make_unique<TMainForm>(PassingEnvironment());
    now_ = 1000;
    shown_ = 0;
    Platform::SetExitCode(0);
  }

  // The window is deleted before the main form. When a test has already finished the session, the
  // QPointer is null and the delete does nothing. After this, connector_ dangles until the next
  // Open().
  void cleanup() {
    delete form_.data();
    shell_.reset();
  }

  void answeredQuestionsAreReadOnlyUnlessEditable_data() {
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable") << true;
    QTest::newRow("not editable") << false;
  }
  void answeredQuestionsAreReadOnlyUnlessEditable() {
    QFETCH(bool, editable);
    TSettings settings;
    settings.editable = editable;
    TkvTestStudentForm& form = Open(Choices(3), settings);
    QVERIFY(!ChoiceView().ReadOnly());
    // Option 1 is given to question 0, which moves the window to question 1. F2 then returns to
    // the answered question, where the setting takes effect.
    PressDigit(1);
    Press(Qt::Key_Return);
    QCOMPARE(form.CurrentIndex(), 1);
    QCOMPARE(GivenAnswer(0), std::vector<int32_t>{0});

    Press(Qt::Key_F2);
    QCOMPARE(form.CurrentIndex(), 0);
    QCOMPARE(ChoiceView().ReadOnly(), !editable);
    QCOMPARE(ChoiceView().AnswerButton(1).isEnabled(), editable);
    // The choice differs from the given answer, so it counts as a modification if the view accepts
    // it. In a read-only view the digit must leave the answer unmodified.
    PressDigit(2);
    QCOMPARE(form.AnswerModified(), editable);
  }

  // The first answer moves on to the next unanswered question, round past the last; the last
  // unanswered one stays, and the finish button is highlighted once every question is answered.
  void aFirstAnswerMovesToTheNextUnansweredQuestion() {
    TkvTestStudentForm& form = Open(Choices(3));
    auto* finish = Child<QPushButton>(form, "btnFinish");
    // Starting in the middle makes the round visible: question 1 leads to 2, and 2 leads past the
    // end to 0, the one still unanswered. Answering 0 leaves nowhere to go.
    form.GoTo(1);
    PressDigit(1);
    Press(Qt::Key_Return);
    QCOMPARE(form.CurrentIndex(), 2);
    // A wrong answer on purpose. With the other two right the total is 2 of 3, or 66.7 %, which
    // the label below shows rounded as 67%.
    PressDigit(2);
    Press(Qt::Key_Return);
    QCOMPARE(form.CurrentIndex(), 0);
    QVERIFY(!form.FinishHighlighted());
    PressDigit(1);
    Press(Qt::Key_Return);
    QCOMPARE(form.CurrentIndex(), 0);
    QVERIFY(form.FinishHighlighted());
    QCOMPARE(finish->text(), QStringLiteral("Завершить работу (F4)"));
    QVERIFY(finish->font().bold());
    // Bold text is wider than the normal font's, so the button must have grown with it or its
    // caption would be cut off.
    QVERIFY(finish->width() >= finish->sizeHint().width());
    QCOMPARE(finish->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    QCOMPARE(Child<QLabel>(form, "lblPartRightTotal")->text(),
             QStringLiteral("Текущий результат: 67%"));
  }

  void answeringAnAnsweredQuestionAgainStays() {
    TkvTestStudentForm& form = Open(Choices(3));
    // The first answer is wrong so that the second one changes both the stored index and the
    // grade. The window stays on the question this time, because it was answered before.
    PressDigit(2);
    Press(Qt::Key_Return);
    QCOMPARE(form.CurrentIndex(), 1);
    form.GoTo(0);
    PressDigit(1);
    Press(Qt::Key_Return);
    QCOMPARE(form.CurrentIndex(), 0);
    QCOMPARE(GivenAnswer(0), std::vector<int32_t>{0});
    QCOMPARE(form.Stage().Info(0).PartRight, 1.0f);
    QVERIFY(!form.AnswerModified());
  }

  // Digits reach the view exactly once (a check box pressed twice would be back where it was),
  // and Enter gives the answer only when there is one to give.
  void keysReachTheViewOnceAndEnterAnswers() {
    TQuestions questions;
    questions.push_back(MakeTestQuestion("Выберите два.", {"А", "Б", "В"}, false, {0, 1}));
    questions.push_back(Typed("Столица России?", "Москва"));
    TkvTestStudentForm& form = Open(std::move(questions));
    PressDigit(1);
    QVERIFY(ChoiceView().AnswerButton(0).isChecked());
    PressDigit(2);
    // Key_Enter is the numeric keypad's key and Key_Return the main one. Both are pressed in this
    // test, since both must give the answer.
    Press(Qt::Key_Enter);
    QCOMPARE(GivenAnswer(0), (std::vector<int32_t>{0, 1}));
    QCOMPARE(form.CurrentIndex(), 1);

    auto* input = dynamic_cast<TSimpleQuestionForm*>(form.View());
    QVERIFY(input != nullptr);
    // Return on an empty input must not give an answer: the question stays unanswered and can
    // still be typed into.
    Press(Qt::Key_Return);
    QVERIFY(!form.Stage().Info(1).Answered());
    Type(QStringLiteral("Москва"));
    QCOMPARE(input->AnswerEdit().text(), QStringLiteral("Москва"));
    Press(Qt::Key_Return);
    QVERIFY(form.Stage().Info(1).Answered());
    QCOMPARE(static_cast<const TSimpleQuestionState&>(form.Questions()[1]->State()).Answer(),
             Cp1251::FromUtf8("Москва"));
    QCOMPARE(form.Stage().Info(1).PartRight, 1.0f);
  }

  void functionKeysMoveUnlessTheAnswerIsChanged() {
    TkvTestStudentForm& form = Open(Choices(3));
    // Neither end wraps round: F2 on the first question and, further down, F3 on the last leave
    // the index where it is.
    Press(Qt::Key_F2);
    QCOMPARE(form.CurrentIndex(), 0);
    Press(Qt::Key_F3);
    Press(Qt::Key_F3);
    QCOMPARE(form.CurrentIndex(), 2);
    Press(Qt::Key_F3);
    QCOMPARE(form.CurrentIndex(), 2);
    Press(Qt::Key_F2);
    QCOMPARE(form.CurrentIndex(), 1);

    auto* diagram = Child<TQuestionDiagram>(form, "pbxDiagram");
    QCOMPARE(diagram->cursor().shape(), Qt::PointingHandCursor);
    PressDigit(3);
    // The cursor and the actions' enabled state are brought up to date in the idle update, so
    // without this call the checks would see the state from before the digit.
    Idle();
    QCOMPARE(diagram->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!form.BackAction()->isEnabled());
    QVERIFY(!form.FinishAction()->isEnabled());
    // All three ways of moving must be refused while the answer is changed but not given, whether
    // by key or by a direct GoTo(). The third option still being checked shows that the choice was
    // not lost either.
    Press(Qt::Key_F2);
    Press(Qt::Key_F3);
    form.GoTo(0);
    QCOMPARE(form.CurrentIndex(), 1);
    QVERIFY(ChoiceView().AnswerButton(2).isChecked());
  }

  void diagramClicksAndTheBrowserMove() {
    TkvTestStudentForm& form = Open(Choices(4));
    auto* diagram = Child<TQuestionDiagram>(form, "pbxDiagram");
    const int cell = diagram->width() / 4;
    // With four equal cells, two whole cells and a half lead to the middle of cell 2. For a width
    // of 400 a cell is 100 pixels and the click lands at x = 250.
    QTest::mouseClick(diagram, Qt::LeftButton, Qt::NoModifier, QPoint(cell * 2 + cell / 2, 8));
    QCOMPARE(form.CurrentIndex(), 2);

    auto* browse = Child<QToolButton>(form, "btnBrowse");
    auto* panel = Child<QWidget>(form, "pnlQuestion");
    QRect expected(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    // The browser should cover the right half of the question panel, in screen coordinates.
    // setLeft() moves just the left edge and keeps the right one: a panel 800 wide from 0 gives a
    // rectangle 400 wide from 400.
    expected.setLeft(expected.left() + expected.width() / 2);
    QRect placed;
    bool pressed = false;
    // The browser is looked for among the shown windows rather than as the active modal one,
    // which a window of an earlier test may still hold on to.
    QTimer poll;
    poll.setInterval(10);
    // This runs inside the browser's own event loop, while the click() below has not returned yet.
    // What has to be seen with the browser open, its place and the pressed button, is therefore
    // stored here and compared afterwards.
    connect(&poll, &QTimer::timeout, [&] {
      TQuestionBrowserForm* browser = nullptr;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<TQuestionBrowserForm*>(window); shown && shown->isVisible())
          browser = shown;
      if (!browser) return;
      // Stopped before the click, so that no further tick sends a second one to a browser that is
      // closing.
      poll.stop();
      placed = browser->geometry();
      pressed = browse->isDown();
      QTreeWidget* list = browser->Questions();
      // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
      // the list. Choosing item 3 closes the browser and lets click() return.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->visualItemRect(list->topLevelItem(3)).center());
    });
    // A browser left open is closed, so that a broken test fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    watchdog.start(5000);
    poll.start();
    Idle();  // the actions' enabled state follows the program's idle time
    browse->click();
    // If the watchdog had to close the browser before it was found, `placed` is still a null
    // rectangle and the comparison fails.
    QCOMPARE(placed, expected);
    QVERIFY(pressed);
    QVERIFY(!browse->isDown());
    QCOMPARE(form.CurrentIndex(), 3);
  }

  void theBrowserIsOfferedOnlyWhenBrowsable() {
    TSettings settings;
    settings.browsable = false;
    TkvTestStudentForm& form = Open(Choices(2), settings);
    QVERIFY(!Child<QToolButton>(form, "btnBrowse")->isVisible());
    auto* diagram = Child<TQuestionDiagram>(form, "pbxDiagram");
    // QRect::right() is the last pixel inside, left + width - 1. For a form 800 wide it is 789,
    // which leaves a margin of 10 pixels, 790 to 799: the diagram reaches into the place of the
    // hidden button.
    QCOMPARE(diagram->geometry().right(), form.width() - 11);
  }

  // Cells measured on the painted diagram: the first row of each cell's fill, which starts 1
  // pixel into the cell's span and ends 1 pixel before its end. Each row lists the spans
  // [left, right) of the cells that are drawn.
  void cellWidthsFollowTheWeights_data() {
    QTest::addColumn<std::vector<int32_t>>("weights");
    QTest::addColumn<bool>("weightsShown");
    QTest::addColumn<int>("width");
    QTest::addColumn<std::vector<int>>("spans");
    QTest::newRow("equal") << std::vector<int32_t>{2, 2, 2, 2} << true << 500
                           << std::vector<int>{0, 125, 125, 250, 250, 375, 375, 500};
    // The weights add up to 5, so 500 pixels give 100 per point and the middle cell takes 300.
    QTest::newRow("weight 3 among 1s") << std::vector<int32_t>{1, 3, 1} << true << 500
                                       << std::vector<int>{0, 100, 100, 400, 400, 500};
    // Hidden weights must not show through the widths, so the cells are equal thirds: the
    // boundaries 166.7 and 333.3 round to 167 and 333.
    QTest::newRow("weights hidden") << std::vector<int32_t>{1, 3, 1} << false << 500
                                    << std::vector<int>{0, 167, 167, 333, 333, 500};
    // Boundaries 2.5 and 7.5 round to 2 and 8; the 2-pixel cells have no room inside.
    QTest::newRow("halves to even, narrow cells skipped")
        << std::vector<int32_t>{1, 1, 1, 1} << true << 10 << std::vector<int>{2, 5, 5, 8};
  }
  void cellWidthsFollowTheWeights() {
    QFETCH(std::vector<int32_t>, weights);
    QFETCH(bool, weightsShown);
    QFETCH(int, width);
    QFETCH(std::vector<int>, spans);
    TSettings settings;
    settings.weights = weightsShown;
    TkvTestStudentForm& form = Open(Choices(static_cast<int>(weights.size()), weights), settings);
    auto* diagram = Child<TQuestionDiagram>(form, "pbxDiagram");
    // The size is forced after the layout has run, so the spans do not depend on the screen.
    // grab() paints at once, without waiting for a paint event.
    diagram->resize(width, 17);
    const QImage image = diagram->grab().toImage();
    const QColor background = diagram->palette().color(diagram->backgroundRole());
    std::vector<int> measured;
    int start = -1;
    // Goes one column past the image, which counts as background, so that a fill reaching the
    // right edge is closed too. The width check comes first and keeps pixelColor() from being
    // asked for that column.
    for (int x = 0; x <= image.width(); ++x) {
      const bool cell = x < image.width() && image.pixelColor(x, 1) != background;
      if (cell && start < 0) start = x;
      if (!cell && start >= 0) {
        // Turns the fill back into the cell's span. A cell [0, 125) is painted in columns 1 to
        // 123, so start is 1 and x is 124 when the fill ends, giving 0 and 125.
        measured.push_back(start - 1);
        measured.push_back(x + 1);
        start = -1;
      }
    }
    QCOMPARE(measured, spans);
  }

  void cellColoursFollowWhatIsKnown_data() {
    QTest::addColumn<bool>("instantResults");
    QTest::addColumn<int>("choice");  // the digit pressed; 0: not answered
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("not answered") << true << 0 << false << QColor(128, 128, 128);
    QTest::newRow("right") << true << 1 << false << QColor(0, 224, 0);
    QTest::newRow("wrong") << true << 2 << false << QColor(224, 0, 0);
    QTest::newRow("half right") << true << 3 << false << QColor(255, 255, 0);
    QTest::newRow("grade hidden") << false << 1 << false << QColor(0, 0, 255);
    // The answer is right and results are instant, yet the cell must be light grey: a pending
    // answer takes precedence over its grade.
    QTest::newRow("pending") << true << 1 << true << QColor(192, 192, 192);
  }
  void cellColoursFollowWhatIsKnown() {
    QFETCH(bool, instantResults);
    QFETCH(int, choice);
    QFETCH(bool, pending);
    QFETCH(QColor, colour);
    // Options 1 and 3 are right under partial credit: 3 alone is half right.
    TQuestions questions;
    auto first = MakeTestQuestion("Выберите.", {"А", "Б", "В"}, false, {0, 2});
    first->SetEvaluationModel(std::make_unique<TevmLax>());
    questions.push_back(std::move(first));
    for (auto& other : Choices(2)) questions.push_back(std::move(other));
    TSettings settings;
    settings.instantResults = instantResults;
    TkvTestStudentForm& form = Open(std::move(questions), settings);
    // Set on the running session, before the answer is given, because the window asks the
    // connector whether an answer is pending.
    connector_->pending = pending ? 0 : -1;
    // The options are check boxes, so the presses add up: for choice 1 both 3 and 1 are checked,
    // which is the full answer {0, 2}. Choice 2 checks one wrong option, and choice 3 one of the
    // two right ones.
    if (choice == 1) PressDigit(3);  // both right options
    if (choice > 0) PressDigit(choice);
    if (choice > 0) Press(Qt::Key_Return);
    // Moves off question 0 so that its cell is painted without the current question's frame.
    form.GoTo(1);
    auto* diagram = Child<TQuestionDiagram>(form, "pbxDiagram");
    const QImage image = diagram->grab().toImage();
    // With three equal cells a sixth of the width is the middle of the first one.
    QCOMPARE(image.pixelColor(diagram->width() / 6, 8), colour);
  }

  void theCurrentCellIsFramed() {
    TkvTestStudentForm& form = Open(Choices(3));
    form.GoTo(1);
    auto* diagram = Child<TQuestionDiagram>(form, "pbxDiagram");
    diagram->resize(300, 17);
    const QImage image = diagram->grab().toImage();
    const QColor maroon(128, 0, 0);
    const QColor background = diagram->palette().color(diagram->backgroundRole());
    // Cell 1 spans 100 .. 199: fill from 101, frame 101-102, background 103, grey from 104.
    QCOMPARE(image.pixelColor(101, 8), maroon);
    QCOMPARE(image.pixelColor(102, 8), maroon);
    QCOMPARE(image.pixelColor(103, 8), background);
    QCOMPARE(image.pixelColor(104, 8), QColor(128, 128, 128));
    // The frame is as thick from above as from the side: row 2 still belongs to it and row 3 is
    // the gap before the fill.
    QCOMPARE(image.pixelColor(150, 2), maroon);
    QCOMPARE(image.pixelColor(150, 3), background);
    // The middle of cell 0, unanswered and not current: plain grey.
    QCOMPARE(image.pixelColor(50, 8), QColor(128, 128, 128));
  }

  void timeDisplay_data() {
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<uint>("startTicks");
    QTest::addColumn<uint>("elapsedMs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("red");
    QTest::newRow("at the start") << 20 << 1000u << 0u << "00:20" << 100 << false;
    // Above 30 seconds the remaining time is rounded up to whole minutes, so 45 and 31 seconds
    // both read 00:01. The bar shows the share left in percent: 45 of 60 is 75, and 31 of 60 is
    // 51.7, rounded to 52.
    QTest::newRow("45 seconds left") << 1 << 1000u << 15000u << "00:01" << 75 << false;
    QTest::newRow("31 seconds left") << 1 << 1000u << 29000u << "00:01" << 52 << false;
    // From 30 seconds down the text changes to hours, minutes and seconds.
    QTest::newRow("30 seconds left") << 1 << 1000u << 30000u << "00:00:30" << 50 << false;
    // The millisecond counter has 32 bits: 0xFFFFF000 + 15000 wraps to 10904. The unsigned
    // difference of the two is still 15000, so the display must match the row for 45 seconds left.
    QTest::newRow("across the counter's wrap")
        << 1 << 0xFFFFF000u << 15000u << "00:01" << 75 << false;
    // The hours leave out whole days, so exactly 24 hours reads 00:00 and 25 hours reads 01:00.
    // The bar still counts the full time: 24 of 25 hours is 96 percent.
    QTest::newRow("24 hours") << 1440 << 1000u << 0u << "00:00" << 100 << false;
    QTest::newRow("25 hours, 1 hour gone") << 1500 << 1000u << 3600000u << "00:00" << 96 << false;
    QTest::newRow("25 hours") << 1500 << 1000u << 0u << "01:00" << 100 << false;
    // 75 seconds into a limit of 60 the remainder is held at zero instead of going negative, and
    // the text turns red.
    QTest::newRow("time over") << 1 << 1000u << 75000u << "00:00:00" << 0 << true;
  }
  void timeDisplay() {
    QFETCH(int, limitMinutes);
    QFETCH(uint, startTicks);
    QFETCH(uint, elapsedMs);
    QFETCH(QString, text);
    QFETCH(int, bar);
    QFETCH(bool, red);
    // Has to come before Open(), since the session takes its starting time from the clock when it
    // starts.
    now_ = startTicks;
    TSettings settings;
    settings.timeLimitMinutes = limitMinutes;
    TkvTestStudentForm& form = Open(Choices(1), settings);
    now_ = startTicks + elapsedMs;
    form.RefreshTime();
    auto* label = Child<QLabel>(form, "lblTime");
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), text);
    QCOMPARE(Child<QProgressBar>(form, "pgbTime")->value(), bar);
    QCOMPARE(label->palette().color(QPalette::WindowText),
             red ? QColor(255, 0, 0) : QColor(0, 0, 0));
  }

  void withoutALimitTheTimeIsHidden() {
    TkvTestStudentForm& form = Open(Choices(1));
    // Nearly 28 hours, far past what a short limit would allow, and still the time must not be up.
    now_ += 100000000;
    form.RefreshTime();
    QVERIFY(!Child<QLabel>(form, "lblTime")->isVisible());
    QVERIFY(!Child<QProgressBar>(form, "pgbTime")->isVisible());
    QVERIFY(!form.TimeUp());
  }

  // At 0 the answers freeze (a changed answer is given at that moment), the finish button is
  // highlighted, and the window stays until the student finishes.
  void timeUpFreezesTheAnswersAndKeepsTheWindow() {
    TSettings settings;
    settings.timeLimitMinutes = 1;
    TkvTestStudentForm& form = Open(Choices(2), settings);
    // Chosen but not confirmed with Enter, so the time-up itself has to give this answer.
    PressDigit(1);
    // One millisecond short of the minute, then exactly on it: time is up when the remainder
    // reaches 0, not before.
    now_ += 59999;
    form.RefreshTime();
    QVERIFY(!form.TimeUp());
    now_ += 1;
    form.RefreshTime();
    QVERIFY(form.TimeUp());
    QVERIFY(form.FinishHighlighted());
    QVERIFY(ChoiceView().ReadOnly());
    QCOMPARE(GivenAnswer(0), std::vector<int32_t>{0});
    QCOMPARE(form.Stage().Info(0).PartRight, 1.0f);
    QCOMPARE(form.CurrentIndex(), 0);

    // Time-up freezes the answers but not the movement, so the student can still look through the
    // questions. The digit and Return that follow must change nothing on the second one.
    Press(Qt::Key_F3);
    QCOMPARE(form.CurrentIndex(), 1);
    QVERIFY(ChoiceView().ReadOnly());
    PressDigit(1);
    Press(Qt::Key_Return);
    QVERIFY(!form.Stage().Info(1).Answered());
    QVERIFY(!ChoiceView().AnswerButton(0).isChecked());
    QVERIFY(form.isVisible());

    TMessageBoxScript boxes({TBoxButton::Yes});
    Press(Qt::Key_F4);
    QCOMPARE(static_cast<int>(boxes.Shown().size()), 1);
    // The window is deleted through the event loop, after the key has been handled, so the check
    // has to wait for it.
    QTRY_VERIFY(form_.isNull());
  }

  void aChangedAnswerBlinksInsteadOfAsking() {
    TkvTestStudentForm& form = Open(Choices(2));
    auto* answer = Child<QPushButton>(form, "btnAnswer");
    PressDigit(2);
    Idle();
    QVERIFY(answer->isEnabled());
    std::vector<bool> shown_after_steps;
    // Slots run in the order they were connected, so this one sees the button after the window's
    // own handler has taken its step.
    connect(form.findChild<QTimer*>(QStringLiteral("tmBlink")), &QTimer::timeout, this,
            [&] { shown_after_steps.push_back(answer->isVisible()); });
    // A script without replies: no box may appear, as a changed answer makes the window refuse to
    // close before it comes to asking.
    TMessageBoxScript boxes;
    QVERIFY(!form.close());
    QVERIFY(boxes.Shown().empty());
    QVERIFY(form.isVisible());
    QVERIFY(!answer->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!form.Blinking(), 3000);
    // close() hides the button at once, then five timer steps alternate from shown to shown. An
    // odd number of steps leaves it visible when the blinking ends.
    QCOMPARE(shown_after_steps, (std::vector<bool>{true, false, true, false, true}));
    QVERIFY(answer->isVisible());
    QVERIFY(!form.Finished());
    QCOMPARE(connector_->finishCalls, 0);
  }

  void theConfirmation_data() {
    QTest::addColumn<int>("unsaved");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TBoxButton>("defaultButton");
    QTest::newRow("every answer saved")
        << 0 << QStringLiteral("Завершить работу?\r\n") << TBoxButton::Yes;
    // When answers would be lost, the warning names their number and the default button becomes
    // No, so that pressing Enter by reflex does not discard them.
    QTest::newRow("unsaved answers")
        << 2
        << QStringLiteral(
               "Завершить работу?\r\n\r\nПРЕДУПРЕЖДЕНИЕ.\r\nНесохраненные ответы (2) "
               "будут потеряны.\r\n")
        << TBoxButton::No;
  }
  void theConfirmation() {
    QFETCH(int, unsaved);
    QFETCH(QString, text);
    QFETCH(TBoxButton, defaultButton);
    TkvTestStudentForm& form = Open(Choices(2));
    // Set after the window is open; the count is asked for when the confirmation is built.
    connector_->unsaved = unsaved;
    TMessageBoxScript boxes({TBoxButton::No});
    Press(Qt::Key_F4);
    QCOMPARE(static_cast<int>(boxes.Shown().size()), 1);
    const TBoxRequest& box = boxes.Shown().front();
    QCOMPARE(box.caption, QStringLiteral("Подтверждение"));
    QCOMPARE(box.text, text);
    QVERIFY(box.icon == TBoxIcon::Question);
    // The extra parentheses keep the macro from taking the comma inside the braces as a separator
    // between its arguments.
    QVERIFY((box.buttons == std::vector<TBoxButton>{TBoxButton::Yes, TBoxButton::No}));
    QVERIFY(box.defaultButton == defaultButton);
    QVERIFY(form.isVisible());
    QVERIFY(!form.Finished());
    QCOMPARE(connector_->finishCalls, 0);
  }

  // Yes finishes: the exit code is set, the presenter shows the results when the policy allows,
  // and the window goes; without results a stand-alone session ends the program.
  void finishingEndsTheSession_data() {
    QTest::addColumn<bool>("resultsAvailable");
    QTest::addColumn<int>("presented");
    QTest::addColumn<bool>("shellCloses");
    // Both rows are stand-alone sessions. When results are presented the main form stays open;
    // without them nothing is left to show and it closes.
    QTest::newRow("results shown") << true << 1 << false;
    QTest::newRow("no results") << false << 0 << true;
  }
  void finishingEndsTheSession() {
    QFETCH(bool, resultsAvailable);
    QFETCH(int, presented);
    QFETCH(bool, shellCloses);
    TSettings settings;
    settings.resultsAvailable = resultsAvailable;
    settings.standAlone = true;
    TkvTestStudentForm& form = Open(Choices(2), settings);
    PressDigit(1);
    Press(Qt::Key_Return);
    TMessageBoxScript boxes({TBoxButton::Yes});
    // Closing the window goes the same way as the finish key: the box is answered with Yes and
    // close() returns true, since nothing is left unconfirmed. The presenter has been called by
    // the time it returns.
    QVERIFY(form.close());
    QCOMPARE(shown_, presented);
    QCOMPARE(Platform::ExitCode(), 60);
    QTRY_VERIFY(form_.isNull());
    QTRY_COMPARE(shell_->Closed(), shellCloses);
    // Holds for both rows: the finished window must no longer be listed among the main form's
    // documents.
    QVERIFY(shell_->Documents().empty());
  }

  void aQuestionWithoutAViewShowsTheError() {
    TQuestions questions = Choices(1);
    // A question type for which no view can be made. It comes second, so the session opens
    // normally and the error appears on moving to it.
    auto unviewable = std::make_unique<TUnviewableQuestion>();
    unviewable->Question().SetPlainText("Choose");
    for (const char* option : {"1", "2"}) unviewable->CreateAnswer().Paper().SetPlainText(option);
    questions.push_back(std::move(unviewable));
    TkvTestStudentForm& form = Open(std::move(questions));
    auto* error = Child<QLabel>(form, "lblNoViewerClass");
    QVERIFY(!error->isVisible());
    Press(Qt::Key_F3);
    QCOMPARE(form.CurrentIndex(), 1);
    QVERIFY(form.View() == nullptr);
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), QStringLiteral("Ошибка при отображении вопроса."));
    // Moving away must work without a view, and the error must not linger over a question that can
    // be shown.
    Press(Qt::Key_F2);
    QCOMPARE(form.CurrentIndex(), 0);
    QVERIFY(!error->isVisible());
  }

  void theStartRefusesABrokenConnector_data() {
    QTest::addColumn<bool>("emptyStage");
    QTest::addColumn<QString>("error");
    QTest::newRow("no question infos") << true << "Question information unavailable.";
    QTest::newRow("a question short")
        << false << "Question count mismatch (expected 2, received 1).";
  }
  void theStartRefusesABrokenConnector() {
    QFETCH(bool, emptyStage);
    QFETCH(QString, error);
    auto connector = MakeConnector(Choices(2), {});
    connector->emptyStage = emptyStage;
    // Exactly one fault per row, so each row meets its own message: either the infos are missing,
    // or there are two infos and one question.
    connector->dropQuestion = !emptyStage;
    const std::string message = testutil::ErrorOf(
        [&] { TkvTestStudentForm::Start(std::move(connector), nullptr, QStringLiteral("Тест")); });
    QCOMPARE(QString::fromStdString(message), error);
    // A refused start must leave no window behind in the main form. form_ was not set either, so
    // cleanup() has nothing to delete.
    QVERIFY(shell_->Documents().empty());
  }

  void theWindowShowsTheSession() {
    TSettings settings;
    settings.instantTotal = false;
    TkvTestStudentForm& form = Open(Choices(3), settings);
    QCOMPARE(form.windowTitle(), QStringLiteral("Тест"));
    QVERIFY(form.FullScreen());
    QVERIFY(form.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(Child<QLabel>(form, "lblQuestionOrdinal")->text(), QStringLiteral("Вопрос 1 из 3"));
    QVERIFY(!Child<QLabel>(form, "lblPartRightTotal")->isVisible());
    QVERIFY(form.minimumSize() == QSize(632, 272));
    auto* panel = Child<QWidget>(form, "pnlQuestion");
    QCOMPARE(form.View()->parentWidget(), panel);
    QCOMPARE(form.View()->geometry(), panel->contentsRect());
    // Looked up as QObject because the names cover widgets, actions and timers alike; the name is
    // passed along so that a failure tells which one is missing.
    for (const char* name :
         {"pnlNavigation", "lblUserName", "pnlControl", "btnBack", "btnForward", "lblError",
          "actBack", "actForward", "actAnswer", "actFinish", "actBrowse", "Timer", "tmBlink"})
      QVERIFY2(form.findChild<QObject*>(QLatin1String(name)) != nullptr, name);
  }

 private:
  std::unique_ptr<TMainForm> shell_;
  // A QPointer because a finished session deletes its own window: it turns null then, which
  // Press(), cleanup() and the tests that wait for the end rely on.
  QPointer<TkvTestStudentForm> form_;
  TTestConnector* connector_ = nullptr;  // owned by the window
  // Milliseconds in 32 unsigned bits, so adding to it wraps round as the session's time arithmetic
  // expects.
  uint32_t now_ = 0;
  int shown_ = 0;
  // Outlives every window, as cleanup() deletes the window while the fixture and this presenter
  // still exist.
  TRecordingPresenter presenter_{&shown_};
};

KV_UI_TEST(kvTestStudentFormTest);

}  // namespace kv::test

#include "kvTestStudentFormTest.moc"
