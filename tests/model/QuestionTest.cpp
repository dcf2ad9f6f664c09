/*
 * Checks how questions behave as stored and observed objects: defaults, saving and loading across
 * record formats, input checks, change reporting, and stripping for a student. Tests build a
 * question directly, or build raw record bytes through a bag writer, load them, and then look at
 * the fields, at the bytes written back or at the text of the error. Change reporting is measured
 * through the question's version number, taken just before an action and compared just after it.
 * Loading by class name depends on the class registry, so the fixture registers the classes before
 * each test body runs.
 */
#include "model/Question.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "ModelFixture.h"
#include "model/EvaluationModel.h"
#include "model/LabelProvider.h"
#include "model/ModifierList.h"
#include "model/kvmodSetEvaluationModel.h"
#include "model/kvmodSetWeight.h"
#include "paper/Paper.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/ObjectStreaming.h"

namespace kv::modeltest {
namespace {

class QuestionTest : public ::testing::Test {
 protected:
  // Runs before each test, so the registration call is repeated within one process. Records name
  // their nested classes as text, and loading them needs those names to be known.
  void SetUp() override { EnsureClassesRegistered(); }

  // A question with every field away from its default.
  static std::unique_ptr<TSimpleQuestion> FilledQuestion() {
    // The values differ from those of a new question, for instance points 5 against 1 and tag 42
    // against 0, so a field that is lost or reset shows up in a comparison.
    auto question = std::make_unique<TSimpleQuestion>();
    question->SetPoints(5);
    question->Answer().SetAnswer(Ansi("верно"));
    auto weight = std::make_unique<TkvmodSetWeight>();
    weight->SetNewWeight(3);
    // The list takes ownership. The order matters to callers: the weight modifier goes in first,
    // and a later test casts item 0 to that class.
    question->Modifiers().Add(std::move(weight));
    auto model = std::make_unique<TkvmodSetEvaluationModel>();
    model->AddQuestionClassName("TestQuestion");
    question->Modifiers().Add(std::move(model));
    // Differs from the lax model a new simple question starts with, so a loaded dichotomic model
    // must have come from the record.
    question->SetEvaluationModel(std::make_unique<TevmDichotomic>());
    question->SetTag(42);
    question->SetDisabled(true);
    question->SetLabels({"ALG", Ansi("ГЕОМ")});
    question->Question().SetPlainText(Ansi("Сколько будет 2 + 2?"));
    return question;
  }
};

// Class descriptors are compared by address, which demands the exact class; a descendant would not
// pass. The two question kinds are set side by side because they differ in state class and default
// model.
TEST_F(QuestionTest, ANewQuestionHasTheDefaultsOfItsClass) {
  const TSimpleQuestion simple;
  EXPECT_EQ(1, simple.Points());
  EXPECT_EQ(0, simple.Tag());
  EXPECT_FALSE(simple.Disabled());
  EXPECT_TRUE(simple.Labels().empty());
  EXPECT_EQ(nullptr, simple.OwnerSection());
  EXPECT_EQ(0, simple.Modifiers().Count());
  EXPECT_EQ(&ClassOf<TSimpleQuestionState>(), &simple.State().ClassType());
  ASSERT_NE(nullptr, simple.EvaluationModel());
  EXPECT_EQ(&ClassOf<TevmLax>(), &simple.EvaluationModel()->ClassType());

  const TSequenceQuestion sequence;
  EXPECT_EQ(&ClassOf<TQuestionState>(), &sequence.State().ClassType());
  ASSERT_NE(nullptr, sequence.EvaluationModel());
  EXPECT_EQ(&ClassOf<TevmDichotomic>(), &sequence.EvaluationModel()->ClassType());
}

// Equal bytes alone would not reveal a field that saving leaves out, since it would be missing
// from both records. The field checks after the load cover that case.
TEST_F(QuestionTest, RecordRoundTripsByteForByteAndCloneCopiesEverything) {
  const std::unique_ptr<TSimpleQuestion> question = FilledQuestion();
  const std::string record = RecordOf(*question);

  TSimpleQuestion loaded;
  LoadRecord(record, loaded);
  EXPECT_EQ(record, RecordOf(loaded));
  EXPECT_EQ(5, loaded.Points());
  EXPECT_EQ(Ansi("верно"), loaded.Answer().Answer());
  EXPECT_EQ(2, loaded.Modifiers().Count());
  EXPECT_TRUE(Is<TevmDichotomic>(*loaded.EvaluationModel()));
  EXPECT_EQ(42, loaded.Tag());
  EXPECT_TRUE(loaded.Disabled());
  EXPECT_EQ((TStrings{"ALG", Ansi("ГЕОМ")}), loaded.Labels());
  EXPECT_EQ(Ansi("Сколько будет 2 + 2?"), loaded.GetText());

  const std::unique_ptr<TQuestion> clone = question->Clone();
  EXPECT_EQ(&ClassOf<TSimpleQuestion>(), &clone->ClassType());
  // The clone is compared through its record, which covers the stored fields in one step. The
  // owner section is checked separately.
  EXPECT_EQ(record, RecordOf(*clone));
  EXPECT_EQ(nullptr, clone->OwnerSection());

  // Without a model the record says so and loads back without one.
  question->SetEvaluationModel(nullptr);
  // Starts with the default lax model, so the null result proves that loading removes a model and
  // does not merely leave the field alone.
  TSimpleQuestion withoutModel;
  LoadRecord(RecordOf(*question), withoutModel);
  EXPECT_EQ(nullptr, withoutModel.EvaluationModel());
}

// The question record as each older format wrote it, for the stand-in text-input question.
std::string OldQuestionRecord(uint16_t format) {
  // Fields are written in the order they are read, and the format number decides which are
  // present. Format 3, for example, has the obsolete object, modifiers and a model, but no tag,
  // disabled flag or labels. Format 6 differs from 5 only in lacking the obsolete object.
  return BuildRecord("SimpleQuestion", [&](TBagWriter& writer) {
    writer.WriteFormat(format);
    writer.WriteInteger(5, "Points");
    if (format <= 5) {
      // Formats 0 to 5 carry this extra object between the points and the state. Loading has to
      // step over it, or the fields after it would be read from the wrong place.
      auto old = writer.BeginObject("Obsolete", "Obsolete");
      old->WriteInteger(123, "Value");
      old->Commit();
    }
    TSimpleQuestionState state;
    state.SetAnswer("right");
    writer.WriteObject(state, "State");
    if (format >= 2) {
      TkvModifierList modifiers;
      modifiers.Add(std::make_unique<TkvmodSetWeight>());
      writer.WriteObject(modifiers, "Modifiers");
    }
    if (format >= 3) {
      // The flag tells the reader whether a model record follows, so it must come before the
      // model.
      writer.WriteBoolean(true, "evmPresent");
      writer.WriteObject(TevmDichotomic(), "EvaluationModel");
    }
    if (format >= 4) writer.WriteInt64(77, "Tag");
    if (format >= 5) writer.WriteBoolean(true, "Disabled");
    if (format >= 7) writer.WriteStrings({"NEW"}, "Labels");
    // A second format number opens the part written by the derived class, after the fields of the
    // base question. It is counted separately from the number at the start of the record.
    writer.WriteFormat(1);
    TPaper paper;
    paper.SetPlainText("text");
    writer.WriteObject(paper, "Question");
  });
}

TEST_F(QuestionTest, OlderFormatsLoadWithTheirDefaults) {
  for (uint16_t format = 0; format <= 7; ++format) {
    SCOPED_TRACE(format);
    // Every field starts away from what the old record implies, to see it set.
    TSimpleQuestion question;
    // Two old modifiers make appending visible: from format 2 on, the result must be 1, where
    // adding to the old list would give 3. Below format 2 the list must end up empty.
    question.Modifiers().Add(std::make_unique<TkvmodSetWeight>());
    question.Modifiers().Add(std::make_unique<TkvmodSetWeight>());
    question.SetEvaluationModel(nullptr);
    question.SetTag(5);
    // Starts as the opposite of the expected result: true for formats 0 to 4, which must load as
    // false, and false from format 5 on, where the record says true.
    question.SetDisabled(format < 5);
    question.SetLabels({"OLD"});

    LoadRecord(OldQuestionRecord(format), question);
    EXPECT_EQ(5, question.Points());
    EXPECT_EQ("right", question.Answer().Answer());
    EXPECT_EQ(format >= 2 ? 1 : 0, question.Modifiers().Count());
    ASSERT_NE(nullptr, question.EvaluationModel());
    // Before format 3 the question gets its class's default model, evmLax here.
    EXPECT_EQ(format >= 3 ? &ClassOf<TevmDichotomic>() : &ClassOf<TevmLax>(),
              &question.EvaluationModel()->ClassType());
    EXPECT_EQ(format >= 4 ? 77 : 0, question.Tag());
    EXPECT_EQ(format >= 5, question.Disabled());
    EXPECT_EQ(format >= 7 ? TStrings{"NEW"} : TStrings{}, question.Labels());
    EXPECT_EQ("text", question.GetText());
  }
}

// Each level of a record has its own format number, and a number one too high must fail at
// whichever level it stands. The records stop soon after the bad number, so the error has to be
// raised before any further field is read.
TEST_F(QuestionTest, NewerFormatsAtAnyLevelAreRejected) {
  const std::string good = RecordOf(*FilledQuestion());
  struct Case {
    const char* what;
    std::string record;
  };
  const Case cases[] = {
      {"question", BuildRecord("SimpleQuestion", [](TBagWriter& w) { w.WriteFormat(8); })},
      {"paper question", BuildRecord("SimpleQuestion",
                                     [](TBagWriter& w) {
                                       TSimpleQuestion q;
                                       // Writes a valid base part through the qualified call,
                                       // leaving the writer where the derived class's format
                                       // number belongs. The 2 that follows is one above the 1
                                       // used in the older records.
                                       q.TQuestion::SaveToBag(w);
                                       w.WriteFormat(2);
                                     })},
      {"state", BuildRecord("SimpleQuestion",
                            [](TBagWriter& w) {
                              w.WriteFormat(7);
                              w.WriteInteger(1, "Points");
                              auto state = w.BeginObject("SimpleQuestionState", "State");
                              state->WriteFormat(2);
                              state->Commit();
                            })},
      {"model", BuildRecord("SimpleQuestion",
                            [](TBagWriter& w) {
                              w.WriteFormat(7);
                              w.WriteInteger(1, "Points");
                              w.WriteObject(TSimpleQuestionState(), "State");
                              w.WriteObject(TkvModifierList(), "Modifiers");
                              w.WriteBoolean(true, "evmPresent");
                              auto model = w.BeginObject("evmLax", "EvaluationModel");
                              // The model record holds two format numbers. The first is
                              // acceptable, so the failure has to come from the second.
                              model->WriteFormat(1);
                              model->WriteFormat(2);
                              model->Commit();
                            })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh question for each case keeps a partly finished load from affecting the next one.
    TSimpleQuestion question;
    EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(c.record, question); }));
  }
}

