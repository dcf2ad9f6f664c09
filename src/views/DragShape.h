// TDragShape: a filled rectangle with a thin dark outline, the places, sockets, category boxes,
// connectors and dividers of the drag-and-drop views. It takes no mouse press itself: a press
// travels on to the item area, which takes the focus for it.
#pragma once

#include <QColor>
#include <QWidget>

namespace kv {

class TDragShape : public QWidget {
  Q_OBJECT

 public:
  explicit TDragShape(QWidget* parent, const QColor& color);

  QColor Color() const { return color_; }
  // Repaints when the colour changes.
  void SetColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor color_;
};

// The frames of the keyboard route: a thin one around the focused item, a thick one around an
// item that is picked up, and one around the target it would drop on (whose highlight colour an
// item in it would otherwise hide). Mouse events pass through them.
class TDragFocusFrame : public QWidget {
  Q_OBJECT

 public:
  TDragFocusFrame(QWidget* parent, const QColor& color);

  bool Thick() const { return thick_; }
  // Puts the frame around `itemRect` (in the parent's coordinates), thick or thin, and shows it.
  void Surround(const QRect& itemRect, bool thick);

  // The space the frame takes outside the item it surrounds.
  static constexpr int kOutset = 3;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  bool thick_ = false;
};

}  // namespace kv
