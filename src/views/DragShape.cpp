#include "views/DragShape.h"

#include <QMouseEvent>
#include <QPainter>

#include "views/ViewColors.h"

namespace kv {

TDragShape::TDragShape(QWidget* parent, const QColor& color) : QWidget(parent), color_(color) {}

void TDragShape::SetColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void TDragShape::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  // Thin shapes (connectors, dividers) are all fill; larger ones get an outline so that two
  // neighbouring boxes of the same colour stay apart.
  if (width() > 4 && height() > 4) {
    painter.setPen(TColorToQColor(ViewColors::clGray));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TDragShape::mousePressEvent(QMouseEvent* event) { event->ignore(); }

TDragFocusFrame::TDragFocusFrame(QWidget* parent, const QColor& color)
    : QWidget(parent), color_(color) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void TDragFocusFrame::Surround(const QRect& itemRect, bool thick) {
  thick_ = thick;
  setGeometry(itemRect.adjusted(-kOutset, -kOutset, kOutset, kOutset));
  raise();
  show();
  update();
}

void TDragFocusFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QColor& color = color_;
  if (thick_) {
    // Fills the outset all round: the item above it covers the inside.
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, kOutset, color);
    painter.fillRect(0, h - kOutset, w, kOutset, color);
    painter.fillRect(0, 0, kOutset, h, color);
    painter.fillRect(w - kOutset, 0, kOutset, h, color);
  } else {
    QPen pen(color);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

}  // namespace kv
