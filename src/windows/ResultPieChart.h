// TResultPieChart: the share of the total weight answered right as a disc in a black outline,
// the share scored green (0, 224, 0) and the rest silver. The green sector starts at twelve
// o'clock and runs clockwise, so a half is the right half of the disc. At 0.997 and above the
// whole disc is green, at 0.004 and below it is all silver.
#pragma once

#include <QColor>
#include <QWidget>

namespace kv {

class TResultPieChart : public QWidget {
  Q_OBJECT

 public:
  static const QColor ScoredColor;  // (0, 224, 0)
  static const QColor RestColor;    // silver (192, 192, 192)

  explicit TResultPieChart(QWidget* parent = nullptr);

  float PartRight() const { return part_right_; }
  // The share shown, 0 to 1; repaints.
  void SetPartRight(float partRight);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  float part_right_ = 0;
};

}  // namespace kv
