// TSequenceQuestionForm: the view of an ordering question. Left of the divider lies a column of
// numbered places, one per place of the State; right of it the free column with the offered
// items (the copy's Sequence, in display order) that are in no place. The student moves items
// into places with the mouse or the keyboard route of TDragQuestionForm; the State names, place
// by place, the item in it (TSequenceQuestionState::kEmptyPlace for none).
//
// Layout, with W = max((area width - scroll bar width - 76) div 2, 0), H = the tallest item's
// content height + 2 and the pitch b = H + 17, all in content coordinates:
//   place k: at 40, b*k + 13, size W + 4 x H + 4, its number (18 points) at 10, b*k + 7;
//   an item in place k: 2 pixels inside it; a free item i: at W + 66, b*i + 15; every item W x H;
//   the divider at W + 54.
// The area needs max(item count * b, the lowest number's bottom) + 13.
//
// A drop on a place puts the item there; the place's occupant goes to the place the item came
// from (a swap), or back to the free column when the item came from there. A drop outside every
// place takes the item out of its place.
#pragma once

#include <vector>

#include "views/DragQuestionForm.h"

class QLabel;

namespace kv {

class TSequenceQuestion;

class TSequenceQuestionForm : public TDragQuestionForm {
  Q_OBJECT
  KV_CLASS(TSequenceQuestionForm, TDragQuestionForm)

 public:
  // `question` must be a TSequenceQuestion whose State names distinct offered items (internal
  // checks). Design client size 483 x 317.
  explicit TSequenceQuestionForm(TQuestion& question);
  ~TSequenceQuestionForm() override;

  TSequenceQuestion& SequenceQuestion() const { return sequence_question_; }
  QLabel& PlaceLabel(int place) const;

  // The place that `item` would drop on where it is now: of the two places nearest its top, the
  // one it overlaps more vertically (the upper one on a tie); -1 without places, when it is not
  // over the places' column or overlaps neither.
  int PlaceAt(const QWidget& item) const;

 protected:
  int LayoutItems() override;
  int TargetOf(int item) const override;
  int TargetAt(const QWidget& item) const override { return PlaceAt(item); }
  void DropItem(int item, int target) override;
  QColor TargetColor(int target, int movingItem) const override;

 private:
  TSequenceQuestion& sequence_question_;
  std::vector<QLabel*> place_labels_;  // children of the item area
};

}  // namespace kv
