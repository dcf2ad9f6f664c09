// GIFT import: each supported construct gives the expected question, grades and patterns;
// what the player cannot express is reported with its line.
#include "GiftReader.h"

#include <gtest/gtest.h>

#include "ExportTestUtil.h"
#include "model/ContentItem.h"
#include "model/ContentPackage.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "model/kvSection.h"
#include "paper/Paper.h"
#include "questions/BasicTextPattern.h"
#include "questions/BindQuestion.h"
#include "questions/CompositeTextPattern.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "questions/kvmodShuffle.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using testutil::Ansi;

// Feeds GIFT text to ReadGift and examines the model it builds: sections, question classes, marked
// options, patterns and notes. Options and Patterns flatten a question into a list that one
// comparison can check; they cast to a reference, so a question of the wrong class throws
// std::bad_cast and fails the test. SetUp registers the program's classes before anything is read.
// Input that imports, with or without notes, is covered by the two plain tests, while
// GiftErrorTest runs a table of texts for which ReadGift must throw ESourceError.
class GiftReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { testutil::EnsureProgramClassesRegistered(); }

  static std::vector<AnsiString> Options(const TQuestion& question) {
    const auto& choice = dynamic_cast<const TTestQuestion&>(question);
    std::vector<AnsiString> options;
    for (int i = 0; i < choice.AnswerCount(); ++i)
      options.push_back(choice.GetAnswer(i).Paper().GetText());
    return options;
  }

  // Each pattern as "criterion precision quality".
  static std::vector<std::string> Patterns(const TQuestion& question) {
    // Number questions are TSimpleQuestion as well, so this serves both typed texts and numbers.
    const auto& typed = dynamic_cast<const TSimpleQuestion&>(question);
    std::vector<std::string> patterns;
    for (int i = 0; i < typed.RightAnswer().Count(); ++i) {
      const auto& p = dynamic_cast<const TBasicTextPattern&>(typed.RightAnswer().Get(i));
      // The criterion goes back to UTF-8 to be compared with plain literals. Quality is a fraction
      // shown as a whole percentage, so 0.25 prints as 25; the cast drops any remainder.
      patterns.push_back(Cp1251::ToUtf8(p.CriterionText()) + " " + p.Precision() + " " +
                         std::to_string(static_cast<int>(p.Quality() * 100)));
    }
    return patterns;
  }
};

