/*
 * Carries items to targets by mouse or keyboard and leaves the meaning of a drop to the derived
 * view. A mouse drag goes from idle to pressed to dragging, fed by the viewers' listener calls and
 * by the screen position that eventFilter records just before them. The keyboard route focuses an
 * item, picks it up, moves a target stop and drops it. Both routes end in DropItem followed by
 * Layout, which rebuilds the positions from the answer, so cancelling needs nothing but a new
 * layout.
 */
#include "views/DragQuestionForm.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include "paper/Paper.h"
#include "persist/Assert.h"
#include "ui/UiHelpers.h"
#include "views/AccessibleText.h"
#include "views/DragShape.h"
#include "views/ViewColors.h"

namespace kv {

namespace {

// How far a picked item is lifted out of its place, so that the student sees it is in hand.
constexpr QPoint kLift(4, -4);

// Reads the typed character instead of the key code, so digits from the numeric keypad count as
// well. Returns -1 for anything but a single digit.
int DigitOf(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.size() != 1 || !text.front().isDigit()) return -1;
  const int digit = text.front().digitValue();
  return digit >= 0 && digit <= 9 ? digit : -1;
}

}  // namespace

// Builds the scroll area and the helpers inside it, but no items or targets; derived constructors
// add those. Items, targets and frames are all children of items_content_, so their positions are
// content coordinates and can be compared directly.
TDragQuestionForm::TDragQuestionForm(TQuestion& question) : TPaperQuestionForm(question) {
  resize(494, 278);

  sbx_items_ = new QScrollArea(this);
  sbx_items_->setObjectName(QStringLiteral("sbxItems"));
  sbx_items_->setGeometry(0, 0, 494, 278);
  sbx_items_->setFrameShape(QFrame::NoFrame);
  sbx_items_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbx_items_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  sbx_items_->verticalScrollBar()->setTracking(true);
  // A tab stop that a left press on the area or an item focuses (eventFilter, MouseDown).
  sbx_items_->setFocusPolicy(Qt::TabFocus);
  // Layout sizes the content itself, so the scroll area must not resize it.
  sbx_items_->setWidgetResizable(false);
  QPalette colors = sbx_items_->palette();
  colors.setColor(QPalette::Window, TColorToQColor(ViewColors::clSilver));
  sbx_items_->setPalette(colors);
  sbx_items_->setBackgroundRole(QPalette::Window);
  sbx_items_->viewport()->setBackgroundRole(QPalette::Window);
  sbx_items_->viewport()->setAutoFillBackground(true);
  EnableDoubleBuffering(sbx_items_);

  items_content_ = new QWidget;
  items_content_->setObjectName(QStringLiteral("sbxItemsContent"));
  items_content_->setAutoFillBackground(true);
  items_content_->setBackgroundRole(QPalette::Window);
  sbx_items_->setWidget(items_content_);

  divider_ = new TDragShape(items_content_, TColorToQColor(ViewColors::clGray));
  divider_->setObjectName(QStringLiteral("Divider"));
  divider_->setGeometry(0, 0, 2, 278);

  bottom_spacer_ = new QLabel(items_content_);
  bottom_spacer_->setObjectName(QStringLiteral("BottomSpacer"));
  bottom_spacer_->setGeometry(0, 0, 0, 13);

  focus_frame_ = new TDragFocusFrame(items_content_, TColorToQColor(ViewColors::clNavy));
  focus_frame_->setObjectName(QStringLiteral("FocusFrame"));
  target_frame_ = new TDragFocusFrame(items_content_, TColorToQColor(ViewColors::clGreen));
  target_frame_->setObjectName(QStringLiteral("TargetFrame"));

  tm_drag_scroll_ = new QTimer(this);
  tm_drag_scroll_->setObjectName(QStringLiteral("tmDragScroll"));
  tm_drag_scroll_->setInterval(100);
  connect(tm_drag_scroll_, &QTimer::timeout, this, &TDragQuestionForm::DragScrollTick);

  // Switching away (to another window or another control outside the view) cancels a drag.
  focus_connection_ = connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget* /*old*/, QWidget* now) { FocusChanged(now); });

  // Presses on the area's background and on targets, labels and the divider (they travel up to
  // the viewport), wheel turns over any part of it, and keys that reach the focused area.
  sbx_items_->viewport()->installEventFilter(this);
  sbx_items_->installEventFilter(this);
  // Focus given to the form goes on to the area, where eventFilter sees the key presses.
  setFocusProxy(sbx_items_);
}

