// The question browser: what it returns for each way of closing it, where it lands, which line
// it shows on opening, how its lines are drawn and that they cannot be selected.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include "persist/Cp1251.h"
#include "support/Screenshot.h"
#include "support/UiTestMain.h"
#include "windows/QuestionBrowserForm.h"

namespace kv::test {

namespace {

// Two kinds of test live here. Some go through Browse, which runs the modal BrowseQuestions and
// lets a callback act on the open form; these copy what they need into locals and assert after the
// browser has closed. The others build a TQuestionBrowserForm directly, fill it with SetLines and,
// where mouse, keys or painting matter, show it and wait for exposure first. Helpers find the list
// by object name, work in its viewport's coordinates and judge painted lines by reading pixels
// against a white background.
const QRect kDesignRect(120, 90, TQuestionBrowserForm::DesignWidth,
                        TQuestionBrowserForm::DesignHeight);

// `count` lines "Вопрос номер <n>", those at the `answered` positions marked answered.
std::vector<TBrowsedQuestion> NumberedLines(int count, const std::set<int>& answered = {}) {
  std::vector<TBrowsedQuestion> lines;
  for (int i = 0; i < count; ++i) {
    // Positions in `answered` count from 0 while the text counts from 1, so {0} marks the line
    // "Вопрос номер 1". Positions at or beyond `count` match no line and have no effect.
    lines.push_back(
        {Cp1251::FromUtf8("Вопрос номер " + std::to_string(i + 1)), answered.count(i) > 0});
  }
  return lines;
}

struct TBrowseRun {
  // Stays false when the active modal widget is missing or of another class at the moment the
  // timer fires; ClosedByAction then fails the test even if the result happens to look right.
  bool opened = false;     // the browser was found open and handed to the action
  bool timed_out = false;  // the action left it open and the watchdog closed it
  // Starts at -2 because -1 is a real result, the one for closing without a choice.
  int chosen = -2;         // what BrowseQuestions returned

  // The action closed the browser itself.
  bool ClosedByAction() const { return opened && !timed_out; }
};

// Runs BrowseQuestions and, once the modal browser is open, hands it to `act`, which is to close
// it (a watchdog closes a browser left open, so a broken test fails instead of hanging).
TBrowseRun Browse(const std::vector<TBrowsedQuestion>& lines, int current,
                  const std::function<void(TQuestionBrowserForm&)>& act,
                  const QRect& rect = kDesignRect) {
  TBrowseRun run;
  // Queued before BrowseQuestions is called, because that call blocks until the browser closes;
  // the zero timer fires from the event loop running inside it. The lambda captures by reference,
  // so it relies on Browse still being on the stack when it runs.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TQuestionBrowserForm*>(QApplication::activeModalWidget());
    if (!form) return;
    run.opened = true;
    act(*form);
  });
  // A local timer rather than a static single shot: once the browser has closed in time, the timer
  // is destroyed on return, so no late timeout can write to `run` or close a later test's window.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&run] {
    run.timed_out = true;
    // Closing whichever modal widget is active ends the blocking call even when the callback found
    // no browser to act on.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  watchdog.start(10000);
  run.chosen = BrowseQuestions(rect, lines, current, nullptr);
  return run;
}

// findChild gives null when no child has this name and type, and the helpers below use the result
// unchecked, so the name has to match the one the form gives its list.
QTreeWidget* List(TQuestionBrowserForm& form) {
  return form.findChild<QTreeWidget*>(QStringLiteral("lvQuestions"));
}

QPoint LineCentre(TQuestionBrowserForm& form, int row) {
  // visualItemRect is in viewport coordinates, which is why mouse events aimed at this point go to
  // the viewport and not to the list. The row must exist, and nothing here scrolls: a line out of
  // view gives a point outside the viewport.
  QTreeWidget* list = List(form);
  return list->visualItemRect(list->topLevelItem(row)).center();
}

void ClickLine(TQuestionBrowserForm& form, int row) {
  QTest::mouseClick(List(form)->viewport(), Qt::LeftButton, Qt::NoModifier, LineCentre(form, row));
}

// Moves the mouse onto the line. It first goes to the list's corner, since a move to where the
// mouse already rests (as a previous test left it) reaches no widget.
void HoverLine(TQuestionBrowserForm& form, int row) {
  QTest::mouseMove(List(form)->viewport(), QPoint(0, 0));
  QTest::mouseMove(List(form)->viewport(), LineCentre(form, row));
}