TEST_F(GiftReaderTest, EachSupportedConstructImportsAsItsQuestion) {
  // Blank lines separate the questions, and a $CATEGORY line governs those after it until the next
  // one. The order of the text therefore decides the section and index used in every check below.
  const TGiftImport import = ReadGift(
      "// a comment line\n"
      "::Первый:: Сколько будет 2 + 2? {=4 ~3 ~5}\n"
      "\n"
      "$CATEGORY: $course$/top/Раздел A\n"
      "\n"
      "Какие числа чётные? {\n"
      "  ~%50%2\n"
      "  ~%50%4\n"
      "  ~%-100%5\n"
      "}\n"
      "\n"
      "Земля круглая. {TRUE}\n"
      "\n"
      "Небо зелёное. {F}\n"
      "\n"
      "Столица России? {=Москва =%50%Масква}\n"
      "\n"
      "Число пи? {#3.14:0,01}\n"
      "\n"
      "Год от 1700 до 1800? {#1700..1801}\n"
      "\n"
      "Графы: {#=2 =%25%3:1}\n"
      "\n"
      "$CATEGORY: Раздел B\n"
      "\n"
      "Сопоставьте. {=кошка -> мяу =собака -> гав = -> кукареку}\n"
      "\n"
      "Экранированные \\{скобки\\}, \\= знак \\~ тильда \\# решётка\\: двоеточие\\nи перенос. "
      "{=a\\=b}\n",
      "bank.gift");
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(import.notes.empty()) << import.notes.front().message;
  const TkvSection& root = import.source.test->Section();
  // The text gives no title, so the file name without its extension becomes the title.
  EXPECT_EQ("bank", import.source.title);
  // The first question stands before any category and stays in the root. Of "$course$/top/Раздел
  // A" only the last part remains as a section name.
  ASSERT_EQ(1, root.QuestionCount());
  ASSERT_EQ(2, root.SectionCount());
  EXPECT_EQ(Ansi("Раздел A"), root.Sections(0).Name());
  EXPECT_EQ(Ansi("Раздел B"), root.Sections(1).Name());

  const auto& single = dynamic_cast<const TTestQuestion&>(root.Questions(0));
  EXPECT_EQ(Ansi("Сколько будет 2 + 2?"), single.GetText());
  EXPECT_EQ((std::vector<AnsiString>{"4", "3", "5"}), Options(single));
  // The options keep the order of the source, with the right one at index 0; the order shown to a
  // student is left to the shuffle modifier checked next.
  EXPECT_EQ(std::vector<int32_t>{0}, single.State().Indices());
  ASSERT_EQ(1, single.Modifiers().Count());
  EXPECT_TRUE(Is<TkvmodShuffle>(single.Modifiers().Items(0)));

  const TkvSection& a = root.Sections(0);
  ASSERT_EQ(7, a.QuestionCount());
  const auto& several = dynamic_cast<const TTestQuestion&>(a.Questions(0));
  // The two options with positive weights count as right and the one with -100% as wrong. Partial
  // weights bring the lax evaluation model.
  EXPECT_EQ((std::vector<int32_t>{0, 1}), several.State().Indices());
  EXPECT_TRUE(several.EvaluationModel() && Is<TevmLax>(*several.EvaluationModel()));

  // Question 1 is {TRUE} and marks option 0, question 2 is {F} and marks option 1; both offer the
  // same two options in the same order.
  for (int k : {1, 2}) {
    const auto& truth = dynamic_cast<const TTestQuestion&>(a.Questions(k));
    EXPECT_EQ((std::vector<AnsiString>{Ansi("Верно"), Ansi("Неверно")}), Options(truth));
    EXPECT_EQ(std::vector<int32_t>{k == 1 ? 0 : 1}, truth.State().Indices());
    EXPECT_EQ(0, truth.Modifiers().Count());  // "Верно" stays first
  }
  EXPECT_EQ((std::vector<std::string>{"Москва 0 100", "Масква 0 50"}), Patterns(a.Questions(3)));
  EXPECT_EQ((std::vector<std::string>{"3,14 0,01 100"}), Patterns(a.Questions(4)));
  // A range turns into its middle and half its width: (1700 + 1801) / 2 = 1750.5 and (1801 - 1700)
  // / 2 = 50.5, written with a decimal comma.
  EXPECT_EQ((std::vector<std::string>{"1750,5 50,5 100"}), Patterns(a.Questions(5)));
  // "=2" has no tolerance and full credit; "%25%3:1" means 3 give or take 1 for a quarter of the
  // credit.
  EXPECT_EQ((std::vector<std::string>{"2 0 100", "3 1 25"}), Patterns(a.Questions(6)));
  // The numbers are compared by value: a point or a comma.
  const auto& pi = dynamic_cast<const TSimpleQuestion&>(a.Questions(4));
  // 3.145 and 3,135 both lie 0.005 from 3.14, within the tolerance of 0.01, while 3,2 is 0.06
  // away.
  EXPECT_EQ(1.0f, pi.RightAnswer().Match("3.145"));
  EXPECT_EQ(1.0f, pi.RightAnswer().Match("3,135"));
  EXPECT_EQ(0.0f, pi.RightAnswer().Match("3,2"));

  const TkvSection& b = root.Sections(1);
  const auto& matching = dynamic_cast<const TBindQuestion&>(b.Questions(0));
  // The third pair has an empty left side, so it adds only a surplus choice on the right: two
  // items against three. Partners share an index, as собака and гав do at 1.
  ASSERT_EQ(2, matching.Left().Count());
  ASSERT_EQ(3, matching.Right().Count());
  EXPECT_EQ(Ansi("собака"), matching.Left().Items(1).Content().GetText());
  EXPECT_EQ(Ansi("гав"), matching.Right().Items(1).Content().GetText());
  EXPECT_EQ(Ansi("кукареку"), matching.Right().Items(2).Content().GetText());

  const auto& escaped = dynamic_cast<const TSimpleQuestion&>(b.Questions(1));
  // Each escape loses its backslash and no longer acts as markup, and \n becomes a carriage return
  // with a line feed.
  EXPECT_EQ(Ansi("Экранированные {скобки}, = знак ~ тильда # решётка: двоеточие\r\nи перенос."),
            escaped.Question().GetPlainText());
  EXPECT_EQ((std::vector<std::string>{"a=b 0 100"}), Patterns(escaped));
}

