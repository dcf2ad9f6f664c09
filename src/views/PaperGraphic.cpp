#include "views/PaperGraphic.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtGlobal>

#include <fmt/printf.h>

#include "paper/GPO.h"
#include "persist/Cp1251.h"
#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"

namespace kv {

namespace {

// Qt's image readers report damaged data through the message handler ("libpng error: ...",
// "Corrupt JPEG data: ..."). A damaged picture is an ordinary event here (it shows as a grey
// block), so while a decoder runs its warnings are dropped; critical and fatal messages still
// reach the handler that was installed before.
class TQuietImageReaders {
 public:
  TQuietImageReaders() { previous_ = qInstallMessageHandler(&Filter); }
  ~TQuietImageReaders() { qInstallMessageHandler(previous_); }
  TQuietImageReaders(const TQuietImageReaders&) = delete;
  TQuietImageReaders& operator=(const TQuietImageReaders&) = delete;

 private:
  static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
      if (previous_ != nullptr) previous_(type, context, text);
    }
  }

  static inline QtMessageHandler previous_ = nullptr;
};

// The decoded size would pass Qt's allocation limit (in megabytes; 0 means none). The readers
// produce at most 4 bytes a pixel for the formats we read.
bool BeyondAllocationLimit(int64_t width, int64_t height) {
  const int64_t limit_mb = QImageReader::allocationLimit();
  if (limit_mb <= 0) return false;
  return width * height * 4 > limit_mb * 1024 * 1024;
}

// ---- The PNG check ----
//
// libpng reports the errors of damaged data (a bad CRC, a truncated or malformed stream, chunks
// out of place) by printing "libpng error: ..." to stderr itself, before Qt's reader gives up,
// and it does so already when the reader only asks for the size. So PNG bytes are checked here
// before a reader sees them: the signature, every chunk's bounds and CRC-32, a valid IHDR
// first, a PLTE where the colour type needs one, consecutive IDAT chunks, IEND last, no unknown
// critical chunk, a size within the allocation limit, and image data that inflates completely to
// exactly the bytes the header implies, with a valid filter type in front of every row.

uint32_t BigEndian32(std::string_view bytes, size_t at) {
  return uint32_t{static_cast<unsigned char>(bytes[at])} << 24 |
         uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16 |
         uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8 |
         uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

struct TPngHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  int interlace = 0;

  int Channels() const {
    switch (colour_type) {
      case 0:
      case 3: return 1;
      case 2: return 3;
      case 4: return 2;
      default: return 4;  // 6
    }
  }
  int64_t RowBytes(int64_t pixels) const { return (pixels * Channels() * bit_depth + 7) / 8; }
};

bool ValidHeader(const TPngHeader& header, std::string_view data) {
  const int compression = static_cast<unsigned char>(data[10]);
  const int filter = static_cast<unsigned char>(data[11]);
  if (header.width == 0 || header.height == 0 || header.width > 0x7FFFFFFFu ||
      header.height > 0x7FFFFFFFu || compression != 0 || filter != 0 || header.interlace > 1)
    return false;
  const int depth = header.bit_depth;
  switch (header.colour_type) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

// The filtered image data's length, and its rows' length when every row has the same one (not
// interlaced; 0 otherwise).
int64_t ImageDataSize(const TPngHeader& header, int64_t& rowStride) {
  const int64_t width = header.width;
  const int64_t height = header.height;
  if (header.interlace == 0) {
    rowStride = 1 + header.RowBytes(width);
    return height * rowStride;
  }
  rowStride = 0;
  // Adam7: x start, y start, x step, y step of each pass.
  static constexpr std::array<std::array<int, 4>, 7> kPasses{{{0, 0, 8, 8},
                                                              {4, 0, 8, 8},
                                                              {0, 4, 4, 8},
                                                              {2, 0, 4, 4},
                                                              {0, 2, 2, 4},
                                                              {1, 0, 2, 2},
                                                              {0, 1, 1, 2}}};
  int64_t size = 0;
  for (const auto& pass : kPasses) {
    const int64_t columns = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
    const int64_t rows = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
    if (columns > 0 && rows > 0) size += rows * (1 + header.RowBytes(columns));
  }
  return size;
}

bool ImageDataInflates(const std::vector<std::string_view>& parts, int64_t expected,
                       int64_t rowStride) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  struct TEnd {
    z_stream& zs;
    ~TEnd() { inflateEnd(&zs); }
  } end{zs};
  std::array<unsigned char, 65536> out{};
  int64_t produced = 0;
  int64_t next_row = 0;
  bool finished = false;
  for (std::string_view part : parts) {
    // zlib takes a pointer to non-const input but never writes through it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
    zs.avail_in = static_cast<uInt>(part.size());
    while (zs.avail_in > 0 && !finished) {
      zs.next_out = out.data();
      zs.avail_out = static_cast<uInt>(out.size());
      const int result = inflate(&zs, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END) return false;
      const int64_t got = static_cast<int64_t>(out.size() - zs.avail_out);
      if (rowStride > 0) {
        for (; next_row < produced + got; next_row += rowStride)
          if (out[static_cast<size_t>(next_row - produced)] > 4) return false;
      }
      produced += got;
      if (produced > expected) return false;
      finished = result == Z_STREAM_END;
    }
  }
  return finished && produced == expected;
}

