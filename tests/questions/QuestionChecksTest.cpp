// The question kinds' problem checks and text search: the exact messages in their order, the
// markers that point at options, patterns and items, and the snippets of the hits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChoiceFixtures.h"
#include "DragFixtures.h"
#include "SequenceFixtures.h"
#include "TextInputFixtures.h"
#include "model/ContentItem.h"
#include "model/QuestionMarker.h"
#include "model/QuestionPredicates.h"
#include "model/QuestionProblems.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "questions/ArrangeQuestionVerifiers.h"
#include "questions/BindQuestionVerifiers.h"
#include "questions/SequenceQuestionVerifiers.h"
#include "questions/SimpleQuestionVerifiers.h"
#include "questions/TestQuestionVerifiers.h"
#include "support/ErrorCapture.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testutil::ErrorOf;
using textinputtest::Ansi;
using textinputtest::Basic;

// The problems as UTF-8 texts.
std::vector<std::string> Problems(const TQuestion& question) {
  // The messages come in code page 1251 and are converted so that they compare with the UTF-8
  // literals of the tables. Their order is kept, as it is part of what is tested.
  std::vector<std::string> texts;
  for (const AnsiString& message : ListQuestionProblems(question))
    texts.push_back(Cp1251::ToUtf8(message));
  return texts;
}

// The problem markers themselves.
TQuestionMarkerList ProblemMarkers(const TQuestion& question) {
  TQuestionMarkerList markers;
  // The result is not needed, since the callers check the number of markers themselves.
  TProblemQuestionPredicate().IsSatisfiedBy(question, markers);
  return markers;
}

TQuestionMarkerList Find(const TQuestion& question, std::string_view utf8) {
  TTextQuestionPredicate predicate;
  predicate.SetText(Ansi(utf8));
  TQuestionMarkerList markers;
  const bool found = predicate.IsSatisfiedBy(question, markers);
  // The predicate's answer and its list must agree: a hit without a marker, or a marker without a
  // hit, fails in each test that searches.
  EXPECT_EQ(found, !markers.empty());
  return markers;
}

template <typename Marker>
const Marker& As(const std::unique_ptr<TQuestionMarker>& marker) {
  // A wrong class is reported by name here first, because the cast below would only throw. The
  // returned reference belongs to the marker, so the list must outlive it.
  EXPECT_TRUE(Is<Marker>(*marker)) << marker->ClassType().name;
  return dynamic_cast<const Marker&>(*marker);
}

void Clear(TContentItem& item) { item.Content().Clear(); }

constexpr const char* kNoQuestionText = "Не задан текст вопроса.";
constexpr const char* kTooFewItems = "Недостаточное количество элементов.";
constexpr const char* kNoItemText = "Не задан текст элемента.";

// ---- Multiple choice

// The fixture's question, which has a text.
std::unique_ptr<TTestQuestion> Choice(int count, std::initializer_list<int32_t> right) {
  return choicetest::MakeQuestion(count, right);
}

