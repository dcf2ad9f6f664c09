// The results window: which rows, pages, columns and pairs each policy leaves and where the rest
// close up; the figures' texts; the pie chart; the question views with the student's and the
// right answer, the section filter and the diagram; the sections table's sorting; the product
// link and the keys; and the presenter that copies its inputs and ends the program on closing.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "model/Question.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"
#include "support/Screenshot.h"
#include "support/UiTestMain.h"
#include "ui/MainForm.h"
#include "ui/ProgramInfo.h"
#include "ui/UiTestUtil.h"
#include "views/DragShape.h"
#include "views/PaperViewer.h"
#include "views/QuestionForm.h"
#include "views/SequenceQuestionForm.h"
#include "windows/ResultDiagram.h"
#include "windows/ResultPieChart.h"
#include "windows/ResultTexts.h"
#include "windows/ResultsFixtures.h"
#include "windows/ResultsWindowPresenter.h"
#include "windows/kvSessionResultForm.h"

// Runs the results window in a fresh shell for every test function or data row and compares its
// controls with figures worked out from a small planned test. The plan becomes a TResultFixture,
// which yields a student result under a policy and the student copies; Open passes both to SetUp
// before showing the window, while the presenter test goes through TResultsWindowPresenter. The
// checks reach the controls by object name through Child. The tests share shell_, which init must
// create before a window opens. The policy is declared as a metatype here so that data rows can
// carry it to QFETCH.
Q_DECLARE_METATYPE(kv::TkvStudentResultPolicy)

namespace kv::test {

namespace {

using Flag = bool TkvStudentResultPolicy::*;
using P = TkvStudentResultPolicy;

// Compares the red, green and blue channels separately, each within the tolerance, and leaves
// alpha out. The default of 24 serves the chart's pixels; the checks of the diagram's flat fills
// pass 4, which keeps similar colours apart.
bool CloseTo(const QColor& actual, const QColor& expected, int tolerance = 24) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The expected texts are Russian literals in UTF-8, which a Latin-1 conversion would garble.
QString Name(const char* utf8) { return QString::fromUtf8(utf8); }

// Looks the control up by object name and type through all levels of children, so controls on any
// page are found from the form. A control of the right name but another type counts as missing.
template <typename T = QWidget>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QLatin1String(name));
  // The function has to return a pointer, so it cannot use QVERIFY, which leaves with a plain
  // return; a missing control ends the program instead of giving the caller null.
  if (!child) qFatal("No control %s", name);
  return child;
}

}  // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and each row runs
// between its own init and cleanup. A test therefore starts with no window left from the row
// before.
class kvSessionResultFormTest : public QObject {
  Q_OBJECT

 private:
  // The tests hold raw pointers to the windows, and those pointers are good until the window
  // closes or cleanup resets this.
  std::unique_ptr<TMainForm> shell_;

  // A results window set up with the fixture's result under `policy`, shown (maximized). Owned by
  // the shell (it is destroyed on closing or with the shell).
  TkvSessionResultForm* Open(const TResultFixture& fixture, const TkvStudentResultPolicy& policy,
                             bool emptyScale = false, bool withNames = true,
                             bool productLink = false, bool closeApplication = false) {
    auto* form = new TkvSessionResultForm();
    // The result is a temporary that dies with this statement, and many tests pass a temporary
    // fixture as well. After SetUp the form can therefore rely on nothing that belongs to the
    // caller.
    form->SetUp(*fixture.Result(policy, emptyScale, withNames), fixture.StudentCopies(),
                productLink, closeApplication);
    form->show();
    // The tests read geometry, grab pixels and send mouse and key events right after Open, so the
    // window must be on screen before it is returned.
    if (!QTest::qWaitForWindowExposed(form)) qFatal("The results window was not shown");
    return form;
  }

  // Whether the view shows the question's state equal to `expected`.
  static bool ViewShows(const TkvSessionResultForm& form, const TQuestionState* expected) {
    // A missing view or a missing answer counts as not shown, so the calling QVERIFY fails instead
    // of a null being dereferenced. The states are compared by content, since the view's question
    // holds a state object of its own.
    return form.View() != nullptr && expected != nullptr &&
           ObjectsEqual(form.View()->Question().State(), *expected);
  }

 private slots:
  void init() {
    // The shell comes first because the windows the tests open belong to it. A shell that failed
    // to start would make the later checks meaningless, so the row stops here.
    shell_ = std::make_unique<TMainForm>(PassingEnvironment());
    QVERIFY(shell_->StartupSucceeded());
  }
  // Destroys the shell together with the windows a test left open, which is why the tests need not
  // close their forms.
  void cleanup() { shell_.reset(); }

  // Every row the policy withholds is hidden; the rows below the result row close up as the
  // result and the mark leave (name and group rows only hide).
  void summaryRows_data() {
    QTest::addColumn<TkvStudentResultPolicy>("policy");
    QTest::addColumn<bool>("emptyScale");
    QTest::addColumn<bool>("withNames");
    QTest::addColumn<QStringList>("rows");  // visible controls with their tops, in order

    // Each entry is a control's name and its top; Bevel1 carries its left edge too, as it is the
    // one control here whose horizontal place depends on the chart.
    const QStringList all{"pbxChart@14",          "lblUserName@8",     "lblGroupName@40",
                          "lblTestName@72",       "lblRegDate@104",    "Bevel1@258,144",
                          "lblPartRight@160",     "lblMark@192",       "Bevel2@232",
                          "lblQuestionCount@248", "lblWeightRight@272"};
    QTest::newRow("everything") << AllFlags() << false << true << all;
    QTest::newRow("no names") << AllFlags() << false << false
                              << QStringList{"pbxChart@14",       "lblTestName@72",
                                             "lblRegDate@104",    "Bevel1@258,144",
                                             "lblPartRight@160",  "lblMark@192",
                                             "Bevel2@232",        "lblQuestionCount@248",
                                             "lblWeightRight@272"};
    // Withholding the share hides the chart and the result row. Bevel1 then starts at 8 instead of
    // 258, the mark rises from 192 to the result's place at 160, and Bevel2 and the question count
    // rise by 40, to 192 and 208.
    QTest::newRow("only the mark")
        << Flags({&P::TotalMarkAvailable}) << false << true
        << QStringList{"lblUserName@8",  "lblGroupName@40",     "lblTestName@72",
                       "lblRegDate@104", "Bevel1@8,144",        "lblMark@160",
                       "Bevel2@192",     "lblQuestionCount@208"};
    // The mark is allowed, but an empty scale has no mark to give, so its row is hidden like a
    // withheld one. With the result gone too, Bevel2 disappears and the question count rises by
    // 88, from 248 to 160.
    QTest::newRow("mark of an empty scale")
        << Flags({&P::TotalMarkAvailable, &P::TotalWeightRightAvailable}) << true << true
        << QStringList{"lblUserName@8",     "lblGroupName@40", "lblTestName@72",
                       "lblRegDate@104",    "Bevel1@8,144",    "lblQuestionCount@160",
                       "lblWeightRight@184"};
    // With the result kept, hiding the mark alone moves nothing: Bevel2, the question count and
    // the points stay at 232, 248 and 272 as in the full set.
    QTest::newRow("result without the mark")
        << Flags({&P::TotalPartRightAvailable, &P::TotalWeightRightAvailable}) << false << true
        << QStringList{"pbxChart@14",       "lblUserName@8",  "lblGroupName@40",
                       "lblTestName@72",    "lblRegDate@104", "Bevel1@258,144",
                       "lblPartRight@160",  "Bevel2@232",     "lblQuestionCount@248",
                       "lblWeightRight@272"};
  }

