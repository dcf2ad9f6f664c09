// TPaperViewer: the read-only control that shows a paper (text runs, pictures, line feeds) as
// word-wrapped lines with a vertical scroll bar when the content is taller than the control.
// Every question view shows its question text, options and items in viewers.
//
// This header is the contract the question views build on; the layout and painting rules are
// described where they are implemented.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "paper/Paper.h"

class QScrollBar;

namespace kv {

class TPaperViewer;
class TPaperBlock;

// Receives every mouse press, move and release over a viewer, of any button, in the viewer's
// client coordinates, after the viewer's own handling (the drag-and-drop views listen).
class IPaperViewerMouseListener {
 public:
  virtual void MouseDown(TPaperViewer& viewer, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                         int x, int y) = 0;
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

// The three kinds of laid-out pieces: a text piece (a word with the blanks after it), a picture
// and a line feed.
enum class TPaperBlockKind { Text, Graphic, LineFeed };

// One laid-out line: its index, its top in content coordinates (pixels from the top of the
// content, before scrolling), its height and the run of blocks on it, left to right (the
// viewer owns the blocks in paper order; a line names its run of them).
struct TPaperLine {
  int Index = 0;
  int Top = 0;
  int Height = 0;
  int FirstBlock = 0;
  int BlockCount = 0;
};

// Where a laid-out block sits, in content coordinates, as tests and callers may inspect it.
struct TBlockGeometry {
  int left = 0;
  int top = 0;
  int width = 0;  // used for wrapping: a text piece without its trailing blanks
  int height = 0;
  int advance = 0;  // the x distance to the next block: a text piece with its trailing blanks
  int length = 0;   // the characters the block stands for
  TPaperBlockKind kind = TPaperBlockKind::Text;
  QString text;           // a text piece as written, trailing blanks included; empty for the others
  bool decodable = true;  // a picture that could be decoded (always true for the others)
};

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

  // ---- Layout, for callers and tests (each lays out first when needed) ----

  int LineCount();
  // The line's box in content coordinates: from Margin to the end of its last block's advance.
  QRect LineRect(int index);
  std::vector<TBlockGeometry> LineBlocks(int index);
  // The area that shows content, in widget coordinates: inside the border and the bevel, left of
  // the scroll bar when it is shown. Its height is the page of the scroll bar.
  QRect ViewportRect() const;

  // ---- Scrolling (the scroll bar's actions use the same rules) ----

  // To the top of the line at the top edge, or of the line before it when that line starts at
  // or below the edge; to 0 from inside the top margin; nothing below the content.
  void ScrollLineUp();
  // Brings the bottom of the line at the bottom edge to that edge, or the next line's bottom when
  // it is there already; to the end after the last line; nothing inside the top margin.
  void ScrollLineDown();
  void ScrollPageUp();
  void ScrollPageDown();
  void ScrollToTop();
  void ScrollToBottom();
  // Kept within 0 .. ContentHeight - page (0 with NoScrollBar set); repaints.
  void SetScrollPosition(int position);

  // Pictures decoded at layout are kept with their blocks (on by default, up to 256 MB of
  // decoded pixels a viewer) instead of being decoded again on every paint; the picture shown
  // is the same either way. The blocks, and so the pictures, live until the paper or the font
  // changes: a resize or a new margin places them again without measuring or decoding.
  bool PictureCaching() const { return picture_caching_; }
  void SetPictureCaching(bool caching);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class TLineSearch { Found, AboveContent, BelowContent };

  // The paper's change callback while it points at its viewer; a type of its own so that the
  // viewer can tell, when it goes, whether the callback is still its own.
  struct TChangeRelay {
    TPaperViewer* viewer;
    void operator()(TPaper& paper) const;
  };

  // The blocks no longer match the paper or the font (they are made again at the next layout).
  void InvalidateBlocks();
  // The placement no longer matches the size or the settings.
  void InvalidateLayout();
  void EnsureLayout();
  void Layout();
  void BuildBlocks();
  void PlaceBlocks();
  void UpdateScrollRange();
  void PlaceScrollBar();
  void UpdateCursor();
  int BevelThickness(TBevelEdge edge) const;
  int ScrollBarExtent() const;
  QFont TextFont() const;
  int ClientHeight() const;
  // The content height of the laid-out lines, without the extra line of a final line feed.
  int LaidOutHeight() const { return content_height_; }
  int TrailingLineFeedHeight() const;
  // The line at content y (the gap under a line belongs to the next line).
  TLineSearch FindLine(int y, int& index) const;
  // Where a line up / line down from `offset` goes; nothing when it does not move.
  std::optional<int> LineUpTarget(int offset) const;
  std::optional<int> LineDownTarget(int offset) const;
  void ScrollBarAction(int action);
  void PaintFrame(QPainter& painter);
  QPoint ClientPoint(QPointF widgetPoint) const;

  std::unique_ptr<TPaper> paper_;

  bool border_ = false;
  int margin_ = 2;
  int spacing_ = 2;
  bool read_only_ = false;
  bool no_scroll_bar_ = false;
  QColor color_{Qt::white};
  TBevelKind bevel_kind_ = TBevelKind::None;
  TBevelCut bevel_inner_ = TBevelCut::Raised;
  TBevelCut bevel_outer_ = TBevelCut::Lowered;
  TBevelEdges bevel_edges_ = beLeft | beTop | beRight | beBottom;
  int bevel_width_ = 1;
  bool picture_caching_ = true;

  QScrollBar* scroll_bar_ = nullptr;  // a child, owned by Qt
  std::vector<std::unique_ptr<TPaperBlock>> blocks_;
  bool blocks_valid_ = false;
  std::vector<TPaperLine> lines_;
  bool layout_valid_ = false;
  QSize laid_out_size_;
  bool laying_out_ = false;
  int content_height_ = 0;
  QPixmap buffer_;  // the off-screen bitmap every paint goes through

  std::vector<IPaperViewerMouseListener*> listeners_;
  TNotifyEvent on_content_click_;
  TNotifyEvent on_click_;
  bool click_focus_ = false;  // a click is giving the viewer the focus
  bool left_pressed_ = false;
};

}  // namespace kv