TEST(MultipleChoiceChecksTest, ProblemsInOrder) {
  // Each case builds its question only when the loop reaches it, and `what` names the case in a
  // failure. The whole list is compared, so an additional message fails as much as a missing one.
  const struct {
    const char* what;
    std::function<std::unique_ptr<TTestQuestion>()> make;
    std::vector<std::string> expected;
  } cases[] = {
      {"a good question", [] { return Choice(3, {1}); }, {}},
      {"no options", [] { return Choice(0, {}); }, {"Количество вариантов ответов менее 2."}},
      {"one option", [] { return Choice(1, {0}); }, {"Количество вариантов ответов менее 2."}},
      {"no right option", [] { return Choice(2, {}); }, {"Не указан правильный вариант ответа."}},
      {"every option right",
       [] {
         return Choice(2, {0, 1});
       },
       {"Все варианты ответов отмечены как правильные."}},
      {"empty options, no right one",
       [] {
         // The option between them keeps its text. The expected list has one message per empty
         // option, then the one about the right set, so the option texts are checked first.
         auto q = Choice(3, {});
         q->GetAnswer(0).Paper().Clear();
         q->GetAnswer(2).Paper().Clear();
         return q;
       },
       {"Не задан текст варианта ответа.", "Не задан текст варианта ответа.",
        "Не указан правильный вариант ответа."}},
      {"no question text and one option",
       [] {
         // No option is right here either, yet no message says so: with fewer than two options the
         // right set is not examined.
         auto q = choicetest::MakeQuestion(1, {});
         q->Question().Clear();
         return q;
       },
       {kNoQuestionText, "Количество вариантов ответов менее 2."}},
      {"'no right answer' right together with another",
       [] {
         // One of the four options stays wrong, otherwise the message about all options being
         // right would come instead.
         auto q = Choice(4, {0, 2, 3});
         q->GetAnswer(1).SetFlags(TTestAnswer::kNoCorrectAnswerOption);  // not right: ignored
         q->GetAnswer(2).SetFlags(TTestAnswer::kNoCorrectAnswerOption);
         q->GetAnswer(3).SetFlags(TTestAnswer::kNoCorrectAnswerOption);  // only the first counts
         return q;
       },
       {"Вариант \"Верных ответов нет\" отмечен как правильный совместно с другими вариантами."}},
      {"'no right answer' as the only right option",
       [] {
         auto q = Choice(3, {2});
         q->GetAnswer(2).SetFlags(TTestAnswer::kNoCorrectAnswerOption);
         return q;
       },
       {}},
      // A stored right set may name options the question does not have; those do not count.
      {"the only right index names no option",
       [] {
         auto q = Choice(2, {});
         // Index 5 does not exist among two options, so the question counts as having no right one
         // although its set is not empty.
         q->State().Add(5);
         return q;
       },
       {"Не указан правильный вариант ответа."}},
      {"every option right ends the checks",
       [] {
         auto q = Choice(2, {0, 1});
         // This would also meet the condition for "no right answer" being right together with
         // another option, but only the first message is expected.
         q->GetAnswer(1).SetFlags(TTestAnswer::kNoCorrectAnswerOption);
         return q;
       },
       {"Все варианты ответов отмечены как правильные."}},
  };
  for (const auto& c : cases)
    EXPECT_THAT(Problems(*c.make()), ElementsAreArray(c.expected)) << c.what;
}

TEST(MultipleChoiceChecksTest, OptionMarkersNameTheirOption) {
  // Two problems are prepared: option 2 loses its text, and option 3 becomes a "no right answer"
  // option that is right together with option 1. The second marker has to name the flagged option,
  // not its companion.
  auto question = Choice(4, {1, 3});
  question->GetAnswer(2).Paper().Clear();
  question->GetAnswer(3).SetFlags(TTestAnswer::kNoCorrectAnswerOption);
  const TQuestionMarkerList markers = ProblemMarkers(*question);
  ASSERT_EQ(2u, markers.size());
  EXPECT_EQ(2, As<TTestQuestionAnswerMarker>(markers[0]).AnswerIndex());
  EXPECT_EQ(3, As<TTestQuestionAnswerMarker>(markers[1]).AnswerIndex());

  // The paper question's marker comes first, as its class is the ancestor.
  question->Question().Clear();
  const TQuestionMarkerList all = ProblemMarkers(*question);
  ASSERT_EQ(3u, all.size());
  EXPECT_TRUE(Is<TContentPaperQuestionMarker>(*all[0]));
}