  void summaryRows() {
    QFETCH(TkvStudentResultPolicy, policy);
    QFETCH(bool, emptyScale);
    QFETCH(bool, withNames);
    QFETCH(QStringList, rows);
    const TResultFixture fixture(ThreeQuestions());
    TkvSessionResultForm* form = Open(fixture, policy, emptyScale, withNames);

    QStringList shown;
    for (const char* name :
         {"pbxChart", "lblUserName", "lblGroupName", "lblTestName", "lblRegDate", "Bevel1",
          "lblPartRight", "lblMark", "Bevel2", "lblQuestionCount", "lblWeightRight"}) {
      QWidget* control = Child(*form, name);
      // isHidden tells whether the control itself was hidden, whatever page is current; isVisible
      // would also depend on the parents.
      if (control->isHidden()) continue;
      // Bevel2 does not match this prefix, so it is written with its top alone, as in the expected
      // lists.
      const bool line = QLatin1String(name).startsWith(QLatin1String("Bevel1"));
      shown << QString::fromLatin1(name) + QLatin1Char('@') +
                   (line ? QString::number(control->x()) + QLatin1Char(',') : QString()) +
                   QString::number(control->y());
    }
    // One comparison of the whole list covers presence, order and position, so an extra control
    // fails it as surely as a misplaced one.
    QCOMPARE(shown, rows);
    // Each caption's edit stands on its row and is hidden with it.
    for (const char* pair : {"UserName", "GroupName", "TestName", "RegDate", "PartRight", "Mark",
                             "QuestionCount", "WeightRight"}) {
      QWidget* label = Child(*form, ("lbl" + std::string(pair)).c_str());
      QWidget* edit = Child(*form, ("edt" + std::string(pair)).c_str());
      QCOMPARE(edit->isHidden(), label->isHidden());
      QCOMPARE(edit->y(), label->y());
    }
  }

  // The figures: the name, the long date, the share, the mark and the points (whole numbers
  // without a decimal point).
  void summaryTexts_data() {
    QTest::addColumn<float>("lastGrade");
    QTest::addColumn<QString>("partRight");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("points");
    // The weights are 2, 1 and 4 and the text question scores nothing: 2 + 4 × 0.375 = 3.5, half
    // of 7, which just reaches the bound 0.5 of mark 4.
    QTest::newRow("3.5 of 7") << 0.375f << "50%"
                              << "4" << Name("3.5 из 7");
    // 2 + 4 × 0.25 = 3 of 7 is 0.4286, shown as 43%, and lies between the bounds 0.3 and 0.5, so
    // the mark is 3.
    QTest::newRow("3 of 7") << 0.25f << "43%"
                            << "3" << Name("3 из 7");
    QTest::newRow("all of 7") << 1.0f << "86%"
                              << "5" << Name("6 из 7");
  }

  void summaryTexts() {
    QFETCH(float, lastGrade);
    QFETCH(QString, partRight);
    QFETCH(QString, mark);
    QFETCH(QString, points);
    std::vector<TPlannedQuestion> plan = ThreeQuestions(lastGrade);
    // The unanswered question still counts in the total: 6 of 7 is 0.857, shown as 86% and above
    // the bound 0.8 of mark 5.
    if (lastGrade == 1.0f) plan[1].answered = false;  // 2 + 4 of 7
    TkvSessionResultForm* form = Open(TResultFixture(plan), AllFlags());
    QCOMPARE(Child<QLineEdit>(*form, "edtUserName")->text(), Name("Иванова Мария Петровна"));
    QCOMPARE(Child<QLineEdit>(*form, "edtGroupName")->text(), Name("10 «Б»"));
    QCOMPARE(Child<QLineEdit>(*form, "edtTestName")->text(),
             Name("Контрольная работа по математике"));
    QCOMPARE(Child<QLineEdit>(*form, "edtRegDate")->text(), Name("31 декабря 2026 г."));
    QCOMPARE(Child<QLineEdit>(*form, "edtPartRight")->text(), partRight);
    QCOMPARE(Child<QLineEdit>(*form, "edtMark")->text(), mark);
    QCOMPARE(Child<QLineEdit>(*form, "edtQuestionCount")->text(), QStringLiteral("3"));
    QCOMPARE(Child<QLineEdit>(*form, "edtWeightRight")->text(), points);
  }

  void longDate_data() {
    QTest::addColumn<double>("date");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("New Year's Eve")
        << TResultFixture::RegDate() << "$00000419" << Name("31 декабря 2026 г.");
    // Day 45351 is 29 February 2024 when counted from 30 December 1899. The fraction 0.9 is the
    // time of day and must be dropped; rounding it would give 1 March.
    QTest::newRow("leap day, evening") << 45351.9 << "$00000419" << Name("29 февраля 2024 г.");
    QTest::newRow("the zero day") << 0.0 << "$00000419" << Name("30 декабря 1899 г.");
    QTest::newRow("not a number") << std::nan("") << "$00000419"
                                  << "???";
    // The last day of year 9999 is number 2958465, so three million lies beyond it and yields the
    // placeholder instead of a date.
    QTest::newRow("past year 9999") << 3e6 << "$00000419"
                                    << "???";
    // Uses the same valid day as the leap-day row, so the locale alone accounts for the
    // placeholder.
    QTest::newRow("a locale the program lacks") << 45351.0 << "$00000409"
                                                << "???";
  }

  void longDate() {
    QFETCH(double, date);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(ResultTexts::LongDate(date, locale.toStdString()), text);
  }

