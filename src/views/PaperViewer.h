// TPaperViewer: the read-only control that shows a paper (text runs, pictures, line feeds) as
// word-wrapped lines with a vertical scroll bar when the content is taller than the control.
// Every question view shows its question text, options and items in viewers.
//
// This header is the contract the question views build on; the layout and painting rules are
// described where they are implemented.
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

#include "paper/Paper.h"

namespace kv {

class TPaperViewer;

// Receives every mouse press, move and release over a viewer, of any button, in the viewer's
// client coordinates, after the viewer's own handling (the drag-and-drop views listen).
class IPaperViewerMouseListener {
 public:
  virtual void MouseDown(TPaperViewer& viewer, Qt::MouseButton button,
                         Qt::KeyboardModifiers shift, int x, int y) = 0;
  virtual void MouseMove(TPaperViewer& viewer, Qt::KeyboardModifiers shift, int x, int y) = 0;
  virtual void MouseUp(TPaperViewer& viewer, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                       int x, int y) = 0;

 protected:
  ~IPaperViewerMouseListener() = default;
};

// The bevel drawn inside the control's edge, as the framework's panels know it.
enum class TBevelKind { None, Tile, Soft, Flat };
enum class TBevelCut { None, Lowered, Raised, Space };
enum TBevelEdge { beLeft = 1, beTop = 2, beRight = 4, beBottom = 8 };
using TBevelEdges = int;  // a combination of TBevelEdge values

class TPaperViewer : public QWidget {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TPaperViewer&)>;

  explicit TPaperViewer(QWidget* parent = nullptr);
  ~TPaperViewer() override;

  // The shown document, owned. Filling it (Assign and every other change) invalidates the layout
  // and repaints.
  TPaper& Paper() { return *paper_; }
  const TPaper& Paper() const { return *paper_; }

  // Settings (defaults: no border, margin 2, spacing 2, not read-only, white, scroll bar
  // reserved). A negative margin or spacing is an internal error.
  bool Border() const;
  void SetBorder(bool border);
  int Margin() const;
  void SetMargin(int margin);
  int Spacing() const;
  void SetSpacing(int spacing);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  bool NoScrollBar() const;
  void SetNoScrollBar(bool noScrollBar);
  QColor Color() const;
  void SetColor(const QColor& color);
  void SetBevel(TBevelKind kind, TBevelCut inner, TBevelCut outer, TBevelEdges edges,
                int width = 1);
  int BevelWidth() const;

  // Raised when the left button goes down over a laid-out block.
  void SetOnContentClick(TNotifyEvent handler);
  // Raised on a left click anywhere on the viewer (press and release over it).
  void SetOnClick(TNotifyEvent handler);
  // Listeners are not owned; they are told in the order they were added.
  void AddMouseListener(IPaperViewerMouseListener& listener);

  // Lays out if needed; the content height, plus one line of the height of "|" and the spacing
  // when the content ends with a line feed.
  int ContentHeight();

  // Scrolls by a wheel turn (one notch of 120 moves 40 pixels) and says whether it did: never
  // with NoScrollBar set or when the content fits.
  bool ScrollByWheel(Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePosition);

  // The vertical scroll offset in pixels.
  int ScrollPosition() const;

 private:
  std::unique_ptr<TPaper> paper_;
  // The implementation adds its state here.
};

}  // namespace kv
