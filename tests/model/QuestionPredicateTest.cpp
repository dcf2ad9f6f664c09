// The question predicates: their records, the general verifiers, the AND/OR composite and the
// framework that picks verifiers by class metadata. The question kinds' own checks are tested
// with the kinds (tests/questions/QuestionChecksTest.cpp).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "model/CompositeQuestionPredicate.h"
#include "model/LabelExpression.h"
#include "model/ModifierList.h"
#include "model/QuestionMarker.h"
#include "model/QuestionPredicate.h"
#include "model/QuestionPredicates.h"
#include "model/kvmodSetWeight.h"
#include "persist/BagWriter.h"
#include "persist/ClassDescriptor.h"
#include "persist/ClassRegistry.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"

namespace kv::modeltest {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Gives the tests one question whose fields are all known, so that the expected result of a
// predicate can be worked out from MakeQuestion alone. The classes are registered first because
// verifiers and stored objects are found through the registry.
class QuestionPredicateTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureClassesRegistered(); }

  // Weight 3, tag 7, enabled, labelled ALG and GEOM, one kvmodSetWeight modifier, and a text in
  // which "корень" occurs twice.
  static std::unique_ptr<TSimpleQuestion> MakeQuestion() {
    auto question = std::make_unique<TSimpleQuestion>();
    question->SetPoints(3);
    question->SetTag(7);
    question->SetLabels({"ALG", "GEOM"});
    // The modifier keeps its default weight, since the predicates here look at its class and not
    // at its value.
    question->Modifiers().Add(std::make_unique<TkvmodSetWeight>());
    question->Question().AppendText(Ansi("Найдите корень уравнения; Корень один."));
    return question;
  }

  // For tests that need just the yes or no; the markers are dropped with the local list.
  static bool Satisfies(const TQuestionPredicate& predicate, const TQuestion& question) {
    TQuestionMarkerList markers;
    return predicate.IsSatisfiedBy(question, markers);
  }
};

// Fills the concrete predicate before it is returned as the base type, whose interface lacks the
// specific setters. Without a fill function the predicate keeps its defaults.
template <typename Predicate>
std::unique_ptr<TQuestionPredicate> Make(const std::function<void(Predicate&)>& fill = {}) {
  auto predicate = std::make_unique<Predicate>();
  if (fill) fill(*predicate);
  return predicate;
}

// Both limits are inclusive: a question of weight 3 satisfies 3..3.
std::unique_ptr<TQuestionPredicate> Weight(int32_t min, int32_t max) {
  return Make<TWeightQuestionPredicate>([&](auto& p) {
    p.SetMinWeight(min);
    p.SetMaxWeight(max);
  });
}

// Throws std::bad_cast if the marker has no spot, so a wrong kind of marker fails the test.
int32_t SpotStart(const TQuestionMarker& marker) {
  return dynamic_cast<const TSpotQuestionMarker&>(marker).SpotStart();
}

// The literal is converted to Windows-1251, one byte per character, so the spot positions in these
// tests can be counted in letters.
std::unique_ptr<TQuestionPredicate> Text(const std::string& utf8) {
  return Make<TTextQuestionPredicate>([&](auto& p) { p.SetText(Ansi(utf8)); });
}

