// The laid-out pieces of a paper in a viewer: text pieces, pictures and line feeds. The viewer
// makes them from the paper's objects, places them on lines and paints them.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QString>

#include "views/PaperViewer.h"

class QPainter;

namespace kv {

class TPaperObject;
class TGPO;

// A block knows the paper object it comes from, its line and its Left and Top in content
// coordinates; Left, Top and the line are set by the viewer's layout.
class TPaperBlock {
 public:
  TPaperBlock(TPaperViewer& viewer, const TPaperObject& object)
      : viewer_(viewer), object_(object) {}
  virtual ~TPaperBlock() = default;
  TPaperBlock(const TPaperBlock&) = delete;
  TPaperBlock& operator=(const TPaperBlock&) = delete;

  // Paints the block with its top-left corner at `topLeft` on a canvas whose font and pen are the
  // viewer's.
  virtual void Paint(QPainter& canvas, QPoint topLeft) const = 0;
  virtual int Height() const = 0;
  // Used for wrapping.
  virtual int Width() const = 0;
  // The x distance to the next block.
  virtual int Advance() const { return Width(); }
  // The characters the block stands for.
  virtual int Length() const = 0;
  virtual TPaperBlockKind Kind() const = 0;

  const TPaperObject& Object() const { return object_; }
  TPaperViewer& Viewer() const { return viewer_; }

  int Left = 0;
  int Top = 0;
  int Line = 0;

 private:
  TPaperViewer& viewer_;
  const TPaperObject& object_;
};

// The measures of the font the viewer writes with, taken once a layout. That font has kerning
// off, as the framework's text output has; Latin and Cyrillic text then needs no shaping, and a
// text's advance is the sum of its characters' advances (rounded once), which is what Qt's
// shaper gives, a hundred times faster. Texts with control characters go to the shaper.
class TTextMeasures {
 public:
  explicit TTextMeasures(const QFont& font);

  // The advance of the Windows-1251 characters text[from, to).
  int Advance(std::string_view text, size_t from, size_t to) const;
  int Height() const { return metrics_.height(); }
  int Ascent() const { return metrics_.ascent(); }

 private:
  QFontMetrics metrics_;
  std::array<qreal, 256> advances_{};
  std::array<bool, 256> shaped_{};  // measured by the shaper
};

// A piece of a text run: a run of non-blank characters with the blanks after it (or a leading
// run of blanks on its own). Measured once, when it is made.
class TTextPaperBlock : public TPaperBlock {
 public:
  // `start` is 1-based within the run's text `text`, and `length` long.
  TTextPaperBlock(TPaperViewer& viewer, const TPaperObject& object, std::string_view text,
                  int start, int length, const TTextMeasures& measures);

  void Paint(QPainter& canvas, QPoint topLeft) const override;
  int Height() const override { return height_; }
  // Without the trailing blanks.
  int Width() const override { return width_; }
  // With the trailing blanks.
  int Advance() const override { return advance_; }
  int Length() const override { return static_cast<int>(piece_.size()); }
  TPaperBlockKind Kind() const override { return TPaperBlockKind::Text; }

  int Start() const { return start_; }
  const QString& Piece() const { return piece_; }

 private:
  int start_;
  QString piece_;
  int width_ = 0;
  int advance_ = 0;
  int height_ = 0;
  int ascent_ = 0;
};

// A picture. It is decoded when the block is made, to learn its size; a picture that cannot be
// decoded takes 64 x 64 pixels and paints as a medium-grey rectangle. The picture sits 2 pixels
// in from the block's left and right sides.
class TGraphicPaperBlock : public TPaperBlock {
 public:
  static constexpr int kUndecodableSize = 64;
  static constexpr int kSideGap = 2;

  // With `keepPicture` the decoded picture stays with the block for painting; otherwise every
  // paint decodes it again from the paper's bytes.
  TGraphicPaperBlock(TPaperViewer& viewer, const TGPO& object, bool keepPicture);

  void Paint(QPainter& canvas, QPoint topLeft) const override;
  int Height() const override { return picture_height_; }
  int Width() const override { return picture_width_ + 2 * kSideGap; }
  int Length() const override { return 1; }
  TPaperBlockKind Kind() const override { return TPaperBlockKind::Graphic; }

  bool Decodable() const { return decodable_; }
  // The bytes the kept picture takes (0 when none is kept).
  qsizetype KeptBytes() const { return picture_.sizeInBytes(); }
  // From now on the picture is decoded on every paint.
  void DropPicture() { picture_ = QImage(); }

 private:
  const TGPO& graphic_;
  int picture_width_ = kUndecodableSize;
  int picture_height_ = kUndecodableSize;
  bool decodable_ = false;
  QImage picture_;  // null unless kept
};

// A line break: it ends its line, has no width and the height of "|".
class TLineFeedPaperBlock : public TPaperBlock {
 public:
  TLineFeedPaperBlock(TPaperViewer& viewer, const TPaperObject& object, int height)
      : TPaperBlock(viewer, object), height_(height) {}

  void Paint(QPainter&, QPoint) const override {}
  int Height() const override { return height_; }
  int Width() const override { return 0; }
  int Length() const override { return 1; }
  TPaperBlockKind Kind() const override { return TPaperBlockKind::LineFeed; }

 private:
  int height_;
};

}  // namespace kv