// A record whose evaluation model record has the given type name.
std::string RecordWithModelNamed(std::string_view typeName) {
  // Everything before the model is valid, so a load can only get as far as the type name and the
  // result depends on that name alone.
  return BuildRecord("SimpleQuestion", [&](TBagWriter& w) {
    w.WriteFormat(7);
    w.WriteInteger(1, "Points");
    w.WriteObject(TSimpleQuestionState(), "State");
    w.WriteObject(TkvModifierList(), "Modifiers");
    w.WriteBoolean(true, "evmPresent");
    auto model = w.BeginObject(typeName, "EvaluationModel");
    model->WriteFormat(1);
    model->WriteFormat(1);
    model->Commit();
  });
}

TEST_F(QuestionTest, NestedRecordsOfUnknownOrForeignClassesFail) {
  TSimpleQuestion question;
  // Two different failures: a name that is not registered cannot be found, while a registered
  // class that is not an evaluation model is found but cannot be converted. The last check shows
  // the same conversion rule when a question is created by name.
  EXPECT_EQ("Can't find class \"evmStrict\".",
            ErrorOf([&] { LoadRecord(RecordWithModelNamed("evmStrict"), question); }));
  EXPECT_EQ("Can't convert class \"kvmodSetWeight\" to \"EvaluationModel\".",
            ErrorOf([&] { LoadRecord(RecordWithModelNamed("kvmodSetWeight"), question); }));
  EXPECT_EQ("Can't convert class \"kvTest\" to \"Question\".",
            ErrorOf([] { TQuestion::CreateByTypeName("kvTest"); }));
}