TEST_F(QuestionPredicateTest, GeneralPredicatesDecideOnTheQuestionsOwnFields) {
  const auto question = MakeQuestion();
  // The type predicate ignores case but wants the question's exact class, so the ancestors
  // PaperQuestion and Question do not match. "alg -HARD" holds because ALG is present and HARD is
  // not; "GEOM HARD" fails because HARD is missing.
  const struct {
    const char* what;
    std::unique_ptr<TQuestionPredicate> predicate;
    bool expected;
  } cases[] = {
      {"true", Make<TTrueQuestionPredicate>(), true},
      {"weight 1..10", Weight(1, 10), true},
      {"weight 3..3", Weight(3, 3), true},
      {"weight 4..10", Weight(4, 10), false},
      {"weight 1..2", Weight(1, 2), false},
      {"own type, other case",
       Make<TTypeQuestionPredicate>([](auto& p) { p.SetQuestionClassName("simpleQUESTION"); }),
       true},
      {"ancestor type",
       Make<TTypeQuestionPredicate>([](auto& p) { p.SetQuestionClassName("PaperQuestion"); }),
       false},
      {"root type",
       Make<TTypeQuestionPredicate>([](auto& p) { p.SetQuestionClassName("Question"); }), false},
      {"any modifier", Make<TModifierQuestionPredicate>(), true},
      {"modifier by name",
       Make<TModifierQuestionPredicate>([](auto& p) { p.SetModifierClassName("KVMODSETWEIGHT"); }),
       true},
      {"absent modifier",
       Make<TModifierQuestionPredicate>([](auto& p) { p.SetModifierClassName("kvmodScript"); }),
       false},
      {"tag 7", Make<TTagQuestionPredicate>([](auto& p) { p.SetTag(7); }), true},
      {"tag 8", Make<TTagQuestionPredicate>([](auto& p) { p.SetTag(8); }), false},
      {"enabled", Make<TEnabledQuestionPredicate>(), true},
      {"disabled", Make<TDisabledQuestionPredicate>(), false},
      {"labels match",
       Make<TLabelQuestionPredicate>([](auto& p) { p.Expression().SetText("alg -HARD"); }), true},
      {"labels do not match",
       Make<TLabelQuestionPredicate>([](auto& p) { p.Expression().SetText("GEOM HARD"); }), false},
      {"text in the question, other case", Text("КОРЕНЬ"), true},
      {"text elsewhere", Text("интеграл"), false},
      {"problem: the question has a text", Make<TProblemQuestionPredicate>(), false},
  };
  // The description is printed on failure, since all rows share this one check.
  for (const auto& c : cases) EXPECT_EQ(c.expected, Satisfies(*c.predicate, *question)) << c.what;

  question->SetDisabled(true);
  EXPECT_FALSE(Satisfies(*Make<TEnabledQuestionPredicate>(), *question));
  EXPECT_TRUE(Satisfies(*Make<TDisabledQuestionPredicate>(), *question));

  // Only the question's own modifier list counts.
  TSimpleQuestion plain;
  // This question has no modifiers, so even the predicate without a class name, which accepts any
  // modifier, fails.
  EXPECT_FALSE(Satisfies(*Make<TModifierQuestionPredicate>(), plain));
}

TEST_F(QuestionPredicateTest, LabelExpressionErrorsPassOn) {
  const auto question = MakeQuestion();
  // The parenthesis is not closed, yet SetText accepts the text. The error comes when the
  // predicate is asked about a question, and it reaches the caller instead of counting as "not
  // satisfied".
  const auto predicate =
      Make<TLabelQuestionPredicate>([](auto& p) { p.Expression().SetText("(ALG"); });
  TQuestionMarkerList markers;
  EXPECT_EQ("Ошибочное выражение: \"(ALG\".",
            ErrorOf([&] { predicate->IsSatisfiedBy(*question, markers); }));
}

// Being satisfied means here that the question has a problem; the marker says which one.
TEST_F(QuestionPredicateTest, ProblemOfAPaperQuestionIsAMissingText) {
  TSimpleQuestion question;
  const TProblemQuestionPredicate problems;
  TQuestionMarkerList markers;
  EXPECT_TRUE(problems.IsSatisfiedBy(question, markers));
  ASSERT_EQ(1u, markers.size());
  EXPECT_TRUE(Is<TContentPaperQuestionMarker>(*markers[0]));
  EXPECT_EQ(Ansi("Не задан текст вопроса."), markers[0]->Text());

  // Blanks are no content.
  question.Question().AppendText(" \t ");
  // Predicates append to the list they are given, so it is emptied between the checks.
  markers.clear();
  EXPECT_TRUE(problems.IsSatisfiedBy(question, markers));
  // A single visible character is enough to count as content.
  question.Question().AppendText("?");
  markers.clear();
  EXPECT_FALSE(problems.IsSatisfiedBy(question, markers));
  EXPECT_TRUE(markers.empty());
}

