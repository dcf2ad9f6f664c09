// The drag views' mechanics: a drag cancelled by Escape, by the button found released or by the
// focus leaving puts everything back and leaves the State alone; the auto-scroll's steps; a
// read-only view takes no drag and no key; a resize lays the items out again from the State; the
// layout arithmetic of each view; the equal-overlap rule of the category boxes; the keyboard
// route's stops, frames and the keys it leaves to the host. Screenshots of each view in the
// middle of a drag and after the drop go to build/screenshots.
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "support/Screenshot.h"
#include "support/UiTestMain.h"
#include "views/ArrangeQuestionForm.h"
#include "views/BindQuestionForm.h"
#include "views/DragShape.h"
#include "views/DragViewFixtures.h"
#include "views/SequenceQuestionForm.h"
#include "views/ViewColors.h"

namespace kv::test {

namespace {

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back("Пункт " + std::to_string(i + 1));
  return items;
}

QColor Color(uint32_t color) { return TColorToQColor(color); }

// A move with no button held, as the window system sends it when the button came up elsewhere.
void MoveWithoutButton(QWidget& viewer, QPoint local) {
  QMouseEvent move(QEvent::MouseMove, local, viewer.mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&move);
  QApplication::instance()->notify(&viewer, &move);
}

// As the window system delivers it: a turn that the widget under the mouse does not take travels
// on to its parents.
void SendWheel(QWidget& target, int delta) {
  const QPointF position = QRectF(target.rect()).center();
  QWheelEvent wheel(position, target.mapToGlobal(position), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::instance()->notify(&target, &wheel);
}

}  // namespace

class DragQuestionFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { EnsureViewClassesRegistered(); }

  void viewsAreMadeForTheirKinds() {
    const auto sequence = MakeSequenceQuestion({"А"}, {-1});
    const auto bind = MakeBindQuestion({"А"}, {"Б"}, {-1});
    const auto arrange = MakeArrangeQuestion({"А"}, {"Б"}, {-1});
    QVERIFY(dynamic_cast<TSequenceQuestionForm*>(TQuestionForm::CreateFor(*sequence).get()));
    QVERIFY(dynamic_cast<TBindQuestionForm*>(TQuestionForm::CreateFor(*bind).get()));
    QVERIFY(dynamic_cast<TArrangeQuestionForm*>(TQuestionForm::CreateFor(*arrange).get()));
  }