TEST(MultipleChoiceChecksTest, TextSearchCoversTheQuestionAndEveryOption) {
  auto question = choicetest::MakeQuestion(0, {});
  // The searched word stands in the question and in options 0 and 2, in different letter case,
  // while option 1 lacks it. The option index of the last hit thus differs from its number among
  // the hits.
  question->Question().SetPlainText(Ansi("Какой ответ верен?"));
  for (const char* text : {"Ответ первый", "второй", "и этот ОТВЕТ тоже"})
    question->CreateAnswer().Paper().AppendText(Ansi(text));

  const TQuestionMarkerList markers = Find(*question, "ответ");
  ASSERT_EQ(3u, markers.size());
  const auto& inText = As<TContentPaperQuestionMarker>(markers[0]);
  EXPECT_EQ(Ansi("Какой ответ верен?"), inText.Text());
  // Six characters precede the word. SpotStart() counts from 0 and HighlightStart() from 1, hence
  // 6 and 7. Positions are in code page 1251, one byte per letter; in UTF-8 they would be larger.
  EXPECT_EQ(6, inText.SpotStart());
  EXPECT_EQ(7, inText.HighlightStart());
  const auto& first = As<TTestQuestionAnswerMarker>(markers[1]);
  EXPECT_EQ(0, first.AnswerIndex());
  EXPECT_EQ(Ansi("Ответ первый"), first.Text());
  EXPECT_EQ(1, first.HighlightStart());
  EXPECT_EQ(5, first.HighlightLength());
  const auto& third = As<TTestQuestionAnswerMarker>(markers[2]);
  EXPECT_EQ(2, third.AnswerIndex());
  // The first word, the second and the two spaces take 1 + 4 + 2 = 7 characters, so the hit starts
  // at 7.
  EXPECT_EQ(7, third.SpotStart());
  EXPECT_EQ(5, third.SpotLength());

  EXPECT_THAT(Find(*question, "третий"), IsEmpty());
}

// ---- Text input

std::unique_ptr<TSimpleQuestion> Typed(std::vector<std::unique_ptr<TTextPattern>> patterns) {
  auto question = std::make_unique<TSimpleQuestion>();
  // The question gets a text so that the message about a missing one does not appear in the
  // pattern cases.
  question->Question().AppendText("?");
  for (auto& pattern : patterns) question->RightAnswer().Add(std::move(pattern));
  return question;
}

template <typename... Patterns>
std::vector<std::unique_ptr<TTextPattern>> List(Patterns... patterns) {
  // A braced list would have to copy its elements, which unique_ptr does not allow, so the
  // patterns are moved in one by one. The comma fold keeps them in argument order, on which the
  // quality checks depend.
  std::vector<std::unique_ptr<TTextPattern>> list;
  (list.push_back(std::move(patterns)), ...);
  return list;
}