TDragQuestionForm::~TDragQuestionForm() {
  // The children die after this point, and the focus moves as they go: neither the focus nor
  // the item viewers may reach the view any more.
  disconnect(focus_connection_);
  for (TPaperViewer* viewer : item_viewers_) viewer->removeEventFilter(this);
}

TPaperViewer& TDragQuestionForm::ItemViewer(int index) const {
  KV_ASSERT(index >= 0 && index < ItemCount());
  return *item_viewers_[static_cast<size_t>(index)];
}

// Resizes the viewers as well as measuring them, so the width passed must be the final one.
// Returns 0 when there are no items.
int TDragQuestionForm::FitItemsToWidth(int width) const {
  int tallest = 0;
  for (TPaperViewer* viewer : item_viewers_) {
    viewer->resize(width, viewer->height());
    tallest = std::max(tallest, viewer->ContentHeight());
  }
  return tallest;
}

TDragShape& TDragQuestionForm::Target(int index) const {
  KV_ASSERT(index >= 0 && index < TargetCount());
  return *targets_[static_cast<size_t>(index)];
}

// The order of calls fixes the item indexes that TargetOf and DropItem receive, so a derived view
// must add items in the order its answer uses.
TPaperViewer& TDragQuestionForm::AddItemViewer(const TPaper& content) {
  auto* viewer = new TPaperViewer(items_content_);
  viewer->setObjectName(QStringLiteral("ItemViewers[%1]").arg(ItemCount()));
  viewer->SetNoScrollBar(true);
  viewer->Paper().Assign(content);
  viewer->setAccessibleName(AccessibleText(content));
  viewer->SetBorder(true);
  viewer->SetReadOnly(true);
  // The item area keeps the keyboard during a drag; a viewer with the focus would take the
  // arrow keys for scrolling its text.
  viewer->setFocusPolicy(Qt::NoFocus);
  viewer->AddMouseListener(*this);
  // The buttons held and the screen position of every mouse event, which the listener's
  // arguments do not carry.
  viewer->installEventFilter(this);
  item_viewers_.push_back(viewer);
  return *viewer;
}

TDragShape& TDragQuestionForm::AddTarget() {
  auto* target = new TDragShape(items_content_, TColorToQColor(ViewColors::kEmptyTarget));
  targets_.push_back(target);
  return *target;
}

int TDragQuestionForm::IndexOfItem(const QWidget& viewer) const {
  const auto found = std::find(item_viewers_.begin(), item_viewers_.end(), &viewer);
  KV_ASSERT(found != item_viewers_.end());
  return static_cast<int>(found - item_viewers_.begin());
}