TEST_F(QuestionTest, WeightMustBeFrom1To1000) {
  TSimpleQuestion question;
  const std::string message = "Вес вопроса должен быть в пределах от 1 до 1000.";
  EXPECT_EQ(message, ErrorOf([&] { question.SetPoints(0); }));
  EXPECT_EQ(message, ErrorOf([&] { question.SetPoints(1001); }));
  EXPECT_EQ(message, ErrorOf([] { TQuestion::CheckPoints(-5); }));
  // The rejected values left the default weight in place, so the check comes before the
  // assignment.
  EXPECT_EQ(1, question.Points());

  const uint64_t version = question.Version();
  // 1 is already the weight, so this passes the range check but must not count as a change.
  // Setting 1000, the upper limit, then raises the version by exactly one.
  question.SetPoints(1);
  EXPECT_EQ(version, question.Version());  // unchanged value: no change
  question.SetPoints(1000);
  EXPECT_EQ(1000, question.Points());
  EXPECT_EQ(version + 1, question.Version());

  // A stored weight out of range fails the load with the same message.
  const std::string record = BuildRecord("SimpleQuestion", [](TBagWriter& w) {
    // The record ends right after the points. Getting the range message shows that the weight is
    // checked as it is read, before the missing state is reached.
    w.WriteFormat(7);
    w.WriteInteger(1001, "Points");
  });
  EXPECT_EQ(message, ErrorOf([&] { LoadRecord(record, question); }));
}

