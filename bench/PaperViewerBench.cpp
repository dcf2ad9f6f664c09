// The paper viewer at the sizes a question never reaches: laying out a paper of 10,000 words,
// painting one screen of it (top and middle), laying it out again on a resize, and scrolling a
// paper of 50 pictures page by page with the decoded pictures kept with their blocks and
// decoded again on every paint. Painting renders into an off-screen image on the offscreen
// platform, so the figures hold no display cost.
//
//   paper_viewer_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/TPO.h"
#include "persist/FastMemoryStream.h"
#include "views/PaperViewer.h"

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

void FillWords(kv::TPaper& paper, int words) {
  std::string text;
  for (int i = 0; i < words; ++i)
    text += (i % 7 == 0 ? "Paragraph" : "word") + std::to_string(i) + " ";
  paper.Add(std::make_unique<kv::TTPO>(text));
}

// A 160 x 120 picture with detail in it, so that decoding it is real work.
std::string PicturePng(int seed) {
  QImage image(160, 120, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 5 + x * seed) % 256, (x ^ y) % 256));
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  image.save(&device, "PNG");
  return bytes.toStdString();
}

void FillPictures(kv::TPaper& paper, int pictures) {
  for (int i = 0; i < pictures; ++i) {
    paper.Add(std::make_unique<kv::TTPO>("Picture " + std::to_string(i) + " follows: "));
    auto graphic = std::make_unique<kv::TGPO>();
    const std::string png = PicturePng(i);
    kv::TFastMemoryStream stream;
    stream.WriteBuffer(png.data(), static_cast<int32_t>(png.size()));
    stream.SetPosition(0);
    graphic->SetImage("PngObject", stream);
    paper.Add(std::move(graphic));
    paper.Add(std::make_unique<kv::TLPO>());
  }
}

void Render(kv::TPaperViewer& viewer, QImage& screen) {
  QPainter painter(&screen);
  viewer.render(&painter);
}

// Making the blocks (cutting and measuring every piece) and placing them.
void BM_Layout10000Words(benchmark::State& state) {
  kv::TPaperViewer viewer;
  viewer.resize(kWidth, kHeight);
  FillWords(viewer.Paper(), 10000);
  for (auto _ : state) {
    viewer.Paper().Changed();  // the paper's change drops the layout
    benchmark::DoNotOptimize(viewer.LineCount());
  }
  state.counters["lines"] = viewer.LineCount();
}
BENCHMARK(BM_Layout10000Words)->Unit(benchmark::kMillisecond);

// One screen of the laid-out paper at the top (0) and in the middle (1).
void BM_PaintOneScreen(benchmark::State& state) {
  kv::TPaperViewer viewer;
  viewer.resize(kWidth, kHeight);
  FillWords(viewer.Paper(), 10000);
  if (state.range(0) == 1) viewer.SetScrollPosition(viewer.ContentHeight() / 2);
  QImage screen(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) Render(viewer, screen);
}
BENCHMARK(BM_PaintOneScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A resize places the measured blocks again; the pieces are not cut or measured anew.
void BM_RelayoutOnResize(benchmark::State& state) {
  kv::TPaperViewer viewer;
  viewer.resize(kWidth, kHeight);
  FillWords(viewer.Paper(), 10000);
  viewer.LineCount();
  int width = kWidth;
  for (auto _ : state) {
    width = width == kWidth ? kWidth - 37 : kWidth;
    viewer.resize(width, kHeight);
    benchmark::DoNotOptimize(viewer.LineCount());
  }
}
BENCHMARK(BM_RelayoutOnResize)->Unit(benchmark::kMillisecond);

// Page down and paint, back to the top at the end; the argument says whether decoded pictures
// are kept (1) or decoded on every paint (0).
void BM_ScrollPicturesByPage(benchmark::State& state) {
  kv::TPaperViewer viewer;
  viewer.resize(kWidth, kHeight);
  viewer.SetPictureCaching(state.range(0) == 1);
  FillPictures(viewer.Paper(), 50);
  viewer.LineCount();
  QImage screen(kWidth, kHeight, QImage::Format_RGB32);
  const int end = viewer.ContentHeight() - viewer.ViewportRect().height();
  for (auto _ : state) {
    if (viewer.ScrollPosition() >= end)
      viewer.ScrollToTop();
    else
      viewer.ScrollPageDown();
    Render(viewer, screen);
  }
  state.SetLabel(state.range(0) == 1 ? "cached" : "decoded on every paint");
}
BENCHMARK(BM_ScrollPicturesByPage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int app_argc = 1;
  QApplication application(app_argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
