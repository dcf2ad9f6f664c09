// The multiple-choice modifiers and alterants: what each one does to a session copy, that the
// alterants rebuild the planned copy, and their records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "ChoiceFixtures.h"
#include "model/Alterant.h"
#include "model/AlterantList.h"
#include "model/ModifierList.h"
#include "model/kvTest.h"
#include "paper/Paper.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"
#include "questions/kvmodNoCorrectAnswer.h"
#include "questions/kvmodNoSingleChoiceHint.h"
#include "questions/kvmodSetNoCorrectAnswerContent.h"
#include "questions/kvmodShuffle.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using choicetest::MakeQuestion;
using choicetest::OptionTexts;
using choicetest::TScriptedRandom;
using ::testing::StartsWith;
using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::LoadRecord;
using testutil::RecordOf;

using Indices = std::vector<int32_t>;

// The expected texts are converted from the UTF-8 of the source to code page 1251, the encoding in
// which OptionTexts() and the papers' texts are compared here.
const AnsiString kNoCorrectAnswer = Cp1251::FromUtf8("Среди предложенных вариантов нет верного.");
const AnsiString kOtherText = Cp1251::FromUtf8("Все варианты неверны.");

// The source taken from `random` reports back to it, as the tests read Asked() after the shuffle
// has run, so `random` must outlive the returned modifier.
std::unique_ptr<TkvmodShuffle> ScriptedShuffle(TScriptedRandom& random) {
  auto shuffle = std::make_unique<TkvmodShuffle>();
  shuffle->SetRandomSource(random.Source());
  return shuffle;
}

TEST(ChoiceModifiersTest, ShuffleKeepsFixedOptionsAndMovesTheRightSetWithItsOptions) {
  // Options A B C D, D fixed, A and C right. The draws 0, 0 give the permutation [1, 2, 0] of
  // the three movable options.
  const auto question = MakeQuestion(4, {0, 2}, {3});
  TScriptedRandom random({0, 0});
  TkvAlterantList alterants;
  ScriptedShuffle(random)->Apply(*question, alterants);

  // The range shrinks with each draw and the last remaining option needs none, so three movable
  // options cost two draws. Swapping from the end gives the expected order: 0 of 3 turns [0, 1, 2]
  // into [2, 1, 0], then 0 of 2 turns that into [1, 2, 0].
  EXPECT_EQ((Indices{3, 2}), random.Asked());
  EXPECT_EQ("BCAD", OptionTexts(*question));
  EXPECT_EQ((Indices{1, 2}), question->State().Indices());  // C and A
  ASSERT_EQ(1, alterants.Count());
  const auto& shuffle = dynamic_cast<const TkvaltShuffle&>(alterants.Items(0));
  // Entry i is the old number, among the movable options only, of the option that now stands at
  // movable place i. So 1, 2, 0 reads B, C, A, and D does not appear in it.
  EXPECT_EQ((Indices{1, 2, 0}), shuffle.Permutation());

  // The fixed option may sit anywhere: the movable ones fill the other positions in order.
  const auto middle = MakeQuestion(4, {3}, {1});
  // With B fixed the movable options are A, C, D, numbered 0 to 2. The permutation 2, 0, 1 puts D,
  // A, C into positions 0, 2 and 3, and the right option D moves from index 3 to 0.
  TkvaltShuffle({2, 0, 1}).Apply(*middle);
  EXPECT_EQ("DBAC", OptionTexts(*middle));
  EXPECT_EQ((Indices{0}), middle->State().Indices());
}

TEST(ChoiceModifiersTest, NoShuffleWithFewerThanTwoMovableOptions) {
  struct TCase {
    int count;
    std::initializer_list<int32_t> fixed;
  };
  // The cases leave 0, 1, 1 and 0 movable options. Nothing can change places then, so neither a
  // draw nor an alterant may result; the empty script would also fail the test on a draw.
  for (const TCase& c : {TCase{0, {}}, TCase{1, {}}, TCase{3, {0, 2}}, TCase{2, {0, 1}}}) {
    const auto question = MakeQuestion(c.count, {}, c.fixed);
    TScriptedRandom random({});
    TkvAlterantList alterants;
    ScriptedShuffle(random)->Apply(*question, alterants);
    EXPECT_EQ(0, alterants.Count());
    EXPECT_TRUE(random.Asked().empty());
  }
}