TEST_F(QuestionTest, LabelRules) {
  struct Case {
    const char* label;
    bool valid;
  };
  // Dot, plus, slash, underscore, digits and Cyrillic letters are accepted. The empty label,
  // spaces, tabs, control characters, hyphens, bars, brackets and wildcards are refused.
  const Case cases[] = {
      {"ALG", true},  {"ГЕОМ_7", true}, {"a.b+c/d", true}, {"", false},   {"a b", false},
      {"a-b", false}, {"a|b", false},   {"(a", false},     {"a)", false}, {"a*", false},
      {"a?", false},  {"a\tb", false},  {"\x01", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TSimpleQuestion question;
    const AnsiString label = Ansi(c.label);
    EXPECT_EQ(c.valid, TQuestion::IsValidLabel(label));
    // The first label is valid on purpose. When the second is refused, the list must stay empty,
    // so the whole set is checked before any of it is stored. ErrorOf gives an empty string when
    // nothing is thrown.
    const std::string error = ErrorOf([&] { question.SetLabels({"FIRST", label}); });
    if (c.valid) {
      EXPECT_EQ("", error);
      EXPECT_EQ((TStrings{"FIRST", label}), question.Labels());
    } else {
      EXPECT_EQ("Недопустимая метка вопроса: \"" + std::string(c.label) + "\".", error);
      EXPECT_TRUE(question.Labels().empty());
    }
  }
}

TEST_F(QuestionTest, SettersRaiseChangedOnlyForADifference) {
  TSimpleQuestion question;
  question.SetLabels({"A"});
  // Taken after the first assignment, which is itself a change. The three calls that follow repeat
  // current values, the tag and the disabled flag being still at their defaults.
  uint64_t version = question.Version();
  question.SetLabels({"A"});
  question.SetTag(0);
  question.SetDisabled(false);
  EXPECT_EQ(version, question.Version());
  question.SetLabels({"a"});  // letter case counts
  EXPECT_EQ(version + 1, question.Version());

  // Handing the question its own model again neither frees nor changes it.
  TEvaluationModel* model = question.EvaluationModel();
  version = question.Version();
  // For a moment both the question and this temporary pointer own the model. The setter must
  // recognise its own object and release the argument, or the model would be deleted while still
  // in use.
  question.SetEvaluationModel(std::unique_ptr<TEvaluationModel>(model));
  EXPECT_EQ(model, question.EvaluationModel());
  EXPECT_EQ(version, question.Version());
}

// Only growth of the version is required, not a step of one, because a single edit of a part may
// report more than once.
TEST_F(QuestionTest, ChangesOfPartsReachTheQuestion) {
  TSimpleQuestion question;
  uint64_t version = question.Version();
  question.Answer().SetAnswer("x");
  EXPECT_GT(question.Version(), version);
  version = question.Version();
  question.Question().AppendText("more");
  EXPECT_GT(question.Version(), version);
  version = question.Version();
  question.Modifiers().Add(std::make_unique<TkvmodSetWeight>());
  EXPECT_GT(question.Version(), version);
  version = question.Version();
  // The change passes from the modifier through its list to the question, one level deeper than
  // the other edits. The cast is valid because item 0 was added just above.
  static_cast<TkvmodSetWeight&>(question.Modifiers().Items(0)).SetNewWeight(9);
  EXPECT_GT(question.Version(), version);
}

// A question keeps a modifier list only when it has modifiers: a list read from a record must
// still report to the question, and one asked for by hand must be the one that is written.
TEST_F(QuestionTest, ModifierListsMadeOnDemandOrReadStayWiredToTheQuestion) {
  const std::string bare = RecordOf(TSimpleQuestion());
  TSimpleQuestion asked;
  EXPECT_EQ(0, asked.Modifiers().Count());  // makes the list
  // An empty list and no list at all must give the same bytes, so merely looking at the modifiers
  // does not alter what is saved.
  EXPECT_EQ(bare, RecordOf(asked));
  asked.Modifiers().Add(std::make_unique<TkvmodSetWeight>());
  EXPECT_NE(bare, RecordOf(asked));

  TSimpleQuestion loaded;
  LoadRecord(RecordOf(*FilledQuestion()), loaded);
  // The const access does not create a list, so the count of 2 shows that loading itself put one
  // in place.
  ASSERT_EQ(2, std::as_const(loaded).Modifiers().Count());
  uint64_t version = loaded.Version();
  static_cast<TkvmodSetWeight&>(loaded.Modifiers().Items(0)).SetNewWeight(9);
  EXPECT_GT(loaded.Version(), version);

  // Read again from a record without modifiers, the same list object empties.
  TkvModifierList& list = loaded.Modifiers();
  // The reference to the list is held across the load. Replacing the list object instead of
  // emptying it would leave such references dangling.
  LoadRecord(bare, loaded);
  EXPECT_EQ(&list, &loaded.Modifiers());
  EXPECT_EQ(0, list.Count());
  version = loaded.Version();
  // Emptying the list must not cut its link to the question, so a later addition still has to
  // raise the version.
  list.Add(std::make_unique<TkvmodSetWeight>());
  EXPECT_GT(loaded.Version(), version);
}

TEST_F(QuestionTest, PrepareForStudentStripsWhatRevealsTheAnswer) {
  const std::unique_ptr<TSimpleQuestion> question = FilledQuestion();
  question->PrepareForStudent();
  EXPECT_EQ(0, question->Modifiers().Count());
  // The model becomes null rather than going back to the class default, unlike a load of a record
  // older than format 3.
  EXPECT_EQ(nullptr, question->EvaluationModel());
  EXPECT_EQ(0, question->Tag());
  EXPECT_FALSE(question->Disabled());
  EXPECT_TRUE(question->Labels().empty());
  EXPECT_EQ("", question->Answer().Answer());
  // The weight and the content stay.
  EXPECT_EQ(5, question->Points());
  EXPECT_EQ(Ansi("Сколько будет 2 + 2?"), question->GetText());
}

TEST_F(QuestionTest, CheckStateRejectsAStateOfAnotherClass) {
  const TSimpleQuestion question;
  const TQuestionState foreign;
  // Evaluate refuses the foreign state with the same error that CheckState throws, so a caller
  // gets an exception and not a score of zero. A state of the right class with a wrong answer is
  // scored as zero without an error.
  EXPECT_EQ("Incompatible question state.", ErrorOf([&] { question.Evaluate(foreign); }));
  EXPECT_THROW(question.CheckState(foreign), EIncompatibleQuestionState);
  TSimpleQuestionState answer;
  answer.SetAnswer("wrong");
  EXPECT_EQ(0.0f, question.Evaluate(answer));
  EXPECT_NO_THROW(question.CheckState(answer));
}

TEST_F(QuestionTest, ReplaceTextCountsThePaperReplacements) {
  TSimpleQuestion question;
  question.Question().SetPlainText(Ansi("Длина стороны X и высота X"));
  // The search ignores letter case: a lower case x matches both capitals, and the result is the
  // number of replacements made.
  EXPECT_EQ(2, question.ReplaceText("x", "5"));
  EXPECT_EQ(Ansi("Длина стороны 5 и высота 5"), question.GetText());
}

TEST_F(QuestionTest, MetadataComesFromTheRegistry) {
  // Model names match without regard to case but must be complete: the prefix "evm" is refused,
  // and so is the base class name.
  EXPECT_TRUE(TQuestion::AcceptsEvaluationModel(ClassOf<TSimpleQuestion>(), "EVMLAX"));
  EXPECT_TRUE(TQuestion::AcceptsEvaluationModel(ClassOf<TSimpleQuestion>(), "evmDichotomic"));
  EXPECT_FALSE(TQuestion::AcceptsEvaluationModel(ClassOf<TSimpleQuestion>(), "evm"));
  EXPECT_FALSE(TQuestion::AcceptsEvaluationModel(ClassOf<TSimpleQuestion>(), "EvaluationModel"));
  EXPECT_EQ("SimpleQuestionForm", TSimpleQuestion().ViewerClassName());
  // This overload takes a class descriptor, so the form name can be found without creating a
  // question.
  EXPECT_EQ("SequenceQuestionForm", TQuestion::ViewerClassName(ClassOf<TSequenceQuestion>()));

  const std::unique_ptr<TQuestion> created = TQuestion::CreateByTypeName("simplequestion");
  EXPECT_EQ(&ClassOf<TSimpleQuestion>(), &created->ClassType());
  EXPECT_EQ("Can't find class \"NoSuchQuestion\".",
            ErrorOf([] { TQuestion::CreateByTypeName("NoSuchQuestion"); }));
}

TEST_F(QuestionTest, LabelProviderReadsTheLabels) {
  TSimpleQuestion question;
  question.SetLabels({"A", "B"});
  const std::unique_ptr<TLabelProvider> provider = question.MakeLabelProvider();
  // Stops the test on a wrong count, so the read at index 1 stays in range. Indexes start at zero,
  // which makes "B" the second label.
  ASSERT_EQ(2, provider->Count());
  EXPECT_EQ("B", provider->Get(1));
}

}  // namespace
}  // namespace kv::modeltest