  void twoDecimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3.0 << "3.00";
    QTest::newRow("one decimal") << 1.5 << "1.50";
    // The nearest double to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The expected 2.68 comes from rounding the decimal digits.
    QTest::newRow("half up on the decimal form") << 2.675 << "2.68";
    QTest::newRow("zero") << 0.0 << "0.00";
  }

  void twoDecimals() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ResultTexts::TwoDecimals(value), text);
  }

  // The scored share is green from twelve o'clock clockwise; a half is the right half.
  void pieChart_data() {
    QTest::addColumn<float>("part");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("green");
    // One point in each quarter of a 200 by 200 chart centred on (100, 100), about 78 pixels from
    // the centre and well away from the quarter boundaries.
    const QPoint upperRight(150, 40), lowerRight(150, 160), lowerLeft(50, 160), upperLeft(50, 40);
    for (const auto& [name, part, greens] :
         std::vector<std::tuple<const char*, float, std::vector<bool>>>{
             {"half", 0.5f, {true, true, false, false}},
             {"quarter", 0.25f, {true, false, false, false}},
             {"three quarters", 0.75f, {true, true, true, false}},
             {"just below full", 0.998f, {true, true, true, true}},
             {"just above nothing", 0.003f, {false, false, false, false}}}) {
      // The points go clockwise from twelve o'clock, the order in which the green share grows, so
      // the expected flags turn from true to false at most once.
      const QPoint points[] = {upperRight, lowerRight, lowerLeft, upperLeft};
      for (int i = 0; i < 4; ++i)
        QTest::addRow("%s, point %d", name, i)
            << part << points[i] << greens[static_cast<size_t>(i)];
    }
  }

  void pieChart() {
    QFETCH(float, part);
    QFETCH(QPoint, at);
    QFETCH(bool, green);
    TResultPieChart chart;
    // The sample points assume this size, so it must be set before the grab; the chart is never
    // shown, since grab renders a hidden widget too.
    chart.resize(200, 200);
    chart.SetPartRight(part);
    const QColor pixel = chart.grab().toImage().pixelColor(at);
    const QColor expected = green ? TResultPieChart::ScoredColor : TResultPieChart::RestColor;
    QVERIFY2(CloseTo(pixel, expected), qPrintable(pixel.name()));
  }

  // The window's chart shows the result's share: 3.5 of 7, green on the right half only.
  void windowPieAtHalf() {
    TkvSessionResultForm* form = Open(TResultFixture(ThreeQuestions(0.375f)), AllFlags());
    auto* chart = Child<TResultPieChart>(*form, "pbxChart");
    QCOMPARE(chart->size(), QSize(200, 200));
    QCOMPARE(chart->PartRight(), 0.5f);
    const QImage image = chart->grab().toImage();
    // The first two points lie at mid-height on either side of the centre. The other two lie near
    // the top, five pixels either side of the vertical axis, so they pin the start of the green
    // share to twelve o'clock.
    QVERIFY(CloseTo(image.pixelColor(160, 100), TResultPieChart::ScoredColor));
    QVERIFY(CloseTo(image.pixelColor(40, 100), TResultPieChart::RestColor));
    QVERIFY(CloseTo(image.pixelColor(105, 20), TResultPieChart::ScoredColor));
    QVERIFY(CloseTo(image.pixelColor(95, 20), TResultPieChart::RestColor));
  }

  // Which pages the policy leaves: one section result makes no sections page and no filter.
  void pages_data() {
    QTest::addColumn<TkvStudentResultPolicy>("policy");
    QTest::addColumn<bool>("oneSection");
    QTest::addColumn<bool>("questionsPage");
    QTest::addColumn<bool>("sectionsPage");
    QTest::addColumn<bool>("filter");
    QTest::newRow("everything") << AllFlags() << false << true << true << true;
    QTest::newRow("one section") << AllFlags() << true << true << false << false;
    QTest::newRow("only the mark")
        << Flags({&P::TotalMarkAvailable}) << false << false << false << false;
    // The filter needs SectionQuestionsAvailable: without it both pages are there, yet a question
    // cannot be tied to a section.
    QTest::newRow("sections without their questions")
        << Flags({&P::SectionResultsAvailable, &P::QuestionResultsAvailable}) << false << true
        << true << false;
    // The reverse case: the section of a question may be told, but without a questions page there
    // is nothing to filter.
    QTest::newRow("sections without question results")
        << Flags({&P::SectionResultsAvailable, &P::SectionQuestionsAvailable}) << false << false
        << true << false;
  }

  void pages() {
    QFETCH(TkvStudentResultPolicy, policy);
    QFETCH(bool, oneSection);
    QFETCH(bool, questionsPage);
    QFETCH(bool, sectionsPage);
    QFETCH(bool, filter);
    std::vector<TPlannedQuestion> plan = ThreeQuestions();
    // Moving the third question into the first one's section leaves the fixture with a single
    // section, under the same policy as the first row.
    if (oneSection) plan[2].section = plan[0].section;
    TkvSessionResultForm* form = Open(TResultFixture(plan), policy);
    auto* pages = Child<QTabWidget>(*form, "pgcResults");
    QVERIFY(pages->isTabVisible(pages->indexOf(Child(*form, "tsSummary"))));
    QCOMPARE(pages->isTabVisible(pages->indexOf(Child(*form, "tsQuestions"))), questionsPage);
    QCOMPARE(pages->isTabVisible(pages->indexOf(Child(*form, "tsSections"))), sectionsPage);
    QCOMPARE(!Child(*form, "cbxSections")->isHidden(), filter);
    QCOMPARE(!Child(*form, "lblSections")->isHidden(), filter);
    // A withheld questions page must also leave the window without questions, not merely hide the
    // tab.
    QCOMPARE(form->QuestionCount(), questionsPage ? 3 : 0);
  }

  // The info pairs close up: a pair moves down into a hidden one's row, a panel with one row of
  // pairs (or none) gives pnlQuestion that room, and the right column moves left when the left
  // one is empty.
  void infoPairs_data() {
    QTest::addColumn<TkvStudentResultPolicy>("policy");
    QTest::addColumn<QStringList>("pairs");  // visible pairs at their place in pnlControl
    QTest::addColumn<int>("controlHeight");
    QTest::addColumn<int>("questionTop");
    const TkvStudentResultPolicy base =
        Flags({&P::QuestionResultsAvailable, &P::SectionResultsAvailable,
               &P::QuestionRightAnswerAvailable});
    // Adds flags to a copy of the base policy, which already has question results, section results
    // and the right answer. The rows built with it differ only in which info pairs are allowed.
    auto with = [base](std::initializer_list<Flag> flags) {
      TkvStudentResultPolicy p = base;
      for (Flag flag : flags) p.*flag = true;
      return p;
    };
    // The grid of the full set: columns at 8 and 230, rows at 6 and 22. The other rows of the
    // table are read against it.
    QTest::newRow("all four") << AllFlags()
                              << QStringList{"PartRight@8,6", "WeightRight@8,22", "Weight@230,6",
                                             "Section@230,22"}
                              << 82 << 83;
    // The hidden section frees the lower right place, so the weight drops from 6 to 22; the left
    // column still has two pairs, so the panel keeps its height of 82.
    QTest::newRow("no section") << with({&P::QuestionWeightAvailable,
                                         &P::QuestionPartRightAvailable})
                                << QStringList{"PartRight@8,6", "WeightRight@8,22", "Weight@230,22"}
                                << 82 << 83;
    // A single row of pairs stands at 8 instead of 6, and the panel shrinks from 82 to 68.
    QTest::newRow("grade only") << with({&P::QuestionPartRightAvailable})
                                << QStringList{"PartRight@8,8"} << 68 << 83;
    QTest::newRow("weight only, moved left")
        << with({&P::QuestionWeightAvailable}) << QStringList{"Weight@8,8"} << 68 << 83;
    // With the left column empty, both pairs of the right column move from 230 to 8 and keep their
    // two rows, so the height remains 82.
    QTest::newRow("weight and section, moved left")
        << with({&P::QuestionWeightAvailable, &P::SectionQuestionsAvailable})
        << QStringList{"Weight@8,6", "Section@8,22"} << 82 << 83;
    // Without pairs the panel is 41 high, and without the right answer the question starts at 61
    // instead of 83. The rows that lack the section filter but have the right answer still expect
    // 83.
    QTest::newRow("nothing, no right answer")
        << Flags({&P::QuestionResultsAvailable}) << QStringList{} << 41 << 61;
  }

  void infoPairs() {
    QFETCH(TkvStudentResultPolicy, policy);
    QFETCH(QStringList, pairs);
    QFETCH(int, controlHeight);
    QFETCH(int, questionTop);
    TkvSessionResultForm* form = Open(TResultFixture(ThreeQuestions()), policy);
    QStringList shown;
    for (const char* pair : {"PartRight", "WeightRight", "Weight", "Section"}) {
      QWidget* title = Child(*form, ("lblQuestion" + std::string(pair) + "Title").c_str());
      QWidget* value = Child(*form, ("lblQuestion" + std::string(pair)).c_str());
      QCOMPARE(value->isHidden(), title->isHidden());
      QCOMPARE(value->y(), title->y());
      // A hidden pair's position is of no interest, but its title and value have already been
      // checked to agree.
      if (title->isHidden()) continue;
      shown << QString::fromLatin1(pair) + QLatin1Char('@') + QString::number(title->x()) +
                   QLatin1Char(',') + QString::number(title->y());
    }
    QCOMPARE(shown, pairs);
    QWidget* control = Child(*form, "pnlControl");
    QWidget* question = Child(*form, "pnlQuestion");
    QWidget* page = Child(*form, "tsQuestions");
    QCOMPARE(control->height(), controlHeight);
    // A rectangle's bottom is its last pixel row, so this places the panel flush with the lower
    // edge of the page.
    QCOMPARE(control->geometry().bottom(), page->height() - 1);
    QCOMPARE(question->y(), questionTop);
    // Bottom at the panel's top minus 9 leaves a gap of eight pixel rows. As the panel is tied to
    // the page's lower edge, one that shrinks from 82 to 41 gives the question 41 rows more.
    QCOMPARE(question->geometry().bottom(), control->y() - 9);  // grows with what control gave
    // The choice between two answers makes sense only when the right one may be seen, so the
    // button leaves exactly when the question moves up to 61.
    QCOMPARE(Child(*form, "sbUserAnswer")->isHidden(), questionTop == 61);
  }

  // The pairs' texts for the question shown: grade, points with two decimals, weight, section.
  void infoTexts() {
    TkvSessionResultForm* form = Open(TResultFixture(ThreeQuestions(0.375f)), AllFlags());
    const auto text = [form](const char* name) { return Child<QLabel>(*form, name)->text(); };
    QCOMPARE(text("lblQuestionOrdinal"), Name("Вопрос 1 из 3"));
    QCOMPARE(text("lblQuestionPartRight"), QStringLiteral("100%"));
    QCOMPARE(text("lblQuestionWeightRight"), QStringLiteral("2.00"));
    QCOMPARE(text("lblQuestionWeight"), QStringLiteral("2"));
    QCOMPARE(text("lblQuestionSection"), Name("Алгебра"));
    // The third question has weight 4 and grade 0.375, hence 1.50 points, while its weight stays a
    // whole number without decimals.
    form->ShowQuestion(2);
    QCOMPARE(text("lblQuestionOrdinal"), Name("Вопрос 3 из 3"));
    QCOMPARE(text("lblQuestionPartRight"), QStringLiteral("38%"));  // 37.5 to even
    QCOMPARE(text("lblQuestionWeightRight"), QStringLiteral("1.50"));
    QCOMPARE(text("lblQuestionSection"), Name("Геометрия"));
  }

  // The answer buttons put the right answer or the student's (or, unanswered, the empty one)
  // into the shown question's State; the view is read-only.
  void answerButtons() {
    std::vector<TPlannedQuestion> plan = ThreeQuestions();
    // Leaves the second question without a student's answer, so that the user button has to fall
    // back on the empty one.
    plan[1].answered = false;
    const TResultFixture fixture(plan);
    TkvSessionResultForm* form = Open(fixture, AllFlags());
    const TkvStudentSessionResult& result = form->Result();
    auto* user = Child<QToolButton>(*form, "sbUserAnswer");
    auto* right = Child<QToolButton>(*form, "sbRightAnswer");
    QVERIFY(user->isChecked());
    // The buttons stand on the questions page, which must be current before the mouse can click
    // them.
    Child<QTabWidget>(*form, "pgcResults")->setCurrentWidget(Child(*form, "tsQuestions"));

    // Question 1 was answered wrong? No: right. Question 3 got option 0, the right one is 1.
    form->ShowQuestion(2);
    QVERIFY(ViewShows(*form, result.QuestionResults(2).UserAnswer()));
    // Makes sure the two answers differ; if they were equal, the checks after the click would pass
    // even with a button that did nothing.
    QVERIFY(!ObjectsEqual(*result.QuestionResults(2).UserAnswer(),
                          *result.QuestionResults(2).RightAnswer()));
    QVERIFY(form->View()->ReadOnly());
    QTest::mouseClick(right, Qt::LeftButton);
    QVERIFY(form->RightAnswerShown());
    QVERIFY(ViewShows(*form, result.QuestionResults(2).RightAnswer()));
    // Moving to another question must keep the chosen kind of answer: question 2 comes up with its
    // right answer although no button was pressed for it.
    QTest::mouseClick(Child(*form, "btnBack"), Qt::LeftButton);
    QCOMPARE(form->CurrentQuestion(), 1);
    QVERIFY(ViewShows(*form, result.QuestionResults(1).RightAnswer()));
    QTest::mouseClick(user, Qt::LeftButton);
    QVERIFY(!form->RightAnswerShown());
    // The slot of an unanswered question holds no user answer, so the state to compare with is the
    // empty one prepared for the student.
    QVERIFY(ViewShows(*form, result.QuestionResults(1).EmptyAnswer()));
    QVERIFY(Child(*form, "lblError")->isHidden());
  }

  // An ordering question is reviewed in its drag view, read-only: the student's order, then the
  // right one, and neither keys nor a drag move an item.
  void dragViewReviewsReadOnly() {
    std::vector<TPlannedQuestion> plan = ThreeQuestions();
    plan[1].kind = TPlannedQuestion::Ordering;
    // A grade below 1 makes the fixture answer with the order 1, 0, 2, while the right order is 0,
    // 1, 2.
    plan[1].partRight = 0;
    const TResultFixture fixture(plan);
    TkvSessionResultForm* form = Open(fixture, AllFlags());
    const TkvStudentSessionResult& result = form->Result();
    Child<QTabWidget>(*form, "pgcResults")->setCurrentWidget(Child(*form, "tsQuestions"));
    form->ShowQuestion(1);
    auto* view = dynamic_cast<TSequenceQuestionForm*>(form->View());
    QVERIFY(view != nullptr);
    QVERIFY(view->ReadOnly());
    QVERIFY(ViewShows(*form, result.QuestionResults(1).UserAnswer()));
    // In the student's order item 1 comes first, so its viewer must lie inside target 0. This
    // checks the layout on screen as well as the state behind it.
    QVERIFY(view->Target(0).geometry().contains(view->ItemViewer(1).geometry()));
    // Sends digit, arrow and space keys; their effect, if any, would show in the comparison of the
    // state below.
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_Down, Qt::Key_Space})
      QTest::keyClick(form, key);
    TPaperViewer& item = view->ItemViewer(0);
    const QPoint where = item.pos();
    // The drag is split into press, move and release so that the position and the drag state can
    // be read while the button is still down.
    QTest::mousePress(&item, Qt::LeftButton, Qt::NoModifier, item.rect().center());
    QTest::mouseMove(&item, item.rect().center() + QPoint(0, 60));
    QCOMPARE(item.pos(), where);
    QCOMPARE(view->DragState(), int(TDragQuestionForm::dsIdle));
    QTest::mouseRelease(&item, Qt::LeftButton, Qt::NoModifier, item.rect().center());
    // Checked after the release, since a drop could still change the order even if the item had
    // not followed the mouse.
    QVERIFY(ViewShows(*form, result.QuestionResults(1).UserAnswer()));

    QTest::mouseClick(Child(*form, "sbRightAnswer"), Qt::LeftButton);
    // The view is asked for again because the earlier pointer need not survive the switch to the
    // other answer.
    view = dynamic_cast<TSequenceQuestionForm*>(form->View());
    QVERIFY(view != nullptr);
    QVERIFY(ViewShows(*form, result.QuestionResults(1).RightAnswer()));
    // The right order puts item 0 first, so target 0 now holds a different viewer than before.
    QVERIFY(view->Target(0).geometry().contains(view->ItemViewer(0).geometry()));
  }

  // Choosing a section jumps into it, outlines the other cells and bounds the navigation; a
  // click on an outlined cell drops the filter.
  void sectionFilter() {
    std::vector<TPlannedQuestion> plan = ThreeQuestions();
    // A later question of the first section, after one of the second, so that a section's
    // questions are not adjacent: positions 0, 1 and 3 against 2.
    plan.push_back({TPlannedQuestion::Choice, "Алгебра", 1, false, 0});
    TkvSessionResultForm* form = Open(TResultFixture(plan), AllFlags());
    Child<QTabWidget>(*form, "pgcResults")->setCurrentWidget(Child(*form, "tsQuestions"));
    auto* sections = Child<QComboBox>(*form, "cbxSections");
    QCOMPARE(sections->count(), 3);
    QCOMPARE(sections->itemText(0), Name("(Все)"));
    QCOMPARE(sections->itemText(1), Name("Алгебра"));
    QCOMPARE(sections->itemText(2), Name("Геометрия"));
    auto* back = Child<QPushButton>(*form, "btnBack");
    auto* forward = Child<QPushButton>(*form, "btnForward");
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());

    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    sections->setCurrentIndex(2);
    emit sections->activated(2);
    // The filter counts sections from 0 while the list starts with the entry for all, so list
    // index 2 is filter 1 and no filter is -1.
    QCOMPARE(form->SectionFilter(), 1);
    QCOMPARE(form->CurrentQuestion(), 2);
    QVERIFY(ViewShows(*form, form->Result().QuestionResults(2).UserAnswer()));
    // The section holds a single question, so there is nowhere to go in either direction although
    // questions 1, 2 and 4 exist.
    QVERIFY(!back->isEnabled());
    QVERIFY(!forward->isEnabled());

    // Back to "Алгебра" from question 3: no later question of it... yes, question 4.
    sections->setCurrentIndex(1);
    emit sections->activated(1);
    // The jump goes forward from position 2 to the next question of the section, position 3, and
    // not back to its first one at 0.
    QCOMPARE(form->CurrentQuestion(), 3);
    QVERIFY(back->isEnabled());
    QTest::keyClick(form, Qt::Key_F2);  // actBack skips question 3
    QCOMPARE(form->CurrentQuestion(), 1);

    auto* diagram = Child<TResultDiagram>(*form, "pbxDiagram");
    // Only position 2 belongs to the other section, so its cell alone is outlined.
    const std::vector<bool> outlined{false, false, true, false};
    for (int i = 0; i < 4; ++i)
      QCOMPARE(diagram->Cells()[static_cast<size_t>(i)].Filtered, outlined[i]);
    // An outlined cell is drawn as a frame: its middle shows the background.
    const QImage image = diagram->grab().toImage();
    const QRect outlinedCell = diagram->CellSpan(2);
    QVERIFY(CloseTo(image.pixelColor(outlinedCell.center()),
                    diagram->palette().color(QPalette::Window), 4));
    // One pixel in from the left edge at mid-height lies on the frame, which tells an outlined
    // cell from one that is not drawn at all.
    QVERIFY(CloseTo(image.pixelColor(outlinedCell.left() + 1, outlinedCell.center().y()),
                    diagram->OutlineColor(), 4));
    QVERIFY(
        CloseTo(image.pixelColor(diagram->CellSpan(0).center()), TResultDiagram::RightColor, 4));

    // The click does two things at once: it clears the filter and moves to the question clicked,
    // so the jump must work although that question was outside the filter.
    QTest::mouseClick(diagram, Qt::LeftButton, Qt::NoModifier, outlinedCell.center());
    QCOMPARE(form->SectionFilter(), -1);
    QCOMPARE(sections->currentIndex(), 0);
    QCOMPARE(form->CurrentQuestion(), 2);
    QVERIFY(!diagram->Cells()[0].Filtered);
    QCOMPARE(diagram->Current(), 2);
  }

  // The diagram's cells: widths by weight, colours by the answer and whether grades are shown.
  void diagramCells_data() {
    QTest::addColumn<bool>("gradesShown");
    QTest::addColumn<QList<QColor>>("colors");
    // The cells stand for the grades 1, 0 and 0.375 and for no answer, in that order.
    QTest::newRow("grades shown") << true
                                  << QList<QColor>{TResultDiagram::RightColor,
                                                   TResultDiagram::WrongColor,
                                                   TResultDiagram::PartlyColor,
                                                   TResultDiagram::NotAnsweredColor};
    // Three cells share one colour so that the diagram gives no grade away, but the unanswered one
    // remains distinct, because the student knows that already.
    QTest::newRow("grades withheld")
        << false
        << QList<QColor>{TResultDiagram::HiddenGradeColor, TResultDiagram::HiddenGradeColor,
                         TResultDiagram::HiddenGradeColor, TResultDiagram::NotAnsweredColor};
  }

  void diagramCells() {
    QFETCH(bool, gradesShown);
    QFETCH(QList<QColor>, colors);
    std::vector<TPlannedQuestion> plan = ThreeQuestions();
    plan.push_back({TPlannedQuestion::Choice, "Геометрия", 1, false, 0});
    // Both policies let the weights through, since the width checks below apply to either row.
    TkvSessionResultForm* form =
        Open(TResultFixture(plan),
             gradesShown ? AllFlags()
                         : Flags({&P::QuestionResultsAvailable, &P::QuestionWeightAvailable}));
    auto* diagram = Child<TResultDiagram>(*form, "pbxDiagram");
    // Weights 2, 1, 4, 1 of 8 across the width.
    const int w = diagram->width();
    QCOMPARE(diagram->CellSpan(0).left(), 0);
    // The second cell starts where the first one's 2 of 8 parts end, a quarter of the width.
    // nearbyint rounds a half to the even number by default, so a width of 802 gives 200.5 and
    // thus 200.
    QCOMPARE(diagram->CellSpan(1).left(), static_cast<int>(std::nearbyint(w * 2 / 8.0)));
    // The last cell has to reach the last pixel column, so rounding may leave no strip at the
    // right.
    QCOMPARE(diagram->CellSpan(3).right(), w - 1);
    const QImage image = diagram->grab().toImage();
    for (int i = 1; i < 4; ++i) {  // the current first cell carries the frame
      const QColor pixel = image.pixelColor(diagram->CellSpan(i).center());
      QVERIFY2(CloseTo(pixel, colors[i], 4), qPrintable(QString::number(i) + pixel.name()));
    }
    // Taken one pixel inside the left edge, where the frame covers the cell's own colour.
    QVERIFY(CloseTo(image.pixelColor(diagram->CellSpan(0).left() + 1, 8),
                    TResultDiagram::CurrentFrameColor, 4));
  }

  // A question whose view cannot be made shows the error text in its place; the others still
  // show.
  void viewError() {
    std::vector<TPlannedQuestion> plan = ThreeQuestions();
    plan[1].kind = TPlannedQuestion::Unviewable;
    // This question is made without options, so an answered one would carry the number of an
    // option that does not exist.
    plan[1].answered = false;
    TkvSessionResultForm* form = Open(TResultFixture(plan), AllFlags());
    Child<QTabWidget>(*form, "pgcResults")->setCurrentWidget(Child(*form, "tsQuestions"));
    auto* error = Child<QLabel>(*form, "lblError");
    QVERIFY(error->isHidden());
    QVERIFY(form->View() != nullptr);
    QTest::keyClick(form, Qt::Key_F3);
    QCOMPARE(form->CurrentQuestion(), 1);
    // The window still moves to the question; its view is simply absent, which is why users of
    // View() have to allow for null.
    QVERIFY(form->View() == nullptr);
    QVERIFY(!error->isHidden());
    QCOMPARE(error->text(), Name("Ошибка при отображении вопроса."));
    // The text fills the space inside the panel's frame, the same room a view would take.
    QCOMPARE(error->geometry(), Child<QFrame>(*form, "pnlQuestion")->contentsRect());
    SaveScreenshot(*form, QStringLiteral("results_view_error"));
    // Moving on from a question without a view must work, hide the error and bring back an
    // ordinary view.
    QTest::keyClick(form, Qt::Key_F3);
    QCOMPARE(form->CurrentQuestion(), 2);
    QVERIFY(form->View() != nullptr);
    QVERIFY(error->isHidden());
  }

  // The sections table: the columns the policy leaves and the values in them.
  void sectionColumns_data() {
    QTest::addColumn<TkvStudentResultPolicy>("policy");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("firstRow");
    // The first section has 2 of 3 points, 66.7 percent, shown as 67 without a sign because the
    // caption carries it.
    QTest::newRow("all") << AllFlags()
                         << QStringList{Name("Название раздела"), Name("Итог, %"),
                                        Name("Набрано баллов"), Name("Всего баллов"),
                                        Name("Всего вопросов")}
                         << QStringList{Name("Алгебра"), "67", "2.00", "3", "2"};
    QTest::newRow("names and counts")
        << Flags({&P::SectionResultsAvailable, &P::SectionQuestionCountAvailable})
        << QStringList{Name("Название раздела"), Name("Всего вопросов")}
        << QStringList{Name("Алгебра"), "2"};
    // The one flag for the section's points brings two columns, the points scored and the points
    // possible.
    QTest::newRow("points only") << Flags({&P::SectionResultsAvailable,
                                           &P::SectionWeightRightAvailable})
                                 << QStringList{Name("Название раздела"), Name("Набрано баллов"),
                                                Name("Всего баллов")}
                                 << QStringList{Name("Алгебра"), "2.00", "3"};
  }

  void sectionColumns() {
    QFETCH(TkvStudentResultPolicy, policy);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, firstRow);
    TkvSessionResultForm* form = Open(TResultFixture(ThreeQuestions()), policy);
    auto* list = Child<QTreeWidget>(*form, "lvSections");
    QStringList header;
    // The captions are read from the header by position, so a withheld column must be absent
    // rather than hidden.
    for (int c = 0; c < list->columnCount(); ++c) header << list->headerItem()->text(c);
    QCOMPARE(header, captions);
    QCOMPARE(list->topLevelItemCount(), 2);
    QStringList row;
    for (int c = 0; c < list->columnCount(); ++c) row << list->topLevelItem(0)->text(c);
    QCOMPARE(row, firstRow);
    QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
  }

  // Sorting: a numeric column sorts descending first, ascending on the second click, ties in the
  // section order either way; the name column sorts by the section order; only the sort
  // column's header carries its image.
  void sectionSorting() {
    // Equal weights with grades 0.5, 1 and 0.5 put a tie around the single best section, so both
    // directions show how ties are ordered.
    const std::vector<TPlannedQuestion> plan{
        {TPlannedQuestion::Choice, "Алгебра", 2, true, 0.5f},
        {TPlannedQuestion::Choice, "Геометрия", 2, true, 1.0f},
        {TPlannedQuestion::Choice, "Тригонометрия", 2, true, 0.5f},
    };
    TkvSessionResultForm* form = Open(TResultFixture(plan), AllFlags());
    Child<QTabWidget>(*form, "pgcResults")->setCurrentWidget(Child(*form, "tsSections"));
    auto* list = Child<QTreeWidget>(*form, "lvSections");
    QHeaderView* header = list->header();
    const auto order = [list] {
      QStringList names;
      for (int r = 0; r < list->topLevelItemCount(); ++r) names << list->topLevelItem(r)->text(0);
      return names;
    };
    // Clicks the middle of a header section. The number is the position in this table; with every
    // column present, 1 is the percentage column.
    const auto click = [header](int column) {
      QTest::mouseClick(
          header->viewport(), Qt::LeftButton, Qt::NoModifier,
          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                 header->height() / 2));
    };
    const auto image_of = [list](int column) { return list->headerItem()->icon(column); };
    // QIcon has no comparison of its own, so both are rendered at 9 by 9 and compared by pixels.
    // An empty icon never matches, which keeps two missing images from passing as equal.
    const auto same = [](const QIcon& a, const QIcon& b) {
      return !a.isNull() && a.pixmap(9, 9).toImage() == b.pixmap(9, 9).toImage();
    };
    const QStringList in_order{Name("Алгебра"), Name("Геометрия"), Name("Тригонометрия")};

    QCOMPARE(order(), in_order);
    // The table starts in ascending section order, marked with image 1; image 0 stands for
    // descending.
    QVERIFY(same(image_of(0), TkvSessionResultForm::SortImage(1)));
    QVERIFY(image_of(1).isNull());

    click(1);  // "Итог, %"
    QCOMPARE(form->SortColumn(), TkvSessionResultForm::colPartRight);
    QVERIFY(!form->SortAscending());
    QCOMPARE(order(), (QStringList{Name("Геометрия"), Name("Алгебра"), Name("Тригонометрия")}));
    QVERIFY(same(image_of(1), TkvSessionResultForm::SortImage(0)));
    QVERIFY(image_of(0).isNull());

    click(1);
    QVERIFY(form->SortAscending());
    // Merely reversing the descending list would put the third section before the first. The tied
    // sections keep their order and only the best one moves to the end.
    QCOMPARE(order(), (QStringList{Name("Алгебра"), Name("Тригонометрия"), Name("Геометрия")}));
    QVERIFY(same(image_of(1), TkvSessionResultForm::SortImage(1)));

    click(0);
    QCOMPARE(form->SortColumn(), TkvSessionResultForm::colName);
    QVERIFY(form->SortAscending());
    // Leaving a numeric column for the names starts ascending, unlike the numeric column, whose
    // first click sorted descending.
    QCOMPARE(order(), in_order);
    click(0);
    // Section positions are all different, so the second click reverses the whole list.
    QCOMPARE(order(), (QStringList{Name("Тригонометрия"), Name("Геометрия"), Name("Алгебра")}));
    QVERIFY(same(image_of(0), TkvSessionResultForm::SortImage(0)));
  }

  // A click on a section's row filters the questions by it and opens the questions page.
  void sectionRowClick() {
    TkvSessionResultForm* form = Open(TResultFixture(ThreeQuestions()), AllFlags());
    auto* pages = Child<QTabWidget>(*form, "pgcResults");
    pages->setCurrentWidget(Child(*form, "tsSections"));
    auto* list = Child<QTreeWidget>(*form, "lvSections");
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    // The hand cursor and the underline come from hovering, so the mouse has to move onto the row
    // before the click.
    QTest::mouseMove(list->viewport(), row.center());
    QCOMPARE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(list->topLevelItem(1)->font(0).underline());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QCOMPARE(pages->currentWidget(), Child(*form, "tsQuestions"));
    QCOMPARE(form->SectionFilter(), 1);
    // Section 1 is entry 2 of the list, which begins with the entry for all; the list must follow
    // a filter set from the table.
    QCOMPARE(Child<QComboBox>(*form, "cbxSections")->currentIndex(), 2);
    QCOMPARE(form->CurrentQuestion(), 2);
  }

  // The product link: shown on request, its hint the web site, blue under the mouse, and a click
  // opens the site's address for the player.
  void productLink() {
    const TResultFixture fixture(ThreeQuestions());
    TkvSessionResultForm* plain = Open(fixture, AllFlags());
    QVERIFY(Child(*plain, "lblSite")->isHidden());
    QVERIFY(Child(*plain, "lblAbout")->isHidden());
    plain->close();

    TkvSessionResultForm* form = Open(fixture, AllFlags(), false, true, true);
    QStringList opened;
    // Replaces the opener with one that records the address, so the click below starts no browser.
    form->SetDocumentOpener([&opened](const QString& address) { opened << address; });
    auto* site = Child<QLabel>(*form, "lblSite");
    QVERIFY(!site->isHidden());
    QCOMPARE(Child<QLabel>(*form, "lblAbout")->text(), Name("Тест создан в среде"));
    QCOMPARE(site->text(), Name("Кван"));
    QCOMPARE(site->toolTip(), QString::fromLatin1(TProgramInfo::WebSiteAddress()));
    // The events are sent directly, which makes the colour check independent of where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(site, &enter);
    QCOMPARE(site->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(site, &leave);
    QCOMPARE(site->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    QTest::mouseClick(site, Qt::LeftButton);
    // The click opens the address with a suffix for the player, while the hint above shows the
    // plain address. The list comparison also proves that one click opens it once.
    QCOMPARE(opened, QStringList{QString::fromLatin1(TProgramInfo::WebSiteAddress()) +
                                 QStringLiteral("redirect-from-player")});
  }

  // Changing the page gives the focus to the question view on the questions page and to the
  // close button elsewhere, unless the page control itself has it.
  void pageChangeFocus() {
    TkvSessionResultForm* form = Open(TResultFixture(ThreeQuestions()), AllFlags());
    // focusWidget reports a widget only while a window of the application is active.
    QApplication::setActiveWindow(form);
    auto* pages = Child<QTabWidget>(*form, "pgcResults");
    auto* close = Child<QPushButton>(*form, "btnClose");
    QCOMPARE(QApplication::focusWidget(), close);
    pages->setCurrentWidget(Child(*form, "tsQuestions"));
    QVERIFY(form->View() != nullptr);
    // The focus may land on the view or on a control inside it, depending on the view, so both are
    // accepted.
    QVERIFY(form->View()->isAncestorOf(QApplication::focusWidget()) ||
            QApplication::focusWidget() == form->View());
    pages->setCurrentWidget(Child(*form, "tsSections"));
    QCOMPARE(QApplication::focusWidget(), close);
    // With the focus on the tab bar a page change must not take it away, or a user stepping
    // through the tabs with the keyboard would be thrown off them.
    pages->tabBar()->setFocus();
    pages->setCurrentWidget(Child(*form, "tsQuestions"));
    QCOMPARE(QApplication::focusWidget(), pages->tabBar());
  }

  // Alt and F10 never reach the window's controls; other keys do.
  void altAndF10Swallowed() {
    TkvSessionResultForm* form = Open(TResultFixture(ThreeQuestions()), AllFlags());
    auto* close = Child<QPushButton>(*form, "btnClose");
    QCOMPARE(QApplication::focusWidget(), close);  // the close button has the focus first
    // Records the key presses that get as far as the button and returns false, so that they
    // continue to it unchanged. It goes out of scope before the window does, and Qt then drops it
    // from the button's filters.
    struct TKeySpy : QObject {
      QList<int> keys;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
        return false;
      }
    } spy;
    close->installEventFilter(&spy);
    QTest::keyClick(close, Qt::Key_F10);
    QTest::keyClick(close, Qt::Key_Alt, Qt::AltModifier);
    // An ordinary key shows that the spy does receive presses; without it an empty list would
    // prove nothing about the other two.
    QTest::keyClick(close, Qt::Key_A);
    QCOMPARE(spy.keys, QList<int>{Qt::Key_A});
  }

  // The presenter keeps its own copies (the caller's are destroyed at once), shows the window
  // maximized and not modal, and closing it ends the program exactly when stand-alone.
  void presenter_data() {
    QTest::addColumn<bool>("standAlone");
    QTest::newRow("stand-alone") << true;
    QTest::newRow("not stand-alone") << false;
  }

  void presenter() {
    QFETCH(bool, standAlone);
    const TResultFixture fixture(ThreeQuestions());
    TResultsWindowPresenter presenter;
    {
      const std::unique_ptr<TkvStudentSessionResult> result = fixture.Result(AllFlags());
      const std::vector<std::unique_ptr<TQuestion>> questions = fixture.StudentCopies();
      // Called inside a block so that the result and the questions are destroyed at its end,
      // before any check reads the window.
      presenter.ShowResults(*result, questions, true, standAlone);
    }
    QCOMPARE(shell_->Documents().size(), size_t{1});
    // A guarded pointer turns null when the form is destroyed, which the check after closing
    // relies on.
    QPointer<TkvSessionResultForm> form =
        qobject_cast<TkvSessionResultForm*>(shell_->Documents().front());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->isMaximized());
    QVERIFY(form->FullScreen());
    QVERIFY(!form->isModal());
    QCOMPARE(form->windowTitle(), Name("Результаты тестирования"));
    QVERIFY(!Child(*form, "lblSite")->isHidden());
    QCOMPARE(Child<QLineEdit>(*form, "edtTestName")->text(),
             Name("Контрольная работа по математике"));
    QCOMPARE(form->QuestionCount(), 3);
    // The texts come from the window's copies, in plan order, and are compared with those of the
    // fixture, which is still alive.
    for (int i = 0; i < 3; ++i)
      QCOMPARE(Cp1251::ToUtf8(form->QuestionCopy(i).GetText()), fixture.QuestionText(i));
    QVERIFY(form->View() != nullptr);
    QVERIFY(ViewShows(*form, form->Result().QuestionResults(0).UserAnswer()));

    QTest::mouseClick(Child(*form, "btnClose"), Qt::LeftButton);
    // The form may be destroyed only after control returns to the event loop, so this waits for it
    // instead of checking at once.
    QTRY_VERIFY(form.isNull());
    // Gives a shell that closes a little later the time to do so; otherwise the row that expects
    // it to stay open could pass too early.
    QTest::qWait(20);
    QCOMPARE(shell_->Closed(), standAlone);
    QCOMPARE(shell_->Documents().empty(), true);
  }

  // The shell closing everything destroys the window without a second close request.
  void closedByTheShell() {
    // The last argument asks the window to end the program on closing, which makes the final check
    // here meaningful.
    TkvSessionResultForm* form =
        Open(TResultFixture(ThreeQuestions()), AllFlags(), false, true, false, true);
    QPointer<TkvSessionResultForm> guard(form);
    QVERIFY(shell_->CloseAll());
    // Checked without waiting: by the time CloseAll returns, the window must be gone.
    QVERIFY(guard.isNull());
    QTest::qWait(20);
    // Although this window was told to end the program, being closed by the shell must not make it
    // ask the shell to close as well.
    QVERIFY(!shell_->Closed());
  }

  // What a student sees: the three pages with Russian content.
  void screenshots() {
    std::vector<TPlannedQuestion> plan = ThreeQuestions();
    // Adds an unanswered question and a wrong one, so that the diagram shows all its states. The
    // total becomes 3.5 of 11 points, 0.318, which is mark 3.
    plan.push_back({TPlannedQuestion::Text, "Геометрия", 1, false, 0});
    plan.push_back({TPlannedQuestion::Choice, "Алгебра", 3, true, 0.0f});
    TkvSessionResultForm* form = Open(TResultFixture(plan), AllFlags(), false, true, true);
    auto* pages = Child<QTabWidget>(*form, "pgcResults");
    QVERIFY(!SaveScreenshot(*form, QStringLiteral("results_summary")).isEmpty());
    pages->setCurrentWidget(Child(*form, "tsQuestions"));
    form->ShowQuestion(2);
    QTest::qWait(50);  // the view lays itself out once the events have run
    QVERIFY(!SaveScreenshot(*form, QStringLiteral("results_questions")).isEmpty());
    QTest::mouseClick(Child(*form, "sbRightAnswer"), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(!SaveScreenshot(*form, QStringLiteral("results_questions_right_answer")).isEmpty());
    pages->setCurrentWidget(Child(*form, "tsSections"));
    QVERIFY(!SaveScreenshot(*form, QStringLiteral("results_sections")).isEmpty());

    // A second window under a narrow policy, opened while the first is still there, pictures the
    // summary without the chart.
    TkvSessionResultForm* small = Open(TResultFixture(plan), Flags({&P::TotalMarkAvailable}));
    QVERIFY(!SaveScreenshot(*small, QStringLiteral("results_summary_mark_only")).isEmpty());
  }
};

KV_UI_TEST(kvSessionResultFormTest);

}  // namespace kv::test

#include "kvSessionResultFormTest.moc"
