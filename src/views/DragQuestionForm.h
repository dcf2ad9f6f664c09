// TDragQuestionForm: the common base of the views that are answered by moving items into
// targets (ordering: places, matching: sockets beside the left items, classification: category
// boxes). Under the question text lies the item area sbxItems, a scroll box on whose plain child
// the items, targets and a divider are placed by the derived view's layout arithmetic; the base
// runs the drag, the keyboard route and the split between the text and the item area.
//
// The mouse drag: idle -> pressed (left button down on an item, view not read-only) -> dragging
// (the first movement; the 100 ms auto-scroll timer runs) -> idle again. Releasing the left
// button drops the item (Dropped, which writes the State); Escape, a move with the left button
// found released, and the keyboard focus leaving the view end the drag without a drop. Every end
// of a drag lays the items out again from the State, so a cancelled drag leaves everything as it
// was. Touch works through the mouse events that Qt makes from touches the viewers do not take.
//
// The keyboard route, for a student without a mouse, reaches the State through the same drop as
// the mouse:
//   Up/Down       with nothing picked, move a frame over the items in display order; with an
//                 item picked, move the highlight over the targets in order, with one more stop
//                 "outside" after the last;
//   Space         picks the framed item up (lifted and framed thickly; the highlight shows the
//                 target that holds it, or the first target when it is free); with an item
//                 picked, drops it where the highlight is (Enter too);
//   1..9          with nothing picked, pick item d; with an item picked, drop it on target d;
//   0             with an item picked, drops it outside every target;
//   Escape        puts a picked item back unchanged (and cancels a mouse drag).
// Enter with nothing picked is not consumed, so the testing window still answers with it; nor
// are Up, Down and Space with nothing picked while a control outside the view has the keyboard
// (a focused button of the host keeps its Space). A read-only view takes none of these keys and
// starts no drag.
#pragma once

#include <cstdint>
#include <vector>

#include <QPoint>

#include "views/PaperQuestionForm.h"
#include "views/PaperViewer.h"

class QScrollArea;
class QTimer;

namespace kv {

class TContentItem;
class TDragFocusFrame;
class TDragShape;
class TIndexArrayQuestionState;

class TDragQuestionForm : public TPaperQuestionForm, public IPaperViewerMouseListener {
  Q_OBJECT
  KV_CLASS(TDragQuestionForm, TPaperQuestionForm)

 public:
  enum TDragState { dsIdle = 0, dsPressed = 1, dsDragging = 2 };

  ~TDragQuestionForm() override;

  QScrollArea& Items() const { return *sbx_items_; }
  // The scroll box's plain child on which everything is placed (content coordinates).
  QWidget& ItemsContent() const { return *items_content_; }
  TDragShape& Divider() const { return *divider_; }
  QTimer& DragScrollTimer() const { return *tm_drag_scroll_; }

  int DragState() const { return drag_state_; }
  TPaperViewer* DraggedItem() const { return dragged_item_; }

  // The draggable items in the display order of the question copy.
  int ItemCount() const { return static_cast<int>(item_viewers_.size()); }
  TPaperViewer& ItemViewer(int index) const;
  // Gives every draggable item the width `width` and returns the tallest one's content height,
  // which the layouts make the height of every row.
  int FitItemsToWidth(int width) const;
  // The targets (places, sockets or category boxes) in display order.
  int TargetCount() const { return static_cast<int>(targets_.size()); }
  TDragShape& Target(int index) const;
  // The target under the item being moved, -1 for none.
  int Highlight() const { return highlight_; }

  // The keyboard route: the framed item and the picked one (-1 for none), and the stop of the
  // highlight while an item is picked (TargetCount() is the stop outside every target).
  int FocusedItem() const { return focused_item_; }
  int PickedItem() const { return picked_item_; }
  int KeyTarget() const { return key_target_; }
  TDragFocusFrame& FocusFrame() const { return *focus_frame_; }
  TDragFocusFrame& TargetFrame() const { return *target_frame_; }

  // The base operation; a drag or a picked item is abandoned when the view becomes read-only.
  void SetReadOnly(bool readOnly) override;
  // Enables the layout and lays out.
  void AfterShow() override;
  // The keyboard route above. Keys with Ctrl, Alt or Meta are never consumed.
  bool HandleKeyPress(QKeyEvent& event) override;

  // Lays the items out from the State (LayoutItems), splits the form between the text and the
  // item area with the height the items need, and sizes the divider (AfterLayout).
  void Layout();
  // Ends a drag: when dragging, the timer stops and everything is laid out from the State
  // again; the drag state is idle in any case.
  void EndDrag();
  // One tick of the auto-scroll (the timer's handler): while dragging over a scrollable area,
  // an item held at or above the top edge scrolls up and one held at or below the bottom edge
  // scrolls down, by 25 pixels, or by 50 once it is more than 49 pixels beyond the edge; never
  // beyond the ends of the range. The item stays under the cursor.
  void DragScrollTick();