int TDragQuestionForm::LayoutWidth() const {
  // The area always spans the form (the split gives it the form's width).
  return std::max(width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
}

// Gives the shared height of two widgets, which must have the same parent: 10 to 40 against 30 to
// 60 gives 10, and widgets that merely touch give 0.
int TDragQuestionForm::VerticalOverlap(const QWidget& a, const QWidget& b) {
  const int top = std::max(a.y(), b.y());
  const int bottom = std::min(a.y() + a.height(), b.y() + b.height());
  return std::max(bottom - top, 0);
}

// Needs targets of equal height, the first at y 13 and 13 apart, and items no higher than that
// pitch, so that two rows are enough to compare. With targets 34 high the pitch is 47: an item at
// y 50, 30 high, gives r = 0, misses target 0, which ends at 47, and overlaps target 1 by 20, so
// the result is 1. Equal overlaps go to the upper row, unlike in CategoryAt.
int TDragQuestionForm::SlotAt(const QWidget& item) const {
  if (TargetCount() == 0) return -1;
  const QWidget& first = Target(0);
  if (item.x() + item.width() <= first.x() || item.x() >= first.x() + first.width()) return -1;
  const int r = std::max(item.y() - 13, 0) / (first.height() + 13);
  const int upper = r < TargetCount() ? VerticalOverlap(item, Target(r)) : 0;
  const int lower = r + 1 < TargetCount() ? VerticalOverlap(item, Target(r + 1)) : 0;
  if (upper == 0 && lower == 0) return -1;
  return upper >= lower ? r : r + 1;
}

int TDragQuestionForm::SlotOf(const std::vector<int32_t>& answer, int item) {
  const auto found = std::find(answer.begin(), answer.end(), item);
  return found == answer.end() ? -1 : static_cast<int>(found - answer.begin());
}

// Puts an item into a slot, or takes it out when slot is -1. An occupant moves to the slot the
// item came from, or becomes free if the item was free. With the answer 2, 0, -1, moving item 0
// into slot 0 gives 0, 2, -1.
bool TDragQuestionForm::MoveIntoSlot(std::vector<int32_t>& answer, int item, int slot) {
  const int from = SlotOf(answer, item);
  if (slot == from) return false;
  if (from >= 0) answer[static_cast<size_t>(from)] = -1;
  if (slot >= 0) {
    const int32_t occupant = answer[static_cast<size_t>(slot)];
    if (from >= 0) answer[static_cast<size_t>(from)] = occupant;
    answer[static_cast<size_t>(slot)] = item;
  }
  return true;
}

// Stops whatever the student is doing without a drop. The pick and the frame flag are cleared
// before any Layout, which would otherwise lift the item and show the frame again.
void TDragQuestionForm::SetReadOnly(bool readOnly) {
  TPaperQuestionForm::SetReadOnly(readOnly);
  if (!readOnly) return;
  const bool picked = picked_item_ >= 0;
  picked_item_ = -1;
  frame_shown_ = false;
  if (drag_state_ == dsDragging) {
    EndDrag();
  } else {
    drag_state_ = dsIdle;
    // A picked item stands lifted out of its place, and a new layout puts it back.
    if (picked && layout_enabled_) Layout();
  }
  focus_frame_->hide();
  target_frame_->hide();
}

// Until this runs, resizing and ending a drag leave the geometry alone.
void TDragQuestionForm::AfterShow() {
  layout_enabled_ = true;
  Layout();
}

void TDragQuestionForm::Layout() {
  // The highlight is forgotten without restoring its colour, because LayoutItems colours the
  // targets afresh.
  highlight_ = -1;
  target_frame_->hide();
  const int needed = LayoutItems();
  // Items lie above the targets that hold them, whichever was made first.
  for (TPaperViewer* viewer : item_viewers_) viewer->raise();
  // The item in hand is raised last, so it stays above the other items when a layout happens
  // during a drag.
  if (dragged_item_ != nullptr) dragged_item_->raise();
  const int width = LayoutWidth();
  const QWidget& spacer = *bottom_spacer_;
  // The larger value wins: with 200 needed and a spacer ending at 250, the content is 250 high.
  // The area's own height is considered only after ApplySplit, when the area has its share.
  const int contentHeight = std::max(needed, spacer.y() + spacer.height());
  items_content_->resize(width, contentHeight);
  ApplySplit(needed, *sbx_items_);
  // The divider reaches to the end of the range, or to the bottom of an area that does not
  // scroll.
  items_content_->resize(width, std::max(contentHeight, sbx_items_->height()));
  AfterLayout();
  ShowKeyboardMarks();
}

// Runs once the content has its final height, which the divider copies.
void TDragQuestionForm::AfterLayout() {
  divider_->resize(divider_->width(), items_content_->height());
}

void TDragQuestionForm::DragStarted() { SetHighlight(-1); }

void TDragQuestionForm::DragMoved() {
  if (dragged_item_ != nullptr) SetHighlight(TargetAt(*dragged_item_));
}

// Must run before EndDrag: the target is judged from where the item lies now, and EndDrag's layout
// moves it away.
void TDragQuestionForm::Dropped() {
  if (dragged_item_ == nullptr) return;
  DropItem(IndexOfItem(*dragged_item_), TargetAt(*dragged_item_));
}

// Serves both routes: the moving item is the dragged one or else the picked one. The old target
// gets its normal colour back before highlight_ changes, and an unchanged target returns early, so
// mouse moves within one target repaint nothing. The frame around the target appears for the
// keyboard route alone.
void TDragQuestionForm::SetHighlight(int target) {
  if (target == highlight_) return;
  const int moving = dragged_item_ != nullptr ? IndexOfItem(*dragged_item_) : picked_item_;
  if (highlight_ >= 0 && highlight_ < TargetCount())
    Target(highlight_).SetColor(TargetColor(highlight_, moving));
  highlight_ = target;
  if (target >= 0) Target(target).SetColor(TColorToQColor(ViewColors::kDropHighlight));
  if (picked_item_ >= 0 && target >= 0)
    target_frame_->Surround(Target(target).geometry(), true);
  else
    target_frame_->hide();
}

// Finishes a drag without dropping, so a caller that wants the drop makes it first. State and item
// are cleared before Layout, so that it no longer treats the item as being in hand. A press
// without movement has shifted nothing and needs no layout.
void TDragQuestionForm::EndDrag() {
  if (drag_state_ == dsDragging) {
    tm_drag_scroll_->stop();
    drag_state_ = dsIdle;
    dragged_item_ = nullptr;
    if (layout_enabled_) Layout();
  }
  drag_state_ = dsIdle;
  dragged_item_ = nullptr;
}

// Only prepares a drag; the item starts to move in MouseMove, so a plain click changes no answer.
void TDragQuestionForm::MouseDown(TPaperViewer& viewer, Qt::MouseButton button,
                                  Qt::KeyboardModifiers /*shift*/, int /*x*/, int /*y*/) {
  if (button != Qt::LeftButton || ReadOnly() || drag_state_ != dsIdle) return;
  // A picked item is put back first, since the start position below must not include its lift.
  if (picked_item_ >= 0) CancelPick();
  frame_shown_ = false;
  focus_frame_->hide();
  target_frame_->hide();
  FocusSafely(sbx_items_);
  dragged_item_ = &viewer;
  viewer.raise();
  // Stored relative to the visible area: an item at y 300 with the bar at 120 starts at 180. The
  // area can then scroll during the drag without shifting the item under the pointer.
  start_pos_ = viewer.pos() - QPoint(0, sbx_items_->verticalScrollBar()->value());
  // The event filter recorded this press before the viewer handled it, so last_mouse_ is the press
  // position.
  start_mouse_ = last_mouse_;
  drag_state_ = dsPressed;
}

void TDragQuestionForm::MouseMove(TPaperViewer& /*viewer*/, Qt::KeyboardModifiers /*shift*/,
                                  int /*x*/, int /*y*/) {
  // A move without the left button means the release was missed, so the drag ends without a drop.
  if (!(last_buttons_ & Qt::LeftButton)) {
    EndDrag();
    return;
  }
  if (drag_state_ == dsPressed && last_mouse_ != start_mouse_) {
    drag_state_ = dsDragging;
    tm_drag_scroll_->start();
    DragStarted();
  }
  if (drag_state_ == dsDragging) MoveDraggedItem();
}

void TDragQuestionForm::MouseUp(TPaperViewer& /*viewer*/, Qt::MouseButton button,
                                Qt::KeyboardModifiers /*shift*/, int /*x*/, int /*y*/) {
  if (button != Qt::LeftButton) return;
  // The drop reads the item's position, so it comes before EndDrag, which also runs when read-only
  // mode forbids the drop.
  if (drag_state_ == dsDragging && !ReadOnly()) Dropped();
  EndDrag();
}

// Keeps the item inside the visible area: in an area 300 high, an item 40 high stops at top 260.
// An item higher than the area is held with its bottom at the area's lower edge.
QPoint TDragQuestionForm::DragPosition(QPoint screen) const {
  const QWidget& item = *dragged_item_;
  const QWidget& client = *sbx_items_->viewport();
  const QPoint moved = screen - start_mouse_;
  // The limit of 0 is applied last, so an item wider than the area lies at its left edge.
  int left = std::min(start_pos_.x() + moved.x(), client.width() - item.width());
  left = std::max(left, 0);
  int top = std::min(start_pos_.y() + moved.y(), client.height() - item.height());
  if (item.height() > client.height())
    top = client.height() - item.height();
  else if (top < 1)
    top = 0;
  return {left, top};
}

void TDragQuestionForm::MoveDraggedItem() {
  const QPoint client = DragPosition(last_mouse_);
  // The current scroll value turns the visible position back into content coordinates.
  dragged_item_->move(client + QPoint(0, sbx_items_->verticalScrollBar()->value()));
  DragMoved();
}

// Scrolls while the pointer holds the item at or beyond an edge, even if the mouse rests. It uses
// the position before DragPosition limits it, so the distance shows how far the pointer went: in
// an area 300 high, an item 40 high at top 270 gives d = 11 and a step of 25, while top 320 gives
// 61 and a step of 50. A top of 0 gives -1 and scrolls up.
void TDragQuestionForm::DragScrollTick() {
  if (drag_state_ != dsDragging || dragged_item_ == nullptr) return;
  QScrollBar& bar = *sbx_items_->verticalScrollBar();
  if (bar.maximum() <= bar.minimum()) return;
  const int clientHeight = sbx_items_->viewport()->height();
  const int itemHeight = dragged_item_->height();
  int d = start_pos_.y() + (last_mouse_.y() - start_mouse_.y());
  if (d > 0)
    d = d < clientHeight - itemHeight ? 0 : d + itemHeight - clientHeight + 1;
  else
    d -= 1;
  if (d == 0) return;
  const int step = (d > 0 ? 1 : -1) * (std::abs(d) > 49 ? 50 : 25);
  // The bar keeps the position within 0 .. range - client height.
  bar.setValue(bar.value() + step);
  // The content has moved under the item, so the item is placed again and its target judged anew.
  MoveDraggedItem();
}

// A null widget means that no widget of the application has the focus any more. Focus moves within
// the form leave the drag running.
void TDragQuestionForm::FocusChanged(QWidget* now) {
  if (drag_state_ != dsDragging) return;
  if (now == nullptr || (now != this && !isAncestorOf(now))) EndDrag();
}

// Keys with Ctrl, Alt or Meta are left to others. Shift and the keypad flag are not tested, so
// keypad digits pass.
bool TDragQuestionForm::HandleKeyPress(QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress) return false;
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (!KeyPress(event)) return false;
  event.accept();
  return true;
}

