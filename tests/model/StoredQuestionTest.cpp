/*
 * Checks the objects that wrap a question or a folder for storage. A TStoredQuestion owns one
 * question, listens to it and passes its changes on to its own listeners; a record holds the
 * question together with its class name, from which loading creates it again. Most tests therefore
 * go through records built by hand and compare bytes, error texts or the number of notifications.
 */
#include "model/StoredQuestion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ModelFixture.h"
#include "model/Dir.h"
#include "model/kvArcTest.h"
#include "model/kvTest.h"
#include "persist/ClassRegistry.h"

namespace kv::modeltest {
namespace {

class StoredQuestionTest : public ::testing::Test {
 protected:
  // Loading finds question classes by name in the registry, so they have to be registered before
  // any record is read.
  void SetUp() override { EnsureClassesRegistered(); }

  // The points tell one question from another in the tests; the answer gives the record some text
  // beyond ASCII.
  static std::unique_ptr<TSimpleQuestion> MakeQuestion(int32_t points) {
    auto question = std::make_unique<TSimpleQuestion>();
    question->SetPoints(points);
    question->Answer().SetAnswer(Ansi("семь"));
    return question;
  }
};

TEST_F(StoredQuestionTest, RecordsReadAndWriteBackByteForByte) {
  // Spells out the expected layout: the format of the base class, the format of the class itself,
  // then the question as a nested object. Writing the loaded object back must give the same bytes,
  // so a change to the layout shows up here.
  const std::string stored = BuildRecord("StoredQuestion", [](TBagWriter& w) {
    w.WriteFormat(2);  // TStoredObject
    w.WriteFormat(1);
    w.WriteObject(*MakeQuestion(9), "Question");
  });
  TStoredQuestion question;
  LoadRecord(stored, question);
  EXPECT_EQ(stored, RecordOf(question));
  ASSERT_NE(nullptr, question.Question());
  EXPECT_EQ(&ClassOf<TSimpleQuestion>(), &question.Question()->ClassType());
  EXPECT_EQ(9, question.Question()->Points());

  const std::string dir = BuildRecord("Dir", [](TBagWriter& w) {
    w.WriteFormat(2);
    w.WriteFormat(1);
  });
  TDir folder;
  LoadRecord(dir, folder);
  EXPECT_EQ(dir, RecordOf(folder));

  for (const char* type : {"StoredQuestion", "Dir"}) {
    SCOPED_TRACE(type);
    // The first number is the valid base format, so the refusal can only come from the format of
    // the class itself.
    const std::string newer = BuildRecord(type, [](TBagWriter& w) {
      w.WriteFormat(2);
      w.WriteFormat(2);
    });
    std::unique_ptr<TObject> object = CreateRegistered(ClassOf<TStoredObject>(), type);
    EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newer, *object); }));
  }
}

// The listener count rises by exactly one per real change: setting a question, altering the one
// held, replacing it and removing it. Altering the replacement must be heard as well, so the
// wrapper has to start listening to each question it receives.
TEST_F(StoredQuestionTest, OwnsAndListensToItsQuestion) {
  TStoredQuestion stored;
  TCountingListener listener;
  stored.AddListener(listener);

  auto first = MakeQuestion(1);
  // This raw pointer stays usable after the move because stored then owns the object. It is good
  // only until the question is replaced further down.
  TSimpleQuestion* held = first.get();
  stored.SetQuestion(std::move(first));
  EXPECT_EQ(nullptr, first);
  EXPECT_EQ(held, stored.Question());
  EXPECT_EQ(1, listener.count);

  held->SetPoints(2);
  EXPECT_EQ(2, listener.count);

  // The question already held: nothing happens, and it is not freed twice.
  stored.SetQuestion(std::unique_ptr<TQuestion>(held));
  EXPECT_EQ(held, stored.Question());
  EXPECT_EQ(2, listener.count);

  stored.SetQuestion(MakeQuestion(3));
  EXPECT_EQ(3, listener.count);
  EXPECT_EQ(3, stored.Question()->Points());
  stored.Question()->SetPoints(4);
  EXPECT_EQ(4, listener.count);

  // Null is an accepted value that empties the wrapper, and it counts as a change.
  stored.SetQuestion(nullptr);
  EXPECT_EQ(nullptr, stored.Question());
  EXPECT_EQ(5, listener.count);
}