  // The item viewers' mouse events (IPaperViewerMouseListener).
  void MouseDown(TPaperViewer& viewer, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                 int y) override;
  void MouseMove(TPaperViewer& viewer, Qt::KeyboardModifiers shift, int x, int y) override;
  void MouseUp(TPaperViewer& viewer, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
               int y) override;

  // The target that holds `item` by the State, -1 when it lies in the free column.
  virtual int TargetOf(int item) const = 0;

  // The length of the intersection of the two controls' [top, top + height) ranges; 0 when
  // they do not meet.
  static int VerticalOverlap(const QWidget& a, const QWidget& b);

 protected:
  // `question` is checked by the derived view. Design client size 494 x 278.
  explicit TDragQuestionForm(TQuestion& question);

  // Places every item, target and label from the State (content coordinates) and returns the
  // height the item area needs. Colours every target as the State says.
  virtual int LayoutItems() = 0;
  // Sizes the divider to the area's scroll range or, when nothing scrolls, its client height.
  virtual void AfterLayout();
  // Nothing is highlighted when a drag starts.
  virtual void DragStarted();
  // The target under the dragged item is highlighted.
  virtual void DragMoved();
  // The dragged item is dropped on the target under it (-1: outside every target).
  virtual void Dropped();

  // What each view knows of its targets.
  // The target that `item` (a viewer where it is now) would drop on, -1 for none.
  virtual int TargetAt(const QWidget& item) const = 0;
  // Writes into the State what dropping `item` on `target` (-1: outside) means.
  virtual void DropItem(int item, int target) = 0;
  // The colour a target gets back when the highlight leaves it while `movingItem` is moved.
  virtual QColor TargetColor(int target, int movingItem) const = 0;

  // Moves the highlight to `target` (-1: none): the old target gets its TargetColor back, the
  // new one the highlight colour.
  void SetHighlight(int target);

  // Building blocks of the derived views' creation.
  // A draggable item viewer with `content`, a border, read-only, heard by the view; its
  // accessible name is the content's one-line text.
  TPaperViewer& AddItemViewer(const TPaper& content);
  // A target shape on the item area, empty-coloured.
  TDragShape& AddTarget();
  // The item's index in ItemViewers (the viewer must be one of them).
  int IndexOfItem(const QWidget& viewer) const;
  // The area's client width without the scroll bar's width (kept free whether or not the bar is
  // shown, so that showing it never rewraps the items).
  int LayoutWidth() const;
  QWidget& BottomSpacer() const { return *bottom_spacer_; }

  // The slot rule of ordering and matching, where answer[slot] names the item in the slot:
  // dropping `item` on `slot` (-1: outside) empties the slot it came from; the occupant of the
  // new slot moves to the old one (back to the free column when there was none). Returns
  // whether the answer changed.
  static bool MoveIntoSlot(std::vector<int32_t>& answer, int item, int slot);
  // The slot that `item` would drop on where it is now, for slots (the targets) of equal height
  // standing one under the other at the pitch of their height + 13, the first at 13: of the two
  // slots nearest the item's top, the one it overlaps more vertically (the upper one on a tie);
  // -1 without slots, when the item is not over the slots' column or overlaps neither.
  int SlotAt(const QWidget& item) const;
  // The slot that holds `item`, -1 for none.
  static int SlotOf(const std::vector<int32_t>& answer, int item);

  void resizeEvent(QResizeEvent* event) override;
  // The question text first, then the item area.
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where the dragged item goes for a cursor at `screen` (the move rule), in client coordinates.
  QPoint DragPosition(QPoint screen) const;
  void MoveDraggedItem();
  void FocusChanged(QWidget* now);

  bool KeyPress(QKeyEvent& event);
  void FocusItem(int item);
  void PickItem(int item);
  void MoveKeyTarget(int stop);
  void DropPicked(int stop);
  void CancelPick();
  // The lift and the frames of the keyboard route, after every layout.
  void ShowKeyboardMarks();

  QScrollArea* sbx_items_ = nullptr;
  QWidget* items_content_ = nullptr;
  TDragShape* divider_ = nullptr;
  QWidget* bottom_spacer_ = nullptr;
  QTimer* tm_drag_scroll_ = nullptr;
  TDragFocusFrame* focus_frame_ = nullptr;
  TDragFocusFrame* target_frame_ = nullptr;
  QMetaObject::Connection focus_connection_;

  std::vector<TPaperViewer*> item_viewers_;  // children of items_content_
  std::vector<TDragShape*> targets_;         // children of items_content_

  int drag_state_ = dsIdle;
  QPoint start_mouse_;  // screen position of the press
  QPoint start_pos_;    // the item's left and top in client coordinates at the press
  QPoint last_mouse_;   // screen position of the latest press or move over an item
  Qt::MouseButtons last_buttons_;
  TPaperViewer* dragged_item_ = nullptr;
  bool layout_enabled_ = false;
  int highlight_ = -1;

  int focused_item_ = -1;
  int picked_item_ = -1;
  int key_target_ = -1;
  bool frame_shown_ = false;
};

}  // namespace kv
