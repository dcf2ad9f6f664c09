/*
 * Shows a matching question as rows of a left item, a connector and a socket, with the unmatched
 * right items in a column of their own. The State's answer is listed by left item, whereas
 * dragging works by right item, so SlotOf translates between the two. LayoutItems derives the
 * whole geometry from the answer. DropItem only changes the answer, and the base class lays out
 * again after it.
 */
#include "views/BindQuestionForm.h"

#include <algorithm>

#include "persist/Assert.h"
#include "questions/BindQuestion.h"
#include "views/AccessibleText.h"
#include "views/DragShape.h"
#include "views/ViewColors.h"

namespace kv {

namespace {

// The layout and SlotOf rely on these checks: there is one entry per socket, and no right item
// appears in two of them, so the first match is the only one.
TBindQuestion& AsBindQuestion(TQuestion& question) {
  KV_ASSERT(Is<TBindQuestion>(question));
  auto& bind = static_cast<TBindQuestion&>(question);
  KV_ASSERT(static_cast<int>(bind.State().Answer().size()) == bind.Left().Count());
  KV_ASSERT(bind.State().IsPartialInjection(bind.Right().Count()));
  return bind;
}

}  // namespace

// One pass makes the left viewer, the socket and the connector of a row, so they share an index.
// Left viewers do not go through AddItemViewer and therefore cannot be dragged.
TBindQuestionForm::TBindQuestionForm(TQuestion& question)
    : TDragQuestionForm(question), bind_question_(AsBindQuestion(question)) {
  resize(570, 308);
  Divider().setGeometry(72, 0, 2, 247);
  const TContentPackage& left = bind_question_.Left();
  for (int i = 0; i < left.Count(); ++i) {
    auto* viewer = new TPaperViewer(&ItemsContent());
    viewer->setObjectName(QStringLiteral("LeftViewers[%1]").arg(i));
    viewer->SetNoScrollBar(true);
    viewer->Paper().Assign(left.Items(i).Content());
    viewer->setAccessibleName(AccessibleText(left.Items(i).Content()));
    viewer->SetBorder(true);
    viewer->SetReadOnly(true);
    viewer->setFocusPolicy(Qt::NoFocus);
    viewer->move(10, 0);
    left_viewers_.push_back(viewer);
    TDragShape& socket = AddTarget();
    socket.setObjectName(QStringLiteral("Sockets[%1]").arg(i));
    socket.setAccessibleName(viewer->accessibleName());  // the socket of that left item
    auto* connector = new TDragShape(&ItemsContent(), TColorToQColor(ViewColors::clGray));
    connector->setObjectName(QStringLiteral("Connectors[%1]").arg(i));
    connector->resize(15, 2);
    connectors_.push_back(connector);
  }
  const TContentPackage& right = bind_question_.Right();
  for (int j = 0; j < right.Count(); ++j) AddItemViewer(right.Items(j).Content());
}

TBindQuestionForm::~TBindQuestionForm() = default;

TPaperViewer& TBindQuestionForm::LeftViewer(int index) const {
  KV_ASSERT(index >= 0 && index < LeftCount());
  return *left_viewers_[static_cast<size_t>(index)];
}

TDragShape& TBindQuestionForm::Connector(int index) const {
  KV_ASSERT(index >= 0 && index < LeftCount());
  return *connectors_[static_cast<size_t>(index)];
}

// With a layout width of 481 and a tallest content of 28, w is 140, h is 30, b is 47 and the
// divider stands at 319. Row 1 then has its left item at y 62, its socket at 165, 60 and its
// connector at 150, 76, which ends where the socket begins.
int TBindQuestionForm::LayoutItems() {
  const int w = std::max((LayoutWidth() - 61) / 3, 0);
  Divider().move(2 * w + 39, 0);
  int h = 0;
  for (TPaperViewer* viewer : left_viewers_) {
    viewer->resize(w, viewer->height());
    h = std::max(h, viewer->ContentHeight());
  }
  // Left and right items share one height, so that any right item fits any socket.
  h = std::max(h, FitItemsToWidth(w)) + 2;
  // The pitch is the socket's height, h + 4, plus a gap of 13. SlotAt counts on that gap and on
  // the first socket standing at y 13.
  const int b = h + 17;
  const std::vector<int32_t>& answer = bind_question_.State().Answer();
  int lowest = 0;
  for (int i = 0; i < LeftCount(); ++i) {
    TPaperViewer& left = LeftViewer(i);
    left.setGeometry(10, b * i + 15, w, h);
    TDragShape& socket = Target(i);
    socket.setGeometry(left.x() + w + 15, b * i + 13, w + 4, h + 4);
    socket.SetColor(TColorToQColor(answer[static_cast<size_t>(i)] < 0 ? ViewColors::kEmptyTarget
                                                                      : ViewColors::kFilledTarget));
    Connector(i).move(w + 10, (h + 4) / 2 + b * i + 12);
    lowest = std::max(lowest, socket.y() + socket.height());
  }
  for (int j = 0; j < ItemCount(); ++j) {
    TPaperViewer& viewer = ItemViewer(j);
    const int i = SlotOf(answer, j);
    // The socket is 4 larger than the item both ways, so an offset of 2 centres it.
    if (i >= 0)
      viewer.setGeometry(Target(i).x() + 2, Target(i).y() + 2, w, h);
    else
      viewer.setGeometry(2 * w + 51, b * j + 15, w, h);
    lowest = std::max(lowest, viewer.y() + viewer.height());
  }
  BottomSpacer().move(0, lowest);
  // This counts the right items' rows; rows of sockets that reach lower enter the content height
  // through the bottom spacer.
  return ItemCount() * b + 13;
}

int TBindQuestionForm::SocketAt(const QWidget& item) const { return SlotAt(item); }

int TBindQuestionForm::TargetOf(int item) const {
  return SlotOf(bind_question_.State().Answer(), item);
}

// MoveIntoSlot works on a copy and reports whether anything changed, so a drop back into the same
// socket does not touch the State.
void TBindQuestionForm::DropItem(int item, int target) {
  std::vector<int32_t> answer = bind_question_.State().Answer();
  if (MoveIntoSlot(answer, item, target)) bind_question_.State().SetAnswer(std::move(answer));
}

// The socket that the moving item came from counts as empty while the item is in hand, although
// the answer still names it.
QColor TBindQuestionForm::TargetColor(int target, int movingItem) const {
  const int32_t holds = bind_question_.State().Answer()[static_cast<size_t>(target)];
  return TColorToQColor(holds < 0 || holds == movingItem ? ViewColors::kEmptyTarget
                                                         : ViewColors::kFilledTarget);
}

}  // namespace kv
