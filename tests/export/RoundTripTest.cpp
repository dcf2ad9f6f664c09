// A source exported, written back as a source (as --dump does) and read again gives the same
// records byte for byte: for every example and for a source that uses every field with values
// other than the defaults, line breaks in names, titles and patterns included.
#include <gtest/gtest.h>

#include <map>

#include "ExampleTest.h"
#include "ExportTestUtil.h"
#include "GiftReader.h"
#include "YamlSourceReader.h"
#include "YamlSourceWriter.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class RoundTripTest : public testutil::ScratchFolderTest {
 protected:
  // Writes the source beside its pictures in the scratch folder and reads it back.
  TTestSource WriteAndRead(const TTestSource& source, std::string* text = nullptr) {
    std::map<std::string, std::string> written;
    const std::string yaml =
        WriteYamlSource(source, [&](const AnsiString& pictureClass, const std::string& bytes) {
          const std::string name = "dump-" + std::to_string(written.size() + 1) +
                                   (pictureClass == "PngObject" ? ".png" : ".jpg");
          written[name] = bytes;
          testutil::WriteFile(folder_ / "out" / name, bytes);
          return name;
        });
    if (text) *text = yaml;
    testutil::WriteFile(folder_ / "out" / "dumped.yaml", yaml);
    return ReadYamlSourceFile(folder_ / "out" / "dumped.yaml");
  }

  void ExpectSameRecords(const TTestSource& expected, const TTestSource& actual,
                         const std::string& text) {
    EXPECT_EQ(expected.title, actual.title);
    EXPECT_TRUE(TestRecordOf(expected) == TestRecordOf(actual)) << text;
    EXPECT_TRUE(ProfileRecordOf(expected) == ProfileRecordOf(actual)) << text;
  }
};

TEST_F(RoundTripTest, EveryExampleSourceComesBackAsTheSameRecords) {
  for (const char* example : {"demo/demo.yaml", "mathematics/mathematics.yaml"}) {
    SCOPED_TRACE(example);
    const TTestSource source = ReadYamlSourceFile(fs::path(KV_EXAMPLES_DIR) / example);
    std::string text;
    const TTestSource again = WriteAndRead(source, &text);
    ExpectSameRecords(source, again, text);
  }
}

// A test built in code rather than read from a source (the C++ demonstration test) is dumped and
// read back the same: the dump does not depend on the test having come from a source.
TEST_F(RoundTripTest, ATestBuiltInCodeComesBackAsTheSameRecords) {
  TTestSource source;
  source.title = ExampleTitle();
  source.test = MakeExampleTest();
  source.profile = MakeExampleProfile();
  std::string text;
  const TTestSource again = WriteAndRead(source, &text);
  ExpectSameRecords(source, again, text);
}

TEST_F(RoundTripTest, AnImportedGiftBankComesBackAsTheSameRecords) {
  const TGiftImport import = ReadGiftFile(fs::path(KV_EXAMPLES_DIR) / "history" / "history.gift");
  std::string text;
  const TTestSource again = WriteAndRead(import.source, &text);
  ExpectSameRecords(import.source, again, text);
}

TEST_F(RoundTripTest, EveryFieldWithOtherValuesThanTheDefaults) {
  testutil::WriteFile(folder_ / "dot.png", testutil::OnePixelPng());
  testutil::WriteFile(folder_ / "photo.jpg", std::string("\xFF\xD8\xFF\xE0 not really", 15));
  const TTestSource source = Read(R"yaml(
title: "  Заголовок с пробелами "
name: ~
script: "var g: Integer;\nbegin\n  g := 1;\nend.\n\n"
modifiers: [{evaluation: lax, classes: [choice, ordering]}]
questions:
  - text: ["", picture: dot.png, "после картинки\n\n", picture: photo.jpg, picture: dot.png]
    weight: 1000
    evaluation: none
    labels: [a, b, "ЁЖ"]
    disabled: true
    tag: 42
    shuffle: false
    single-choice: true
    options:
      - "null"
      - right: "true"
      - text: "  с пробелами"
        right: true
        fixed: true
        no-correct-answer: true
      - ["строка\n", picture: dot.png]
    script: "  begin\n\tend."
    modifiers: [shuffle, no-single-choice-hint, {weight: 7}, {no-correct-answer-text: "Нет\nверного"},
                {script: "begin end."}]
  - text: "- начинается с дефиса: и двоеточие #"
    evaluation: dichotomic
    patterns:
      - match: "~"
        grade: 0.3
        precision: "0,001"
      - regexp: "^\\d+$"
        grade: 0.1
        case-sensitive: true
        preprocess-spaces: false
        normalize-sentence: false
      - any: [x, {any: [y, {match: z, spaces: false}]}]
      - "ответ\nв две строки"
      - match: "и этот\nтоже"
        grade: 0.5
sections:
  - name: ""
    sections:
      - name: "Вложенный\nв две строки"
        questions:
          - order: []
            use: 3
          - pairs: []
            extra: [одна, две]
            use-extra: 2
          - categories: []
profile:
  title: "Профиль\nв две строки"
  questions-per-section: 2
  time-limit: 90
  shuffle-questions: true
  editable-answers: false
  show-weights: false
  instant-results: true
  instant-percent: true
  browsable: false
  label-filter: "a -b"
  use-label-filter: false
  results: none
  modifiers: [shuffle, {script: "var q: Integer; begin q := 1 end."}]
  marks: [[плохо, 0], [средне, 0.333333343], [хорошо, 0.1e1]]
)yaml");
  std::string text;
  const TTestSource again = WriteAndRead(source, &text);
  ExpectSameRecords(source, again, text);
  EXPECT_NE(std::string::npos, text.find("picture: dump-2.jpg")) << text;
  // What the writer leaves out is what the reader takes by default.
  const TTestSource small = Read("questions:\n  - answer: x\n");
  std::string smallText;
  WriteAndRead(small, &smallText);
  EXPECT_EQ(
      "title: Тест\nname: Тест\nquestions:\n  - kind: text\n    text: \"\"\n"
      "    answer: x\nprofile:\n  {}\n",
      smallText);
}

}  // namespace
}  // namespace kv
