// The paper viewer's scrolling (line, page, thumb and end rules, the wheel, the scroll bar that
// shows only when needed), its content clicks, mouse listeners, focus and resizing.
#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include "PaperViewerFixtures.h"
#include "support/UiTestMain.h"
#include "views/PaperViewer.h"

namespace kv::test {

namespace {

constexpr int kLines = 20;

// kLines lines "line 0" ... "line 19" (no line feed after the last). With the default margin and
// spacing of 2, line k starts at 2 + k * (height + 2).
void FillLines(TPaperViewer& viewer) {
  for (int i = 0; i < kLines; ++i) {
    if (i > 0) AddLineFeed(viewer.Paper());
    AddText(viewer.Paper(), "line " + std::to_string(i));
  }
}

int TextHeight() {
  const TPaperViewer viewer;
  return Metrics(viewer).height();
}
int LineTop(int line) { return 2 + line * (TextHeight() + 2); }
// A page that ends in the middle of line 3.
int Page() { return LineTop(3) + TextHeight() / 2; }
int End() { return LineTop(kLines - 1) + TextHeight() + 2 - Page(); }

QScrollBar& ScrollBarOf(TPaperViewer& viewer) {
  return *viewer.findChild<QScrollBar*>(QStringLiteral("ScrollBar"));
}

bool SendWheel(QWidget& target, QPoint at, int delta) {
  QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&target, &event);
  return event.isAccepted();
}

// Writes down what the viewer tells its listeners, in order, into a log shared with the test.
class TRecordingListener : public IPaperViewerMouseListener {
 public:
  TRecordingListener(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
  virtual ~TRecordingListener() = default;

  void MouseDown(TPaperViewer&, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                 int y) override {
    log_ << QString("%1 down %2 %3 %4,%5").arg(name_).arg(button).arg(shift).arg(x).arg(y);
  }
  void MouseMove(TPaperViewer&, Qt::KeyboardModifiers shift, int x, int y) override {
    log_ << QString("%1 move %2 %3,%4").arg(name_).arg(shift).arg(x).arg(y);
  }
  void MouseUp(TPaperViewer&, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
               int y) override {
    log_ << QString("%1 up %2 %3 %4,%5").arg(name_).arg(button).arg(shift).arg(x).arg(y);
  }

 private:
  QString name_;
  QStringList& log_;
};

}  // namespace

class PaperViewerScrollTest : public QObject {
  Q_OBJECT

 private slots:
  // Where a line up or line down lands, called directly and through the scroll bar's arrows.
  void lineScrollingLands_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("expected");
    const int h = TextHeight();
    const int page = Page();
    QTest::newRow("up from the top margin") << 1 << false << 0;
    QTest::newRow("up from the first line's top") << LineTop(0) << false << 0;
    QTest::newRow("up from inside line 1") << LineTop(1) + 1 << false << LineTop(1);
    QTest::newRow("up from inside line 3") << LineTop(3) + 3 << false << LineTop(3);
    QTest::newRow("up from line 3's top") << LineTop(3) << false << LineTop(2);
    QTest::newRow("up from the gap above line 3") << LineTop(3) - 1 << false << LineTop(2);
    QTest::newRow("down from 0: line 3 ends at the edge") << 0 << true << LineTop(3) + h - page;
    QTest::newRow("down when line 3 ends at the edge: line 4")
        << LineTop(3) + h - page << true << LineTop(4) + h - page;
    QTest::newRow("down from the gap above line 4: line 4")
        << LineTop(4) - page << true << LineTop(4) + h - page;
    QTest::newRow("down when the last line ends at the edge: the end")
        << LineTop(kLines - 1) + h - page << true << End();
    QTest::newRow("down at the end stays") << End() << true << End();
  }
  void lineScrollingLands() {
    QFETCH(int, offset);
    QFETCH(bool, down);
    QFETCH(int, expected);
    TPaperViewer viewer;
    viewer.resize(300, Page());
    FillLines(viewer);
    QCOMPARE(viewer.ViewportRect().height(), Page());
    QCOMPARE(viewer.ContentHeight() - Page(), End());

    viewer.SetScrollPosition(offset);
    QCOMPARE(viewer.ScrollPosition(), offset);
    down ? viewer.ScrollLineDown() : viewer.ScrollLineUp();
    QCOMPARE(viewer.ScrollPosition(), expected);

    viewer.SetScrollPosition(offset);
    ScrollBarOf(viewer).triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                           : QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(viewer.ScrollPosition(), expected);
    QCOMPARE(ScrollBarOf(viewer).value(), expected);
  }

