// make_large_test: writes a player file with a large generated test, the start-up comparison's
// heavy case.
//
//   make_large_test --player FILE -o OUT [--questions N]
//
// N multiple-choice questions (1000 unless given) in sections of 100, four options each. Every
// fifth question carries a 240 x 160 PNG picture in its text, and every twentieth one also a
// 64 x 48 picture in each option. The pictures differ from one another and hold some noise, so
// that they do not shrink to nothing in the container's compression. The profile is the
// example's.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include <zlib.h>

#include "ExampleTest.h"
#include "model/kvSection.h"
#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/Paper.h"
#include "paper/TPO.h"
#include "persist/Cp1251.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "player/ContainerWriter.h"
#include "player/SessionLaunch.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/kvmodShuffle.h"

namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  AppendBigEndian(png, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  AppendBigEndian(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                   static_cast<uInt>(typed.size()))));
}

// An 8-bit RGB PNG like a simple diagram: blocks of flat colour that depend on `seed`, crossed by
// a band of noise eight rows high (about 6 KB at 240 x 160, 1.5 KB at 64 x 48).
std::string MakePng(int width, int height, uint32_t seed) {
  static constexpr uint8_t kColours[5][3] = {
      {255, 255, 255}, {153, 204, 255}, {255, 204, 153}, {204, 255, 153}, {96, 96, 96}};
  std::string rows;
  uint32_t noise = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    rows += '\0';  // filter: none
    const bool band = y >= height / 2 && y < height / 2 + 8;
    for (int x = 0; x < width; ++x) {
      const uint8_t* colour = kColours[(x / 30 + y / 20 * 3 + seed) % 5];
      for (int channel = 0; channel < 3; ++channel) {
        noise = noise * 1664525u + 1013904223u;
        rows += static_cast<char>(band ? noise >> 24 : colour[channel]);
      }
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw kv::Exception("Cannot compress a picture.");
  packed.resize(packedSize);

  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(width));
  AppendBigEndian(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filter 0, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

void AddPicture(kv::TPaper& paper, int width, int height, uint32_t seed) {
  const std::string png = MakePng(width, height, seed);
  kv::TFastMemoryStream bytes;
  bytes.WriteBuffer(png.data(), static_cast<int32_t>(png.size()));
  bytes.SetPosition(0);
  auto picture = std::make_unique<kv::TGPO>();
  picture->SetImage("PngObject", bytes);
  paper.Add(std::move(picture));
}

kv::AnsiString Text(const std::string& utf8) { return kv::Cp1251::FromUtf8(utf8); }

std::unique_ptr<kv::TTestQuestion> MakeQuestion(int number) {
  auto question = std::make_unique<kv::TTestQuestion>();
  kv::TPaper& text = question->Question();
  text.Add(std::make_unique<kv::TTPO>(
      Text("Вопрос " + std::to_string(number) + ". Сколько будет " + std::to_string(number) +
           " + " + std::to_string(number % 17) + "? Выберите один верный ответ из четырёх.")));
  if (number % 5 == 0) {
    text.Add(std::make_unique<kv::TLPO>());
    AddPicture(text, 240, 160, static_cast<uint32_t>(number));
  }
  const int right = number % 4;
  for (int option = 0; option < 4; ++option) {
    kv::TPaper& paper = question->CreateAnswer().Paper();
    paper.Add(
        std::make_unique<kv::TTPO>(Text(std::to_string(number + number % 17 + option - right))));
    if (number % 20 == 0) AddPicture(paper, 64, 48, static_cast<uint32_t>(number * 4 + option));
  }
  question->State().Add(right);
  question->Modifiers().Add(std::make_unique<kv::TkvmodShuffle>());
  return question;
}

std::unique_ptr<kv::TkvTest> MakeLargeTest(int questions) {
  auto test = std::make_unique<kv::TkvTest>();
  test->Section().SetName(Text("Большой тест"));
  for (int first = 1; first <= questions; first += 100) {
    auto section = std::make_unique<kv::TkvSection>();
    section->SetName(Text("Раздел " + std::to_string(first / 100 + 1)));
    for (int number = first; number < first + 100 && number <= questions; ++number)
      section->AddQuestion(MakeQuestion(number));
    test->Section().AddSection(std::move(section));
  }
  return test;
}

int Run(int argc, char** argv) {
  std::string playerPath, outPath;
  int questions = 1000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--player")
      playerPath = argv[i + 1];
    else if (option == "-o")
      outPath = argv[i + 1];
    else if (option == "--questions")
      questions = std::max(1, std::atoi(argv[i + 1]));
    else
      playerPath.clear();
  }
  if (argc % 2 == 0 || playerPath.empty() || outPath.empty()) {
    std::fputs("usage: make_large_test --player FILE -o OUT [--questions N]\n", stderr);
    return 2;
  }
  kv::RegisterProgramClasses();
  const kv::TContainerContents contents{Text("Большой тест"),
                                        kv::SaveObjectToBytes(*MakeLargeTest(questions), true),
                                        kv::SaveObjectToBytes(*kv::MakeExampleProfile(), true)};
  kv::WritePlayerFile(playerPath, contents, outPath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_large_test: %s\n", e.what());
    return 1;
  }
}