bool TDragQuestionForm::KeyPress(QKeyEvent& event) {
  if (ReadOnly()) return false;
  const int key = event.key();
  // Escape is handled before the test for a running drag, so that it can cancel one. It is
  // consumed even when nothing is in hand.
  if (key == Qt::Key_Escape) {
    if (picked_item_ >= 0) CancelPick();
    EndDrag();
    return true;
  }
  // A mouse drag in progress keeps the items to itself.
  if (drag_state_ != dsIdle || ItemCount() == 0) return false;
  // A digit names an item while none is in hand and a target once one is: 2 followed by 3 puts the
  // second item into the third target.
  const int digit = DigitOf(event);
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (picked_item_ < 0) {
    // A control of the host that has the keyboard (a focused button) keeps its own keys until an
    // item is in hand; digits always reach the view, as in the multiple-choice view.
    QWidget* focus = QApplication::focusWidget();
    const bool focused = focus == nullptr || focus == this || isAncestorOf(focus);
    if (!focused && (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Space))
      return false;
    if (key == Qt::Key_Down) {
      FocusItem(focused_item_ < 0 ? 0 : std::min(focused_item_ + 1, ItemCount() - 1));
      return true;
    }
    if (key == Qt::Key_Up) {
      FocusItem(std::max(focused_item_ - 1, 0));
      return true;
    }
    if (key == Qt::Key_Space) {
      // Without a focused item, Space picks the first one.
      PickItem(std::max(focused_item_, 0));
      return true;
    }
    if (digit >= 1 && digit <= ItemCount()) {
      PickItem(digit - 1);
      return true;
    }
    return false;
  }
  if (key == Qt::Key_Down) {
    // The stops run from 0 to TargetCount(), and the last one means outside all targets. With
    // three targets, stop 3 is the free column.
    MoveKeyTarget(std::min(key_target_ + 1, TargetCount()));
    return true;
  }
  if (key == Qt::Key_Up) {
    MoveKeyTarget(std::max(key_target_ - 1, 0));
    return true;
  }
  if (key == Qt::Key_Space || enter) {
    DropPicked(key_target_);
    return true;
  }
  if (digit == 0) {
    DropPicked(TargetCount());
    return true;
  }
  if (digit >= 1 && digit <= TargetCount()) {
    DropPicked(digit - 1);
    return true;
  }
  return false;
}