TEST(TextInputChecksTest, ProblemsInOrder) {
  constexpr const char* kOutOfOrder =
      "Эталоны ответов расположены не в порядке убывания степени корректности.";
  constexpr const char* kNoFull = "Отсутствует эталон ответа со степенью корректности 100%.";
  // The child's quality of 0.2 must not matter: the composite stands for a full answer, so the 0.5
  // after it causes neither an order message nor one about the missing 100%.
  const auto composite = [](std::unique_ptr<TTextPattern> child) {
    auto pattern = std::make_unique<TCompositeTextPattern>();
    pattern->Add(std::move(child));
    return pattern;
  };
  // The last case shows the order of the messages: empty pattern texts, then the order of the
  // qualities, then the missing full quality. Spaces and tabs alone count as an empty text.
  const struct {
    const char* what;
    std::function<std::unique_ptr<TSimpleQuestion>()> make;
    std::vector<std::string> expected;
  } cases[] = {
      {"the fixture's question", [] { return textinputtest::MakeSimpleQuestion(); }, {}},
      {"no patterns", [] { return Typed({}); }, {"Не указаны эталоны ответов."}},
      {"rising quality",
       [] { return Typed(List(Basic("a", 0.5f), Basic("b", 1.0f))); },
       {kOutOfOrder}},
      {"no full quality",
       [] { return Typed(List(Basic("a", 0.5f), Basic("b", 0.25f))); },
       {kNoFull}},
      {"blank pattern text",
       [] { return Typed(List(Basic(" \t", 1.0f), Basic("b", 0.5f))); },
       {"Не задан текст эталона ответа."}},
      {"only the first disorder",
       [] {
         // The quality rises twice, from 0.5 to 0.75 and from 0.75 to 0.9, but one message is
         // expected. The first pattern is full, so nothing else is reported.
         return Typed(
             List(Basic("a", 1.0f), Basic("b", 0.5f), Basic("c", 0.75f), Basic("d", 0.9f)));
       },
       {kOutOfOrder}},
      {"regexp qualities count",
       [] {
         // Going from 0.5 to 0.6 breaks the order and neither value reaches 1.0, so both messages
         // show that this kind of pattern takes part in both checks.
         return Typed(List(textinputtest::RegExp("a+", 0.5f), textinputtest::RegExp("b", 0.6f)));
       },
       {kOutOfOrder, kNoFull}},
      {"another kind of pattern counts as full and is not ordered",
       [&] { return Typed(List(composite(Basic("x", 0.2f)), Basic("y", 0.5f))); },
       {}},
      {"every check at once",
       [] { return Typed(List(Basic("", 0.25f), Basic("b", 0.5f))); },
       {"Не задан текст эталона ответа.", kOutOfOrder, kNoFull}},
  };
  for (const auto& c : cases)
    EXPECT_THAT(Problems(*c.make()), ElementsAreArray(c.expected)) << c.what;

  // Pattern 1 is empty and pattern 2 rises from 0.5 to 0.75. The marker of a broken order points
  // at the later pattern of the pair, hence index 2.
  const TQuestionMarkerList markers =
      ProblemMarkers(*Typed(List(Basic("a", 1.0f), Basic("", 0.5f), Basic("c", 0.75f))));
  ASSERT_EQ(2u, markers.size());
  EXPECT_EQ(1, As<TSimpleQuestionAnswerMarker>(markers[0]).PatternIndex());
  EXPECT_EQ(2, As<TSimpleQuestionAnswerMarker>(markers[1]).PatternIndex());
}

TEST(TextInputChecksTest, TextSearchFindsEveryOccurrenceInThePatterns) {
  const auto question =
      Typed(List(Basic(Ansi("Коши"), 1.0f), Basic(Ansi("коши и снова КОШИ"), 0.5f)));
  const TQuestionMarkerList markers = Find(*question, "кОШи");
  ASSERT_EQ(3u, markers.size());
  // Pattern 1 has two hits and each gets its own marker with the pattern's full text. The second
  // starts at 13, after 4 + 1 + 1 + 1 + 5 + 1 characters. The search word's mixed case matches all
  // three.
  const struct {
    int32_t pattern;
    const char* text;
    int32_t start;
  } expected[] = {{0, "Коши", 0}, {1, "коши и снова КОШИ", 0}, {1, "коши и снова КОШИ", 13}};
  for (size_t i = 0; i < markers.size(); ++i) {
    const auto& marker = As<TSimpleQuestionAnswerMarker>(markers[i]);
    EXPECT_EQ(expected[i].pattern, marker.PatternIndex());
    EXPECT_EQ(Ansi(expected[i].text), marker.Text());
    EXPECT_EQ(expected[i].start, marker.SpotStart());
    EXPECT_EQ(4, marker.SpotLength());
    EXPECT_EQ(expected[i].start + 1, marker.HighlightStart());
    EXPECT_EQ(4, marker.HighlightLength());
  }
  // An empty search text finds nothing, rather than matching at every position.
  EXPECT_THAT(Find(*question, ""), IsEmpty());
  EXPECT_THAT(Find(*question, "Эйлер"), IsEmpty());
}

// ---- Ordering