bool IsWholePng(std::string_view bytes) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, 8) != kSignature) return false;
  TPngHeader header;
  bool have_header = false;
  bool have_palette = false;
  bool ended = false;
  std::vector<std::string_view> image_data;
  bool image_data_closed = false;
  size_t at = 8;
  while (!ended) {
    if (bytes.size() - at < 12) return false;
    const uint32_t length = BigEndian32(bytes, at);
    if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12) return false;
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    const std::string_view typed = bytes.substr(at + 4, length + 4);
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    if (crc != BigEndian32(bytes, at + 8 + length)) return false;
    at += 12 + size_t{length};

    if (!have_header) {
      if (type != "IHDR" || length != 13) return false;
      header.width = BigEndian32(data, 0);
      header.height = BigEndian32(data, 4);
      header.bit_depth = static_cast<unsigned char>(data[8]);
      header.colour_type = static_cast<unsigned char>(data[9]);
      header.interlace = static_cast<unsigned char>(data[12]);
      if (!ValidHeader(header, data) || BeyondAllocationLimit(header.width, header.height))
        return false;
      have_header = true;
    } else if (type == "IDAT") {
      if (image_data_closed) return false;
      image_data.push_back(data);
    } else {
      if (!image_data.empty()) image_data_closed = true;
      if (type == "IEND") {
        ended = true;
      } else if (type == "PLTE") {
        if (!image_data.empty() || have_palette || length == 0 || length % 3 != 0 ||
            length > 3 * 256)
          return false;
        have_palette = true;
      } else if (type == "IHDR" || (static_cast<unsigned char>(type[0]) & 0x20) == 0) {
        return false;  // a second header, or a critical chunk the reader does not know
      }
    }
  }
  if (image_data.empty() || (header.colour_type == 3 && !have_palette)) return false;
  int64_t row_stride = 0;
  const int64_t expected = ImageDataSize(header, row_stride);
  return ImageDataInflates(image_data, expected, row_stride);
}

const char* ReaderFormat(const AnsiString& className) {
  if (Cp1251::SameText(className, "PngObject")) return "png";
  if (Cp1251::SameText(className, "JPEGImage")) return "jpeg";
  throw Exception(fmt::sprintf("Unknown graphic class: \"%s\".", Cp1251::ToUtf8(className)));
}

}  // namespace

QImage DecodePaperGraphic(const TGPO& graphic) {
  if (graphic.IsEmpty()) return QImage();
  AnsiString className;
  TFastMemoryStream stream;
  graphic.GetImage(className, stream);
  const char* format = ReaderFormat(className);
  const bool png = format == std::string_view("png");

  QByteArray bytes(static_cast<qsizetype>(stream.Size()), Qt::Uninitialized);
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (png && !IsWholePng(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
    return QImage();
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);

  const TQuietImageReaders quiet;
  QImageReader reader(&device, format);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || BeyondAllocationLimit(size.width(), size.height()))
    return QImage();
  QImage image;
  if (!reader.read(&image) || image.isNull()) return QImage();
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

}  // namespace kv