  // Pages are the client height; top and bottom are the ends; positions stay in the range; the
  // bar's page, end and thumb actions do the same.
  void pagesEndsAndTheThumb() {
    TPaperViewer viewer;
    viewer.resize(300, Page());
    FillLines(viewer);
    const int page = Page();
    viewer.ScrollPageDown();
    QCOMPARE(viewer.ScrollPosition(), page);
    viewer.ScrollPageDown();
    QCOMPARE(viewer.ScrollPosition(), 2 * page);
    viewer.ScrollPageUp();
    QCOMPARE(viewer.ScrollPosition(), page);
    viewer.ScrollToBottom();
    QCOMPARE(viewer.ScrollPosition(), End());
    viewer.ScrollPageDown();
    QCOMPARE(viewer.ScrollPosition(), End());
    viewer.ScrollToTop();
    QCOMPARE(viewer.ScrollPosition(), 0);
    viewer.ScrollPageUp();
    QCOMPARE(viewer.ScrollPosition(), 0);
    viewer.SetScrollPosition(-5);
    QCOMPARE(viewer.ScrollPosition(), 0);
    viewer.SetScrollPosition(1000000);
    QCOMPARE(viewer.ScrollPosition(), End());

    QScrollBar& bar = ScrollBarOf(viewer);
    viewer.ScrollToTop();
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(viewer.ScrollPosition(), page);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(viewer.ScrollPosition(), End());
    bar.setSliderPosition(123);  // dragging the thumb
    QCOMPARE(viewer.ScrollPosition(), 123);
  }

  // The bar shows only when the content is taller than the page, and then takes its width from
  // the viewport; the lines are as wide either way (its width is always reserved).
  void theScrollBarShowsOnlyWhenNeeded() {
    QWidget host;
    auto* viewer = new TPaperViewer(&host);
    viewer->resize(300, Page());
    FillLines(*viewer);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QScrollBar& bar = ScrollBarOf(*viewer);
    const int extent = viewer->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QVERIFY(bar.isVisible());
    QCOMPARE(bar.geometry(), QRect(300 - extent, 0, extent, Page()));
    QCOMPARE(bar.maximum(), End());
    QCOMPARE(bar.pageStep(), Page());
    QCOMPARE(viewer->ViewportRect(), QRect(0, 0, 300 - extent, Page()));
    const QRect line = viewer->LineRect(0);

    viewer->resize(300, viewer->ContentHeight());
    QVERIFY(!bar.isVisible());
    QCOMPARE(viewer->ViewportRect(), QRect(0, 0, 300, viewer->ContentHeight()));
    QCOMPARE(viewer->LineRect(0), line);

    viewer->resize(300, Page());
    QVERIFY(bar.isVisible());
    viewer->SetNoScrollBar(true);
    QVERIFY(!bar.isVisible());
    viewer->SetScrollPosition(50);
    QCOMPARE(viewer->ScrollPosition(), 0);
  }