  // A State that does not fit the offer is an internal error, not a crash in the layout.
  void aStateThatDoesNotFitIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("ordering: an item that is not offered") << QStringLiteral("sequence");
    QTest::newRow("matching: fewer values than left items") << QStringLiteral("bind");
    QTest::newRow("classification: a category that does not exist") << QStringLiteral("arrange");
  }
  void aStateThatDoesNotFitIsRefused() {
    QFETCH(QString, kind);
    std::unique_ptr<TQuestion> question;
    if (kind == QLatin1String("sequence"))
      question = MakeSequenceQuestion({"А", "Б"}, {0, 2});
    else if (kind == QLatin1String("bind"))
      question = MakeBindQuestion({"А", "Б"}, {"В", "Г"}, {0});
    else
      question = MakeArrangeQuestion({"А"}, {"Б"}, {1});
    try {
      TQuestionForm::CreateFor(*question);
      QFAIL("the view was made");
    } catch (const std::exception& error) {
      QVERIFY(QString::fromUtf8(error.what()).startsWith(QLatin1String("Assertion failure")));
    }
  }

  void escapeWhileDraggingPutsTheItemBack() {
    const auto question = MakeSequenceQuestion({"Утро", "День", "Вечер"}, {0, -1, -1});
    THostedView<TSequenceQuestionForm> host(*question, QSize(800, 600));
    TSequenceQuestionForm& view = host.view();
    const uint64_t version = question->State().Version();
    TMouseDrag drag(view, 2);
    drag.MoveItemTo(view.Target(0).geometry().topLeft() + QPoint(2, 2));
    QCOMPARE(view.DragState(), int(TDragQuestionForm::dsDragging));
    QVERIFY(view.DragScrollTimer().isActive());
    QCOMPARE(view.DragScrollTimer().interval(), 100);
    QCOMPARE(view.Highlight(), 0);
    QCOMPARE(view.Target(0).Color(), Color(ViewColors::kDropHighlight));

    QVERIFY(SendKey(view, Qt::Key_Escape));
    QCOMPARE(view.DragState(), int(TDragQuestionForm::dsIdle));
    QVERIFY(!view.DragScrollTimer().isActive());
    QCOMPARE(view.ItemViewer(2).pos(), drag.StartPos());
    QCOMPARE(view.Target(0).Color(), Color(ViewColors::kFilledTarget));
    drag.Release();  // the release after the cancel drops nothing
    QCOMPARE(question->State().Answer(), (std::vector<int32_t>{0, -1, -1}));
    QCOMPARE(question->State().Version(), version);
  }

  // The cancels that the student does not make with a key.
  void aDragEndsWithoutADrop_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the left button is found released during a move") << QStringLiteral("released");
    QTest::newRow("the keyboard focus leaves the view") << QStringLiteral("focus");
  }
  void aDragEndsWithoutADrop() {
    QFETCH(QString, how);
    const auto question = MakeBindQuestion({"Франция", "Италия"}, {"Париж", "Рим"}, {-1, -1});
    THostedView<TBindQuestionForm> host(*question, QSize(800, 600));
    auto* other = new QLineEdit(&host.window());
    other->show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window()));
    TBindQuestionForm& view = host.view();
    TMouseDrag drag(view, 1);
    drag.MoveItemTo(view.Target(1).geometry().topLeft() + QPoint(2, 2));
    QCOMPARE(view.Highlight(), 1);
    if (how == QLatin1String("released"))
      MoveWithoutButton(view.ItemViewer(1), QPoint(5, 5));
    else
      other->setFocus();
    QCOMPARE(view.DragState(), int(TDragQuestionForm::dsIdle));
    QCOMPARE(view.ItemViewer(1).pos(), drag.StartPos());
    QCOMPARE(view.Highlight(), -1);
    drag.Release();
    QCOMPARE(question->State().Answer(), (std::vector<int32_t>{-1, -1}));
  }

  // The host frees the view while an item is dragged (the time ran out, say); the keyboard focus
  // leaves it as it goes, which must not reach the half-destroyed view.
  void aViewFreedInTheMiddleOfADrag() {
    const auto question = MakeSequenceQuestion({"Утро", "День"}, {-1, -1});
    THostedView<TSequenceQuestionForm> host(*question, QSize(800, 600));
    auto* other = new QLineEdit(&host.window());
    other->show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window()));
    TMouseDrag drag(host.view(), 0);
    drag.MoveItemTo(host.view().Target(1).pos());
    QCOMPARE(host.view().DragState(), int(TDragQuestionForm::dsDragging));
    QCOMPARE(QApplication::focusWidget(), &host.view().Items());
    delete &host.view();
    QCoreApplication::processEvents();
    QCOMPARE(question->State().Answer(), (std::vector<int32_t>{-1, -1}));
  }

  // The item is held so that its unclamped top lies `beyond` pixels past the bottom edge of
  // the area ('b') or at or above the top edge ('t'); one tick moves the scroll position.
  void autoScrollSteps_data() {
    QTest::addColumn<QChar>("edge");
    QTest::addColumn<int>("beyond");
    QTest::addColumn<int>("start");  // the scroll position before; -1: the end of the range
    QTest::addColumn<int>("step");   // the move of the position; 999: up to the end of the range
    QTest::newRow("60 below the bottom: 50") << QChar('b') << 60 << 0 << 50;
    QTest::newRow("10 below the bottom: 25") << QChar('b') << 10 << 0 << 25;
    QTest::newRow("48 below the bottom: 25") << QChar('b') << 48 << 0 << 25;
    QTest::newRow("49 below the bottom: 50") << QChar('b') << 49 << 0 << 50;
    QTest::newRow("resting on the bottom edge: 25") << QChar('b') << 0 << 0 << 25;
    QTest::newRow("near the end of the range: only to the end") << QChar('b') << 60 << -2 << 999;
    QTest::newRow("at the end of the range: nothing") << QChar('b') << 60 << -1 << 0;
    QTest::newRow("at the top edge: up 25") << QChar('t') << 0 << 100 << -25;
    QTest::newRow("48 above the top: up 25") << QChar('t') << 48 << 100 << -25;
    QTest::newRow("49 above the top: up 50") << QChar('t') << 49 << 100 << -50;
    QTest::newRow("near the top of the range: only to 0") << QChar('t') << 60 << 30 << -30;
  }
  void autoScrollSteps() {
    QFETCH(QChar, edge);
    QFETCH(int, beyond);
    QFETCH(int, start);
    QFETCH(int, step);
    const auto question = MakeSequenceQuestion(Numbered(14), std::vector<int32_t>(3, -1));
    THostedView<TSequenceQuestionForm> host(*question, QSize(600, 320));
    TSequenceQuestionForm& view = host.view();
    QScrollBar& bar = *view.Items().verticalScrollBar();
    QVERIFY(bar.maximum() > 200);
    bar.setValue(start == -1 ? bar.maximum() : start == -2 ? bar.maximum() - 10 : start);
    const int before = bar.value();
    // An item that is in view at this position.
    int item = 0;
    while (view.ItemViewer(item).y() + view.ItemViewer(item).height() <= before) ++item;
    const QWidget& viewer = view.ItemViewer(item);
    const int clientHeight = view.Items().viewport()->height();
    const int clientTop = viewer.y() - before;
    const int wanted = edge == QLatin1Char('b') ? clientHeight - viewer.height() + beyond : -beyond;
    TMouseDrag drag(view, item);
    drag.MoveCursorBy(QPoint(-3, wanted - clientTop));
    QCOMPARE(view.DragState(), int(TDragQuestionForm::dsDragging));

    view.DragScrollTick();
    if (step == 999)
      QCOMPARE(bar.value(), bar.maximum());
    else
      QCOMPARE(bar.value(), before + step);
    // The item stays where the cursor holds it, inside the client area.
    const int shownTop = viewer.y() - bar.value();
    QVERIFY(shownTop >= 0 && shownTop + viewer.height() <= clientHeight);
    drag.Release();
    QVERIFY(!view.DragScrollTimer().isActive());
  }

  // Held below the bottom edge, the timer keeps scrolling by itself until the end of the range.
  void autoScrollRunsOnTheTimerToTheEnd() {
    const auto question = MakeSequenceQuestion(Numbered(14), std::vector<int32_t>(3, -1));
    THostedView<TSequenceQuestionForm> host(*question, QSize(600, 320));
    TSequenceQuestionForm& view = host.view();
    QScrollBar& bar = *view.Items().verticalScrollBar();
    TMouseDrag drag(view, 0);
    drag.MoveCursorBy(QPoint(0, view.Items().viewport()->height() + 60));
    QTRY_COMPARE_WITH_TIMEOUT(bar.value(), bar.maximum(), 5000);
    drag.Release();
  }

  // A turn over an item or a place scrolls the item area by 40 pixels a notch; a left press on
  // a place gives the area the keyboard.
  void wheelAndPressesOverTheItemArea() {
    const auto question = MakeSequenceQuestion(Numbered(14), std::vector<int32_t>(3, -1));
    THostedView<TSequenceQuestionForm> host(*question, QSize(600, 320));
    auto* other = new QLineEdit(&host.window());
    other->show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window()));
    TSequenceQuestionForm& view = host.view();
    QScrollBar& bar = *view.Items().verticalScrollBar();
    SendWheel(view.ItemViewer(1), -120);
    QCOMPARE(bar.value(), 40);
    SendWheel(view.Target(0), -120);
    QCOMPARE(bar.value(), 80);
    SendWheel(view.ItemViewer(3), 120);
    QCOMPARE(bar.value(), 40);
    other->setFocus();
    QTest::mouseClick(&view.Target(1), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(QApplication::focusWidget(), other);
    QTest::mouseClick(&view.Target(1), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(QApplication::focusWidget(), &view.Items());
  }

  void readOnlyTakesNoDragAndNoKey() {
    const auto question = MakeArrangeQuestion({"Звери", "Птицы"}, {"Волк", "Орёл"}, {0, -1});
    THostedView<TArrangeQuestionForm> host(*question, QSize(800, 600), true);
    TArrangeQuestionForm& view = host.view();
    const QPoint where = view.ItemViewer(1).pos();
    const uint64_t version = question->State().Version();
    TMouseDrag drag(view, 1);
    drag.MoveItemTo(view.Target(1).geometry().topLeft() + QPoint(10, 10));
    QCOMPARE(view.DragState(), int(TDragQuestionForm::dsIdle));
    QCOMPARE(view.ItemViewer(1).pos(), where);
    drag.Release();
    for (const int key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
      QVERIFY(!SendKey(view, key, key == Qt::Key_Space ? QStringLiteral(" ") : QString()));
    QVERIFY(!SendDigit(view, 2));
    QVERIFY(!SendDigit(view, 1));
    QCOMPARE(view.PickedItem(), -1);
    QVERIFY(!view.FocusFrame().isVisible());
    QCOMPARE(question->State().Answer(), (std::vector<int32_t>{0, -1}));
    QCOMPARE(question->State().Version(), version);
  }

  // The State may change while no drag runs (the results window assigns another); a resize
  // lays everything out from it at the new width.
  void aResizeLaysOutFromTheState() {
    const auto question = MakeSequenceQuestion({"Утро", "День", "Вечер"}, {-1, -1, -1});
    THostedView<TSequenceQuestionForm> host(*question, QSize(800, 600));
    TSequenceQuestionForm& view = host.view();
    question->State().SetAnswer({1, -1, 0});
    host.window().resize(600, 500);
    QTRY_COMPARE(view.width(), 600);
    const int barWidth = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int w = (600 - barWidth - 76) / 2;
    QCOMPARE(view.ItemViewer(1).pos(), view.Target(0).pos() + QPoint(2, 2));
    QCOMPARE(view.ItemViewer(0).pos(), view.Target(2).pos() + QPoint(2, 2));
    QCOMPARE(view.ItemViewer(2).x(), w + 66);
    QCOMPARE(view.ItemViewer(2).width(), w);
    QCOMPARE(view.Target(1).Color(), Color(ViewColors::kEmptyTarget));
    QCOMPARE(view.Target(2).Color(), Color(ViewColors::kFilledTarget));
  }

  void orderingLayout() {
    const auto question = MakeSequenceQuestion({"Утро", "День", "Вечер"}, {2, -1});
    THostedView<TSequenceQuestionForm> host(*question, QSize(700, 500));
    TSequenceQuestionForm& view = host.view();
    const int w = (700 - view.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 76) / 2;
    const int h = view.ItemViewer(0).height();
    const int b = h + 17;
    QCOMPARE(view.Divider().x(), w + 54);
    for (int k = 0; k < 2; ++k) {
      QCOMPARE(view.Target(k).geometry(), QRect(40, b * k + 13, w + 4, h + 4));
      QCOMPARE(view.PlaceLabel(k).pos(), QPoint(10, b * k + 7));
      QCOMPARE(view.PlaceLabel(k).text(), QString::number(k + 1));
    }
    QCOMPARE(view.ItemViewer(0).geometry(), QRect(w + 66, 15, w, h));
    QCOMPARE(view.ItemViewer(1).geometry(), QRect(w + 66, b + 15, w, h));
    QCOMPARE(view.ItemViewer(2).pos(), QPoint(42, 15));
    QCOMPARE(view.Divider().height(), view.ItemsContent().height());
  }

  void matchingLayout() {
    const auto question =
        MakeBindQuestion({"Франция", "Италия"}, {"Париж", "Рим", "Мадрид"}, {-1, 0});
    THostedView<TBindQuestionForm> host(*question, QSize(700, 500));
    TBindQuestionForm& view = host.view();
    const int w = (700 - view.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 61) / 3;
    const int h = view.LeftViewer(0).height();
    const int b = h + 17;
    QCOMPARE(view.Divider().x(), 2 * w + 39);
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(view.LeftViewer(i).geometry(), QRect(10, b * i + 15, w, h));
      QCOMPARE(view.Target(i).geometry(), QRect(w + 25, b * i + 13, w + 4, h + 4));
      QCOMPARE(view.Connector(i).geometry(), QRect(w + 10, (h + 4) / 2 + b * i + 12, 15, 2));
    }
    QCOMPARE(view.ItemViewer(0).geometry(), QRect(w + 27, b + 15, w, h));
    QCOMPARE(view.ItemViewer(1).geometry(), QRect(2 * w + 51, b + 15, w, h));
    QCOMPARE(view.ItemViewer(2).geometry(), QRect(2 * w + 51, 2 * b + 15, w, h));
  }

  void classificationLayout() {
    const auto question =
        MakeArrangeQuestion({"Звери", "Птицы"}, {"Волк", "Орёл", "Заяц"}, {0, -1, 0});
    THostedView<TArrangeQuestionForm> host(*question, QSize(700, 500));
    TArrangeQuestionForm& view = host.view();
    const int w = (700 - view.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 62) / 2;
    const int h = view.ItemViewer(0).height();
    const int b = h + 13;
    QCOMPARE(view.Divider().x(), w + 40);
    const QRect title0 = view.TitleViewer(0).geometry();
    QCOMPARE(title0.topLeft(), QPoint(10, 13));
    QCOMPARE(title0.width(), w + 20);
    QCOMPARE(view.Target(0).geometry(), QRect(10, 13 + title0.height(), w + 20, 3 * b + 7));
    const int next = view.Target(0).geometry().bottom() + 1 + 13;
    QCOMPARE(view.TitleViewer(1).pos(), QPoint(10, next));
    QCOMPARE(view.Target(1).geometry(),
             QRect(10, next + view.TitleViewer(1).height(), w + 20, b + 7));
    const QPoint box = view.Target(0).pos();
    QCOMPARE(view.ItemViewer(0).geometry(), QRect(box.x() + 10, box.y() + 10, w, h));
    QCOMPARE(view.ItemViewer(2).pos(), QPoint(box.x() + 10, box.y() + b + 10));
    QCOMPARE(view.ItemViewer(1).geometry(), QRect(w + 52, b + 13, w, h));
  }

  // A screen reader reads every item, left item and category title as its text in one line, and
  // a socket or a category box as what it belongs to.
  void controlsAreNamedAfterWhatTheyShow() {
    const auto names = [](const std::vector<QWidget*>& widgets) {
      QStringList list;
      for (QWidget* w : widgets) list.push_back(AccessibleTextOf(*w));
      return list;
    };
    const auto items = [](const TDragQuestionForm& view) {
      std::vector<QWidget*> list;
      for (int i = 0; i < view.ItemCount(); ++i) list.push_back(&view.ItemViewer(i));
      return list;
    };
    const auto targets = [](const TDragQuestionForm& view) {
      std::vector<QWidget*> list;
      for (int i = 0; i < view.TargetCount(); ++i) list.push_back(&view.Target(i));
      return list;
    };

    const auto sequence = MakeSequenceQuestion({"Утро", "Добрый\rдень"}, {-1, -1});
    THostedView<TSequenceQuestionForm> ordering(*sequence, QSize(700, 500));
    QCOMPARE(names(items(ordering.view())),
             (QStringList{QStringLiteral("Утро"), QStringLiteral("Добрый день")}));

    const auto bind = MakeBindQuestion({"Франция", "Италия"}, {"Рим", "Париж"}, {-1, 0});
    THostedView<TBindQuestionForm> matching(*bind, QSize(700, 500));
    const QStringList countries = {QStringLiteral("Франция"), QStringLiteral("Италия")};
    QCOMPARE(names({&matching.view().LeftViewer(0), &matching.view().LeftViewer(1)}), countries);
    QCOMPARE(names(targets(matching.view())), countries);
    QCOMPARE(names(items(matching.view())),
             (QStringList{QStringLiteral("Рим"), QStringLiteral("Париж")}));

    const auto arrange = MakeArrangeQuestion({"Звери", "Птицы"}, {"Орёл", "Волк"}, {1, 0});
    THostedView<TArrangeQuestionForm> classification(*arrange, QSize(700, 500));
    const QStringList kinds = {QStringLiteral("Звери"), QStringLiteral("Птицы")};
    QCOMPARE(names({&classification.view().TitleViewer(0), &classification.view().TitleViewer(1)}),
             kinds);
    QCOMPARE(names(targets(classification.view())), kinds);
    QCOMPARE(names(items(classification.view())),
             (QStringList{QStringLiteral("Орёл"), QStringLiteral("Волк")}));
  }

  // An item released over the gap between two boxes, overlapping both by the same amount, goes
  // into the lower box. Items of several lines (long texts wrap) reach across the gap.
  void equalOverlapGoesToTheLowerBox() {
    for (const int words : {20, 30, 40, 50, 60}) {
      std::string text = "Волк";
      for (int l = 1; l < words; ++l) text += " серый";
      const auto question = MakeArrangeQuestion({"Звери", "Птицы"}, {"Орёл", text}, {-1, -1});
      THostedView<TArrangeQuestionForm> host(*question, QSize(800, 700));
      TArrangeQuestionForm& view = host.view();
      const QRect upper = view.Target(0).geometry();
      const QRect lower = view.Target(1).geometry();
      const int gap = lower.top() - (upper.bottom() + 1);
      const int itemHeight = view.ItemViewer(1).height();
      if ((itemHeight - gap) % 2 != 0 || itemHeight <= gap) continue;
      const int overlap = (itemHeight - gap) / 2;
      TMouseDrag drag(view, 1);
      drag.MoveItemTo(QPoint(upper.left() + 10, upper.bottom() + 1 - overlap));
      QCOMPARE(TDragQuestionForm::VerticalOverlap(view.ItemViewer(1), view.Target(0)), overlap);
      QCOMPARE(TDragQuestionForm::VerticalOverlap(view.ItemViewer(1), view.Target(1)), overlap);
      QCOMPARE(view.Highlight(), 1);
      drag.Release();
      QCOMPARE(question->State().Answer(), (std::vector<int32_t>{-1, 1}));
      return;
    }
    QFAIL("no item height gave an even overlap");
  }

  void keyboardStopsAndFrames() {
    const auto question = MakeBindQuestion({"Франция", "Италия"}, {"Париж", "Рим"}, {-1, 1});
    THostedView<TBindQuestionForm> host(*question, QSize(800, 600));
    TBindQuestionForm& view = host.view();
    // Enter, Space's neighbours and digits beyond the items are the host's.
    QVERIFY(!SendKey(view, Qt::Key_Return, QStringLiteral("\r")));
    QVERIFY(!SendDigit(view, 3));
    QVERIFY(!SendDigit(view, 0));
    QVERIFY(!view.FocusFrame().isVisible());

    QVERIFY(SendKey(view, Qt::Key_Down));
    QVERIFY(SendKey(view, Qt::Key_Down));
    QVERIFY(SendKey(view, Qt::Key_Down));  // stays on the last item
    QCOMPARE(view.FocusedItem(), 1);
    QVERIFY(view.FocusFrame().isVisible());
    QVERIFY(!view.FocusFrame().Thick());
    QVERIFY(view.FocusFrame().geometry().contains(view.ItemViewer(1).geometry()));

    // Picked, the item in socket 1 shows that socket; lifted out of it and framed thickly.
    const QPoint placed = view.ItemViewer(1).pos();
    QVERIFY(SendKey(view, Qt::Key_Space, QStringLiteral(" ")));
    QCOMPARE(view.Highlight(), 1);
    QVERIFY(view.ItemViewer(1).pos() != placed);
    QVERIFY(view.FocusFrame().Thick());
    // The item in the socket would hide its highlight colour: a frame shows the socket.
    QVERIFY(view.TargetFrame().isVisible());
    QVERIFY(view.TargetFrame().geometry().contains(view.Target(1).geometry()));
    QVERIFY(SendKey(view, Qt::Key_Down));  // the stop outside
    QCOMPARE(view.KeyTarget(), 2);
    QCOMPARE(view.Highlight(), -1);
    QVERIFY(!view.TargetFrame().isVisible());
    QCOMPARE(view.Target(1).Color(), Color(ViewColors::kEmptyTarget));  // it holds the item moved
    QVERIFY(SendKey(view, Qt::Key_Down));
    QCOMPARE(view.KeyTarget(), 2);
    QVERIFY(SendKey(view, Qt::Key_Up));
    QVERIFY(SendKey(view, Qt::Key_Up));
    QVERIFY(SendKey(view, Qt::Key_Up));
    QCOMPARE(view.Highlight(), 0);
    QVERIFY(!SendDigit(view, 3));  // there are two sockets
    QVERIFY(SendKey(view, Qt::Key_Escape));
    QCOMPARE(view.PickedItem(), -1);
    QCOMPARE(view.ItemViewer(1).pos(), placed);
    QCOMPARE(view.Highlight(), -1);
    QCOMPARE(question->State().Answer(), (std::vector<int32_t>{-1, 1}));

    // A free item picked shows the first socket.
    QVERIFY(SendDigit(view, 1));
    QCOMPARE(view.Highlight(), 0);
    QCOMPARE(view.Target(0).Color(), Color(ViewColors::kDropHighlight));
    QVERIFY(SendKey(view, Qt::Key_Space, QStringLiteral(" ")));
    QCOMPARE(question->State().Answer(), (std::vector<int32_t>{0, 1}));
    QVERIFY(!view.FocusFrame().Thick());
    QVERIFY(!view.TargetFrame().isVisible());
  }

  // A host's control that has the keyboard keeps Up, Down and Space until an item is in hand;
  // digits always reach the view.
  void aFocusedControlOfTheHostKeepsItsKeys() {
    const auto question = MakeSequenceQuestion({"Утро", "День"}, {-1, -1});
    THostedView<TSequenceQuestionForm> host(*question, QSize(800, 600));
    auto* other = new QLineEdit(&host.window());
    other->show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window()));
    other->setFocus();
    TSequenceQuestionForm& view = host.view();
    QVERIFY(!SendKey(view, Qt::Key_Down));
    QVERIFY(!SendKey(view, Qt::Key_Space, QStringLiteral(" ")));
    QCOMPARE(view.FocusedItem(), -1);
    QVERIFY(SendDigit(view, 2));
    QVERIFY(SendKey(view, Qt::Key_Down));
    QVERIFY(SendKey(view, Qt::Key_Space, QStringLiteral(" ")));
    QCOMPARE(question->State().Answer(), (std::vector<int32_t>{-1, 1}));
  }

  // Without a host that passes keys on, the keys reach the view from the focused item area (it
  // would otherwise take the arrows for scrolling).
  void keysFromTheFocusedItemArea() {
    const auto question = MakeSequenceQuestion({"Утро", "День"}, {-1, -1});
    THostedView<TSequenceQuestionForm> host(*question, QSize(800, 600));
    QVERIFY(QTest::qWaitForWindowActive(&host.window()));
    QCOMPARE(QApplication::focusWidget(), &host.view().Items());
    QTest::keyClick(&host.view().Items(), Qt::Key_Down);
    QTest::keyClick(&host.view().Items(), Qt::Key_Down);
    QTest::keyClick(&host.view().Items(), Qt::Key_Space);
    QTest::keyClick(&host.view().Items(), Qt::Key_Down);
    QTest::keyClick(&host.view().Items(), Qt::Key_Return);
    QCOMPARE(question->State().Answer(), (std::vector<int32_t>{-1, 1}));
  }

  // A finger on a touch screen: Qt makes mouse events of the touches the viewers do not take.
  void touchDragsLikeTheMouse() {
    const auto question = MakeSequenceQuestion({"Утро", "День"}, {-1, -1});
    THostedView<TSequenceQuestionForm> host(*question, QSize(800, 600));
    TSequenceQuestionForm& view = host.view();
    // The test owns the device it creates; freeing it also takes it off the system's list.
    const std::unique_ptr<QPointingDevice> touchScreen(QTest::createTouchDevice());
    QPointingDevice* screen = touchScreen.get();
    QWidget& window = host.window();
    const QPoint from = view.ItemViewer(1).mapTo(&window, view.ItemViewer(1).rect().center());
    const QPoint to = view.Target(0).mapTo(&window, view.Target(0).rect().center());
    QTest::touchEvent(&window, screen).press(0, from, &window);
    for (int s = 1; s <= 4; ++s)
      QTest::touchEvent(&window, screen).move(0, from + (to - from) * s / 4, &window);
    QTest::touchEvent(&window, screen).release(0, to, &window);
    QTRY_COMPARE(question->State().Answer(), (std::vector<int32_t>{1, -1}));
  }

  // Each view as the student sees it with an item in the middle of a drag (the target under it
  // highlighted) and after the drop; and with an item picked up by the keyboard.
  void screenshots() {
    const auto ordering =
        MakeSequenceQuestion({"Посадить семена в подготовленную почву", "Полить грядку",
                              "Собрать урожай", "Вскопать грядку"},
                             {3, -1, -1, -1});
    const auto matching = MakeBindQuestion({"Франция", "Италия", "Испания"},
                                           {"Рим", "Мадрид", "Париж", "Лиссабон"}, {2, -1, -1});
    const auto classification = MakeArrangeQuestion(
        {"Млекопитающие", "Птицы"}, {"Волк", "Орёл", "Летучая мышь", "Сова"}, {0, 1, -1, -1});
    struct TShot {
      TQuestion* question;
      int item;
      int target;
      const char* name;
    };
    for (const TShot& shot : {TShot{ordering.get(), 0, 1, "SequenceQuestionForm"},
                              TShot{matching.get(), 0, 1, "BindQuestionForm"},
                              TShot{classification.get(), 2, 0, "ArrangeQuestionForm"}}) {
      THostedView<TDragQuestionForm> host(*shot.question, QSize(640, 420));
      TDragQuestionForm& view = host.view();
      TMouseDrag drag(view, shot.item);
      drag.MoveItemTo(view.Target(shot.target).geometry().topLeft() + QPoint(20, 6));
      QCOMPARE(view.Highlight(), shot.target);
      SaveScreenshot(host.window(), QString::fromLatin1(shot.name) + "-mid-drag");
      drag.Release();
      QCOMPARE(view.TargetOf(shot.item), shot.target);
      SaveScreenshot(host.window(), QString::fromLatin1(shot.name) + "-dropped");
      QVERIFY(SendDigit(view, 2));
      QVERIFY(SendKey(view, Qt::Key_Up));
      QCOMPARE(view.Highlight(), 0);
      SaveScreenshot(host.window(), QString::fromLatin1(shot.name) + "-keyboard-picked");
    }
  }
};

KV_UI_TEST(DragQuestionFormTest);

}  // namespace kv::test

#include "DragQuestionFormTest.moc"
