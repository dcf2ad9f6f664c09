// The question browser: a borderless pop-up list of every question of the session, opened from
// the testing window's "Обзор" action. Each line shows the question's number and plain text;
// answered questions are grey, the current one maroon, the line under the mouse blue and
// underlined. A click on a line closes the list and chooses that question.
#pragma once

#include <vector>

#include <QColor>
#include <QDialog>
#include <QStyledItemDelegate>

#include "persist/AnsiString.h"

class QFrame;
class QLabel;
class QToolButton;
class QTreeWidget;

namespace kv {

// One line of the browser: a question's plain text (Windows-1251, as the question's GetText gives
// it) and whether the student has answered it. The testing window makes one per plan position,
// in plan order: lines.push_back({copy->GetText(), answered}).
struct TBrowsedQuestion {
  AnsiString Text;
  bool Answered = false;
};

// Shows the browser modally exactly on `screenRect` (screen coordinates) with one line per entry
// of `lines`, "<n>. <text>" numbered from 1, the line of position `current` drawn as the current
// one and scrolled into view (a position outside the list marks no line). Returns the position of
// the line the student clicked, which may be `current`, or -1 when the browser was closed without
// choosing (Escape or "Закрыть").
int BrowseQuestions(const QRect& screenRect, const std::vector<TBrowsedQuestion>& lines,
                    int current, QWidget* parent = nullptr);

// Paints the browser's lines: the line filled with the list's background and its text written
// 2 pixels in from the left edge in the colour LineColor chooses, underlined while the mouse is
// over it. A text that does not fit ends in an ellipsis, and its line's tool tip shows it whole.
class TQuestionLineDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Item data role that holds a line's answered mark (bool).
  static constexpr int AnsweredRole = Qt::UserRole + 1;
  // Where the text starts inside the line's rectangle.
  static constexpr int TextIndent = 2;

  using QStyledItemDelegate::QStyledItemDelegate;

  // Blue for the line under the mouse; otherwise maroon for the current position, grey for an
  // answered question and black for the rest.
  static QColor LineColor(bool hot, bool current, bool answered);

  // The position drawn as current and the one under the mouse (-1: none). The view repaints
  // after a change; the delegate only remembers.
  int CurrentRow() const { return current_row_; }
  void SetCurrentRow(int row) { current_row_ = row; }
  int HotRow() const { return hot_row_; }
  void SetHotRow(int row) { hot_row_ = row; }

  // Whether the line's whole text fits into `width` pixels after the indent.
  bool TextFits(const QModelIndex& index, const QFont& font, int width) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Tool tips: the full text for a line that does not fit, none for one that does.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  int current_row_ = -1;
  int hot_row_ = -1;
};

// The browser window. BrowseQuestions is the way to use it; the class is public so that tests
// and the testing window's tests can find its controls by name.
class TQuestionBrowserForm : public QDialog {
  Q_OBJECT

 public:
  // Design client size; the controls keep their distances to the right and bottom edges when
  // the form is placed on a rectangle of another size.
  static constexpr int DesignWidth = 495;
  static constexpr int DesignHeight = 323;

  // An empty, hidden browser with chosen position -1.
  explicit TQuestionBrowserForm(QWidget* parent = nullptr);

  // Places the form on `screenRect` and makes the column as wide as the list's client width
  // less the system's vertical scroll bar width.
  void PlaceOn(const QRect& screenRect);
  // Replaces the lines: "<n>. <text>" per entry, the answered marks kept with them.
  void SetLines(const std::vector<TBrowsedQuestion>& lines);
  // The position drawn as current; its line is scrolled into view (place the form and fill it
  // first).
  void SetCurrentPosition(int position);
  int CurrentPosition() const;

  // The clicked line's position; -1 until a line is clicked.
  int ChosenPosition() const { return chosen_; }

  QTreeWidget* Questions() const { return lv_questions_; }
  TQuestionLineDelegate* LineDelegate() const { return delegate_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Arrange();
  void FitColumn();
  void ScrollCurrentIntoView();
  void SetHotRow(int row);
  void ChooseLine(const QModelIndex& index);

  QFrame* pnl_questions_;
  QLabel* label1_;
  QTreeWidget* lv_questions_;
  QToolButton* btn_close_;
  TQuestionLineDelegate* delegate_;
  int chosen_ = -1;
};

}  // namespace kv
