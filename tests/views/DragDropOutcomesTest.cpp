// What a drop does to the State of the ordering, matching and classification views, from one
// table of cases played three ways: by the mouse, by the keyboard's digit shortcuts and by the
// keyboard's arrows with Space and Enter. Every way must end in the same State, and the view must
// then show that State: each item, visible, inside the target that holds it or in the free column,
// and the places and sockets coloured as filled exactly when they hold an item.
#include <memory>

#include <QTest>

#include "support/UiTestMain.h"
#include "views/ArrangeQuestionForm.h"
#include "views/BindQuestionForm.h"
#include "views/DragShape.h"
#include "views/DragViewFixtures.h"
#include "views/SequenceQuestionForm.h"
#include "views/ViewColors.h"

namespace kv::test {

namespace {

enum class TKind { Sequence, Bind, Arrange };
enum class TRoute { Mouse, Digits, Arrows };

std::vector<int32_t> ToAnswer(const QList<int>& list) {
  return std::vector<int32_t>(list.begin(), list.end());
}

// A question of the kind with the State `state` and a view of it hosted at a size where nothing
// scrolls.
struct TCase {
  std::unique_ptr<TQuestion> question;
  std::unique_ptr<THostedView<TDragQuestionForm>> host;

  TCase(TKind kind, std::vector<int32_t> state) {
    switch (kind) {
      case TKind::Sequence:
        question = MakeSequenceQuestion({"Утро", "День", "Вечер"}, std::move(state));
        break;
      case TKind::Bind:
        question =
            MakeBindQuestion({"Франция", "Италия"}, {"Париж", "Рим", "Мадрид"}, std::move(state));
        break;
      case TKind::Arrange:
        question = MakeArrangeQuestion({"Звери", "Птицы"}, {"Волк", "Орёл", "Заяц", "Сова"},
                                       std::move(state));
        break;
    }
    host = std::make_unique<THostedView<TDragQuestionForm>>(*question, QSize(800, 600));
  }
  TDragQuestionForm& view() const { return host->view(); }
  const std::vector<int32_t>& Answer() const {
    return static_cast<const TIndexArrayQuestionState&>(question->State()).Answer();
  }
};

// The target that holds `item` by the State, for the kind.
int HolderOf(TKind kind, const std::vector<int32_t>& answer, int item) {
  if (kind == TKind::Arrange) return answer[static_cast<size_t>(item)];
  for (size_t slot = 0; slot < answer.size(); ++slot)
    if (answer[slot] == item) return static_cast<int>(slot);
  return -1;
}

void VerifyShowsState(TKind kind, const TDragQuestionForm& view,
                      const std::vector<int32_t>& answer) {
  for (int i = 0; i < view.ItemCount(); ++i) {
    const QRect item = view.ItemViewer(i).geometry();
    // Seen, not hidden under the target that holds it.
    QWidget* shown = view.ItemsContent().childAt(item.center());
    QVERIFY(shown == &view.ItemViewer(i) || view.ItemViewer(i).isAncestorOf(shown));
    const int holder = HolderOf(kind, answer, i);
    if (holder >= 0)
      QVERIFY2(view.Target(holder).geometry().contains(item), qPrintable(QString::number(i)));
    else
      QVERIFY2(item.left() > view.Divider().geometry().right(), qPrintable(QString::number(i)));
  }
  for (int t = 0; t < view.TargetCount(); ++t) {
    const bool filled = kind != TKind::Arrange && answer[static_cast<size_t>(t)] >= 0;
    QCOMPARE(view.Target(t).Color(),
             TColorToQColor(filled ? ViewColors::kFilledTarget : ViewColors::kEmptyTarget));
  }
  QCOMPARE(view.Highlight(), -1);
}

// Somewhere right of the divider, level with the item, where no target is.
QPoint Outside(const TDragQuestionForm& view, int item) {
  const QWidget& viewer = view.ItemViewer(item);
  return {view.ItemsContent().width() - viewer.width(), viewer.y()};
}

void Drop(TCase& c, TRoute route, int item, int target) {
  TDragQuestionForm& view = c.view();
  switch (route) {
    case TRoute::Mouse: {
      TMouseDrag drag(view, item);
      if (target >= 0) {
        drag.DropOn(view.Target(target));
      } else {
        drag.MoveItemTo(Outside(view, item));
        drag.Release();
      }
      break;
    }
    case TRoute::Digits:
      QVERIFY(SendDigit(view, item + 1));
      QCOMPARE(view.PickedItem(), item);
      QVERIFY(SendDigit(view, target + 1));
      break;
    case TRoute::Arrows: {
      for (int i = 0; i <= item; ++i) QVERIFY(SendKey(view, Qt::Key_Down));
      QCOMPARE(view.FocusedItem(), item);
      QVERIFY(SendKey(view, Qt::Key_Space, QStringLiteral(" ")));
      QCOMPARE(view.PickedItem(), item);
      // To the first target, then down to the one wanted (the stop after the last is outside).
      for (int t = 0; t < view.TargetCount(); ++t) QVERIFY(SendKey(view, Qt::Key_Up));
      const int stop = target >= 0 ? target : view.TargetCount();
      for (int t = 0; t < stop; ++t) QVERIFY(SendKey(view, Qt::Key_Down));
      QCOMPARE(view.Highlight(), target);
      QVERIFY(SendKey(view, Qt::Key_Return, QStringLiteral("\r")));
      break;
    }
  }
  QCOMPARE(view.DragState(), int(TDragQuestionForm::dsIdle));
  QCOMPARE(view.PickedItem(), -1);
}

}  // namespace

class DragDropOutcomesTest : public QObject {
  Q_OBJECT

