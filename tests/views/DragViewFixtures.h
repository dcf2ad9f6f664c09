// Student copies of the ordering, matching and classification questions as the drag views get
// them, and the mouse and keyboard gestures the drag views' tests make.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "model/ContentItem.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BindQuestion.h"
#include "questions/SequenceQuestion.h"
#include "views/DragQuestionForm.h"
#include "views/ViewTestUtil.h"

namespace kv::test {

inline void AddItems(TContentPackage& package, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    auto item = std::make_unique<TContentItem>();
    item->Content().SetPlainText(Cp1251::FromUtf8(text));
    package.Add(std::move(item));
  }
}

// Offered items in display order and the student's State, place by place.
inline std::unique_ptr<TSequenceQuestion> MakeSequenceQuestion(
    const std::vector<std::string>& items, std::vector<int32_t> state) {
  EnsureViewClassesRegistered();
  auto question = std::make_unique<TSequenceQuestion>();
  question->Question().SetPlainText(Cp1251::FromUtf8("Расставьте по порядку."));
  AddItems(question->Sequence(), items);
  question->State().SetAnswer(std::move(state));
  return question;
}

// Left items, offered right items in display order and the State, left item by left item.
inline std::unique_ptr<TBindQuestion> MakeBindQuestion(const std::vector<std::string>& left,
                                                       const std::vector<std::string>& right,
                                                       std::vector<int32_t> state) {
  EnsureViewClassesRegistered();
  auto question = std::make_unique<TBindQuestion>();
  question->Question().SetPlainText(Cp1251::FromUtf8("Установите соответствие."));
  AddItems(question->Left(), left);
  AddItems(question->Right(), right);
  question->State().SetAnswer(std::move(state));
  return question;
}

// Category titles, offered items in display order and the State, item by item.
inline std::unique_ptr<TArrangeQuestion> MakeArrangeQuestion(
    const std::vector<std::string>& categories, const std::vector<std::string>& items,
    std::vector<int32_t> state) {
  EnsureViewClassesRegistered();
  auto question = std::make_unique<TArrangeQuestion>();
  question->Question().SetPlainText(Cp1251::FromUtf8("Распределите по группам."));
  for (const std::string& title : categories) {
    auto category = std::make_unique<TArrangeCategory>();
    category->Title().Content().SetPlainText(Cp1251::FromUtf8(title));
    question->AddCategory(std::move(category));
  }
  AddItems(question->Right(), items);
  question->State().SetAnswer(std::move(state));
  return question;
}

// A mouse drag of one item as a student makes it: the left button goes down in the middle of the
// item, the cursor moves in a few steps and (unless the test stops it) the button comes up. The
// moves are given as the item's wanted top-left in the item area's content coordinates (the
// cursor keeps its offset within the item); every event goes to the item's viewer, as Qt's
// implicit mouse grab sends them.
class TMouseDrag {
 public:
  TMouseDrag(TDragQuestionForm& view, int item) : view_(view), viewer_(view.ItemViewer(item)) {
    grip_ = viewer_.rect().center();
    start_ = viewer_.mapToGlobal(grip_);
    start_pos_ = viewer_.pos();
    start_scroll_ = QPoint(0, view.Items().verticalScrollBar()->value());
    QTest::mousePress(&viewer_, Qt::LeftButton, Qt::NoModifier, grip_);
  }

  // The cursor to where the item's top-left would be at `contentTopLeft` (before clamping),
  // with the area scrolled as it is now.
  void MoveItemTo(QPoint contentTopLeft, int steps = 3) {
    const QPoint scroll(0, view_.Items().verticalScrollBar()->value());
    const QPoint target = start_ + (contentTopLeft - start_pos_) - (scroll - start_scroll_);
    const QPoint from = cursor_.isNull() ? start_ : cursor_;
    for (int s = 1; s <= steps; ++s) MoveCursorTo(from + (target - from) * s / steps);
  }
  // The cursor `offset` pixels from where the press was (screen coordinates).
  void MoveCursorBy(QPoint offset) { MoveCursorTo(start_ + offset); }
  void Release() {
    QTest::mouseRelease(&viewer_, Qt::LeftButton, Qt::NoModifier,
                        viewer_.mapFromGlobal(cursor_.isNull() ? start_ : cursor_));
  }
  // Over the target's middle, then released.
  void DropOn(const QWidget& target) {
    MoveItemTo(target.geometry().center() - viewer_.rect().center());
    Release();
  }

  QPoint StartPos() const { return start_pos_; }

 private:
  void MoveCursorTo(QPoint screen) {
    cursor_ = screen;
    QTest::mouseMove(&viewer_, viewer_.mapFromGlobal(screen));
  }

  TDragQuestionForm& view_;
  TPaperViewer& viewer_;
  QPoint grip_;
  QPoint start_;
  QPoint start_pos_;
  QPoint start_scroll_{0, 0};
  QPoint cursor_;
};

// A key press as the testing window passes it on; whether the view consumed it.
inline bool SendKey(TQuestionForm& view, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  return view.HandleKeyPress(press);
}
inline bool SendDigit(TQuestionForm& view, int digit) {
  return SendKey(view, Qt::Key_0 + digit, QString::number(digit));
}

}  // namespace kv::test
