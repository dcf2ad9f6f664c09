// TResultDiagram: the results window's strip of all questions, one cell per question with a
// width proportional to its weight. A cell is filled with the colour of its answer; the current
// question is framed in maroon; a question outside the section filter is only outlined, in the
// grey-text colour. A click reports the cell under the mouse.
//
// Cells: with W the width, S the sum of the weights and C(i) the sum of the weights of cells
// 0 .. i, cell i spans x from round(W x C(i-1) / S) (0 for the first) to round(W x C(i) / S),
// halves to even; what is drawn is that span inset by 1 pixel on every side, and a cell whose
// inset rectangle is empty is not drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QColor>
#include <QWidget>

namespace kv {

struct TResultDiagramCell {
  int32_t Weight = 1;
  QColor Color;
  bool Filtered = false;  // outside the section filter: outline only
};

class TResultDiagram : public QWidget {
  Q_OBJECT

 public:
  static const QColor NotAnsweredColor;   // grey (128, 128, 128)
  static const QColor HiddenGradeColor;   // blue (0, 0, 255): answered, the grade withheld
  static const QColor WrongColor;         // red (224, 0, 0): grade 0.01 or less
  static const QColor PartlyColor;        // yellow (255, 255, 0): between
  static const QColor RightColor;         // green (0, 224, 0): grade 0.99 or more
  static const QColor CurrentFrameColor;  // maroon (128, 0, 0)

  // The colour of a question's cell: grey without a user answer; else the grade's colour when
  // grades are shown, blue when they are not.
  static QColor CellColor(bool answered, bool gradeShown, float partRight);

  explicit TResultDiagram(QWidget* parent = nullptr);

  void SetCells(std::vector<TResultDiagramCell> cells);
  const std::vector<TResultDiagramCell>& Cells() const { return cells_; }
  // The framed cell (-1: none).
  void SetCurrent(int index);
  int Current() const { return current_; }

  // The span of cell `index` across the full height of the box (before the inset).
  QRect CellSpan(int index) const;
  // The cell whose span holds the point, or -1.
  int CellAt(QPoint point) const;
  // The colour of outlines of filtered-out cells.
  QColor OutlineColor() const;

  // Called with the cell under the mouse when the left button is pressed on one.
  std::function<void(int)> OnCellClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::vector<TResultDiagramCell> cells_;
  int current_ = -1;
};

}  // namespace kv
