// kv_fuzz_corpus: writes the seed corpora of the fuzz targets with the program's own writers, so
// that the fuzzers start from the records, containers and pictures the exporter and the player
// really exchange, and no binary seeds need to live in the repository.
//
//   kv_fuzz_corpus OUT
//
// writes OUT/<target>/<seed> for each target (records, container, session, labels, patterns,
// picture). The script target's seeds are the project's script tests and benchmarks, which
// fuzz/run.sh copies beside these.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ExampleTest.h"
#include "FuzzSupport.h"
#include "model/kvSection.h"
#include "paper/GPO.h"
#include "paper/Paper.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "platform/RuntimeFolder.h"
#include "player/ContainerWriter.h"
#include "questions/ArrangeCategory.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BindQuestion.h"
#include "questions/SequenceQuestion.h"

namespace {

namespace fs = std::filesystem;
using namespace kv;

void Write(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw Exception("Cannot write file \"" + path.string() + "\".");
}

std::string RecordOf(const TObject& object, bool omitPocket) {
  return SaveObjectToBytes(object, omitPocket);
}

void AddItem(TContentPackage& package, const AnsiString& text) {
  package.Add(std::make_unique<TContentItem>()).Content().AppendText(text);
}

// The drag-and-drop kinds, which the demonstration test does not have yet.
void AddDragQuestions(TkvSection& section) {
  auto ordering = std::make_unique<TSequenceQuestion>();
  ordering->Question().SetPlainText("Order the steps");
  for (const char* step : {"one", "two", "three"}) AddItem(ordering->Sequence(), step);
  AddItem(ordering->Trash(), "never");
  ordering->SetTrashItemsUsed(1);
  section.AddQuestion(std::move(ordering));

  auto matching = std::make_unique<TBindQuestion>();
  matching->Question().SetPlainText("Match the pairs");
  for (const char* left : {"A", "B", "C"}) AddItem(matching->Left(), left);
  for (const char* right : {"a", "b", "c", "d"}) AddItem(matching->Right(), right);
  matching->SetRightExtraItemsUsed(1);
  section.AddQuestion(std::move(matching));

  auto classification = std::make_unique<TArrangeQuestion>();
  classification->Question().SetPlainText("Sort the items");
  for (const char* name : {"K0", "K1"}) {
    TArrangeCategory& category = classification->AddCategory(std::make_unique<TArrangeCategory>());
    category.Title().Content().AppendText(name);
    AddItem(category.Data(), std::string(name) + "-item");
  }
  section.AddQuestion(std::move(classification));
}

std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  image.save(&device, format);
  return bytes.toStdString();
}

QImage SmallPicture() {
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(2, 2, 6, 4, QColor(60, 120, 200));
  return image;
}

std::string LengthPrefixed(const std::string& bytes) {
  const auto length = static_cast<int32_t>(bytes.size());
  return std::string(reinterpret_cast<const char*>(&length), 4) + bytes;
}

void WriteCorpus(const fs::path& out) {
  fuzz::EnsureProgramClassesRegistered();
  std::unique_ptr<TkvTest> test = MakeExampleTest();
  AddDragQuestions(test->Section());
  std::unique_ptr<TkvTestProfile> profile = MakeExampleProfile();
  const std::string testRecord = RecordOf(*test, true);
  const std::string profileRecord = RecordOf(*profile, true);

  // Stored records: whole documents and each of their parts, with and without pockets.
  Write(out / "records/test.bag", RecordOf(*test, false));
  Write(out / "records/test-no-pocket.bag", testRecord);
  Write(out / "records/profile.bag", RecordOf(*profile, false));
  int part = 0;
  const auto writeSection = [&](const auto& self, const TkvSection& section) -> void {
    Write(out / ("records/section-" + std::to_string(part++) + ".bag"), RecordOf(section, false));
    for (int q = 0; q < section.QuestionCount(); ++q)
      Write(out / ("records/question-" + std::to_string(part++) + ".bag"),
            RecordOf(section.Questions(q), false));
    for (int s = 0; s < section.SectionCount(); ++s) self(self, section.Sections(s));
  };
  writeSection(writeSection, test->Section());
  const std::string png = Encoded(SmallPicture(), "PNG");
  const std::string jpeg = Encoded(SmallPicture(), "JPEG");
  {
    TPaper paper;
    paper.AppendText("Text before the picture ");
    auto picture = std::make_unique<TGPO>();
    TFastMemoryStream image;
    fuzz::FillStream(image, png);
    picture->SetImage("PngObject", image);
    picture->SetSourceFormat("Doc");
    picture->SetSourceData("the picture's source document");
    paper.Add(std::move(picture));
    Write(out / "records/paper-with-picture.bag", RecordOf(paper, false));
  }

  // Player files: a stand-in for the program image (never interpreted), then the container.
  {
    TFastMemoryStream image;
    fuzz::FillStream(image,
                     "\x7F"
                     "ELF stand-in for the player program image\n");
    TFastMemoryStream file;
    WriteContainer(image, {ExampleTitle(), testRecord, profileRecord}, file);
    Write(out / "container/example-player", fuzz::Contents(file));
    TFastMemoryStream small;
    image.SetPosition(0);
    WriteContainer(image, {"T", RecordOf(TkvTest(), true), RecordOf(TkvTestProfile(), true)},
                   small);
    Write(out / "container/empty-test-player", fuzz::Contents(small));
  }

  // Sessions: the unpacked payload after the title, then bytes that steer the answers.
  const std::string session = LengthPrefixed(testRecord) + LengthPrefixed(profileRecord);
  Write(out / "session/example", session);
  Write(out / "session/example-answered", session + std::string("\x01\x02\x03\x04\x05\x06\x07", 7));

  // Label expressions: the expression, then one label per line.
  Write(out / "labels/alternatives", "ALG* | (GEOM -HARD)\nALG1\nEASY");
  Write(out / "labels/negation", "-(A B) | C?\nA\nB");
  Write(out / "labels/cyrillic",
        "\xC0\xCB\xC3* -\xD2\xD0\xD3\xC4\xCD\xCE\n\xE0\xEB\xE3\xE5\xE1\xF0\xE0");

  // Answer patterns: settings byte, pattern length, pattern, answer.
  const auto pattern = [&](const char* name, uint8_t settings, const std::string& text,
                           const std::string& answer) {
    Write(out / ("patterns/" + std::string(name)),
          std::string(1, static_cast<char>(settings)) +
              std::string(1, static_cast<char>(text.size())) + text + answer);
  };
  pattern("words", 0x12, "the answer", "The  answer");
  pattern("number", 0x24, "3,5", "3.50");
  pattern("wildcards", 0x08, "Mos*w ?", "Moscow 1");
  pattern("regexp", 0x01, "(ab|cd)+\\d{2,3}", "abcd123");
  pattern("regexp-backref", 0x03, "(a)(b)\\2\\1", "abba");
  pattern("regexp-spaces", 0x0D, "\\w+ \\w+", "  two   words ");

  // Pictures of the paper viewer: the format selector, then the picture file.
  Write(out / "picture/png", std::string(1, '\0') + png);
  Write(out / "picture/jpeg", std::string(1, '\1') + jpeg);
  Write(out / "picture/jpeg-lower-case", std::string(1, '\2') + jpeg);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kv_fuzz_corpus OUT\n", stderr);
    return 2;
  }
  kv::Platform::UseExistingRuntimeFolder();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  try {
    WriteCorpus(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kv_fuzz_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