void TDragQuestionForm::FocusItem(int item) {
  focused_item_ = item;
  frame_shown_ = true;
  ShowKeyboardMarks();
}

// The target stop starts where the item already lies, so picking and dropping at once changes
// nothing. A free item starts at the first target.
void TDragQuestionForm::PickItem(int item) {
  focused_item_ = item;
  picked_item_ = item;
  frame_shown_ = true;
  const int holder = TargetOf(item);
  key_target_ = holder >= 0 ? holder : 0;
  ShowKeyboardMarks();
}

void TDragQuestionForm::MoveKeyTarget(int stop) {
  key_target_ = stop;
  SetHighlight(stop < TargetCount() ? stop : -1);
  if (stop < TargetCount()) sbx_items_->ensureWidgetVisible(&Target(stop), 0, 0);
}

// The pick is cleared before Layout, so the item is not lifted again. frame_shown_ stays set, and
// the focus frame follows the item to its new place.
void TDragQuestionForm::DropPicked(int stop) {
  const int item = picked_item_;
  picked_item_ = -1;
  DropItem(item, stop < TargetCount() ? stop : -1);
  if (layout_enabled_) Layout();
}

void TDragQuestionForm::CancelPick() {
  picked_item_ = -1;
  if (layout_enabled_) Layout();
}

