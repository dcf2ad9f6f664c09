// Papers and pictures for the paper viewer's tests: text runs written in UTF-8, line feeds,
// pictures encoded on the spot (and damaged ones), and a record of the Qt messages printed
// while a test runs.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QStringList>
#include <QtGlobal>

#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/Paper.h"
#include "paper/TPO.h"
#include "persist/Cp1251.h"
#include "persist/FastMemoryStream.h"
#include "views/PaperViewer.h"

namespace kv::test {

inline void AddText(TPaper& paper, std::string_view utf8) {
  paper.Add(std::make_unique<TTPO>(Cp1251::FromUtf8(utf8)));
}

inline void AddLineFeed(TPaper& paper) { paper.Add(std::make_unique<TLPO>()); }

inline void AddPicture(TPaper& paper, const AnsiString& format, std::string_view bytes) {
  auto picture = std::make_unique<TGPO>();
  TFastMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
  picture->SetImage(format, stream);
  paper.Add(std::move(picture));
}

// The image written by Qt's writer for `format` ("PNG", "JPEG").
inline std::string Encoded(const QImage& image, const char* format = "PNG") {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  image.save(&device, format);
  return bytes.toStdString();
}

inline QImage Filled(int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// A PNG of `width` x `height` noise whose image data is overwritten in the middle: the header
// reads, the pixels do not.
inline std::string DamagedPng(int width = 40, int height = 40) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, 17));
  std::string bytes = Encoded(image);
  const size_t idat = bytes.find("IDAT");
  for (size_t i = idat + 12; i < bytes.size() - 20; ++i) bytes[i] = static_cast<char>(0xA5);
  return bytes;
}

// A PNG whose header claims `width` x `height` pixels, followed by no image data at all.
inline std::string PngHeaderOnly(uint32_t width, uint32_t height) {
  const auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  const auto chunk = [&](std::string_view type, const std::string& data) {
    std::string body = std::string(type) + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
  };
  std::string ihdr = be32(width) + be32(height);
  ihdr += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, no filter, no interlace
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IEND", "");
}

// The metrics of the viewer's text, written without pair kerning (the tests compute expected
// positions from them).
inline QFontMetrics Metrics(const TPaperViewer& viewer) {
  QFont font = viewer.font();
  font.setKerning(false);
  return QFontMetrics(font);
}

// Every message Qt prints while the record exists (warnings from image readers included).
class TQtMessages {
 public:
  TQtMessages() {
    texts_ = &messages_;
    previous_ = qInstallMessageHandler(&Record);
  }
  ~TQtMessages() {
    qInstallMessageHandler(previous_);
    texts_ = nullptr;
  }
  TQtMessages(const TQtMessages&) = delete;
  TQtMessages& operator=(const TQtMessages&) = delete;

  const QStringList& Texts() const { return messages_; }

 private:
  static void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (texts_ != nullptr) texts_->append(text);
  }

  QStringList messages_;
  static inline QStringList* texts_ = nullptr;
  static inline QtMessageHandler previous_ = nullptr;
};

}  // namespace kv::test
