#include "views/PaperBlocks.h"

#include <exception>

#include <QChar>
#include <QColor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>

#include "paper/GPO.h"
#include "persist/Cp1251.h"
#include "ui/QtText.h"
#include "views/PaperGraphic.h"

namespace kv {

namespace {

// The framework's medium grey, RGB(128, 128, 128).
const QColor kUndecodableColor(128, 128, 128);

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

TTextMeasures::TTextMeasures(const QFont& font) : metrics_(font) {
  const QFontMetricsF exact(font);
  for (int code = 0; code < 256; ++code) {
    const char32_t character = Cp1251::ToUnicode(static_cast<unsigned char>(code));
    shaped_[code] = character < 0x20 || (character >= 0x7F && character < 0xA0);
    advances_[code] = exact.horizontalAdvance(QChar(static_cast<char16_t>(character)));
  }
}

int TTextMeasures::Advance(std::string_view text, size_t from, size_t to) const {
  qreal advance = 0;
  for (size_t i = from; i < to; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (shaped_[code]) return metrics_.horizontalAdvance(ToQString(text.substr(from, to - from)));
    advance += advances_[code];
  }
  return qRound(advance);
}

TTextPaperBlock::TTextPaperBlock(TPaperViewer& viewer, const TPaperObject& object,
                                 std::string_view text, int start, int length,
                                 const TTextMeasures& measures)
    : TPaperBlock(viewer, object), start_(start) {
  const size_t from = static_cast<size_t>(start - 1);
  const size_t to = from + static_cast<size_t>(length);
  size_t word_end = to;
  while (word_end > from && text[word_end - 1] == ' ') --word_end;
  piece_ = ToQString(text.substr(from, to - from));
  width_ = measures.Advance(text, from, word_end);
  advance_ = word_end == to ? width_ : measures.Advance(text, from, to);
  height_ = measures.Height();
  ascent_ = measures.Ascent();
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
