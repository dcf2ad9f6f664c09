// kvcheck on test files and player files made here: the problem lines of a test with known
// faults, the search lines, and what it says of files it cannot read.
#include "CheckCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ExampleTest.h"
#include "model/ContentItem.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "player/ContainerWriter.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BasicTextPattern.h"
#include "questions/BindQuestion.h"
#include "questions/SequenceQuestion.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestQuestion.h"
#include "support/ProgramClasses.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

// The literals here are UTF-8, while the model's texts are held in Windows-1251.
AnsiString Ansi(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

void AddItem(TContentPackage& package, std::string_view utf8) {
  auto item = std::make_unique<TContentItem>();
  item->Content().AppendText(Ansi(utf8));
  package.Add(std::move(item));
}

// One question of each kind with a known fault, and one good question; the test hands out the
// tags 1 to 6 in this order.
std::unique_ptr<TkvTest> FaultyTest() {
  auto test = std::make_unique<TkvTest>();
  auto section = std::make_unique<TkvSection>();
  section->SetName(Ansi("Раздел"));

  // Two faults in one question, so tag 1 appears on two problem lines.
  auto choice = std::make_unique<TTestQuestion>();  // no text, and no right option
  choice->CreateAnswer().Paper().AppendText(Ansi("Первый ответ"));
  choice->CreateAnswer().Paper().AppendText(Ansi("Второй ответ"));
  section->AddQuestion(std::move(choice));

  // The pattern of quality 0.5 comes before the one of 1.0, while the check wants them in
  // descending order.
  auto typed = std::make_unique<TSimpleQuestion>();  // patterns in rising quality
  typed->Question().AppendText(Ansi("Столица Франции?"));
  auto half = std::make_unique<TBasicTextPattern>();
  half->SetCriterionText(Ansi("Лион"));
  half->SetQuality(0.5f);
  typed->RightAnswer().Add(std::move(half));
  auto full = std::make_unique<TBasicTextPattern>();
  // The tab inside the text shows how a search prints a snippet that contains the output's own
  // field separator.
  full->SetCriterionText(Ansi("Париж\tи только он"));
  full->SetQuality(1.0f);
  typed->RightAnswer().Add(std::move(full));
  section->AddQuestion(std::move(typed));

  auto ordering = std::make_unique<TSequenceQuestion>();  // one item
  AddItem(ordering->Sequence(), "Единственный шаг");
  section->AddQuestion(std::move(ordering));

  // Just the empty item is expected as a problem; having a single complete pair is not reported.
  auto matching = std::make_unique<TBindQuestion>();  // one pair and an empty right item
  AddItem(matching->Left(), "Россия");
  AddItem(matching->Right(), "Москва");
  matching->Right().Add(std::make_unique<TContentItem>());
  section->AddQuestion(std::move(matching));

  auto classification = std::make_unique<TArrangeQuestion>();  // one category
  TArrangeCategory& category = classification->AddCategory(std::make_unique<TArrangeCategory>());
  category.Title().Content().AppendText(Ansi("Фрукты"));
  AddItem(category.Data(), "Яблоко");
  section->AddQuestion(std::move(classification));

  // Adds no problem line, but its text is there for the searches to find under tag 6.
  auto good = std::make_unique<TTestQuestion>();
  good->Question().AppendText(Ansi("Верный ответ?"));
  good->CreateAnswer().Paper().AppendText(Ansi("Да"));
  good->CreateAnswer().Paper().AppendText(Ansi("Нет"));
  // Index 0 makes the first option the right one.
  good->State().Add(0);
  section->AddQuestion(std::move(good));

  test->Section().AddSection(std::move(section));
  return test;
}

// One line per problem: the question's tag, its type and the message, separated by tabs and
// ordered by tag.
constexpr const char* kFaultyTestProblems =
    "1\tTestQuestion\tНе задан текст вопроса.\n"
    "1\tTestQuestion\tНе указан правильный вариант ответа.\n"
    "2\tSimpleQuestion\tЭталоны ответов расположены не в порядке убывания степени "
    "корректности.\n"
    "3\tSequenceQuestion\tНедостаточное количество элементов.\n"
    "4\tBindQuestion\tНе задан текст элемента.\n"
    "5\tArrangeQuestion\tКоличество категорий менее 2.\n";

class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before a test builds, saves or reads objects, since FaultyTest does not register
    // the classes itself.
    testutil::EnsureProgramClassesRegistered();
    // The process id too: ctest runs each test alone and the whole program at once, side by side.
    dir_ =
        std::filesystem::path(::testing::TempDir()) /
        ("kvcheck-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    const std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the path is returned. Binary mode keeps the record's bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string WriteTest(const TkvTest& test) const {
    // The record is saved without its pocket, the way a container holds it, so both kinds of file
    // carry the same test bytes.
    return WriteFile("test.bag", testutil::RecordOf(test, true));
  }

  std::string WritePlayer(const TkvTest& test) const {
    // The literal is split because E is a hex digit: written as one string, the escape would run
    // on and read as \x7FE.
    const std::string stub = WriteFile("player",
                                       "\x7F"
                                       "ELF stand-in for the player");
    const TContainerContents contents{"Title", testutil::RecordOf(test, true),
                                      testutil::RecordOf(*MakeExampleProfile(), true)};
    // The finished player gets a path of its own, apart from the stub it is made from.
    const std::string path = (dir_ / "player-with-test").string();
    WritePlayerFile(stub, contents, path);
    return path;
  }

  int Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = kvcheck::Run(args, out, err);
    // Both texts are replaced on each run, so the expectations that follow a call see that call's
    // output alone.
    out_ = out.str();
    err_ = err.str();
    return status;
  }

  std::filesystem::path dir_;
  std::string out_;
  std::string err_;
};

