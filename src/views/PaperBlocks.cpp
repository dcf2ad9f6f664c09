#include "views/PaperBlocks.h"

#include <exception>

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include "paper/GPO.h"
#include "views/PaperGraphic.h"

namespace kv {

namespace {

// The framework's medium grey, RGB(128, 128, 128).
const QColor kUndecodableColor(128, 128, 128);

// The piece without its trailing blanks.
QString WithoutTrailingBlanks(const QString& piece) {
  qsizetype end = piece.size();
  while (end > 0 && piece[end - 1] == QLatin1Char(' ')) --end;
  return piece.left(end);
}

// A picture that cannot be decoded for any reason (unknown class, damaged length in front of
// the class name, damaged bytes) is a null image.
QImage DecodeOrNull(const TGPO& graphic) {
  try {
    return DecodePaperGraphic(graphic);
  } catch (const std::exception&) {
    return QImage();
  }
}

}  // namespace

TTextPaperBlock::TTextPaperBlock(TPaperViewer& viewer, const TPaperObject& object, int start,
                                 QString piece, const QFontMetrics& metrics)
    : TPaperBlock(viewer, object), start_(start), piece_(std::move(piece)) {
  advance_ = metrics.horizontalAdvance(piece_);
  const QString word = WithoutTrailingBlanks(piece_);
  width_ = word.size() == piece_.size() ? advance_ : metrics.horizontalAdvance(word);
  height_ = metrics.height();
  ascent_ = metrics.ascent();
}

void TTextPaperBlock::Paint(QPainter& canvas, QPoint topLeft) const {
  // Written opaque: the piece's box (trailing blanks included) in the viewer's colour.
  canvas.fillRect(QRect(topLeft.x(), topLeft.y(), advance_, height_), Viewer().Color());
  canvas.drawText(QPoint(topLeft.x(), topLeft.y() + ascent_), piece_);
}

TGraphicPaperBlock::TGraphicPaperBlock(TPaperViewer& viewer, const TGPO& object, bool keepPicture)
    : TPaperBlock(viewer, object), graphic_(object) {
  QImage picture = DecodeOrNull(graphic_);
  if (picture.isNull()) return;
  decodable_ = true;
  picture_width_ = picture.width();
  picture_height_ = picture.height();
  if (keepPicture) picture_ = std::move(picture);
}

void TGraphicPaperBlock::Paint(QPainter& canvas, QPoint topLeft) const {
  const QPoint at(topLeft.x() + kSideGap, topLeft.y());
  if (decodable_) {
    if (!picture_.isNull()) {
      canvas.drawImage(at, picture_);
      return;
    }
    const QImage picture = DecodeOrNull(graphic_);
    // The bytes may differ from those decoded at layout only if the paper changed behind the
    // layout's back; a picture of another size is not drawn over its neighbours.
    if (!picture.isNull() && picture.width() == picture_width_ &&
        picture.height() == picture_height_) {
      canvas.drawImage(at, picture);
      return;
    }
  }
  canvas.fillRect(QRect(at.x(), at.y(), picture_width_, picture_height_), kUndecodableColor);
}

}  // namespace kv
