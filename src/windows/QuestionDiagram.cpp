/*
 * Draws a row of weighted cells and reports clicks on them. CellSpans computes the boundaries for
 * both painting and hit testing, so a click lands on the cell seen there. A press remembers its
 * cell and the release calls OnCellClicked if it falls on the same one. New cells or a new current
 * position only schedule a repaint.
 */
#include "windows/QuestionDiagram.h"

#include <cmath>
#include <utility>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kv {

QColor TkvDiagramColorScheme::CellColor(const TDiagramCell& cell) const {
  if (!cell.Answered) return NotAnswered;
  if (cell.Pending) return Pending;
  // Must come before the next test: -1 is also below 0.01 and would be painted as a wrong answer.
  if (cell.PartRight == -1) return Hidden;
  if (cell.PartRight <= 0.01f) return Wrong;
  if (cell.PartRight < 0.99f) return Partial;
  return Right;
}

TQuestionDiagram::TQuestionDiagram(QWidget* parent) : QWidget(parent) {
  // Qt then skips erasing the background, so paintEvent has to fill the exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TQuestionDiagram::SetCells(std::vector<TDiagramCell> cells) {
  cells_ = std::move(cells);
  update();
}

void TQuestionDiagram::SetCurrent(int position) {
  if (current_ == position) return;
  current_ = position;
  update();
}

std::vector<std::pair<int, int>> TQuestionDiagram::CellSpans(const std::vector<TDiagramCell>& cells,
                                                             int width) {
  // 64 bits, so that a sum of 32-bit weights does not overflow.
  int64_t total = 0;
  for (const TDiagramCell& cell : cells) total += cell.Weight;
  std::vector<std::pair<int, int>> spans;
  if (total <= 0) return spans;
  spans.reserve(cells.size());
  int64_t sum = 0;
  int left = 0;
  for (const TDiagramCell& cell : cells) {
    sum += cell.Weight;
    // nearbyint: halves to even, as the cell boundaries are defined.
    const int right = static_cast<int>(std::nearbyint(
        static_cast<double>(width) * static_cast<double>(sum) / static_cast<double>(total)));
    spans.emplace_back(left, right);
    left = right;
  }
  return spans;
}

int TQuestionDiagram::CellAt(int x) const {
  const std::vector<std::pair<int, int>> spans = CellSpans(cells_, width());
  for (size_t i = 0; i < spans.size(); ++i)
    if (x >= spans[i].first && x < spans[i].second) return static_cast<int>(i);
  return -1;
}

QSize TQuestionDiagram::sizeHint() const { return QSize(544, 17); }

void TQuestionDiagram::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QColor background = palette().color(backgroundRole());
  painter.fillRect(event->rect(), background);
  const std::vector<std::pair<int, int>> spans = CellSpans(cells_, width());
  for (size_t i = 0; i < spans.size(); ++i) {
    // The filled rectangle: the span inset by 1 pixel on every side.
    const QRect cell(QPoint(spans[i].first + 1, 1), QPoint(spans[i].second - 2, height() - 2));
    if (cell.isEmpty() || !cell.intersects(event->rect())) continue;
    painter.fillRect(cell, scheme_.CellColor(cells_[i]));
    if (static_cast<int>(i) != current_) continue;
    // The frame 2 pixels wide inside the rectangle, then a line of the background inside it.
    const QRect inner = cell.adjusted(2, 2, -2, -2);
    QRegion frame(cell);
    // In a cell at most 4 pixels wide or high nothing is left inside, and the frame covers it all.
    if (!inner.isEmpty()) frame -= QRegion(inner);
    for (const QRect& part : frame) painter.fillRect(part, scheme_.CurrentFrame);
    if (!inner.isEmpty()) {
      QRegion line(inner);
      const QRect fill = inner.adjusted(1, 1, -1, -1);
      if (!fill.isEmpty()) line -= QRegion(fill);
      for (const QRect& part : line) painter.fillRect(part, background);
    }
  }
}

void TQuestionDiagram::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton ? CellAt(event->position().toPoint().x()) : -1;
  event->accept();
}

void TQuestionDiagram::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared before any return, so a press cannot pair with a later release.
  const int pressed = std::exchange(pressed_, -1);
  event->accept();
  if (event->button() != Qt::LeftButton || pressed < 0) return;
  // CellAt looks at x alone; this also rejects a release above or below the box.
  if (!rect().contains(event->position().toPoint())) return;
  const int released = CellAt(event->position().toPoint().x());
  if (released == pressed && OnCellClicked) OnCellClicked(released);
}

}  // namespace kv