// Lifts a picked item relative to where it stands, so the item must be in its laid-out place
// first; a second call without a Layout between would lift it twice. An item at 10, 13 moves to
// 14, 9, and neither coordinate goes below 0.
void TDragQuestionForm::ShowKeyboardMarks() {
  if (!layout_enabled_) return;
  if (!frame_shown_ || focused_item_ < 0 || focused_item_ >= ItemCount()) {
    focus_frame_->hide();
    target_frame_->hide();
    return;
  }
  TPaperViewer& item = ItemViewer(focused_item_);
  const bool picked = picked_item_ == focused_item_;
  if (picked) {
    const QPoint lifted = item.pos() + kLift;
    item.move(std::max(lifted.x(), 0), std::max(lifted.y(), 0));
    SetHighlight(key_target_ < TargetCount() ? key_target_ : -1);
  }
  focus_frame_->Surround(item.geometry(), picked);
  item.raise();
  sbx_items_->ensureWidgetVisible(focus_frame_, 0, 0);
}

void TDragQuestionForm::resizeEvent(QResizeEvent* event) {
  TPaperQuestionForm::resizeEvent(event);
  if (layout_enabled_) Layout();
}

// The base class gets the turn first, and the item area scrolls only if the event is still not
// accepted.
void TDragQuestionForm::wheelEvent(QWheelEvent* event) {
  TPaperQuestionForm::wheelEvent(event);
  if (!event->isAccepted() && ScrollAreaByWheel(*sbx_items_, event->angleDelta().y()))
    event->accept();
}

bool TDragQuestionForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
      type == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == sbx_items_->viewport()) {
      if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        FocusSafely(sbx_items_);
    } else if (qobject_cast<TPaperViewer*>(watched) != nullptr) {
      // Screen coordinates are needed because the viewer itself moves during a drag, which would
      // shift positions measured inside it.
      last_mouse_ = mouse->globalPosition().toPoint();
      last_buttons_ = mouse->buttons();
    }
  } else if (type == QEvent::Wheel && watched == sbx_items_->viewport()) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Taken here only when the area scrolls; otherwise the turn travels on to the form.
    if (ScrollAreaByWheel(*sbx_items_, wheel->angleDelta().y())) {
      wheel->accept();
      return true;
    }
  } else if (type == QEvent::KeyPress && watched == sbx_items_) {
    // The scroll area would take the arrow keys for itself.
    if (HandleKeyPress(*static_cast<QKeyEvent*>(event))) return true;
  }
  // Mouse events are only noted above and go on from here, so the viewer still handles them and
  // calls the listener.
  return TPaperQuestionForm::eventFilter(watched, event);
}

}  // namespace kv
