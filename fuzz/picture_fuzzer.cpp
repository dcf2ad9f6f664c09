// The paper viewer's layout and painting of damaged pictures: a paper of text around one picture
// whose bytes are the input, laid out at two widths and painted, as a question view shows it.
//
//   byte 0   the picture's format name: PNG, JPEG (as stored, and in another letter case) or a
//            name no decoder has
//   then     the picture file's bytes
#include <cstddef>
#include <cstdint>
#include <memory>

#include <QApplication>
#include <QPixmap>

#include "FuzzSupport.h"
#include "paper/GPO.h"
#include "paper/Paper.h"
#include "persist/FastMemoryStream.h"
#include "platform/RuntimeFolder.h"
#include "views/PaperViewer.h"

namespace {

QApplication* application = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kv::Platform::UseExistingRuntimeFolder();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's decoders warn about every damaged picture; the fuzzer's own report is what matters.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  application = new QApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  if (size < 1) return 0;
  static const char* const kFormats[] = {"PngObject", "JPEGImage", "jpegimage", "Bitmap"};
  TFastMemoryStream bytes;
  fuzz::FillStream(bytes, fuzz::BytesOf(data + 1, size - 1));
  TPaperViewer viewer;
  fuzz::ExpectingProgramErrors([&] {
    viewer.Paper().AppendText("Find the picture ");
    auto picture = std::make_unique<TGPO>();
    picture->SetImage(kFormats[data[0] % 4], bytes);
    viewer.Paper().Add(std::move(picture));
    viewer.Paper().AppendText(" and the words after it.");
    for (const int width : {320, 40}) {
      viewer.resize(width, 120);
      viewer.ContentHeight();
      for (int line = 0; line < viewer.LineCount(); ++line) viewer.LineBlocks(line);
      viewer.grab();
    }
  });
  return 0;
}