TEST(OrderingChecksTest, ProblemsInOrder) {
  using sequencetest::MakeQuestion;
  // The count that matters is what a session can offer: used items plus distractors must make at
  // least two. Using 5 of 3 is limited to the 3 there are, and distractors alone do not do,
  // however many.
  const struct {
    const char* what;
    std::function<std::unique_ptr<TSequenceQuestion>()> make;
    std::vector<std::string> expected;
  } cases[] = {
      {"one item", [] { return MakeQuestion(1, 0); }, {kTooFewItems}},
      {"one item and one distractor", [] { return MakeQuestion(1, 1); }, {}},
      {"distractors only", [] { return MakeQuestion(0, 3); }, {kTooFewItems}},
      {"one of three used, no distractor", [] { return MakeQuestion(3, 0, 1); }, {kTooFewItems}},
      {"more used than there are", [] { return MakeQuestion(3, 0, 5); }, {}},
      {"empty items",
       [] {
         // One distractor and one item are emptied. Their messages are identical, so the table
         // shows only that both are reported; the markers below tell them apart.
         auto q = MakeQuestion(3, 2);
         Clear(q->Trash().Items(0));
         Clear(q->Sequence().Items(1));
         return q;
       },
       {kNoItemText, kNoItemText}},
  };
  for (const auto& c : cases)
    EXPECT_THAT(Problems(*c.make()), ElementsAreArray(c.expected)) << c.what;

  auto question = MakeQuestion(3, 2);
  // The distractor is emptied before the item, yet the item's marker has to come first: the order
  // follows the question's structure, not the order of the edits.
  Clear(question->Trash().Items(1));
  Clear(question->Sequence().Items(2));
  const TQuestionMarkerList markers = ProblemMarkers(*question);
  ASSERT_EQ(2u, markers.size());
  EXPECT_TRUE(As<TSequenceQuestionItemMarker>(markers[0]).IsSequenceItem());
  EXPECT_EQ(2, As<TSequenceQuestionItemMarker>(markers[0]).ItemIndex());
  EXPECT_FALSE(As<TSequenceQuestionItemMarker>(markers[1]).IsSequenceItem());
  EXPECT_EQ(1, As<TSequenceQuestionItemMarker>(markers[1]).ItemIndex());
}

TEST(OrderingChecksTest, TextSearchCoversItemsThenDistractors) {
  auto question = sequencetest::MakeQuestion(2, 2);  // A B, x y
  // The distractor becomes "x b", so its hit starts at 2, or 3 when counted from 1. The capital B
  // of the search also has to match this small letter.
  question->Trash().Items(0).Content().AppendText(" b");
  const TQuestionMarkerList markers = Find(*question, "B");
  ASSERT_EQ(2u, markers.size());
  EXPECT_TRUE(As<TSequenceQuestionItemMarker>(markers[0]).IsSequenceItem());
  EXPECT_EQ(1, As<TSequenceQuestionItemMarker>(markers[0]).ItemIndex());
  const auto& distractor = As<TSequenceQuestionItemMarker>(markers[1]);
  EXPECT_FALSE(distractor.IsSequenceItem());
  EXPECT_EQ(0, distractor.ItemIndex());
  EXPECT_EQ("x b", distractor.Text());
  EXPECT_EQ(2, distractor.SpotStart());
  EXPECT_EQ(3, distractor.HighlightStart());
}

// ---- Matching