TEST_F(GiftReaderTest, WhatThePlayerCannotAskIsReportedWithItsLine) {
  const TGiftImport import = ReadGift(
      "Опишите свой день. {}\n"  // 1: essay
      "\n"
      "Просто текст без ответов.\n"  // 3: description
      "\n"
      "Пушкин родился в {~1789 =1799 ~1812} году.\n"  // 5: cloze
      "\n"
      "Верно? {T#Да, верно.#Нет.}\n"  // 7: feedback (kept, noted)
      "\n"
      "[html]<b>Жирный</b> вопрос? {=да ~нет}\n"  // 9: markup (kept, noted)
      "\n"
      "Что больше? {~%50%один ~%25%два ~три}\n"  // 11: unequal weights (kept, noted)
      "\n"
      "Годится? {=да}\n"
      "\n"
      "Точно? {=да#Правильно. ~нет#Нет.}\n",  // 15: feedback of options (noted)
      "bank.gift");
  std::vector<std::string> notes;
  // Twelve characters of each message are enough to tell the kinds apart and leave the rest of the
  // wording free to change.
  for (const TGiftNote& note : import.notes)
    notes.push_back(std::to_string(note.where.line) + ":" + std::to_string(note.where.column) +
                    " " + note.message.substr(0, 12));
  // Columns count characters, not bytes: the brace in the first line is character 20, though its
  // 15 Cyrillic letters take two bytes each in UTF-8. The cloze is reported at 38, where its text
  // resumes after the closing brace.
  EXPECT_EQ((std::vector<std::string>{"1:20 an essay que", "3:1 a descriptio", "5:38 text after t",
                                      "7:8 feedback can", "9:1 the player s", "11:1 the player g",
                                      "15:8 feedback can"}),
            notes);
  // Of eight entries the essay, the description and the cloze are dropped. The other five are
  // imported, four of them with a note, so the last has index 4.
  EXPECT_EQ(5, import.source.test->Section().QuestionCount());
  // The feedback is gone from the options it followed.
  const auto& last = dynamic_cast<const TTestQuestion&>(import.source.test->Section().Questions(4));
  EXPECT_EQ((std::vector<AnsiString>{Ansi("да"), Ansi("нет")}), Options(last));
}

// One bank that must be refused. The name becomes part of the test's name, so it must be unique
// and hold only characters GoogleTest accepts there.
struct TBadGift {
  const char* name;
  const char* text;
  // Compared only up to its own length, so an entry may stop before the end of the message.
  const char* error;
};

// Positions are line and column from 1, in characters: in "Число? {#три}" the brace is at 8, the #
// at 9 and the faulty word at 10. A bank that is never closed is reported at its opening brace,
// not at the end of the text.
const TBadGift kBadGifts[] = {
    {"UnclosedAnswers", "Вопрос {=a ~b\n\nДругой {=c}\n",
     "bank.gift:1:8: the answers opened here are not closed with \"}\""},
    {"CharacterOutsideTheCodePage", "Снеговик ☃? {=да ~нет}\n",
     "bank.gift:1:10: the character \"☃\" (U+2603) cannot be written in Windows-1251"},
    {"NotANumber", "Число? {#три}\n",
     "bank.gift:1:10: \"три\" is not a number (digits with a decimal point or comma)"},
    {"ReversedRange", "Число? {#5..1}\n",
     "bank.gift:1:10: the range's lower end lies above its upper end"},
    {"NoQuestion", "// только комментарий\n", "bank.gift:1:1: the file holds no question"},
    {"TextBeforeAnswer", "Вопрос? {да =нет}\n", "bank.gift:1:10: an answer must start with"},
    // An escaped character before the first answer once made a text question with no answers.
    {"EscapeBeforeAnswer", "Вопрос? {\\} =нет}\n", "bank.gift:1:10: an answer must start with"},
    {"OnlyAnEscape", "{\\}}\n", "bank.gift:1:2: an answer must start with"},
};

// GiftReaderTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GiftErrorTest : public GiftReaderTest, public ::testing::WithParamInterface<TBadGift> {};

TEST_P(GiftErrorTest, NamesTheFileLineAndColumn) {
  try {
    ReadGift(GetParam().text, "bank.gift");
    // Reached only if ReadGift returns normally. An exception of another type passes the handler
    // below and is reported by GoogleTest as a failure.
    FAIL() << "no error";
  } catch (const ESourceError& e) {
    const std::string expected = GetParam().error;
    EXPECT_EQ(expected, std::string(e.what()).substr(0, expected.size())) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Banks, GiftErrorTest, ::testing::ValuesIn(kBadGifts),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kv
