// TArrangeQuestionForm: the view of a classification question. Left of the divider the
// categories lie one under the other, each a title above a box that holds the items put into
// it; right of the divider lies the free column with the items (the copy's Right, in display
// order) that are in no category. The student moves items into boxes with the mouse or the
// keyboard route of TDragQuestionForm; the State names, item by item, its category
// (TArrangeQuestionState::kUnplaced for none).
//
// Layout, with W = max((area width - scroll bar width - 62) div 2, 0), H = the tallest item's
// content height + 2 and the pitch b = H + 13, in content coordinates: from y = 13 down, each
// category's title at 10, y (W + 20 wide, as tall as its content) and under it its box (W + 20
// wide, (items in it + 1) * b + 7 high); the next category starts 13 below the box. The d-th item
// of a category (in item order) lies at the box's left + 10, top + b*d + 10; a free item i at
// W + 52, b*i + 13; every item W x H. The divider stands at W + 40.
// The area needs max(item count * b, category count * (H + 33) + the titles' heights) + 13, and
// more when the boxes with the items in them reach lower.
//
// A drop on a box puts the item into that category; outside every box it takes the item out.
#pragma once

#include <vector>

#include "views/DragQuestionForm.h"

namespace kv {

class TArrangeQuestion;

class TArrangeQuestionForm : public TDragQuestionForm {
  Q_OBJECT
  KV_CLASS(TArrangeQuestionForm, TDragQuestionForm)

 public:
  // `question` must be a TArrangeQuestion whose State has one value per item, each a category
  // index or kUnplaced (internal checks). Design client size 477 x 276.
  explicit TArrangeQuestionForm(TQuestion& question);
  ~TArrangeQuestionForm() override;

  TArrangeQuestion& ArrangeQuestion() const { return arrange_question_; }
  TPaperViewer& TitleViewer(int category) const;

  // The box that `item` would drop on where it is now: the first box it overlaps vertically,
  // or the next one when that overlap is at least as large (so an equal overlap of two boxes
  // goes to the lower); -1 without categories, when it is not over the boxes' column or
  // overlaps no box.
  int CategoryAt(const QWidget& item) const;

 protected:
  int LayoutItems() override;
  int TargetOf(int item) const override;
  int TargetAt(const QWidget& item) const override { return CategoryAt(item); }
  void DropItem(int item, int target) override;
  QColor TargetColor(int target, int movingItem) const override;

 private:
  TArrangeQuestion& arrange_question_;
  std::vector<TPaperViewer*> title_viewers_;  // children of the item area
};

}  // namespace kv