TEST(MatchingChecksTest, ProblemsInOrder) {
  using dragtest::MakeBindQuestion;
  // The last two arguments are the left items and the extra right items to use. With 0 all are
  // used, and -1 offers no extras. At least one left item and two right items must remain: one
  // pair with one of three extras passes, the same pair with -1 does not.
  const struct {
    const char* what;
    std::function<std::unique_ptr<TBindQuestion>()> make;
    std::vector<std::string> expected;
  } cases[] = {
      {"one pair", [] { return MakeBindQuestion(1, 0); }, {kTooFewItems}},
      {"one pair and one extra item", [] { return MakeBindQuestion(1, 1); }, {}},
      {"one pair, extras not offered",
       [] { return MakeBindQuestion(1, 3, 0, -1); },
       {kTooFewItems}},
      {"one pair and one extra of three offered", [] { return MakeBindQuestion(1, 3, 0, 1); }, {}},
      {"no left item", [] { return MakeBindQuestion(0, 2); }, {kTooFewItems}},
      {"one of three left items used, no extras",
       [] { return MakeBindQuestion(3, 0, 1, -1); },
       {kTooFewItems}},
      {"two of three used", [] { return MakeBindQuestion(3, 0, 2, -1); }, {}},
      {"empty items",
       [] {
         auto q = MakeBindQuestion(2, 1);
         // Item 2 on the right is the extra one, so the text check has to reach past the matched
         // pairs.
         Clear(q->Right().Items(2));
         Clear(q->Left().Items(0));
         return q;
       },
       {kNoItemText, kNoItemText}},
      // No session can be drawn from more left items than right ones.
      {"a left item without its match",
       [] {
         auto q = MakeBindQuestion(2, 0);
         auto item = std::make_unique<TContentItem>();
         item->Content().AppendText("C");
         q->Left().Add(std::move(item));
         // The fourth left item has no right item at its index. Its missing text must still be
         // reported, and before the message about the counts.
         auto empty = std::make_unique<TContentItem>();
         q->Left().Add(std::move(empty));
         return q;
       },
       {kNoItemText, kTooFewItems}},
  };
  for (const auto& c : cases)
    EXPECT_THAT(Problems(*c.make()), ElementsAreArray(c.expected)) << c.what;

  // The emptied items alternate between the sides, so the expected order right 0, left 1, right 2
  // can come only from a walk by index. Listing one whole side first would give another order.
  auto question = MakeBindQuestion(2, 1);
  Clear(question->Right().Items(0));
  Clear(question->Left().Items(1));
  Clear(question->Right().Items(2));
  const TQuestionMarkerList markers = ProblemMarkers(*question);
  ASSERT_EQ(3u, markers.size());
  const struct {
    bool left;
    int32_t index;
  } expected[] = {{false, 0}, {true, 1}, {false, 2}};
  for (size_t i = 0; i < markers.size(); ++i) {
    EXPECT_EQ(expected[i].left, As<TBindQuestionItemMarker>(markers[i]).IsLeftItem()) << i;
    EXPECT_EQ(expected[i].index, As<TBindQuestionItemMarker>(markers[i]).ItemIndex()) << i;
  }
}

TEST(MatchingChecksTest, TextSearchGoesIndexByIndexLeftBeforeRight) {
  const auto question = dragtest::MakeBindQuestion(2, 2);  // A B, a b c d
  // Left "B" and right "b" share index 1, which shows that the left side comes first within an
  // index and that letter case is ignored.
  const TQuestionMarkerList markers = Find(*question, "b");
  ASSERT_EQ(2u, markers.size());
  EXPECT_TRUE(As<TBindQuestionItemMarker>(markers[0]).IsLeftItem());
  EXPECT_EQ(1, As<TBindQuestionItemMarker>(markers[0]).ItemIndex());
  EXPECT_EQ("B", markers[0]->Text());
  EXPECT_FALSE(As<TBindQuestionItemMarker>(markers[1]).IsLeftItem());
  EXPECT_EQ(1, As<TBindQuestionItemMarker>(markers[1]).ItemIndex());
  // Only two left items exist, so a hit at right index 3 shows that the search goes on after the
  // shorter side has ended.
  const TQuestionMarkerList extra = Find(*question, "D");
  ASSERT_EQ(1u, extra.size());
  EXPECT_EQ(3, As<TBindQuestionItemMarker>(extra[0]).ItemIndex());
}

// ---- Classification