TEST_F(QuestionPredicateTest, TextMarkersPointIntoTheQuestionPaper) {
  const auto question = MakeQuestion();
  TQuestionMarkerList markers;
  // The search ignores case, so it finds both the lower-case word and the capitalised one after
  // the semicolon.
  ASSERT_TRUE(Text("корень")->IsSatisfiedBy(*question, markers));
  ASSERT_EQ(2u, markers.size());
  for (const auto& marker : markers) {
    ASSERT_TRUE(Is<TContentPaperQuestionMarker>(*marker));
    // Each marker carries the whole searched text, not just the part that was found; the spot
    // fields say where the hit lies in it.
    EXPECT_EQ(question->Question().GetSearchText(), marker->Text());
  }
  const auto& second = static_cast<const TSpotQuestionMarker&>(*markers[1]);
  // Counting from 0, the first word and a space take 8 characters, so the first hit starts at 8.
  // The second sentence starts at 26, and the word has 6 letters. HighlightStart is expected at
  // 27, one more than SpotStart, so the two fields cannot stand in for each other.
  EXPECT_EQ(26, second.SpotStart());
  EXPECT_EQ(6, second.SpotLength());
  EXPECT_EQ(27, second.HighlightStart());
  EXPECT_EQ(6, second.HighlightLength());
}

TEST_F(QuestionPredicateTest, AndOrAsksItsChildrenAndKeepsMarkersOnlyWhenSatisfied) {
  const auto question = MakeQuestion();
  // Takes the children by value and moves them into the composite, which then owns them.
  const auto composite = [](bool isAnd, std::vector<std::unique_ptr<TQuestionPredicate>> children) {
    auto predicate = std::make_unique<TAndOrQuestionPredicate>();
    predicate->SetIsAnd(isAnd);
    for (auto& child : children) predicate->Add(std::move(child));
    return predicate;
  };
  // Pointers with sole ownership cannot be copied out of an initializer list, so the arguments are
  // pushed one at a time. Their order is kept, and the AND tests below depend on it.
  const auto children = [](auto... predicates) {
    std::vector<std::unique_ptr<TQuestionPredicate>> list;
    (list.push_back(std::move(predicates)), ...);
    return list;
  };

  TQuestionMarkerList markers;
  // Starting with a marker in the list shows whether a composite touches what other predicates
  // have left there.
  markers.push_back(std::make_unique<TQuestionMarker>("earlier"));
  // A composite without children is not satisfied in either mode. For AND this differs from the
  // usual rule that an empty conjunction is true.
  EXPECT_FALSE(composite(true, {})->IsSatisfiedBy(*question, markers));
  EXPECT_FALSE(composite(false, {})->IsSatisfiedBy(*question, markers));
  EXPECT_EQ(1u, markers.size());

  // OR asks every child: the weight fails, the text's two hits come through after the marker
  // already in the list.
  EXPECT_TRUE(composite(false, children(Weight(10, 20), Text("корень")))
                  ->IsSatisfiedBy(*question, markers));
  // One marker from before plus two text hits; the failed weight predicate adds none.
  ASSERT_EQ(3u, markers.size());
  EXPECT_EQ("earlier", markers[0]->Text());
  EXPECT_EQ(8, SpotStart(*markers[1]));
  EXPECT_EQ(26, SpotStart(*markers[2]));

  // AND: the text is found, then the weight fails; the text's markers are dropped.
  markers.clear();
  EXPECT_FALSE(
      composite(true, children(Text("корень"), Weight(10, 20)))->IsSatisfiedBy(*question, markers));
  // The hits were found before the weight failed, so a composite that fails at the end must take
  // back what its earlier children reported.
  EXPECT_TRUE(markers.empty());
  // The first unsatisfied child ends the walk: a later child with an invalid expression is never
  // asked.
  EXPECT_FALSE(composite(true, children(Weight(10, 20), Make<TLabelQuestionPredicate>([](auto& p) {
                                          p.Expression().SetText("(");
                                        })))
                   ->IsSatisfiedBy(*question, markers));
  EXPECT_TRUE(
      composite(true, children(Weight(1, 10), Text("корень")))->IsSatisfiedBy(*question, markers));
  // The weight predicate is satisfied without adding a marker, so both come from the text.
  EXPECT_EQ(2u, markers.size());

  // Nested composites.
  markers.clear();
  // The first phrase does not occur and the second does, so the inner OR holds through its second
  // child.
  auto inner = composite(false, children(Text("нет такого"), Text("уравнения")));
  EXPECT_TRUE(composite(true, children(std::move(inner), Make<TEnabledQuestionPredicate>()))
                  ->IsSatisfiedBy(*question, markers));
  ASSERT_EQ(1u, markers.size());
  // The word follows the first hit, which covers 8 to 13, and a space at 14. Its marker passes up
  // through both levels of composites.
  EXPECT_EQ(15, SpotStart(*markers[0]));
}