// The darkest pixel (least sum of channels) of the image within `area`: on the list's white
// background, a fully covered pixel of the text, so the colour the text was written in.
QColor DarkestPixel(const QImage& image, const QRect& area, QPoint* at = nullptr) {
  // Starting from white, with a channel sum of 765, means an area without ink returns white and
  // leaves `at` untouched. Pixels blended with the background at glyph edges have a higher sum
  // than the pure colour, so they lose to it: pure blue sums to 255, half-blended blue to about
  // 510.
  QColor darkest = Qt::white;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.red() + pixel.green() + pixel.blue() <
          darkest.red() + darkest.green() + darkest.blue()) {
        darkest = pixel;
        if (at) *at = QPoint(x, y);
      }
    }
  }
  return darkest;
}

bool CloseTo(const QColor& actual, const QColor& expected, int tolerance = 40) {
  // The tolerance is inclusive and applies to each channel alone. The four line colours differ
  // from one another by at least 128 in some channel, more than twice the default 40, so no pixel
  // can pass for two of them.
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The longest horizontal run of pixels in `area` that are not the background: an underline
// spans the text, no letter of the lines' font does.
int LongestInkRun(const QImage& image, const QRect& area) {
  int longest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    int run = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
      // A background pixel resets the run, and so does each new row, so only unbroken horizontal
      // ink counts: three ink pixels, a white one and two more give 3. The comparison is exact, so
      // faintly tinted edge pixels count as ink.
      run = image.pixelColor(x, y) == QColor(Qt::white) ? 0 : run + 1;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

// The first column of `area` that holds anything but the background, relative to its left edge;
// -1 when there is none.
int InkLeft(const QImage& image, const QRect& area) {
  // Columns form the outer loop, so the first hit is the leftmost ink whatever its height. With an
  // area starting at x = 10 and the first ink at x = 13 the result is 3.
  for (int x = area.left(); x <= area.right(); ++x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (image.pixelColor(x, y) != QColor(Qt::white)) return x - area.left();
    }
  }
  return -1;
}

// Where the ink of `text` begins when written at the left edge: the first glyph's bearing.
int InkLeftOfText(const QString& text, const QFont& font) {
  QImage image(400, 40, QImage::Format_ARGB32);
  // A new QImage has undefined contents, and InkLeft takes everything but opaque white for ink, so
  // the fill has to come before the drawing.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // Only the left edge is measured, so text wider than the 400 pixel image may be cut off on the
  // right without changing the result.
  painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter.end();
  return InkLeft(image, image.rect());
}

QString ColorName(const QColor& color) {
  return QStringLiteral("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

}  // namespace

class QuestionBrowserFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after every test and every data row, failed ones included. The tool tip belongs to the
  // application and not to a form, so one left showing could be taken for the next row's.
  void cleanup() { QToolTip::hideText(); }

  void closingWithoutChoosingReturnsMinusOne_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("btnClose") << QStringLiteral("btnClose");
    QTest::newRow("click below the lines, then Escape") << QStringLiteral("below");
  }
  void closingWithoutChoosingReturnsMinusOne() {
    QFETCH(QString, how);
    // Begins as true so that the rows which never click below the lines pass the check on it.
    bool stayed_open = true;
    // The current position is 1, so a browser that returned the current line on being dismissed
    // would give 1 and not -1.
    const TBrowseRun run = Browse(NumberedLines(3, {0}), 1, [&](TQuestionBrowserForm& form) {
      if (how == QStringLiteral("btnClose")) {
        QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
        // The click has already closed the form, so no Escape is sent after it.
        return;
      }
      if (how == QStringLiteral("below")) {
        QWidget* viewport = List(form)->viewport();
        // Three lines do not fill the list at its design height, so a point 5 pixels above the
        // viewport's bottom edge lies on no line.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, viewport->height() - 5));
        stayed_open = form.isVisible() && form.ChosenPosition() == -1;
      }
      // The key goes to the widget that holds the focus, as a real keystroke would, so the test
      // also covers Escape reaching the form from a child; the form itself is used only when
      // nothing has focus.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form,
                      Qt::Key_Escape);
    });
    QVERIFY(run.ClosedByAction());
    QVERIFY(stayed_open);
    QCOMPARE(run.chosen, -1);
  }

  void clickOnALineReturnsItsPosition_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("clicked");
    QTest::newRow("first line") << 10 << 4 << 0;
    QTest::newRow("middle line, answered") << 10 << 4 << 2;
    QTest::newRow("last line") << 10 << 4 << 9;
    QTest::newRow("the current line") << 10 << 4 << 4;
    QTest::newRow("near the current one in a long list") << 200 << 150 << 151;
  }
  void clickOnALineReturnsItsPosition() {
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, clicked);
    const TBrowseRun run = Browse(NumberedLines(count, {1, 2, 3}), current,
                                  [&](TQuestionBrowserForm& form) { ClickLine(form, clicked); });
    QVERIFY(run.ClosedByAction());
    QCOMPARE(run.chosen, clicked);
  }

  void currentLineIsInViewWhenTheListOpens_data() {
    QTest::addColumn<int>("current");
    QTest::newRow("first") << 0;
    QTest::newRow("150 of 200") << 150;
    QTest::newRow("last") << 199;
  }
  void currentLineIsInViewWhenTheListOpens() {
    QFETCH(int, current);
    QRect line;
    QRect visible;
    const TBrowseRun run = Browse(NumberedLines(200), current, [&](TQuestionBrowserForm& form) {
      QTreeWidget* list = List(form);
      line = list->visualItemRect(list->topLevelItem(current));
      visible = list->viewport()->rect();
      form.reject();
    });
    // Checked before the rectangles, which are still default-constructed if the callback never
    // ran.
    QVERIFY(run.ClosedByAction());
    // The whole line has to fit in the viewport; one cut by the top or bottom edge fails.
    QVERIFY2(visible.contains(line), qPrintable(QStringLiteral("line %1 at y %2..%3, view 0..%4")
                                                    .arg(current)
                                                    .arg(line.top())
                                                    .arg(line.bottom())
                                                    .arg(visible.bottom())));
  }

  void formLandsExactlyOnTheRectangle_data() {
    QTest::addColumn<QRect>("rect");
    QTest::newRow("design size") << kDesignRect;
    QTest::newRow("narrow and tall") << QRect(400, 60, 300, 520);
    QTest::newRow("wide and low") << QRect(10, 300, 700, 200);
  }
  void formLandsExactlyOnTheRectangle() {
    QFETCH(QRect, rect);
    QRect geometry, frame, panel, title, list, button;
    int column = 0;
    int list_client = 0;
    const TBrowseRun run = Browse(
        NumberedLines(5), 0,
        [&](TQuestionBrowserForm& form) {
          geometry = form.geometry();
          frame = form.frameGeometry();
          panel = form.findChild<QWidget*>(QStringLiteral("pnlQuestions"))->geometry();
          title = form.findChild<QLabel*>(QStringLiteral("Label1"))->geometry();
          QTreeWidget* tree = List(form);
          list = tree->geometry();
          // Taken from the full width less both frames, not from the viewport, whose width shrinks
          // when a vertical scroll bar is showing.
          list_client = tree->width() - 2 * tree->frameWidth();
          column = tree->columnWidth(0);
          button = form.findChild<QToolButton*>(QStringLiteral("btnClose"))->geometry();
          form.reject();
        },
        rect);
    QVERIFY(run.ClosedByAction());
    QCOMPARE(geometry, rect);
    // Frame and client rectangles being equal means the window has no border or title bar of its
    // own.
    QCOMPARE(frame, rect);
    QCOMPARE(panel, QRect(QPoint(0, 0), rect.size()));
    // The close button keeps its design distances to the right and bottom edges
    // (415,293 in a 495 x 323 form).
    QCOMPARE(button, QRect(rect.width() - 80, rect.height() - 30, 75, 23));
    QCOMPARE(title.height(), 18);
    // QRect's bottom() is the last row inside the rectangle, so adding 1 means the list touches
    // the title with no gap.
    QCOMPARE(list.top(), title.bottom() + 1);
    QCOMPARE(list.width(), title.width());
    QVERIFY(list.bottom() < button.top());
    // The column leaves the width of a vertical scroll bar free whether or not a bar is showing.
    QCOMPARE(column, list_client - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  }

  void linesAreNumberedFromOneAndConvertedFrom1251() {
    TQuestionBrowserForm form;
    // The second text has a dash and a "ё", which code page 1251 keeps outside its unbroken А to я
    // range, so a conversion by a plain offset would fail on them.
    form.SetLines({{Cp1251::FromUtf8("Сколько будет 2 + 2?"), false},
                   {Cp1251::FromUtf8("Столица Франции — ёмкий вопрос"), true}});
    QTreeWidget* list = List(form);
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("1. Сколько будет 2 + 2?"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("2. Столица Франции — ёмкий вопрос"));
    QCOMPARE(list->isHeaderHidden(), true);
    // The header text is set even though the header is hidden.
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Обзор вопросов"));
  }

  void lineColourFollowsHoverCurrentAndAnswered_data() {
    QTest::addColumn<bool>("hot");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QColor>("color");
    const QColor blue(0, 0, 255), maroon(128, 0, 0), grey(128, 128, 128), black(0, 0, 0);
    // The rows fix the precedence: hover beats current, current beats answered, and only a line
    // with none of the three is black.
    QTest::newRow("plain") << false << false << false << black;
    QTest::newRow("answered") << false << false << true << grey;
    QTest::newRow("current") << false << true << false << maroon;
    QTest::newRow("current and answered") << false << true << true << maroon;
    QTest::newRow("hovered") << true << false << false << blue;
    QTest::newRow("hovered, current and answered") << true << true << true << blue;
  }
  void lineColourFollowsHoverCurrentAndAnswered() {
    QFETCH(bool, hot);
    QFETCH(bool, current);
    QFETCH(bool, answered);
    QFETCH(QColor, color);
    QCOMPARE(TQuestionLineDelegate::LineColor(hot, current, answered), color);
  }

  // Line 0 plain, 1 answered, 2 current, 3 answered and under the mouse.
  void paintedLinesCarryTheirColours() {
    TQuestionBrowserForm form;
    form.PlaceOn(kDesignRect);
    form.SetLines(NumberedLines(6, {1, 3}));
    form.SetCurrentPosition(2);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    HoverLine(form, 3);
    // Confirms the hover before anything is painted, so a mouse move that was lost fails here and
    // not as a wrong colour later.
    QCOMPARE(form.LineDelegate()->HotRow(), 3);

    QTreeWidget* list = List(form);
    // Grabbing the viewport, not the list, keeps the image in the same coordinates as
    // visualItemRect.
    const QImage image = list->viewport()->grab().toImage();
    const QColor expected[] = {{0, 0, 0}, {128, 128, 128}, {128, 0, 0}, {0, 0, 255}};
    for (int row = 0; row < 4; ++row) {
      const QRect line = list->visualItemRect(list->topLevelItem(row));
      QPoint at;
      const QColor ink = DarkestPixel(image, line, &at);
      QVERIFY2(CloseTo(ink, expected[row]),
               qPrintable(QStringLiteral("line %1: ink %2, expected %3")
                              .arg(row)
                              .arg(ColorName(ink), ColorName(expected[row]))));
      // The text starts 2 pixels in from the line's left edge.
      QFont font = list->font();
      // The reference text must be underlined like the painted one, since an underline can start
      // to the left of the first glyph's ink.
      font.setUnderline(row == 3);
      // If the first glyph's own ink begins 1 pixel in, the line's ink is expected at 3.
      QCOMPARE(InkLeft(image, line), 2 + InkLeftOfText(list->topLevelItem(row)->text(0), font));
      const int run = LongestInkRun(image, line);
      if (row == 3) {
        // The limits of 60 and 20 lie well apart, so small differences in font rendering do not
        // turn a letter's stroke into an underline or the reverse.
        QVERIFY2(run > 60, qPrintable(QStringLiteral("no underline: longest run %1").arg(run)));
      } else {
        QVERIFY2(run < 20,
                 qPrintable(QStringLiteral("line %1 underlined: run %2").arg(row).arg(run)));
      }
    }
  }

  void mouseOverALineShowsTheHandCursor() {
    TQuestionBrowserForm form;
    form.PlaceOn(kDesignRect);
    form.SetLines(NumberedLines(3));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* viewport = List(form)->viewport();

    HoverLine(form, 1);
    QCOMPARE(form.LineDelegate()->HotRow(), 1);
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);

    // The mouse stays inside the viewport but leaves the lines, so the hot row and the cursor must
    // reset without the mouse leaving the list.
    QTest::mouseMove(viewport, QPoint(20, viewport->height() - 5));
    QCOMPARE(form.LineDelegate()->HotRow(), -1);
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
  }

  void linesCannotBeSelected_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("arrow keys") << QStringLiteral("keys");
    QTest::newRow("Ctrl+A") << QStringLiteral("ctrl+a");
    QTest::newRow("mouse click") << QStringLiteral("click");
    QTest::newRow("item setSelected") << QStringLiteral("item");
    QTest::newRow("selection model") << QStringLiteral("model");
  }
  void linesCannotBeSelected() {
    QFETCH(QString, how);
    TQuestionBrowserForm form;
    form.PlaceOn(kDesignRect);
    form.SetLines(NumberedLines(5));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTreeWidget* list = List(form);
    list->setFocus();

    if (how == QStringLiteral("keys")) {
      // Down moves the current item, Shift+Down would extend a selection, and Space would select
      // the current item in an ordinary list.
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
      QTest::keyClick(list, Qt::Key_Space);
    } else if (how == QStringLiteral("ctrl+a")) {
      QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    } else if (how == QStringLiteral("click")) {
      // The click also chooses the line and closes the form; the selection must stay empty.
      ClickLine(form, 1);
    } else if (how == QStringLiteral("item")) {
      // This way and the selection model below bypass mouse and keyboard handling, so a list that
      // merely ignored input would not pass.
      list->topLevelItem(4)->setSelected(true);
    } else {
      list->selectionModel()->select(list->model()->index(2, 0),
                                     QItemSelectionModel::ClearAndSelect);
    }
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(list->selectedItems().isEmpty());
  }

  void toolTipShowsTheWholeTextOnlyWhenTheLineDoesNotFit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tip");
    QTest::newRow("short") << QStringLiteral("Короткий вопрос") << false;
    // Eight repeats of 21 characters give 168, ending in a space that the tip must keep: with the
    // "1. " prefix it is 171 characters long.
    QTest::newRow("long") << QStringLiteral("Очень длинный вопрос ").repeated(8) << true;
  }
  void toolTipShowsTheWholeTextOnlyWhenTheLineDoesNotFit() {
    QFETCH(QString, text);
    QFETCH(bool, tip);
    TQuestionBrowserForm form;
    form.PlaceOn(kDesignRect);
    form.SetLines({{Cp1251::FromUtf8(text.toStdString()), false}});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* viewport = List(form)->viewport();
    const QPoint at = LineCentre(form, 0);
    // Sending the event directly avoids waiting for the hover delay, and since sendEvent returns
    // after delivery, the tip can be checked at once. The event takes both the local and the
    // global position.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    QCOMPARE(QToolTip::isVisible(), tip);
    if (tip) QCOMPARE(QToolTip::text(), QStringLiteral("1. ") + text);
  }

  void screenshot() {
    const char* texts[] = {
        "Какой газ преобладает в атмосфере Земли?",
        "Сколько будет 56 : 8?",
        "Укажите столицу Австралии.",
        "Расположите планеты Солнечной системы в порядке удаления от Солнца.",
        "Кто написал роман «Война и мир»?",
        "Сопоставьте химические элементы и их символы.",
        "Чему равна сумма углов треугольника?",
        "Распределите животных по классам: млекопитающие, птицы, рыбы.",
        "В каком году был основан Санкт-Петербург?",
        "Какое из чисел является простым: 21, 27, 29, 33?",
        "Переведите на русский язык слово «knowledge».",
        "Как называется самая длинная река Европы?",
        "Укажите единицу измерения силы тока в системе СИ.",
        "Что изучает наука ботаника?",
        ("Вычислите площадь квадрата со стороной 12 см и запишите ответ в квадратных "
         "сантиметрах без единиц измерения."),  // one text: clang asks for the parentheses
    };
    std::vector<TBrowsedQuestion> lines;
    const std::set<int> answered{0, 1, 2, 4, 7};
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
      lines.push_back({Cp1251::FromUtf8(texts[i]), answered.count(i) > 0});
    }
    QString path;
    int hot = -1;
    const TBrowseRun run = Browse(lines, 5, [&](TQuestionBrowserForm& form) {
      HoverLine(form, 8);
      hot = form.LineDelegate()->HotRow();
      // Taken after the hover and before reject, while the form is still on screen.
      path = SaveScreenshot(form, QStringLiteral("question_browser"));
      form.reject();
    });
    QVERIFY(run.ClosedByAction());
    QCOMPARE(hot, 8);
    // An empty path is taken as a screenshot that was not saved.
    QVERIFY(!path.isEmpty());
  }
};

KV_UI_TEST(QuestionBrowserFormTest);

}  // namespace kv::test

#include "QuestionBrowserFormTest.moc"
