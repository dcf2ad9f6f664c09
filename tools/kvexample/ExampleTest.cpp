/*
 * Builds the demonstration test and its profile in memory from literals in the code. Small
 * factories such as Choice, Typed and Ordering each return one finished question, Section returns
 * a named empty section, and MakeExampleTest fills the sections and moves them into the root
 * section of the test. MakeExampleProfile is independent of the test and sets the limits, the
 * visible results and the mark scale. Ownership passes along by unique_ptr, so a section must be
 * filled before it is moved into the test.
 */
#include "ExampleTest.h"

#include <initializer_list>
#include <string_view>

#include "model/ContentItem.h"
#include "model/kvSection.h"
#include "model/kvmodScript.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "questions/ArrangeCategory.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BasicTextPattern.h"
#include "questions/BindQuestion.h"
#include "questions/CompositeTextPattern.h"
#include "questions/SequenceQuestion.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "questions/kvmodShuffle.h"

namespace kv {

namespace {

// The literals are UTF-8 and the model holds Windows-1251 strings, so text from this file passes
// through here before it reaches the model.
AnsiString Text(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

// One option of a multiple-choice question. The view points at a string literal, so it stays valid
// without a copy.
struct TOption {
  std::string_view text;
  bool right;
};

// Creates the answers in list order and records the right ones by index in the question's state.
// For 7 · 8 the options are 54, 56, 58 and 64, so index 1 is added. With several right options an
// index is added for each of them.
std::unique_ptr<TTestQuestion> Choice(std::string_view question,
                                      std::initializer_list<TOption> options, int32_t weight = 1,
                                      bool shuffle = true) {
  auto choice = std::make_unique<TTestQuestion>();
  choice->Question().SetPlainText(Text(question));
  int index = 0;
  for (const TOption& option : options) {
    choice->CreateAnswer().Paper().SetPlainText(Text(option.text));
    if (option.right) choice->State().Add(index);
    // Counts wrong options too, because the state refers to an answer by its place among all the
    // answers created.
    ++index;
  }
  choice->SetPoints(weight);
  if (shuffle) choice->Modifiers().Add(std::make_unique<TkvmodShuffle>());
  return choice;
}

// A typed answer: the first pattern is the right answer, with full credit.
std::unique_ptr<TSimpleQuestion> Typed(std::string_view question, std::string_view answer,
                                       bool numeric = false) {
  auto typed = std::make_unique<TSimpleQuestion>();
  typed->Question().SetPlainText(Text(question));
  auto pattern = std::make_unique<TBasicTextPattern>();
  // The defaults go in first, so that the text, quality and number setting that follow are the
  // ones that stand.
  pattern->SetDefaults();
  pattern->SetCriterionText(Text(answer));
  pattern->SetQuality(1);
  // Set for questions that expect a number, such as 0,75; word answers such as "Москва" leave it
  // off.
  pattern->SetIsNumberAware(numeric);
  typed->RightAnswer().Add(std::move(pattern));
  return typed;
}

// A question whose numbers a script draws anew for every session.
std::unique_ptr<TSimpleQuestion> Scripted() {
  // The $(a), $(b) and $(c) places carry the names of the script's variables, in the question as
  // well as in the right answer. If the script draws a = 12 and b = 30, the question asks for 12 +
  // 30 and the pattern expects 42. A variable renamed in the script must be renamed in both texts.
  auto question = Typed("Сколько будет $(a) + $(b)? Введите число.", "$(c)", true);
  auto script = std::make_unique<TkvmodScript>();
  // Random(40) in Pascal gives 0 to 39, so both numbers lie between 10 and 49 and the sum between
  // 20 and 98.
  script->SetScript({"var a, b, c: Integer;", "begin", "  a := Random(40) + 10;",
                     "  b := Random(40) + 10;", "  c := a + b;", "end."});
  question->Modifiers().Add(std::move(script));
  return question;
}

// Appends one content item per text, in list order. The factories below depend on that order: it
// is the right sequence in Ordering and the pairing in Matching.
void AddItems(TContentPackage& package, std::initializer_list<std::string_view> texts) {
  for (const std::string_view text : texts) {
    auto item = std::make_unique<TContentItem>();
    item->Content().SetPlainText(Text(text));
    package.Add(std::move(item));
  }
}

// Items in their right order; each session offers them shuffled.
std::unique_ptr<TSequenceQuestion> Ordering(std::string_view question,
                                            std::initializer_list<std::string_view> items) {
  auto ordering = std::make_unique<TSequenceQuestion>();
  ordering->Question().SetPlainText(Text(question));
  AddItems(ordering->Sequence(), items);
  return ordering;
}

// Pairs: left[i] matches right[i].
std::unique_ptr<TBindQuestion> Matching(std::string_view question,
                                        std::initializer_list<std::string_view> left,
                                        std::initializer_list<std::string_view> right) {
  auto matching = std::make_unique<TBindQuestion>();
  matching->Question().SetPlainText(Text(question));
  // Both sides are filled in the order given, so a pair is made by equal positions: "Италия" and
  // "Рим" are both at index 0. A new pair needs an entry at the same place in both lists.
  AddItems(matching->Left(), left);
  AddItems(matching->Right(), right);
  return matching;
}

// Used as an argument of Classification and not kept. The initializer_list does not own its
// elements; their array lives until the end of the full expression that calls Classification, so a
// TCategory must not be stored for later.
struct TCategory {
  std::string_view title;
  std::initializer_list<std::string_view> items;
};

std::unique_ptr<TArrangeQuestion> Classification(std::string_view question,
                                                 std::initializer_list<TCategory> categories) {
  auto classification = std::make_unique<TArrangeQuestion>();
  classification->Question().SetPlainText(Text(question));
  for (const TCategory& source : categories) {
    auto category = std::make_unique<TArrangeCategory>();
    category->Title().Content().SetPlainText(Text(source.title));
    // The right category of an item is expressed by ownership: the item is put into the data of
    // the category it belongs to.
    AddItems(category->Data(), source.items);
    classification->AddCategory(std::move(category));
  }
  return classification;
}

std::unique_ptr<TkvSection> Section(std::string_view name) {
  auto section = std::make_unique<TkvSection>();
  section->SetName(Text(name));
  return section;
}

}  // namespace

AnsiString ExampleTitle() { return Text("Пробный тест"); }

// Assembles four sections in the order in which they are added to the root. Each local section
// pointer is empty after its AddSection call, so further questions must be added above that call.
std::unique_ptr<TkvTest> MakeExampleTest() {
  auto test = std::make_unique<TkvTest>();
  test->Section().SetName(Text("Пробный тест"));

  auto arithmetic = Section("Арифметика");
  arithmetic->AddQuestion(
      Choice("Сколько будет 7 · 8?", {{"54", false}, {"56", true}, {"58", false}, {"64", false}}));
  // The trailing 2 is the weight. In this test the questions with two right options weigh 2, while
  // the other choice questions keep the default weight of 1.
  arithmetic->AddQuestion(Choice("Какие из чисел делятся на 3 без остатка?",
                                 {{"12", true}, {"14", false}, {"21", true}, {"25", false}}, 2));
  arithmetic->AddQuestion(
      Choice("Чему равна половина от четверти?", {{"1/6", false}, {"1/8", true}, {"1/2", false}}));
  // The answer is written with a decimal comma, as in the question, and the last argument makes
  // the pattern treat it as a number and not as plain text.
  arithmetic->AddQuestion(Typed("Сколько будет 0,5 + 0,25? Введите число.", "0,75", true));
  arithmetic->AddQuestion(Scripted());
  test->Section().AddSection(std::move(arithmetic));

  auto geography = Section("География");
  geography->AddQuestion(
      Choice("Какая река самая длинная в Европе?",
             {{"Волга", true}, {"Дунай", false}, {"Днепр", false}, {"Рейн", false}}));
  geography->AddQuestion(
      Choice("Какие из этих городов стоят на Волге?",
             {{"Казань", true}, {"Самара", true}, {"Пермь", false}, {"Новгород", false}}, 2));
  geography->AddQuestion(Typed("Назовите столицу России.", "Москва"));
  test->Section().AddSection(std::move(geography));

  auto language = Section("Русский язык");
  language->AddQuestion(Typed("Какое домашнее животное мяукает? Введите одно слово.", "кошка"));
  language->AddQuestion(
      Choice("В каком слове ударение падает на второй слог (ударная гласная "
             "выделена заглавной буквой)?",
             {{"звонИт", true}, {"тОрты", false}, {"бАнты", false}}));
  test->Section().AddSection(std::move(language));

  // Answered by moving items with the mouse or the keyboard.
  auto arrangement = Section("Порядок и соответствие");
  // The texts are listed in chronological order, which is the right answer; rearranging them here
  // changes the solution of the question.
  arrangement->AddQuestion(Ordering(
      "Расположите события в том порядке, в каком они произошли.",
      {"Крещение Руси", "Куликовская битва на Дону", "Основание Санкт-Петербурга Петром Первым"}));
  arrangement->AddQuestion(Matching("Подберите к каждой стране её столицу.",
                                    {"Италия", "Франция", "Аргентина"},
                                    {"Рим", "Париж", "Буэнос-Айрес"}));
  arrangement->AddQuestion(Classification("Распределите животных по классам.",
                                          {{"Млекопитающие", {"Кот", "Летучая мышь"}},
                                           {"Птицы", {"Страус", "Императорский пингвин"}}}));
  test->Section().AddSection(std::move(arrangement));
  return test;
}

// Sets up the training profile: the working rules of a session first, then what the student may
// see of the results, then the marks.
std::unique_ptr<TkvTestProfile> MakeExampleProfile() {
  auto profile = std::make_unique<TkvTestProfile>();
  profile->SetTitle(Text("Тренировка"));
  TkvWorkConfiguration& configuration = profile->Configuration();
  configuration.SetTimeLimitMinutes(30);
  // Keeps the order of questions as written. The shuffling of answer options is separate: Choice
  // attaches it to the question itself.
  configuration.ShuffleQuestions = false;
  configuration.EditableAnswers = true;
  configuration.WeightsAvailable = true;
  configuration.InstantQuestionResults = true;
  configuration.InstantOverallPercent = true;
  configuration.ClientBrowsableQuestions = true;

  // The switches set below are all turned on, so the example shows totals, marks, sections and
  // single questions together.
  TkvStudentResultPolicy& policy = profile->ResultPolicy();
  policy.ResultsAvailable = policy.TotalPartRightAvailable = policy.TotalWeightRightAvailable =
      true;
  policy.TotalMarkAvailable = policy.QuestionResultsAvailable = true;
  policy.QuestionPartRightAvailable = policy.QuestionWeightAvailable = true;
  policy.QuestionRightAnswerAvailable = policy.SectionResultsAvailable = true;
  policy.SectionPartRightAvailable = policy.SectionWeightRightAvailable = true;
  policy.SectionQuestionCountAvailable = policy.SectionQuestionsAvailable = true;

  // The marks are listed from the lowest to the highest with numbers that rise from 0 to 0.9. The
  // first entry starts at 0, and a new mark belongs at the place its number gives it.
  profile->MarkScale().SetItems({{Text("неудовлетворительно"), 0},
                                 {Text("удовлетворительно"), 0.5f},
                                 {Text("хорошо"), 0.7f},
                                 {Text("отлично"), 0.9f}});
  return profile;
}

}  // namespace kv