TEST_F(QuestionPredicateTest, VerifiersComeFromTheRegistryOnceInRegistrationOrder) {
  const TTextQuestionPredicate text;
  // Shows each verifier as its class name and the question class it is registered for, which makes
  // the order easy to compare.
  const auto names = [](const TQuestionPredicate& predicate) {
    std::vector<std::string> list;
    for (const auto& verifier : predicate.ApplicableVerifiers())
      list.push_back(verifier.descriptor->Name() + ":" + verifier.questionClass);
    return list;
  };
  // The verifier is registered for PaperQuestion, the base class of the question used here, and
  // serves the derived class as well.
  EXPECT_THAT(names(text), ElementsAre("TextPredicateVerifierForPaperQuestion:PaperQuestion"));
  EXPECT_THAT(names(TAndOrQuestionPredicate()),
              ElementsAre("AndOrPredicateVerifierForQuestion:Question"));

  // The address of the list and that of its data are both compared, because a list refilled in
  // place would keep the first but could change the second.
  const auto* cached = &text.ApplicableVerifiers();
  const auto question = MakeQuestion();
  TQuestionMarkerList markers;
  text.IsSatisfiedBy(*question, markers);
  text.IsSatisfiedBy(*question, markers);
  EXPECT_EQ(cached, &text.ApplicableVerifiers());
  EXPECT_EQ(cached->data(), text.ApplicableVerifiers().data());
  // The verifier object is made on first use and kept.
  ASSERT_EQ(1u, cached->size());
  // Read after the predicate has been asked, as the object is made on first use. The same address
  // after one more call shows that it is not made again.
  const auto* verifier = (*cached)[0].verifier.get();
  ASSERT_NE(nullptr, verifier);
  text.IsSatisfiedBy(*question, markers);
  EXPECT_EQ(verifier, (*cached)[0].verifier.get());
}

// Every predicate's record, element by element, and its round trip through the factory.
TEST_F(QuestionPredicateTest, RecordsHaveTheirLayoutAndRoundTripByteForByte) {
  // The format of the common base class, which comes first in every predicate's record. The true
  // predicate writes nothing more, while the problem, enabled and disabled ones add a format of
  // their own but no values.
  const auto base = [](TBagWriter& w) { w.WriteFormat(1); };
  const struct {
    std::unique_ptr<TQuestionPredicate> predicate;
    std::function<void(TBagWriter&)> values;
  } cases[] = {
      {Make<TTrueQuestionPredicate>(), base},
      {Make<TProblemQuestionPredicate>(),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
       }},
      {Make<TEnabledQuestionPredicate>(),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
       }},
      {Make<TDisabledQuestionPredicate>(),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
       }},
      {Weight(2, 900),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
         w.WriteInteger(2, "MinWeight");
         w.WriteInteger(900, "MaxWeight");
       }},
      {Make<TTypeQuestionPredicate>([](auto& p) { p.SetQuestionClassName("TestQuestion"); }),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
         w.WriteString("TestQuestion", "QuestionClassName");
       }},
      {Make<TModifierQuestionPredicate>([](auto& p) { p.SetModifierClassName("kvmodShuffle"); }),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
         w.WriteString("kvmodShuffle", "ModifierClassName");
       }},
      {Make<TTagQuestionPredicate>([](auto& p) { p.SetTag(int64_t{1} << 40); }),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
         // The value is 1099511627776, which does not fit in 32 bits, so a tag cut short on the
         // way would show up here.
         w.WriteInt64(int64_t{1} << 40, "Tag");
       }},
      {Text("корень"),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
         w.WriteString(Ansi("корень"), "Text");
       }},
      {Make<TLabelQuestionPredicate>([](auto& p) { p.Expression().SetText("A | B"); }),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
         // The expression is stored as a nested object and not as plain text, so an equal one is
         // built to write it.
         TLabelExpression expression;
         expression.SetText("A | B");
         w.WriteObject(expression, "Expression");
       }},
      {Make<TAndOrQuestionPredicate>([](auto& p) {
         p.SetIsAnd(true);
         p.Add(Weight(1, 5));
         p.Add(Make<TTrueQuestionPredicate>());
       }),
       [&](TBagWriter& w) {
         base(w);
         w.WriteFormat(1);
         w.WriteInteger(2, "PredicateCount");
         w.WriteObject(*Weight(1, 5), "Predicates[0]");
         w.WriteObject(TTrueQuestionPredicate(), "Predicates[1]");
         // This format belongs to the AND/OR class itself. It follows the children because the
         // count and the predicates are written by the part before it, so IsAnd comes last in the
         // record.
         w.WriteFormat(1);
         w.WriteBoolean(true, "IsAnd");
       }},
  };
  for (const auto& c : cases) {
    const std::string type = StoredClassName(c.predicate->ClassType());
    SCOPED_TRACE(type);
    const std::string record = RecordOf(*c.predicate);
    // Compared with the hand-written record first. A round trip alone would also pass if saving
    // and loading shared the same mistake.
    EXPECT_EQ(BuildRecord(type, c.values), record);
    // Creates the object from the stored name, so a predicate whose name the factory does not know
    // fails here too.
    const auto loaded = CreatePredicate(type);
    LoadRecord(record, *loaded);
    EXPECT_EQ(record, RecordOf(*loaded));
  }
}