TEST_F(CheckCommandTest, TheExampleTestHasNoProblem) {
  const std::string path = WriteTest(*MakeExampleTest());
  EXPECT_EQ(kvcheck::kClean, Run({path}));
  EXPECT_EQ("", out_);
  EXPECT_EQ("", err_);
}

TEST_F(CheckCommandTest, ListsEveryProblemOfATestFileAndOfAPlayerFile) {
  const auto test = FaultyTest();
  // Both files are written before the loop starts; their different names keep one from overwriting
  // the other.
  for (const std::string& path : {WriteTest(*test), WritePlayer(*test)}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(kvcheck::kFindings, Run({path}));
    EXPECT_EQ(kFaultyTestProblems, out_);
    EXPECT_EQ("", err_);
  }
}

TEST_F(CheckCommandTest, FindsATextWithItsSnippets) {
  const std::string path = WritePlayer(*FaultyTest());
  // The search ignores case and matches inside words: "ОТВЕТ" is also found in "соответствие".
  // That hit for tag 4 is in a text which FaultyTest does not set, so it comes with the question
  // type. In this mode kClean means that something was found.
  EXPECT_EQ(kvcheck::kClean, Run({"--find", "ОТВЕТ", path}));
  EXPECT_EQ(
      "1\tTestQuestion\tПервый ответ\n"
      "1\tTestQuestion\tВторой ответ\n"
      "4\tBindQuestion\tУстановить соответствие.\n"
      "6\tTestQuestion\tВерный ответ?\n",
      out_);
  EXPECT_EQ(kvcheck::kClean, Run({"--find", "только", path}));
  // The tab is printed as a backslash and a t, which keeps the line at three fields.
  EXPECT_EQ("2\tSimpleQuestion\tПариж\\tи только он\n", out_);
  // Category titles are searched too, not just the items in them.
  EXPECT_EQ(kvcheck::kClean, Run({"--find", "фрукты", path}));
  EXPECT_EQ("5\tArrangeQuestion\tФрукты\n", out_);
  // No match gives kFindings and prints nothing, the reverse of a check, where kFindings comes
  // with problem lines.
  EXPECT_EQ(kvcheck::kFindings, Run({"--find", "Берлин", path}));
  EXPECT_EQ("", out_);
}

TEST_F(CheckCommandTest, FilesItCannotReadAndWrongCommandLines) {
  const std::string missing = (dir_ / "missing.bag").string();
  // A well-formed record of the wrong type, to tell "not a test" apart from a damaged file.
  const std::string profile =
      WriteFile("profile.bag", testutil::RecordOf(*MakeExampleProfile(), true));
  const std::string garbage = WriteFile("garbage", std::string(200, 'x'));
  std::string truncated = testutil::RecordOf(*FaultyTest(), true);
  // Half a record still begins like a real one, so reading fails partway and not at the first
  // bytes as with the garbage file.
  truncated.resize(truncated.size() / 2);
  const std::string half = WriteFile("half.bag", truncated);

  EXPECT_EQ(kvcheck::kFailure, Run({missing}));
  // Position 0 means that the message starts with the program and file name; the wording after it
  // is left open.
  EXPECT_EQ(0u, err_.find("kvcheck: " + missing + ": ")) << err_;
  EXPECT_EQ(kvcheck::kFailure, Run({profile}));
  EXPECT_EQ("kvcheck: " + profile + ": The file holds a \"kvTestProfile\" record, not a test.\n",
            err_);
  EXPECT_EQ(kvcheck::kFailure, Run({garbage}));
  EXPECT_EQ("kvcheck: " + garbage + ": Файл поврежден.\n", err_);
  EXPECT_EQ(kvcheck::kFailure, Run({half}));
  EXPECT_EQ(0u, err_.find("kvcheck: " + half + ": ")) << err_;
  EXPECT_EQ("", out_);

  // No arguments, a missing text, a missing file, two files without the option, and one argument
  // too many.
  const std::vector<std::string> wrong[] = {
      {}, {"--find"}, {"--find", "x"}, {"a", "b"}, {"--find", "x", "y", "z"}};
  for (const auto& args : wrong) {
    EXPECT_EQ(kvcheck::kFailure, Run(args));
    EXPECT_EQ("usage: kvcheck FILE\n       kvcheck --find TEXT FILE\n", err_);
  }
  // The profile file would itself be refused as not a test. Getting the message about the text
  // instead shows that the search text is checked first, here and for the empty text below.
  EXPECT_EQ(kvcheck::kFailure, Run({"--find", "日本", profile}));
  EXPECT_EQ("kvcheck: the text cannot be written in Windows-1251.\n", err_);
  EXPECT_EQ(kvcheck::kFailure, Run({"--find", "", profile}));
  EXPECT_EQ("kvcheck: the text to find is empty.\n", err_);
}

}  // namespace
}  // namespace kv
