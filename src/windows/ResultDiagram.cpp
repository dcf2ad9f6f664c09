/*
 * Draws the strip of weighted cells and reports the one pressed. CellSpan derives a cell's place
 * from the current weights and width on each call, and both painting and CellAt rely on it, so
 * they agree after a resize or new cells. Painting uses the colour stored in each cell; CellColor
 * is a separate helper that maps an answer's state to such a colour.
 */
#include "windows/ResultDiagram.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>

namespace kv {

const QColor TResultDiagram::NotAnsweredColor(128, 128, 128);
const QColor TResultDiagram::HiddenGradeColor(0, 0, 255);
const QColor TResultDiagram::WrongColor(224, 0, 0);
const QColor TResultDiagram::PartlyColor(255, 255, 0);
const QColor TResultDiagram::RightColor(0, 224, 0);
const QColor TResultDiagram::CurrentFrameColor(128, 0, 0);

// partRight counts only for an answered question whose grade is shown; both limits are inclusive,
// so 0.01 is red and 0.99 green.
QColor TResultDiagram::CellColor(bool answered, bool gradeShown, float partRight) {
  if (!answered) return NotAnsweredColor;
  if (!gradeShown) return HiddenGradeColor;
  if (partRight <= 0.01f) return WrongColor;
  if (partRight >= 0.99f) return RightColor;
  return PartlyColor;
}

TResultDiagram::TResultDiagram(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
}

void TResultDiagram::SetCells(std::vector<TResultDiagramCell> cells) {
  cells_ = std::move(cells);
  update();
}

void TResultDiagram::SetCurrent(int index) {
  current_ = index;
  update();
}

// An index out of range or a total weight of 0 gives a null rectangle, whose right edge of -1 lies
// left of its left edge 0: CellAt cannot match it and painting skips it.
QRect TResultDiagram::CellSpan(int index) const {
  if (index < 0 || index >= static_cast<int>(cells_.size())) return QRect();
  int64_t total = 0;
  for (const TResultDiagramCell& cell : cells_) total += cell.Weight;
  if (total <= 0) return QRect();
  int64_t before = 0;
  for (int i = 0; i < index; ++i) before += cells_[static_cast<size_t>(i)].Weight;
  const int64_t through = before + cells_[static_cast<size_t>(index)].Weight;
  const double w = width();
  // The left edge uses the same formula as the previous cell's right, so neighbours meet. With
  // weights 1, 2, 1 and width 10, cell 1 runs from 2.5, rounded to 2, up to 7.5, rounded to 8, and
  // covers x 2 to 7.
  const int left = index == 0 ? 0
                              : static_cast<int>(std::nearbyint(w * static_cast<double>(before) /
                                                                static_cast<double>(total)));
  const int right = static_cast<int>(
      std::nearbyint(w * static_cast<double>(through) / static_cast<double>(total)));
  return QRect(QPoint(left, 0), QPoint(right - 1, height() - 1));
}

int TResultDiagram::CellAt(QPoint point) const {
  if (point.y() < 0 || point.y() >= height()) return -1;
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
    if (point.x() >= CellSpan(i).left() && point.x() <= CellSpan(i).right()) return i;
  return -1;
}

QColor TResultDiagram::OutlineColor() const {
  return palette().color(QPalette::Disabled, QPalette::WindowText);
}

void TResultDiagram::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QColor background = palette().color(QPalette::Window);
  painter.fillRect(rect(), background);
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    const TResultDiagramCell& cell = cells_[static_cast<size_t>(i)];
    const QRect inner = CellSpan(i).adjusted(1, 1, -1, -1);
    if (inner.isEmpty()) continue;
    if (cell.Filtered) {
      painter.setPen(OutlineColor());
      painter.setBrush(Qt::NoBrush);
      // A 1-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
      // hence the extra -1 here and below.
      painter.drawRect(inner.adjusted(0, 0, -1, -1));
    } else {
      painter.fillRect(inner, cell.Color);
    }
    if (i != current_) continue;
    // A 2-pixel maroon frame inside the rectangle and a background line around what is left.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(CurrentFrameColor, 1));
    // For a filtered cell this covers the outline just drawn, as both use the same rectangle.
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
    painter.drawRect(inner.adjusted(1, 1, -2, -2));
    const QRect rest = inner.adjusted(2, 2, -2, -2);
    if (!rest.isEmpty()) {
      painter.setPen(QPen(background, 1));
      painter.drawRect(rest.adjusted(0, 0, -1, -1));
    }
  }
}

void TResultDiagram::mousePressEvent(QMouseEvent* event) {
  // Other buttons get the base class's handling.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const int cell = CellAt(event->position().toPoint());
  // Fires on the press itself, without waiting for the release; an unset callback is skipped
  // because calling it would throw.
  if (cell >= 0 && OnCellClicked) OnCellClicked(cell);
}

}  // namespace kv
