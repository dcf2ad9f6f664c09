#include "windows/ResultPieChart.h"

#include <cmath>

#include <QPainter>

namespace kv {

const QColor TResultPieChart::ScoredColor(0, 224, 0);
const QColor TResultPieChart::RestColor(192, 192, 192);

TResultPieChart::TResultPieChart(QWidget* parent) : QWidget(parent) {}

void TResultPieChart::SetPartRight(float partRight) {
  part_right_ = partRight;
  update();
}

void TResultPieChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::black, 1));
  // The outline runs along the box's edge pixels.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (part_right_ >= 0.997f || part_right_ <= 0.004f) {
    painter.setBrush(part_right_ >= 0.997f ? ScoredColor : RestColor);
    painter.drawEllipse(box);
    return;
  }
  // Qt's angles are in sixteenths of a degree, counter-clockwise from three o'clock: the scored
  // sector starts at twelve o'clock (90 degrees) and runs clockwise (a negative span).
  constexpr int kTop = 90 * 16;
  const int scored = static_cast<int>(std::lround(360.0 * 16.0 * part_right_));
  painter.setBrush(ScoredColor);
  painter.drawPie(box, kTop, -scored);
  painter.setBrush(RestColor);
  painter.drawPie(box, kTop, 360 * 16 - scored);
}

}  // namespace kv