  // offset - delta div 3, truncated toward zero: one notch of 120 is 40 pixels.
  void theWheelScrollsAThirdOfItsDelta_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::newRow("one notch down") << 0 << -120 << 40;
    QTest::newRow("one notch up") << 100 << 120 << 60;
    QTest::newRow("two notches down") << 0 << -240 << 80;
    QTest::newRow("a fine turn, truncated") << 10 << -5 << 11;
    QTest::newRow("a fine turn up, truncated") << 10 << 5 << 9;
    QTest::newRow("less than 3 moves nothing") << 10 << -2 << 10;
    QTest::newRow("up past the top") << 20 << 120 << 0;
    QTest::newRow("down past the end") << End() - 10 << -120 << End();
  }
  void theWheelScrollsAThirdOfItsDelta() {
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, expected);
    TPaperViewer viewer;
    viewer.resize(300, Page());
    FillLines(viewer);

    viewer.SetScrollPosition(start);
    QVERIFY(viewer.ScrollByWheel(Qt::NoModifier, delta, QPoint(10, 10)));
    QCOMPARE(viewer.ScrollPosition(), expected);

    viewer.SetScrollPosition(start);  // a turn over the viewer
    QVERIFY(SendWheel(viewer, QPoint(10, 10), delta));
    QCOMPARE(viewer.ScrollPosition(), expected);

    viewer.SetScrollPosition(start);  // over its scroll bar: the same rule, not the bar's own
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QVERIFY(SendWheel(ScrollBarOf(viewer), QPoint(2, 10), delta));
    QCOMPARE(viewer.ScrollPosition(), expected);
  }

  // With NoScrollBar, or content that fits, the wheel is refused: the event is left unaccepted,
  // so that Qt hands the turn on to the parent.
  void theWheelIsRefused_data() {
    QTest::addColumn<bool>("noScrollBar");
    QTest::addColumn<int>("height");
    QTest::newRow("no scroll bar, content taller") << true << Page();
    QTest::newRow("content fits") << false << 2000;
  }
  void theWheelIsRefused() {
    QFETCH(bool, noScrollBar);
    QFETCH(int, height);
    TPaperViewer viewer;
    viewer.SetNoScrollBar(noScrollBar);
    viewer.resize(300, height);
    FillLines(viewer);
    QVERIFY(viewer.ContentHeight() > Page());

    QVERIFY(!viewer.ScrollByWheel(Qt::NoModifier, -120, QPoint(10, 10)));
    QCOMPARE(viewer.ScrollPosition(), 0);
    QVERIFY(!SendWheel(viewer, QPoint(10, 10), -120));
    QCOMPARE(viewer.ScrollPosition(), 0);
  }

  // OnContentClick: the line at the pressed y plus the offset, the block whose span of advance
  // holds x; the gap under a line belongs to the next line; margins and the space right of the
  // last block find nothing; only the left button.
  void contentClicksHitBlocks_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("raised");
    QTest::newRow("first block") << "first" << false << 0 << true;
    QTest::newRow("first block, border") << "first" << true << 0 << true;
    QTest::newRow("trailing blank of the first block") << "blank" << false << 0 << true;
    QTest::newRow("left margin") << "margin" << false << 0 << false;
    QTest::newRow("right of the last block") << "past" << false << 0 << false;
    QTest::newRow("gap above the short line") << "gap" << false << 0 << true;
    QTest::newRow("gap above the short line, past its end") << "gapPast" << false << 0 << false;
    QTest::newRow("top margin") << "top" << false << 0 << false;
    QTest::newRow("scrolled: the short line is under the point") << "past" << false << 0 << false;
    QTest::newRow("scrolled one line: the long line moved away") << "long" << false << 1 << false;
    QTest::newRow("not scrolled: the long line") << "long" << false << 0 << true;
    QTest::newRow("right button") << "first" << false << 0 << false;
  }
  void contentClicksHitBlocks() {
    QFETCH(QString, where);
    QFETCH(bool, border);
    QFETCH(int, offset);
    QFETCH(bool, raised);
    TPaperViewer viewer;
    viewer.SetBorder(border);
    viewer.resize(300, 2 * TextHeight());  // content of three lines: it scrolls
    AddText(viewer.Paper(), "ab cd");
    AddLineFeed(viewer.Paper());
    AddText(viewer.Paper(), "e");
    AddLineFeed(viewer.Paper());
    AddText(viewer.Paper(), "f");
    int clicks = 0;
    viewer.SetOnContentClick([&clicks](TPaperViewer&) { ++clicks; });
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    const std::vector<TBlockGeometry> first = viewer.LineBlocks(0);
    const QRect second = viewer.LineRect(1);
    const int mid = first[0].top + first[0].height / 2;
    QPoint at;
    if (where == "first") at = QPoint(first[0].left, mid);
    if (where == "blank") at = QPoint(first[0].left + first[0].advance - 1, mid);
    if (where == "margin") at = QPoint(first[0].left - 1, mid);
    if (where == "past") at = QPoint(first[1].left + first[1].advance, mid);
    if (where == "gap") at = QPoint(second.left(), second.top() - 1);
    if (where == "gapPast") at = QPoint(second.right() + 1, second.top() - 1);
    if (where == "top") at = QPoint(first[0].left, first[0].top - 1);
    if (where == "long") at = QPoint(first[1].left + 1, mid);  // right of "e"
    QVERIFY(!second.contains(QPoint(first[1].left + 1, second.top())));
    viewer.SetScrollPosition(offset * (TextHeight() + 2));
    QCOMPARE(viewer.ScrollPosition(), offset * (TextHeight() + 2));

    const Qt::MouseButton button =
        QString(QTest::currentDataTag()) == "right button" ? Qt::RightButton : Qt::LeftButton;
    QTest::mouseClick(&viewer, button, Qt::NoModifier, at + viewer.ViewportRect().topLeft());
    QCOMPARE(clicks, raised ? 1 : 0);
  }

  // Every press, move and release, of any button, reaches every listener in the order they were
  // added, in client coordinates, after the viewer's own handling (the content click).
  void listenersHearEveryMouseEvent() {
    TPaperViewer viewer;
    viewer.SetBorder(true);  // client coordinates are 1 pixel in
    AddText(viewer.Paper(), "word");
    QStringList log;
    TRecordingListener first("A", log);
    TRecordingListener second("B", log);
    viewer.AddMouseListener(first);
    viewer.AddMouseListener(second);
    viewer.SetOnContentClick([&log](TPaperViewer&) { log << "content click"; });
    int clicks = 0;
    viewer.SetOnClick([&clicks](TPaperViewer&) { ++clicks; });
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QTest::mousePress(&viewer, Qt::LeftButton, Qt::ShiftModifier, QPoint(6, 9));
    QTest::mouseMove(&viewer, QPoint(21, 31));
    QTest::mouseRelease(&viewer, Qt::LeftButton, Qt::ShiftModifier, QPoint(21, 31));
    QTest::mousePress(&viewer, Qt::RightButton, Qt::NoModifier, QPoint(51, 151));
    QTest::mouseRelease(&viewer, Qt::RightButton, Qt::NoModifier, QPoint(51, 151));
    const QString shift = QString::number(Qt::ShiftModifier);
    QCOMPARE(log, QStringList({"content click", "A down 1 " + shift + " 5,8",
                               "B down 1 " + shift + " 5,8", "A move 0 20,30", "B move 0 20,30",
                               "A up 1 " + shift + " 20,30", "B up 1 " + shift + " 20,30",
                               "A down 2 0 50,150", "B down 2 0 50,150", "A up 2 0 50,150",
                               "B up 2 0 50,150"}));
    QCOMPARE(clicks, 1);  // the left press and release over the viewer; the right one is not
    QTest::mousePress(&viewer, Qt::LeftButton, Qt::NoModifier, QPoint(6, 9));
    QTest::mouseRelease(&viewer, Qt::LeftButton, Qt::NoModifier, QPoint(400, 9));
    QCOMPARE(clicks, 1);  // released outside
  }

  // A press takes the focus; a focused viewer that is resized goes back to the top, unless the
  // resize comes while a click is giving it the focus. Arrow keys stay with the viewer.
  void focusAndResizing() {
    QWidget host;
    host.resize(400, 400);
    auto* edit = new QLineEdit(&host);
    edit->setGeometry(0, 0, 200, 30);
    auto* viewer = new TPaperViewer(&host);
    viewer->setGeometry(0, 100, 300, Page());
    FillLines(*viewer);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    edit->setFocus();
    QVERIFY(edit->hasFocus());

    // A resize while the click gives the focus keeps the position.
    viewer->SetScrollPosition(50);
    const QMetaObject::Connection resizing =
        connect(qApp, &QApplication::focusChanged, viewer, [viewer](QWidget*, QWidget* now) {
          if (now == viewer) viewer->resize(300, Page() + 10);
        });
    QTest::mouseClick(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    disconnect(resizing);
    QVERIFY(viewer->hasFocus());
    QCOMPARE(viewer->height(), Page() + 10);
    QCOMPARE(viewer->ScrollPosition(), 50);

    // Focused: a resize scrolls back to the top.
    viewer->resize(300, Page());
    QCOMPARE(viewer->ScrollPosition(), 0);

    // Not focused: the position stays.
    viewer->SetScrollPosition(50);
    edit->setFocus();
    viewer->resize(290, Page());
    QCOMPARE(viewer->ScrollPosition(), 50);

    viewer->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(viewer, &down);
    QVERIFY(down.isAccepted());
    QCOMPARE(viewer->ScrollPosition(), 50);  // read-only keys change nothing
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(viewer, &letter);
    QVERIFY(!letter.isAccepted());
  }
};

KV_UI_TEST(PaperViewerScrollTest);

}  // namespace kv::test

#include "PaperViewerScrollTest.moc"
