// The question diagram of the testing window (pbxDiagram): one cell per plan position in a row,
// each as wide as its share of the total weight, coloured by what is known of its answer, the
// current position framed. A click on a cell reports its position.
//
// Cell geometry, with W the box width, S the sum of the weights and C(i) the sum of the weights
// of positions 0 .. i: cell i spans x from round(W * C(i-1) / S) (0 for the first cell) up to,
// not including, round(W * C(i) / S), rounding halves to even. The filled rectangle is the span
// inset by 1 pixel on every side; a cell whose filled rectangle is empty is not drawn. The
// current cell also gets a maroon frame 2 pixels wide inside its filled rectangle and, when the
// rectangle inset by 2 is not empty, a 1-pixel line of the box's background around that inner
// rectangle, so that the fill colour stays visible inside the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QColor>
#include <QWidget>

namespace kv {

// What the diagram knows of one plan position.
struct TDiagramCell {
  int32_t Weight = 1;
  bool Answered = false;
  bool Pending = false;  // the answer is submitted but not yet graded
  float PartRight = -1;  // the grade as reported; -1 hidden or unknown
};

// The colours of the diagram's cells.
struct TkvDiagramColorScheme {
  QColor NotAnswered{128, 128, 128};  // grey
  QColor Pending{192, 192, 192};      // silver
  QColor Hidden{0, 0, 255};           // answered, grade hidden: blue
  QColor Wrong{224, 0, 0};            // part right <= 0.01: red
  QColor Partial{255, 255, 0};        // 0.01 < part right < 0.99: yellow
  QColor Right{0, 224, 0};            // part right >= 0.99: green
  QColor CurrentFrame{128, 0, 0};     // the frame of the current question: maroon

  // The fill of a cell: grey when not answered; else silver while pending; else by the grade.
  QColor CellColor(const TDiagramCell& cell) const;
};

class TQuestionDiagram : public QWidget {
  Q_OBJECT

 public:
  explicit TQuestionDiagram(QWidget* parent = nullptr);

  // The cells in plan order; the widget repaints.
  void SetCells(std::vector<TDiagramCell> cells);
  const std::vector<TDiagramCell>& Cells() const { return cells_; }
  // The framed position; outside the cells, no cell is framed.
  void SetCurrent(int position);
  int Current() const { return current_; }

  const TkvDiagramColorScheme& ColorScheme() const { return scheme_; }

  // The span [first x, last x + 1) of every cell in a box `width` pixels wide (see above). A box
  // whose weights sum to 0 has no cells.
  static std::vector<std::pair<int, int>> CellSpans(const std::vector<TDiagramCell>& cells,
                                                    int width);
  // The position whose span holds `x` in the box as it is now, or -1.
  int CellAt(int x) const;

  // A left click on a cell, with the cell's position; the window decides what to do with it.
  std::function<void(int)> OnCellClicked;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::vector<TDiagramCell> cells_;
  int current_ = -1;
  int pressed_ = -1;  // the cell under a left press, until its release
  TkvDiagramColorScheme scheme_;
};

}  // namespace kv