TEST(ChoiceModifiersTest, ShuffleFromTheSecureSourceIsAPermutationThatVaries) {
  std::set<std::string> orders;
  for (int draw = 0; draw < 100; ++draw) {
    const auto question = MakeQuestion(5, {0, 3}, {1});
    TkvAlterantList alterants;
    // Without SetRandomSource() the modifier uses its own source, so the checks below may rely
    // only on what holds for every permutation.
    TkvmodShuffle().Apply(*question, alterants);
    const std::string order = OptionTexts(*question);
    ASSERT_EQ('B', order[1]);
    std::string sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ("ABCDE", sorted);
    // The expected right set is derived from where the letters A and D ended up. It is collected
    // in ascending order, the order in which Indices() is compared.
    Indices right;
    for (int i = 0; i < 5; ++i)
      if (order[static_cast<size_t>(i)] == 'A' || order[static_cast<size_t>(i)] == 'D')
        right.push_back(i);
    ASSERT_EQ(right, question->State().Indices());
    orders.insert(order);
  }
  // Four movable options have 24 orders, so 100 independent draws giving the same one is
  // practically impossible.
  EXPECT_GT(orders.size(), 1u);
}

TEST(ChoiceModifiersTest, APermutationThatDoesNotFitIsAnInternalError) {
  const auto question = MakeQuestion(4, {1}, {0});
  // The record taken beforehand shows at the end that the rejected permutations changed nothing,
  // which means the check has to come before the first move.
  const std::string before = RecordOf(*question);
  // Three options are movable, so a fitting permutation holds 0, 1 and 2 once each. These are too
  // short, too long, with a duplicate, with an index past the end and with a negative one.
  for (const Indices& p : {Indices{0, 1}, Indices{0, 1, 2, 3}, Indices{0, 0, 1}, Indices{0, 1, 3},
                           Indices{-1, 0, 1}}) {
    EXPECT_THAT(ErrorOf([&] { TkvaltShuffle(p).Apply(*question); }),
                StartsWith("Assertion failure: the permutation does not fit the movable options"))
        << ::testing::PrintToString(p);
  }
  EXPECT_EQ(before, RecordOf(*question));
}

TEST(ChoiceModifiersTest, OneRightOptionIsShownAsSingleChoiceUnlessTheHintIsWithheld) {
  struct TCase {
    Indices right;
    bool singleChoice;
    bool withholdHint;
    bool shownSingle;
    int alterants;
  };
  // One right option on a multiple-choice question gives an alterant that turns single choice on,
  // and withholding the hint adds a second that turns it off again. If the question is already
  // single choice, only the second is needed. With no right option or several there is nothing to
  // turn on or off, hence no alterants.
  const TCase cases[] = {
      {{2}, false, false, true, 1},     {{2}, false, true, false, 2},
      {{0, 2}, false, false, false, 0}, {{0, 2}, false, true, false, 0},
      {{2}, true, false, true, 0},      {{2}, true, true, false, 1},
      {{}, false, false, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.right) + (c.singleChoice ? " single" : " multi") +
                 (c.withholdHint ? " withheld" : ""));
    const auto question = MakeQuestion(3, {});
    // The right set is filled here because MakeQuestion() takes an initializer list and the table
    // holds vectors.
    question->State().AddAll(c.right);
    question->SetSingleChoice(c.singleChoice);
    if (c.withholdHint) question->Modifiers().Add(std::make_unique<TkvmodNoSingleChoiceHint>());
    TkvAlterantList alterants;
    const auto copy = question->MakeModifiedCopy(alterants);
    EXPECT_EQ(c.shownSingle, static_cast<TTestQuestion&>(*copy).SingleChoice());
    EXPECT_EQ(c.alterants, alterants.Count());
    EXPECT_EQ(c.singleChoice, question->SingleChoice());  // the test's question is untouched
  }
}