  static void Cases() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("initial");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("target");  // -1: outside every target
    QTest::addColumn<QList<int>>("expected");
    const int s = int(TKind::Sequence), b = int(TKind::Bind), a = int(TKind::Arrange);
    QTest::newRow("ordering: a free item into an empty place")
        << s << QList<int>{-1, -1, -1} << 1 << 0 << QList<int>{1, -1, -1};
    QTest::newRow("ordering: a free item onto a filled place sends the occupant back")
        << s << QList<int>{0, -1, -1} << 2 << 0 << QList<int>{2, -1, -1};
    QTest::newRow("ordering: a placed item onto another filled place swaps them")
        << s << QList<int>{0, 1, -1} << 0 << 1 << QList<int>{1, 0, -1};
    QTest::newRow("ordering: a placed item onto an empty place moves")
        << s << QList<int>{0, -1, -1} << 0 << 2 << QList<int>{-1, -1, 0};
    QTest::newRow("ordering: a placed item dropped outside leaves its place")
        << s << QList<int>{0, 1, -1} << 1 << -1 << QList<int>{0, -1, -1};
    QTest::newRow("ordering: back onto its own place changes nothing")
        << s << QList<int>{0, 1, 2} << 1 << 1 << QList<int>{0, 1, 2};
    QTest::newRow("ordering: a free item dropped outside changes nothing")
        << s << QList<int>{0, -1, -1} << 2 << -1 << QList<int>{0, -1, -1};
    QTest::newRow("matching: a free item into an empty socket")
        << b << QList<int>{-1, -1} << 2 << 1 << QList<int>{-1, 2};
    QTest::newRow("matching: a matched item dropped outside unmatches")
        << b << QList<int>{0, 1} << 1 << -1 << QList<int>{0, -1};
    QTest::newRow("matching: a matched item onto a filled socket swaps them")
        << b << QList<int>{0, 1} << 0 << 1 << QList<int>{1, 0};
    QTest::newRow("matching: a free item onto a filled socket sends the occupant back")
        << b << QList<int>{0, -1} << 2 << 0 << QList<int>{2, -1};
    QTest::newRow("classification: a free item into a box")
        << a << QList<int>{-1, -1, -1, -1} << 2 << 1 << QList<int>{-1, -1, 1, -1};
    QTest::newRow("classification: from one box into the other")
        << a << QList<int>{0, 0, -1, -1} << 0 << 1 << QList<int>{1, 0, -1, -1};
    QTest::newRow("classification: dropped outside leaves the box")
        << a << QList<int>{0, 1, -1, -1} << 1 << -1 << QList<int>{0, -1, -1, -1};
    QTest::newRow("classification: into its own box changes nothing")
        << a << QList<int>{0, 1, 1, -1} << 2 << 1 << QList<int>{0, 1, 1, -1};
  }

  static void Play(TRoute route) {
    QFETCH(int, kind);
    QFETCH(QList<int>, initial);
    QFETCH(int, item);
    QFETCH(int, target);
    QFETCH(QList<int>, expected);
    TCase c(static_cast<TKind>(kind), ToAnswer(initial));
    VerifyShowsState(static_cast<TKind>(kind), c.view(), ToAnswer(initial));
    const uint64_t version = c.question->State().Version();

    Drop(c, route, item, target);

    QCOMPARE(c.Answer(), ToAnswer(expected));
    // A drop that changes nothing does not touch the State.
    if (initial == expected) QCOMPARE(c.question->State().Version(), version);
    VerifyShowsState(static_cast<TKind>(kind), c.view(), ToAnswer(expected));
  }

 private slots:
  void initTestCase() { EnsureViewClassesRegistered(); }

  void byMouse_data() { Cases(); }
  void byMouse() { Play(TRoute::Mouse); }
  void byDigits_data() { Cases(); }
  void byDigits() { Play(TRoute::Digits); }
  void byArrows_data() { Cases(); }
  void byArrows() { Play(TRoute::Arrows); }
};

KV_UI_TEST(DragDropOutcomesTest);

}  // namespace kv::test

#include "DragDropOutcomesTest.moc"