TEST(ClassificationChecksTest, ProblemsInOrder) {
  using dragtest::MakeArrangeQuestion;
  // The number of categories and the presence of items are checked independently: an empty
  // question gets both messages, two empty categories only the second.
  const struct {
    const char* what;
    std::function<std::unique_ptr<TArrangeQuestion>()> make;
    std::vector<std::string> expected;
  } cases[] = {
      {"two categories with items",
       [] {
         return MakeArrangeQuestion({1, 1});
       },
       {}},
      {"one category", [] { return MakeArrangeQuestion({2}); }, {"Количество категорий менее 2."}},
      {"categories without items",
       [] {
         return MakeArrangeQuestion({0, 0});
       },
       {"Не заданы элементы."}},
      {"no categories",
       [] { return MakeArrangeQuestion({}); },
       {"Количество категорий менее 2.", "Не заданы элементы."}},
      {"empty title and item",
       [] {
         auto q = MakeArrangeQuestion({2, 1});
         // The title belongs to category 1 and the item to category 0. The item's message comes
         // first because the categories are checked one after the other.
         Clear(q->Category(1).Title());
         Clear(q->Category(0).Data().Items(1));
         return q;
       },
       {kNoItemText, "Не задано название категории."}},
  };
  for (const auto& c : cases)
    EXPECT_THAT(Problems(*c.make()), ElementsAreArray(c.expected)) << c.what;

  auto question = MakeArrangeQuestion({2, 1});
  Clear(question->Category(1).Title());
  Clear(question->Category(0).Data().Items(1));
  const TQuestionMarkerList markers = ProblemMarkers(*question);
  ASSERT_EQ(2u, markers.size());
  EXPECT_EQ(0, As<TArrangeQuestionItemMarker>(markers[0]).CategoryIndex());
  EXPECT_EQ(1, As<TArrangeQuestionItemMarker>(markers[0]).ItemIndex());
  EXPECT_EQ(1, As<TArrangeQuestionItemMarker>(markers[1]).CategoryIndex());
  // An item index of -1 marks the category's title, so one marker class serves both titles and
  // items.
  EXPECT_EQ(-1, As<TArrangeQuestionItemMarker>(markers[1]).ItemIndex());
}

TEST(ClassificationChecksTest, TextSearchCoversTitlesAndItemsButNotTheOffer) {
  auto question = dragtest::MakeArrangeQuestion({2, 1});  // K0: a0 a1, K1: b0
  // The offered list gets a text that contains the searched letter. If it were searched too, a
  // third hit would appear beside the titles K0 and K1.
  auto offered = std::make_unique<TContentItem>();
  offered->Content().AppendText("k9");
  question->Right().Add(std::move(offered));

  const TQuestionMarkerList titles = Find(*question, "k");
  ASSERT_EQ(2u, titles.size());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(i, As<TArrangeQuestionItemMarker>(titles[static_cast<size_t>(i)]).CategoryIndex());
    EXPECT_EQ(-1, As<TArrangeQuestionItemMarker>(titles[static_cast<size_t>(i)]).ItemIndex());
  }
  // The capital letter must find "a1" and nothing else; its marker names the category and the
  // item's place within it.
  const TQuestionMarkerList items = Find(*question, "A1");
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(0, As<TArrangeQuestionItemMarker>(items[0]).CategoryIndex());
  EXPECT_EQ(1, As<TArrangeQuestionItemMarker>(items[0]).ItemIndex());
  EXPECT_EQ("a1", items[0]->Text());
}

TEST(QuestionMarkersTest, NegativeIndicesAreInternalErrors) {
  TTestQuestionAnswerMarker answer;
  TSimpleQuestionAnswerMarker pattern;
  TSequenceQuestionItemMarker sequenceItem;
  TBindQuestionItemMarker bindItem;
  TArrangeQuestionItemMarker arrangeItem;
  // This call has to succeed, as -1 is a valid value for this one marker. Its first invalid item
  // index is therefore -2 in the table below, while its category index already fails at -1.
  arrangeItem.SetItemIndex(-1);  // the title
  const std::function<void()> sets[] = {
      [&] { answer.SetAnswerIndex(-1); },     [&] { pattern.SetPatternIndex(-1); },
      [&] { sequenceItem.SetItemIndex(-1); }, [&] { bindItem.SetItemIndex(-1); },
      [&] { arrangeItem.SetItemIndex(-2); },  [&] { arrangeItem.SetCategoryIndex(-1); },
  };
  // Only the start of the message is compared, so the test does not depend on how each setter
  // words the rest.
  for (const auto& set : sets) EXPECT_THAT(ErrorOf(set), StartsWith("Assertion failure"));
}

}  // namespace
}  // namespace kv