TEST(ChoiceModifiersTest, NoCorrectAnswerOptionIsLastFixedNeverRightAndAddedOnce) {
  const auto question = MakeQuestion(3, {1});
  question->Modifiers().Add(std::make_unique<TkvmodNoCorrectAnswer>());
  // Two draws are enough only if the shuffle sees three movable options. If the appended option
  // were movable, a third draw would run out of script and fail the test.
  TScriptedRandom random({0, 0});
  // The order of adding matters: the option has to exist before the shuffle runs for the test to
  // show that the shuffle leaves it in place.
  question->Modifiers().Add(ScriptedShuffle(random));

  TkvAlterantList alterants;
  const auto copy = question->MakeModifiedCopy(alterants);
  auto& planned = static_cast<TTestQuestion&>(*copy);
  ASSERT_EQ(4, planned.AnswerCount());
  EXPECT_EQ("BCA" + kNoCorrectAnswer, OptionTexts(planned));  // shuffled, the new option stays last
  EXPECT_EQ(TTestAnswer::kFixedPosition | TTestAnswer::kNoCorrectAnswerOption,
            planned.GetAnswer(3).Flags());
  EXPECT_EQ((Indices{0}), planned.State().Indices());  // B
  EXPECT_EQ(3, alterants.Count());                     // single choice, the new option, the shuffle

  // A second such modifier finds the option and adds nothing.
  TkvAlterantList more;
  // The modifier is applied to the planned copy, where the option already stands; the source
  // question still has three options.
  TkvmodNoCorrectAnswer().Apply(planned, more);
  EXPECT_EQ(0, more.Count());
  EXPECT_EQ(4, planned.AnswerCount());
}

TEST(ChoiceModifiersTest, NoCorrectAnswerContentReplacesOnlyADifferentText) {
  TkvmodSetNoCorrectAnswerContent modifier;
  // A new modifier starts with the same default text that the appended option carries, so without
  // an edit it has nothing to replace.
  EXPECT_EQ(kNoCorrectAnswer, modifier.Content().GetText());

  const auto question = MakeQuestion(2, {});
  TkvAlterantList alterants;
  modifier.Apply(*question, alterants);  // no such option yet
  EXPECT_EQ(0, alterants.Count());

  question->AppendNoCorrectAnswerOption();
  modifier.Apply(*question, alterants);  // it already carries the default text
  EXPECT_EQ(0, alterants.Count());

  modifier.Content().SetPlainText(kOtherText);
  modifier.Apply(*question, alterants);
  ASSERT_EQ(1, alterants.Count());
  // The cast to a reference throws on another class, so it checks the alterant's type as well.
  const auto& alterant = dynamic_cast<const TkvaltSetTestAnswerContent&>(alterants.Items(0));
  // The option was appended after A and B, so its index is 2.
  EXPECT_EQ(2, alterant.AnswerIndex());
  EXPECT_TRUE(alterant.Content().ContentEquals(modifier.Content()));
  EXPECT_EQ("AB" + kOtherText, OptionTexts(*question));

  TkvaltSetTestAnswerContent fresh;
  EXPECT_EQ(-1, fresh.AnswerIndex());
  EXPECT_TRUE(fresh.Content().IsEmpty());
  // The question has three options by now, with indices 0 to 2, which makes 3 the first index that
  // does not fit.
  fresh.SetAnswerIndex(3);
  EXPECT_THAT(ErrorOf([&] { fresh.Apply(*question); }),
              StartsWith("Assertion failure: the answer index does not fit the question"));
}

TEST(ChoiceModifiersTest, AlterantsRebuildThePlannedCopy) {
  // Modifiers at the question and at two section levels, as a session plans them.
  TkvTest test;
  auto section = std::make_unique<TkvSection>();
  auto question = MakeQuestion(5, {3}, {0});
  auto content = std::make_unique<TkvmodSetNoCorrectAnswerContent>();
  content->Content().SetPlainText(kOtherText);
  question->Modifiers().Add(std::make_unique<TkvmodNoCorrectAnswer>());
  question->Modifiers().Add(std::move(content));
  section->Modifiers().Add(std::make_unique<TkvmodShuffle>());
  test.Section().Modifiers().Add(std::make_unique<TkvmodNoSingleChoiceHint>());
  // The reference is taken before the pointer is moved into the section, which owns the question
  // from then on. `test` keeps it alive to the end.
  TTestQuestion& source = *question;
  section->AddQuestion(std::move(question));
  test.Section().AddSection(std::move(section));

  TkvAlterantList alterants;
  // This shuffle is not scripted, so the copies below can match only because the alterant carries
  // the permutation that was drawn.
  const auto planned = source.MakeModifiedCopy(alterants);
  ASSERT_EQ(5, alterants.Count());  // single choice on and off, option, its text, shuffle

  // The clone is made from the unmodified source, so each difference from it has to come from the
  // alterants.
  const auto rebuilt = source.Clone();
  alterants.ApplyAll(*rebuilt);
  EXPECT_TRUE(ObjectsEqual(*planned, *rebuilt));

  // The same from an alterant list read back from its record.
  TkvAlterantList stored;
  LoadRecord(RecordOf(alterants), stored);
  const auto again = source.Clone();
  stored.ApplyAll(*again);
  EXPECT_TRUE(ObjectsEqual(*planned, *again));
}

