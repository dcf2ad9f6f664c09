/*
 * Shows a classification question by deriving the places of titles, boxes and items from the
 * answer in the question's State. The constructor builds the widgets, and one index names a
 * category, its title and its box alike. LayoutItems turns the answer into geometry. The base
 * class asks CategoryAt while an item moves and calls DropItem on release; DropItem changes the
 * answer but moves no widget, since the base class lays out again afterwards.
 */
#include "views/ArrangeQuestionForm.h"

#include <algorithm>

#include "persist/Assert.h"
#include "questions/ArrangeQuestion.h"
#include "views/AccessibleText.h"
#include "views/DragShape.h"
#include "views/ViewColors.h"

namespace kv {

namespace {

// Runs before the form reads the answer. The layout indexes its per-category counters and the
// boxes with these values, so a wrong size or an unknown category has to be caught here.
TArrangeQuestion& AsArrangeQuestion(TQuestion& question) {
  KV_ASSERT(Is<TArrangeQuestion>(question));
  auto& arrange = static_cast<TArrangeQuestion&>(question);
  const std::vector<int32_t>& answer = arrange.State().Answer();
  KV_ASSERT(static_cast<int>(answer.size()) == arrange.Right().Count());
  for (const int32_t category : answer)
    KV_ASSERT(category >= -1 && category < arrange.CategoryCount());
  return arrange;
}

}  // namespace

// Items are added in the order of Right, so a viewer's index is also its index in the answer. The
// positions given here are provisional until LayoutItems runs.
TArrangeQuestionForm::TArrangeQuestionForm(TQuestion& question)
    : TDragQuestionForm(question), arrange_question_(AsArrangeQuestion(question)) {
  resize(477, 276);
  Divider().setGeometry(72, 0, 2, 215);
  const QColor areaColor = TColorToQColor(ViewColors::clSilver);
  for (int c = 0; c < arrange_question_.CategoryCount(); ++c) {
    auto* title = new TPaperViewer(&ItemsContent());
    title->setObjectName(QStringLiteral("TitleViewers[%1]").arg(c));
    title->SetNoScrollBar(true);
    title->Paper().Assign(arrange_question_.Category(c).Title().Content());
    title->setAccessibleName(AccessibleText(arrange_question_.Category(c).Title().Content()));
    title->SetReadOnly(true);
    title->SetBorder(false);
    title->SetColor(areaColor);
    title->setFocusPolicy(Qt::NoFocus);
    title->move(10, 0);
    title_viewers_.push_back(title);
    TDragShape& box = AddTarget();
    box.setObjectName(QStringLiteral("Boxes[%1]").arg(c));
    box.setAccessibleName(title->accessibleName());  // the box of that category
    box.move(10, 0);
  }
  const TContentPackage& items = arrange_question_.Right();
  for (int i = 0; i < items.Count(); ++i) AddItemViewer(items.Items(i).Content());
}

TArrangeQuestionForm::~TArrangeQuestionForm() = default;

TPaperViewer& TArrangeQuestionForm::TitleViewer(int category) const {
  KV_ASSERT(category >= 0 && category < static_cast<int>(title_viewers_.size()));
  return *title_viewers_[static_cast<size_t>(category)];
}

// With a layout width of 462 and a tallest content of 28, w is 200, the divider stands at 240, h
// is 30 and the pitch b is 43.
int TArrangeQuestionForm::LayoutItems() {
  const int w = std::max((LayoutWidth() - 62) / 2, 0);
  Divider().move(w + 40, 0);
  const int h = FitItemsToWidth(w) + 2;
  const int b = h + 13;
  const std::vector<int32_t>& answer = arrange_question_.State().Answer();
  const int categories = arrange_question_.CategoryCount();
  std::vector<int> members(static_cast<size_t>(categories), 0);
  // Members are counted before any box is placed, because a box's height, and with it the start of
  // the next category, depends on its count.
  for (const int32_t c : answer)
    if (c >= 0) ++members[static_cast<size_t>(c)];

  int y = 13;
  int titles = 0;
  for (int c = 0; c < categories; ++c) {
    TPaperViewer& title = TitleViewer(c);
    // The width is set first, so that the content height is asked for the new width.
    title.resize(w + 20, title.height());
    const int titleHeight = title.ContentHeight();
    title.setGeometry(10, y, w + 20, titleHeight);
    titles += titleHeight;
    TDragShape& box = Target(c);
    // The extra place leaves room for one more item: with b = 43, a box of two items is 3 * 43 + 7
    // = 136 high.
    box.setGeometry(10, y + titleHeight, w + 20, (members[static_cast<size_t>(c)] + 1) * b + 7);
    box.SetColor(TColorToQColor(ViewColors::kEmptyTarget));
    y += titleHeight + box.height() + 13;
  }
  int lowest = y;
  std::vector<int> placed(static_cast<size_t>(categories), 0);
  for (int i = 0; i < ItemCount(); ++i) {
    TPaperViewer& viewer = ItemViewer(i);
    const int32_t c = answer[static_cast<size_t>(i)];
    if (c >= 0) {
      const TDragShape& box = Target(c);
      viewer.setGeometry(box.x() + 10, box.y() + b * placed[static_cast<size_t>(c)]++ + 10, w, h);
    } else {
      // A free item keeps the row of its own index, so the column shows gaps where items have
      // moved into boxes.
      viewer.setGeometry(w + 52, b * i + 13, w, h);
    }
    lowest = std::max(lowest, viewer.y() + viewer.height());
  }
  BottomSpacer().move(0, lowest);
  // Boxes grow with the items put into them; the area must then reach below the last box too.
  return std::max(std::max(ItemCount() * b, categories * (h + 33) + titles) + 13, y);
}

// Boxes differ in height, so they are scanned instead of computed from the position as in SlotAt.
// Comparing two neighbours is enough, because even an empty box is 20 higher than an item. An item
// from 100 to 160 overlaps a box ending at 110 by 10 and one starting at 143 by 17, so the second
// wins.
int TArrangeQuestionForm::CategoryAt(const QWidget& item) const {
  if (TargetCount() == 0) return -1;
  const QWidget& first = Target(0);
  if (item.x() + item.width() <= first.x() || item.x() >= first.x() + first.width()) return -1;
  for (int c = 0; c < TargetCount(); ++c) {
    const int overlap = VerticalOverlap(item, Target(c));
    if (overlap <= 0) continue;
    if (c + 1 < TargetCount() && VerticalOverlap(item, Target(c + 1)) >= overlap) return c + 1;
    return c;
  }
  return -1;
}

int TArrangeQuestionForm::TargetOf(int item) const {
  return arrange_question_.State().Answer()[static_cast<size_t>(item)];
}

// A target of -1 is stored as it is and means no category. Dropping an item back where it was
// leaves the State untouched.
void TArrangeQuestionForm::DropItem(int item, int target) {
  std::vector<int32_t> answer = arrange_question_.State().Answer();
  if (answer[static_cast<size_t>(item)] == target) return;
  answer[static_cast<size_t>(item)] = target;
  arrange_question_.State().SetAnswer(std::move(answer));
}

// A box takes any number of items, so it has no filled colour and both arguments are ignored.
QColor TArrangeQuestionForm::TargetColor(int /*target*/, int /*movingItem*/) const {
  return TColorToQColor(ViewColors::kEmptyTarget);
}

}  // namespace kv
