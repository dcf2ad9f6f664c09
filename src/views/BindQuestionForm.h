// TBindQuestionForm: the view of a matching question. The left items (the copy's Left) stand in
// a fixed column, each with a socket beside it joined by a short connector; right of the divider
// lies the free column with the right items (the copy's Right, in display order) that are in no
// socket. The student moves right items into sockets with the mouse or the keyboard route of
// TDragQuestionForm; the State names, left item by left item, the right item in its socket
// (TBindQuestionState::kUnmatched for none).
//
// Layout, with W = max((area width - scroll bar width - 61) div 3, 0), H = the tallest content
// height of all left and right items + 2 and the pitch b = H + 17, in content coordinates:
//   left item i: at 10, b*i + 15, size W x H; its socket at W + 25, b*i + 13, size W + 4 x H + 4;
//   its connector (15 x 2) at W + 10, (H + 4) div 2 + b*i + 12;
//   a right item in a socket: 2 pixels inside it; a free right item j: at 2W + 51, b*j + 15;
//   the divider at 2W + 39.
// The area needs (right item count) * b + 13.
//
// Drops follow the ordering view: a drop on a filled socket swaps, a drop outside every socket
// unmatches.
#pragma once

#include <vector>

#include "views/DragQuestionForm.h"

namespace kv {

class TBindQuestion;

class TBindQuestionForm : public TDragQuestionForm {
  Q_OBJECT
  KV_CLASS(TBindQuestionForm, TDragQuestionForm)

 public:
  // `question` must be a TBindQuestion whose State has one value per left item, each naming a
  // different right item or none (internal checks). Design client size 570 x 308.
  explicit TBindQuestionForm(TQuestion& question);
  ~TBindQuestionForm() override;

  TBindQuestion& BindQuestion() const { return bind_question_; }
  int LeftCount() const { return static_cast<int>(left_viewers_.size()); }
  TPaperViewer& LeftViewer(int index) const;
  TDragShape& Connector(int index) const;

  // As TSequenceQuestionForm::PlaceAt, over the sockets.
  int SocketAt(const QWidget& item) const;

 protected:
  int LayoutItems() override;
  int TargetOf(int item) const override;
  int TargetAt(const QWidget& item) const override { return SocketAt(item); }
  void DropItem(int item, int target) override;
  QColor TargetColor(int target, int movingItem) const override;

 private:
  TBindQuestion& bind_question_;
  std::vector<TPaperViewer*> left_viewers_;  // children of the item area
  std::vector<TDragShape*> connectors_;      // children of the item area
};

}  // namespace kv