TEST_F(QuestionPredicateTest, ReadingRejectsNewerFormatsAndForeignChildren) {
  // Ends right after the newer format, as the reader has to stop there and must not get as far as
  // the weights.
  const auto newer = BuildRecord("WeightQuestionPredicate", [](TBagWriter& w) {
    w.WriteFormat(1);
    w.WriteFormat(2);
  });
  TWeightQuestionPredicate weight;
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newer, weight); }));
  // Here the base part is the newer one, so its format is checked as well as the predicate's own.
  const auto newerBase =
      BuildRecord("TrueQuestionPredicate", [](TBagWriter& w) { w.WriteFormat(2); });
  TTrueQuestionPredicate truth;
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newerBase, truth); }));
  // Format 0 is read like 1.
  const auto old = BuildRecord("TagQuestionPredicate", [](TBagWriter& w) {
    w.WriteFormat(0);
    w.WriteFormat(0);
    w.WriteInt64(5, "Tag");
  });
  TTagQuestionPredicate tag;
  LoadRecord(old, tag);
  EXPECT_EQ(5, tag.Tag());

  // Accepts any object as the child, so a record can hold one that Add would not take.
  const auto withChild = [](const TObject& child) {
    return BuildRecord("AndOrQuestionPredicate", [&](TBagWriter& w) {
      w.WriteFormat(1);
      w.WriteFormat(1);
      w.WriteInteger(1, "PredicateCount");
      w.WriteObject(child, "Predicates[0]");
      w.WriteFormat(1);
      w.WriteBoolean(false, "IsAnd");
    });
  };
  TAndOrQuestionPredicate composite;
  // Present before the load, so that the count of 1 at the end proves a replacement; appending
  // would give 2.
  composite.Add(Weight(1, 1));
  // The class is registered and can be created, but it is a modifier and not a predicate, so it is
  // refused by its type.
  EXPECT_EQ("Can't convert class \"kvmodSetWeight\" to \"QuestionPredicate\".",
            ErrorOf([&] { LoadRecord(withChild(TkvmodSetWeight()), composite); }));
  // A successful read replaces the children.
  LoadRecord(withChild(*Text("x")), composite);
  ASSERT_EQ(1, composite.Count());
  EXPECT_TRUE(Is<TTextQuestionPredicate>(composite.Items(0)));
}

