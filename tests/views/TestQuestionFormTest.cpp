// The multiple-choice view: clicks on buttons and contents and the digit keys write the State,
// the chosen options are coloured, a read-only view changes nothing, the text and the options
// share the form by the split, and the wheel moves the options by 40 pixels a notch.
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include "support/Screenshot.h"
#include "support/UiTestMain.h"
#include "views/PaperViewer.h"
#include "views/TestQuestionForm.h"
#include "views/ViewColors.h"
#include "views/ViewTestUtil.h"

namespace kv::test {

namespace {

const std::vector<std::string> kCapitals = {"Москва", "Санкт-Петербург", "Новосибирск"};

// Test data holds lists as QList<int>, while Indices() is compared as std::vector<int32_t>, and
// QCOMPARE wants the same type on both sides. The order is kept, so an expected list must name the
// indices in the order in which the State returns them.
std::vector<int32_t> ToIndices(const QList<int>& list) {
  return std::vector<int32_t>(list.begin(), list.end());
}

// What the student sees matches the State: exactly the options it holds are checked and light
// blue, the others unchecked and white.
void VerifyShowsState(const TTestQuestionForm& view) {
  // A failing QCOMPARE in here returns from this helper and not from the test function that called
  // it. The failure is still recorded, but the caller runs on, so code after a call must not rely
  // on the check having passed.
  const TTestQuestionState& state = view.TestQuestion().State();
  for (int i = 0; i < view.AnswerCount(); ++i) {
    const bool chosen = state.Contains(i);
    QCOMPARE(view.AnswerButton(i).isChecked(), chosen);
    // The colour is checked apart from the button, so a view that updates the check mark but
    // forgets to recolour the content does not pass.
    QCOMPARE(view.AnswerViewer(i).Color(),
             TColorToQColor(chosen ? ViewColors::kChosenAnswer : ViewColors::clWhite));
  }
}

// A click in the middle of option `index`'s button ('b') or content ('c').
void ClickOption(TTestQuestionForm& view, QChar where, int index) {
  // The cast gives both branches the common type QWidget, without which the conditional could not
  // yield one reference for a button and a viewer. Any letter other than 'b' means the content.
  QWidget& target = where == QLatin1Char('b') ? static_cast<QWidget&>(view.AnswerButton(index))
                                              : view.AnswerViewer(index);
  QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, target.rect().center());
}

// Calls the view's key handler directly, whatever has the focus, and returns whether the view took
// the key. The key code is Key_unknown, so the typed character reaches the view through the
// event's text alone.
bool SendKey(TTestQuestionForm& view, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, text);
  return view.HandleKeyPress(press);
}

// As the window system delivers it: a turn that the widget under the mouse does not take travels
// on to its parents.
void SendWheel(QWidget& target, int delta) {
  const QPointF position = QRectF(target.rect()).center();
  // The turn goes into the angle delta, where 120 is one notch and a negative value turns down;
  // the pixel delta stays empty.
  QWheelEvent wheel(position, target.mapToGlobal(position), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // QApplication hands a wheel event that was not accepted on to the parents when the event is
  // marked as spontaneous. Without the mark a turn over an option would stop at that option's
  // viewer and the scrolling tests would see no movement.
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::instance()->notify(&target, &wheel);  // sendEvent would clear the flag
}

// The number of sentences sets the height of the text: the tests take 1 for a text that fits and
// 40 for one that is taller than the form.
std::string LongText(int sentences) {
  std::string text;
  for (int i = 0; i < sentences; ++i)
    text += "Прочитайте отрывок и укажите, какое из утверждений о нём верно. ";
  return text;
}

// The texts count from 1 while the indices count from 0, so the option at index 8 ends in 9, which
// is also the digit key that chooses it.
std::vector<std::string> Options(int count) {
  std::vector<std::string> options;
  for (int i = 0; i < count; ++i) options.push_back("Вариант ответа " + std::to_string(i + 1));
  return options;
}

}  // namespace