TEST_F(StoredQuestionTest, LoadingIsHeardOnce) {
  TStoredQuestion source;
  source.SetQuestion(MakeQuestion(6));
  TStoredQuestion copy;
  TCountingListener listener;
  copy.AddListener(listener);
  LoadRecord(RecordOf(source), copy);
  // Loading installs a new question and fills it, yet the outside hears a single notification.
  EXPECT_EQ(1, listener.count);
  EXPECT_EQ(6, copy.Question()->Points());
}

// An empty wrapper may exist in memory but has no stored form, so writing it fails at once instead
// of producing a record that could not be read.
TEST_F(StoredQuestionTest, WritingWithoutAQuestionIsAnInternalError) {
  TStoredQuestion stored;
  EXPECT_THAT(ErrorOf([&] { RecordOf(stored); }), ::testing::StartsWith("Assertion failure"));
}

TEST_F(StoredQuestionTest, TheRecordMustHoldAQuestionOfAKnownClass) {
  // Wraps any object in an otherwise valid record, so that loading fails only because of the
  // object in the question's place.
  const auto storedWith = [](const TObject& object) {
    return BuildRecord("StoredQuestion", [&](TBagWriter& w) {
      w.WriteFormat(2);
      w.WriteFormat(1);
      w.WriteObject(object, "Question");
    });
  };
  // The macro gives the class a name that can be written, but the class is never registered.
  // Writing therefore succeeds and reading fails at the lookup.
  class TNoSuchQuestion : public TSimpleQuestion {
    KV_CLASS(TNoSuchQuestion, TSimpleQuestion)
  };
  TStoredQuestion stored;
  stored.SetQuestion(MakeQuestion(5));
  // The class is known here and can be created, but it does not descend from the question class.
  EXPECT_EQ("Can't convert class \"kvTest\" to \"Question\".",
            ErrorOf([&] { LoadRecord(storedWith(TkvTest()), stored); }));
  EXPECT_EQ("Can't find class \"NoSuchQuestion\".",
            ErrorOf([&] { LoadRecord(storedWith(TNoSuchQuestion()), stored); }));
  // Both failed loads must leave the question held before in place; it is replaced only once the
  // new one has been read.
  ASSERT_NE(nullptr, stored.Question());
  EXPECT_EQ(5, stored.Question()->Points());
}

TEST_F(StoredQuestionTest, TheStoredDocumentsAreMadeByTheirTypeNames) {
  const struct {
    const char* name;
    const TClass& type;
    const char* title;
  } documents[] = {
      {"StoredQuestion", ClassOf<TStoredQuestion>(), "Вопрос"},
      {"Dir", ClassOf<TDir>(), "Каталог"},
      {"kvArcTest", ClassOf<TkvArcTest>(), "Работа"},
  };
  for (const auto& d : documents) {
    SCOPED_TRACE(d.name);
    // Classes are compared by the address of their class object, so a registered descendant would
    // not pass for the type expected.
    EXPECT_EQ(&d.type, &CreateRegistered(ClassOf<TStoredObject>(), d.name)->ClassType());
    EXPECT_EQ(Ansi(d.title), Registry()
                                 .GetDescriptorOf(d.type)
                                 .GetCategory("catStoredObject")
                                 .GetProperty("Title")
                                 .Value());
  }
  // Beyond the category shared by all stored documents, the folder has one of its own.
  EXPECT_NE(nullptr, Registry().GetDescriptorOf(ClassOf<TDir>()).FindCategory("catDirectory"));
}

}  // namespace
}  // namespace kv::modeltest