TEST_F(QuestionPredicateTest, DeeplyNestedRecordFailsWithTheNestingError) {
  // 20000 AND levels around a true predicate, written level by level without recursion.
  constexpr int kDepth = 20000;
  TFastMemoryStream stream;
  {
    // Holds the writers of all open levels, outermost first. An inner object must be committed
    // before its parent goes on, so they are closed from the back.
    std::vector<std::unique_ptr<TBagWriter>> writers;
    writers.push_back(std::make_unique<TBagWriter>(stream, "AndOrQuestionPredicate"));
    writers.back()->SetOmitPocket(true);
    for (int i = 0; i < kDepth; ++i) {
      // The reference is to the writer itself and not to its slot in the vector, so it stays valid
      // when push_back moves the slots.
      TBagWriter& w = *writers.back();
      w.WriteFormat(1);
      w.WriteFormat(1);
      w.WriteInteger(1, "PredicateCount");
      // The last step, i = 19999, opens the true predicate, so there are 20001 writers in the end:
      // 20000 composites and the innermost object.
      writers.push_back(w.BeginObject(
          i + 1 < kDepth ? "AndOrQuestionPredicate" : "TrueQuestionPredicate", "Predicates[0]"));
    }
    // The true predicate consists of the base format alone.
    writers.back()->WriteFormat(1);
    writers.back()->Commit();
    writers.pop_back();
    while (!writers.empty()) {
      // With its child committed, each composite still has to write its own format and IsAnd, in
      // the order in which the reader expects them.
      writers.back()->WriteFormat(1);
      writers.back()->WriteBoolean(true, "IsAnd");
      writers.back()->Commit();
      writers.pop_back();
    }
  }
  const std::string record = testutil::Contents(stream);
  std::string error;
  // The load runs on a stack of the program's size, so the nesting error has to come before that
  // stack runs out. The message is stored in a variable outside the lambda, to be compared after
  // the run.
  RunOnProgramSizedStack([&] {
    TAndOrQuestionPredicate predicate;
    error = ErrorOf([&] { LoadRecord(record, predicate); });
  });
  EXPECT_EQ("Превышена допустимая глубина вложенности.", error);
}

TEST_F(QuestionPredicateTest, EditorDefaultsAndInternalChecks) {
  TAndOrQuestionPredicate composite;
  // A new composite starts as an AND with one text predicate, unlike a merely constructed one,
  // which has no children.
  composite.InitNew();
  EXPECT_TRUE(composite.IsAnd());
  ASSERT_EQ(1, composite.Count());
  EXPECT_TRUE(Is<TTextQuestionPredicate>(composite.Items(0)));
  // The count is 1, so this index is just past the end. Unlike the modifier lists, a bad index
  // here is an assertion failure without a message of its own.
  EXPECT_THAT(ErrorOf([&] { composite.Items(1); }), StartsWith("Assertion failure"));
  EXPECT_THAT(ErrorOf([&] { composite.Items(-1); }), StartsWith("Assertion failure"));

  TWeightQuestionPredicate weight;
  weight.InitNew();
  EXPECT_EQ(1, weight.MinWeight());
  EXPECT_EQ(1000, weight.MaxWeight());

  TTagQuestionPredicate tag;
  TSpotQuestionMarker marker;
  // The lambdas work on the objects above by reference, so those have to outlive the loop.
  const std::function<void()> negatives[] = {
      [&] { weight.SetMinWeight(-1); },
      [&] { weight.SetMaxWeight(-1); },
      [&] { tag.SetTag(-1); },
      [&] { marker.SetHighlightStart(-1); },
      [&] { marker.SetHighlightLength(-1); },
      [&] { marker.SetSpotStart(-1); },
      [&] { marker.SetSpotLength(-1); },
  };
  for (const auto& set : negatives) EXPECT_THAT(ErrorOf(set), StartsWith("Assertion failure"));

  // A verifier handed a predicate of another class is an internal error.
  const auto question = MakeQuestion();
  // The verifier is taken from the registry by name and made by its factory, the same way in which
  // the records' classes are found. The cast relies on this name belonging to a verifier class.
  const TClass& verifierClass = Registry().GetClass("WeightPredicateVerifierForQuestion");
  const auto object = verifierClass.factory();
  const auto& verifier = static_cast<const TQuestionPredicateVerifier&>(*object);
  TQuestionMarkerList markers;
  // The weight verifier gets a tag predicate. It must notice the wrong class before using it,
  // since it would otherwise read limits that a tag predicate does not have.
  EXPECT_THAT(ErrorOf([&] { verifier.Verify(*question, TTagQuestionPredicate(), markers); }),
              StartsWith("Assertion failure"));
}

}  // namespace
}  // namespace kv::modeltest