// Each test builds its own question and host, so no answer is carried from one row to the next.
// Most tests compare the State with the expected indices and then let VerifyShowsState compare the
// widgets with the State, which catches a view that writes the answer but does not show it, and
// the reverse.
class TestQuestionFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { EnsureViewClassesRegistered(); }

  // Clicks are a string of (b|c)<index>: a button or a content clicked, in order.
  void clicksWriteTheState_data() {
    QTest::addColumn<bool>("singleChoice");
    QTest::addColumn<QList<int>>("initial");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<int>>("expected");
    // Button 2 makes the State {2}, then button 0 replaces it, leaving {0}.
    QTest::newRow("radio: button 2, then button 0")
        << true << QList<int>{} << QStringLiteral("b2 b0") << QList<int>{0};
    QTest::newRow("radio: content 1 replaces the chosen 2")
        << true << QList<int>{2} << QStringLiteral("c1") << QList<int>{1};
    // A radio button cannot be cleared by clicking it again, unlike a check box; the next row asks
    // the same of the content, which is not a button and needs the rule from the view.
    QTest::newRow("radio: a click on the chosen button keeps it")
        << true << QList<int>{1} << QStringLiteral("b1") << QList<int>{1};
    QTest::newRow("radio: a click on the chosen content keeps it")
        << true << QList<int>{1} << QStringLiteral("c1") << QList<int>{1};
    QTest::newRow("check boxes: content 1 twice")
        << false << QList<int>{} << QStringLiteral("c1 c1") << QList<int>{};
    // The buttons give {0}, then {0, 2}; the click on content 0 then takes out what button 0 had
    // put in, leaving {2}. Button and content therefore have to toggle the same answer.
    QTest::newRow("check boxes: buttons 0 and 2, then content 0")
        << false << QList<int>{} << QStringLiteral("b0 b2 c0") << QList<int>{2};
    QTest::newRow("check boxes: a click removes a chosen option")
        << false << QList<int>{0, 1} << QStringLiteral("b1") << QList<int>{0};
  }
  void clicksWriteTheState() {
    QFETCH(bool, singleChoice);
    QFETCH(QList<int>, initial);
    QFETCH(QString, clicks);
    QFETCH(QList<int>, expected);
    // The initial choice is in the question before the view exists, so the first VerifyShowsState
    // checks that a new view picks up an answer given earlier.
    const auto question =
        MakeTestQuestion("Столица России?", kCapitals, singleChoice, ToIndices(initial));
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400));
    TTestQuestionForm& view = host.view();
    QCOMPARE(qobject_cast<QRadioButton*>(&view.AnswerButton(0)) != nullptr, singleChoice);
    VerifyShowsState(view);

    // Each part is one letter and an index: "b2 b0" gives ('b', 2) and then ('b', 0).
    for (const QString& click : clicks.split(QLatin1Char(' ')))
      ClickOption(view, click.front(), click.mid(1).toInt());

    QCOMPARE(question->State().Indices(), ToIndices(expected));
    VerifyShowsState(view);
  }

  void digitKeys_data() {
    QTest::addColumn<bool>("singleChoice");
    QTest::addColumn<QString>("keys");
    // A host can pass on a key that the view does not take, so the return value matters as much as
    // the State.
    QTest::addColumn<bool>("consumed");  // the last key
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("'2' toggles option 1") << false << QStringLiteral("2") << true << QList<int>{1};
    // Digit d stands for index d - 1. With check boxes the second '2' removes option 1 again; with
    // radio buttons, in the next row, it stays chosen.
    QTest::newRow("'2' twice with check boxes")
        << false << QStringLiteral("22") << true << QList<int>{};
    QTest::newRow("'2' twice with radio buttons")
        << true << QStringLiteral("22") << true << QList<int>{1};
    QTest::newRow("radio: '1' then '2'") << true << QStringLiteral("12") << true << QList<int>{1};
    // '3' would be index 2, one past the last of two options, and '0' would be index -1. Both must
    // be left untaken and change nothing.
    QTest::newRow("'3' with two options") << false << QStringLiteral("3") << false << QList<int>{};
    QTest::newRow("'0'") << false << QStringLiteral("0") << false << QList<int>{};
    QTest::newRow("a letter") << false << QStringLiteral("a") << false << QList<int>{};
  }
  void digitKeys() {
    QFETCH(bool, singleChoice);
    QFETCH(QString, keys);
    QFETCH(bool, consumed);
    QFETCH(QList<int>, expected);
    const auto question = MakeTestQuestion("Выберите.", {"Да", "Нет"}, singleChoice);
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400));
    bool lastConsumed = false;
    for (const QChar key : keys) lastConsumed = SendKey(host.view(), QString(key));
    QCOMPARE(lastConsumed, consumed);
    QCOMPARE(question->State().Indices(), ToIndices(expected));
    VerifyShowsState(host.view());
  }

  // Without a host that forwards keys, a digit typed while the options area has the focus
  // reaches the view by itself, once; Ctrl with a digit is no answer.
  void digitFromTheFocusedOptionsArea() {
    // Check boxes are used on purpose: if the digit were handled twice, the second time would
    // toggle the option off again and the State would be empty instead of {2}.
    const auto question = MakeTestQuestion("Выберите.", kCapitals, false);
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400));
    // The application has no focus widget until one of its windows is active, so the focus check
    // below has to wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&host.window()));
    QCOMPARE(QApplication::focusWidget(), &host.view().Answers());
    QTest::keyClick(&host.view().Answers(), Qt::Key_3, Qt::NoModifier);
    QCOMPARE(question->State().Indices(), std::vector<int32_t>{2});
    // Ctrl with a digit is tried both as a key event sent to the area and through the handler,
    // which must also report it as not taken.
    QTest::keyClick(&host.view().Answers(), Qt::Key_1, Qt::ControlModifier);
    QVERIFY(!SendKey(host.view(), QStringLiteral("1"), Qt::ControlModifier));
    QCOMPARE(question->State().Indices(), std::vector<int32_t>{2});
  }

  void pressOnTheOptionsAreaTakesTheFocus() {
    const auto question = MakeTestQuestion("Выберите.", kCapitals, false);
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400));
    auto* other = new QPushButton(QStringLiteral("Дальше"), &host.window());
    // A child added to a window that is already visible stays hidden until it is shown, and a
    // hidden widget cannot take the focus.
    other->show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window()));
    other->setFocus();
    QWidget& background = *host.view().Answers().widget();
    // The point (3, 3) lies in the margin, since the first button starts at (10, 15), so the press
    // meets the background and no option. The right button must leave the focus where it is.
    QTest::mouseClick(&background, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(QApplication::focusWidget(), other);
    QTest::mouseClick(&background, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(QApplication::focusWidget(), &host.view().Answers());
  }

  void digitScrollsTheOptionIntoView() {
    const auto question = MakeTestQuestion("Выберите.", Options(9), false);
    THostedView<TTestQuestionForm> host(*question, QSize(500, 300));
    QScrollArea& area = host.view().Answers();
    // Without something to scroll, and a start at the top, the check at the end would hold even if
    // the key scrolled nothing.
    QVERIFY(area.verticalScrollBar()->maximum() > 0);
    QCOMPARE(area.verticalScrollBar()->value(), 0);
    QVERIFY(SendKey(host.view(), QStringLiteral("9")));
    // The visible part in the coordinates of the scrolled widget, in which the viewers' geometry
    // is given. Scrolled down by 200, the widget lies at y = -200 in the viewport, so the
    // viewport's corner maps to y = 200.
    const QRect shown(area.widget()->mapFrom(area.viewport(), QPoint(0, 0)),
                      area.viewport()->size());
    QVERIFY(shown.contains(host.view().AnswerViewer(8).geometry()));
  }

  void readOnlyChangesNothing_data() {
    QTest::addColumn<bool>("singleChoice");
    QTest::addColumn<bool>("switchedLive");  // made writable, turned read-only after showing
    QTest::newRow("radio buttons, created read-only") << true << false;
    QTest::newRow("check boxes, created read-only") << false << false;
    QTest::newRow("check boxes, turned read-only after the answer") << false << true;
  }
  void readOnlyChangesNothing() {
    QFETCH(bool, singleChoice);
    QFETCH(bool, switchedLive);
    const auto question = MakeTestQuestion("Выберите.", kCapitals, singleChoice, {1});
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400), !switchedLive);
    TTestQuestionForm& view = host.view();
    if (switchedLive) view.SetReadOnly(true);
    // Taken after the switch to read-only, so that just the attempts below count. Comparing the
    // version as well as the indices also catches a choice that was changed and then changed back.
    const uint64_t version = question->State().Version();

    for (int i = 0; i < view.AnswerCount(); ++i) {
      QVERIFY(!view.AnswerButton(i).isEnabled());
      ClickOption(view, QLatin1Char('b'), i);
      ClickOption(view, QLatin1Char('c'), i);
      QVERIFY(!SendKey(view, QString::number(i + 1)));
    }
    QCOMPARE(question->State().Version(), version);
    QCOMPARE(question->State().Indices(), std::vector<int32_t>{1});
    VerifyShowsState(view);
  }

  // A screen reader reads each button as its option's text in one line, in option order, and as
  // a radio button or a check box as the question is single-choice or not.
  void buttonsAreNamedAfterTheirOptions_data() {
    QTest::addColumn<bool>("singleChoice");
    QTest::newRow("radio buttons") << true;
    QTest::newRow("check boxes") << false;
  }
  void buttonsAreNamedAfterTheirOptions() {
    QFETCH(bool, singleChoice);
    // The second option has a line break, which must become a space in the spoken name, and the
    // third is empty and must give an empty name.
    const auto question =
        MakeTestQuestion("Выберите.", {"Москва", "Нижний\rНовгород", ""}, singleChoice);
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400));
    TTestQuestionForm& view = host.view();
    const QStringList expected = {QStringLiteral("Москва"), QStringLiteral("Нижний Новгород"),
                                  QString()};
    for (int i = 0; i < view.AnswerCount(); ++i) {
      QCOMPARE(AccessibleTextOf(view.AnswerButton(i)), expected[i]);
      QCOMPARE(AccessibleRoleOf(view.AnswerButton(i)),
               singleChoice ? QAccessible::RadioButton : QAccessible::CheckBox);
    }
  }

  // Assistive technology sees which option is chosen and chooses one by toggling its button, as
  // a click does: a single choice moves, a multiple choice adds.
  void buttonsTellAndTakeTheChoiceThroughAccessibility_data() {
    QTest::addColumn<bool>("singleChoice");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("radio buttons") << true << QList<int>{2};
    QTest::newRow("check boxes") << false << QList<int>{0, 2};
  }
  void buttonsTellAndTakeTheChoiceThroughAccessibility() {
    QFETCH(bool, singleChoice);
    QFETCH(QList<int>, expected);
    const auto question = MakeTestQuestion("Столица России?", kCapitals, singleChoice, {0});
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400));
    TTestQuestionForm& view = host.view();
    // Asks for the interface afresh on each call, so state() tells how the button is at that
    // moment. Qt owns the interfaces, so the test does not delete them.
    const auto face = [&](int i) {
      return QAccessible::queryAccessibleInterface(&view.AnswerButton(i));
    };
    QVERIFY(face(0) && face(2));
    QVERIFY(face(0)->state().checkable);
    QVERIFY(face(0)->state().checked);
    QVERIFY(!face(2)->state().checked);

    QAccessibleActionInterface* actions = face(2)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(question->State().Indices(), ToIndices(expected));
    // Option 0 was chosen at the start. Choosing option 2 takes the choice away from it with radio
    // buttons and leaves it checked with check boxes.
    QCOMPARE(face(0)->state().checked, !singleChoice);
    QVERIFY(face(2)->state().checked);
    VerifyShowsState(view);
  }

  // Options lie one under the other: viewers at left 35 as wide as the area allows (the scroll
  // bar's width kept free) and as tall as their content, buttons 20 wide at left 10 at the same
  // top, 15 pixels between options and around them.
  void optionsArePlacedUnderEachOther() {
    // The tall option stands in the middle, so the place of the third one shows whether its real
    // height was counted.
    const auto question = MakeTestQuestion("Выберите.", {"Один", LongText(6), "Три"}, false);
    THostedView<TTestQuestionForm> host(*question, QSize(600, 500));
    TTestQuestionForm& view = host.view();
    const int barWidth = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int top = 15;
    for (int i = 0; i < view.AnswerCount(); ++i) {
      TPaperViewer& viewer = view.AnswerViewer(i);
      const QRect button = view.AnswerButton(i).geometry();
      // The 45 is the left edge of 35 plus 10 kept free on the right. With a scroll bar 16 wide,
      // the viewer would be 600 - 16 - 45 = 539 wide.
      QCOMPARE(viewer.geometry(), QRect(35, top, 600 - barWidth - 45, viewer.ContentHeight()));
      QCOMPARE(button.topLeft(), QPoint(10, top));
      QCOMPARE(button.width(), 20);
      // The taller of button and viewer sets the row. If both rows were 20 high, the tops would
      // run 15, 50, 85. After the last option the added 15 is the bottom margin, so `top` ends as
      // the height of the whole content.
      top += std::max(button.height(), viewer.height()) + 15;
    }
    QVERIFY(view.AnswerViewer(1).height() > 3 * view.AnswerViewer(0).height());
    QCOMPARE(view.Answers().widget()->height(), top);
  }

  void textAndOptionsShareTheForm_data() {
    QTest::addColumn<int>("sentences");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a short text is shown whole on top") << 1 << 3 << QStringLiteral("text whole");
    QTest::newRow("a tall text leaves the options their height")
        << 40 << 2 << QStringLiteral("options whole");
    QTest::newRow("a tall text and many options share half and half")
        << 40 << 20 << QStringLiteral("half");
  }
  void textAndOptionsShareTheForm() {
    QFETCH(int, sentences);
    QFETCH(int, options);
    QFETCH(QString, expected);
    const auto question = MakeTestQuestion(LongText(sentences), Options(options), false);
    const int width = 600;
    const int height = 401;  // odd: half is rounded down
    THostedView<TTestQuestionForm> host(*question, QSize(width, height));
    TTestQuestionForm& view = host.view();
    const QRect paper = view.QuestionPaper().geometry();
    const QRect area = view.Answers().geometry();
    // The height of all options together, whether or not the area shows them all.
    const int needed = view.Answers().widget()->height();
    QCOMPARE(paper.top(), 0);
    QCOMPARE(paper.width(), width);
    QCOMPARE(area.width(), width);
    // QRect::bottom() is top + height - 1, so the first row below the paper is one further.
    QCOMPARE(area.top(), paper.bottom() + 1);
    QCOMPARE(area.bottom(), height - 1);
    if (expected == QLatin1String("text whole")) {
      QCOMPARE(paper.height(), view.ContentHeight());
      QVERIFY(area.height() >= needed);
    } else {
      QVERIFY(view.ContentHeight() > paper.height());
      // In the half case the area gets 401 / 2 = 200 pixels and the text the other 201. Otherwise
      // the options get just what they need, which must not be more than that half.
      QCOMPARE(area.height(), expected == QLatin1String("half") ? height / 2 : needed);
      QVERIFY(area.height() <= height / 2);
    }
  }

  // Turns over an option; the text is short, so the form's own rule has nothing to scroll.
  void wheelMovesTheOptionsByFortyPixels_data() {
    QTest::addColumn<int>("options");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("expected");
    QTest::newRow("one notch down") << 20 << QList<int>{-120} << 40;
    QTest::newRow("two notches down, one up") << 20 << QList<int>{-120, -120, 120} << 40;
    // Each event is converted by itself: 121 * 40 / 120 is 40.33 and gives 40, and 2 * 40 / 120 is
    // 0.67 and gives 0. Adding the deltas first would give 41, and rounding each one up would give
    // 42.
    QTest::newRow("a fine turn truncates toward zero") << 20 << QList<int>{-121, -2} << 40;
    QTest::newRow("options that fit do not move") << 2 << QList<int>{-120} << 0;
  }
  void wheelMovesTheOptionsByFortyPixels() {
    QFETCH(int, options);
    QFETCH(QList<int>, deltas);
    QFETCH(int, expected);
    const auto question = MakeTestQuestion("Выберите.", Options(options), false);
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400));
    QScrollBar& bar = *host.view().Answers().verticalScrollBar();
    QCOMPARE(bar.isVisible(), options > 2);
    // The turn is sent to an option's viewer and not to the area, so it has to travel up from
    // there, as it does under a real mouse.
    for (const int delta : deltas) SendWheel(host.view().AnswerViewer(1), delta);
    QCOMPARE(bar.value(), expected);
    QCOMPARE(host.view().QuestionPaper().ScrollPosition(), 0);
  }

  // Options that fit leave the turn to the form, which gives it to the question text.
  void wheelOverFittingOptionsScrollsTheText() {
    const auto question = MakeTestQuestion(LongText(40), {"Да", "Нет"}, false);
    THostedView<TTestQuestionForm> host(*question, QSize(600, 400));
    TTestQuestionForm& view = host.view();
    // This is what sends the turn to the text: with any room to scroll, the options would take it
    // themselves.
    QCOMPARE(view.Answers().verticalScrollBar()->maximum(), 0);
    SendWheel(view.AnswerViewer(0), -120);
    QCOMPARE(view.QuestionPaper().ScrollPosition(), 40);
    SendWheel(view.QuestionPaper(), 120);
    QCOMPARE(view.QuestionPaper().ScrollPosition(), 0);
  }

  // At a size a student meets, every option is visible without scrolling and nothing overlaps.
  void realisticScreens_data() {
    QTest::addColumn<bool>("singleChoice");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("radio buttons") << true << QStringLiteral("TestQuestionForm-radio");
    QTest::newRow("check boxes") << false << QStringLiteral("TestQuestionForm-checkboxes");
  }
  void realisticScreens() {
    QFETCH(bool, singleChoice);
    QFETCH(QString, screenshot);
    const auto question = MakeTestQuestion(
        "Какие из перечисленных городов были столицами России в разные периоды её истории? "
        "Отметьте все верные варианты.",
        {"Москва", "Санкт-Петербург",
         "Владимир — столица Северо-Восточной Руси с середины XII века до начала XIV века, "
         "когда великие князья ещё жили в нём",
         "Новгород", "Казань"},
        singleChoice, {1});
    THostedView<TTestQuestionForm> host(*question, QSize(800, 500));
    TTestQuestionForm& view = host.view();
    QVERIFY(!view.Answers().verticalScrollBar()->isVisible());
    // No mapping is needed here, unlike in the digit test: with no scroll bar shown the content is
    // not scrolled, so its coordinates match the viewport's.
    const QRect shown = view.Answers().viewport()->rect();
    for (int i = 0; i < view.AnswerCount(); ++i) {
      // A button can be taller than a one-line content, so the two are joined into one rectangle
      // before rows are tested for being visible and apart.
      const QRect option = view.AnswerViewer(i).geometry().united(view.AnswerButton(i).geometry());
      QVERIFY(shown.contains(option));
      if (i > 0) {
        const QRect previous =
            view.AnswerViewer(i - 1).geometry().united(view.AnswerButton(i - 1).geometry());
        QVERIFY(previous.bottom() < option.top());
      }
    }
    SaveScreenshot(host.window(), screenshot);
  }
};

KV_UI_TEST(TestQuestionFormTest);

}  // namespace kv::test

#include "TestQuestionFormTest.moc"