// Each modifier and alterant of this question type with non-default content, and the elements of
// its own level as they must be written after the base level's "FMT" 1.
struct TRecordCase {
  // Builds a new object on each call, so loading into one never affects another case.
  std::function<std::unique_ptr<TObject>()> make;
  std::function<void(TBagWriter&)> ownLevel;
};

std::vector<TRecordCase> RecordCases() {
  // The content is static so that the lambdas can use it without a capture, even after this
  // function has returned.
  static const auto content = [] {
    auto paper = std::make_unique<TPaper>();
    paper->SetPlainText(kOtherText + "\r2");
    return paper;
  }();
  // These classes store no fields of their own, but their level still writes its format number.
  // Their records therefore hold two format numbers in a row.
  const auto plain = [](TBagWriter& writer) { writer.WriteFormat(1); };
  return {
      {[] { return std::make_unique<TkvmodShuffle>(); }, plain},
      {[] { return std::make_unique<TkvmodNoCorrectAnswer>(); }, plain},
      {[] { return std::make_unique<TkvmodNoSingleChoiceHint>(); }, plain},
      {[] {
         auto m = std::make_unique<TkvmodSetNoCorrectAnswerContent>();
         m->Content().Assign(*content);
         return m;
       },
       [](TBagWriter& writer) {
         writer.WriteFormat(1);
         writer.WriteObject(*content, "Content");
       }},
      {[] {
         return std::make_unique<TkvaltShuffle>(Indices{2, 0, 1});
       },
       [](TBagWriter& writer) {
         // A permutation is written as its length followed by one element per entry, and the
         // element names take part in the comparison.
         writer.WriteFormat(1);
         writer.WriteInteger(3, "Length(p)");
         writer.WriteInteger(2, "p[0]");
         writer.WriteInteger(0, "p[1]");
         writer.WriteInteger(1, "p[2]");
       }},
      {[] { return std::make_unique<TkvaltNoCorrectAnswer>(); }, plain},
      {[] {
         auto a = std::make_unique<TkvaltSingleChoice>();
         a->SetSingleChoice(true);
         return a;
       },
       [](TBagWriter& writer) {
         writer.WriteFormat(1);
         writer.WriteBoolean(true, "SingleChoice");
       }},
      {[] {
         auto a = std::make_unique<TkvaltSetTestAnswerContent>();
         // The index differs from the initial -1, so a field that was not written or not read back
         // would show.
         a->SetAnswerIndex(4);
         a->Content().Assign(*content);
         return a;
       },
       [](TBagWriter& writer) {
         writer.WriteFormat(1);
         writer.WriteInteger(4, "AnswerIndex");
         writer.WriteObject(*content, "Content");
       }},
  };
}

TEST(ChoiceModifiersTest, RecordsHaveTheirLayoutAndRoundTripThroughTheRegistry) {
  for (const TRecordCase& c : RecordCases()) {
    const auto object = c.make();
    const std::string typeName = StoredClassName(object->ClassType());
    SCOPED_TRACE(typeName);
    const std::string record = RecordOf(*object);
    // The expected record is written element by element, not by the class itself, so a change that
    // alters writing and reading alike is still noticed.
    EXPECT_EQ(BuildRecord(typeName,
                          [&](TBagWriter& writer) {
                            writer.WriteFormat(1);  // the modifier's or alterant's base level
                            c.ownLevel(writer);
                          }),
              record);
    // The object is created from the stored name alone, which also checks that the class is
    // registered under it. Comparing the second record with the first then covers the fields
    // without a comparison per class.
    const auto loaded = CreateRegistered(TVersionedObjectEx::StaticClass(), typeName);
    LoadRecord(record, *loaded);
    EXPECT_EQ(record, RecordOf(*loaded));
  }
}

TEST(ChoiceModifiersTest, NewerFormatsAreRejected) {
  for (const TRecordCase& c : RecordCases()) {
    const auto object = c.make();
    const std::string typeName = StoredClassName(object->ClassType());
    SCOPED_TRACE(typeName);
    const std::string newer = BuildRecord(typeName, [](TBagWriter& writer) {
      writer.WriteFormat(1);
      // The base level keeps format 1, so the rejection has to come from the class's own level.
      // For classes without fields this number is the only thing that can be refused.
      writer.WriteFormat(2);
    });
    EXPECT_EQ(
        "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную "
        "версию программы.",
        ErrorOf([&] { LoadRecord(newer, *object); }));
  }
}

}  // namespace
}  // namespace kv
