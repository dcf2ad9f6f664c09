/*
 * Checks the state that holds the chosen answers of a question as a strictly ascending list of
 * indices. Edits keep that order themselves by sorting in new indices and skipping those present,
 * whereas loading a record refuses a list that breaks it and does not repair it. Listener counts
 * show which calls count as a change, and records written field by field supply both the expected
 * layout and the malformed input.
 */
#include "questions/TestQuestionState.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <vector>

#include "ChoiceFixtures.h"
#include "persist/BagWriter.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TCountingListener;

using Indices = std::vector<int32_t>;

// A state record with the given indices written as they are, in the given order.
std::string StateRecord(const Indices& indices) {
  // The count comes from the list, so a record whose count disagrees with its contents has to be
  // written by hand, as the tests below do.
  return BuildRecord("TestQuestionState", [&](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteFormat(1);
    writer.WriteInteger(static_cast<int32_t>(indices.size()), "AnswerCount");
    for (size_t i = 0; i < indices.size(); ++i)
      writer.WriteInteger(indices[i], fmt::format("Answers[{}]", i));
  });
}

TEST(TestQuestionStateTest, EditsKeepTheIndicesAscendingAndUnique) {
  TTestQuestionState state;
  TCountingListener listener;
  state.AddListener(listener);

  state.Add(3);
  state.Add(1);
  state.Add(3);  // present: nothing, no change
  EXPECT_EQ((Indices{1, 3}), state.Indices());
  EXPECT_EQ(2, listener.count);

  // From 1, 3 the call adds 0 and 4 and skips the 3 already there. Two insertions make a single
  // notification.
  state.AddAll(Indices{4, 0, 3, 4});  // duplicates in the list itself are added once
  EXPECT_EQ((Indices{0, 1, 3, 4}), state.Indices());
  EXPECT_EQ(3, listener.count);
  state.AddAll(Indices{1});  // nothing new, still one change
  EXPECT_EQ(4, listener.count);

  state.Remove(2);  // absent: no change
  state.Remove(1);
  EXPECT_EQ((Indices{0, 3, 4}), state.Indices());
  // One more than before: of the two removals, just the one that found its index notified.
  EXPECT_EQ(5, listener.count);
  EXPECT_TRUE(state.Contains(3));
  EXPECT_FALSE(state.Contains(1));
  // Get takes a position, not an answer index: position 2 of 0, 3, 4 holds 4.
  EXPECT_EQ(4, state.Get(2));

  state.Clear();
  EXPECT_EQ(0, state.Count());
  EXPECT_EQ(6, listener.count);
}

// Valid positions run from 0 to count - 1, so with two indices 2 is the first one refused.
TEST(TestQuestionStateTest, GetChecksTheIndex) {
  TTestQuestionState state;
  state.AddAll(Indices{2, 5});
  EXPECT_EQ("TestQuestionState: Bad answer index 2 (count=2).", ErrorOf([&] { state.Get(2); }));
  EXPECT_EQ("TestQuestionState: Bad answer index -1 (count=2).", ErrorOf([&] { state.Get(-1); }));
}

TEST(TestQuestionStateTest, RecordRoundTripsAndResetEmpties) {
  TTestQuestionState state;
  state.AddAll(Indices{0, 2, 7});
  const std::string record = RecordOf(state);
  EXPECT_EQ(StateRecord({0, 2, 7}), record);

  TTestQuestionState loaded;
  loaded.Add(9);  // replaced, not merged
  LoadRecord(record, loaded);
  EXPECT_EQ((Indices{0, 2, 7}), loaded.Indices());
  EXPECT_EQ(record, RecordOf(loaded));

  loaded.Reset();
  // A reset state must write the same record as a new one, so nothing of the loaded indices may
  // remain.
  EXPECT_EQ(RecordOf(TTestQuestionState()), RecordOf(loaded));
}

TEST(TestQuestionStateTest, ReadingRejectsIndicesThatAreNotStrictlyAscending) {
  // A negative index reads (the question rejects it when grading); order and count do not.
  TTestQuestionState state;
  LoadRecord(StateRecord({-4, 6}), state);
  EXPECT_EQ((Indices{-4, 6}), state.Indices());

  // The lists cover an equal pair, a descending pair and a repeat after a good start, so checking
  // the first two indices alone would not be enough.
  for (const Indices& bad : {Indices{2, 2}, Indices{3, 1}, Indices{0, 4, 4}}) {
    TTestQuestionState target;
    EXPECT_EQ("TestQuestionState.LoadDataInternal: Invalid input.",
              ErrorOf([&] { LoadRecord(StateRecord(bad), target); }))
        << ::testing::PrintToString(bad);
  }
  const std::string negativeCount = BuildRecord("TestQuestionState", [](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteFormat(1);
    writer.WriteInteger(-1, "AnswerCount");
  });
  // A negative count gives the same error as a wrong order.
  EXPECT_EQ("TestQuestionState.LoadDataInternal: Invalid input.",
            ErrorOf([&] { LoadRecord(negativeCount, state); }));
}

// The record claims a billion indices and holds one. The first is read, then the second needs 4
// bytes and finds 0, which gives the message below. Reserving room for the claimed count up front
// would ask for about 4 GB before that error could appear.
TEST(TestQuestionStateTest, ReadingRejectsACountBeyondTheRecord) {
  TTestQuestionState state;
  const std::string claimsMore = BuildRecord("TestQuestionState", [](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteFormat(1);
    writer.WriteInteger(1000000000, "AnswerCount");
    writer.WriteInteger(0, "Answers[0]");
  });
  EXPECT_EQ("Insufficient data when reading \"TestQuestionState\": 4 byte(s) needed, 0 available.",
            ErrorOf([&] { LoadRecord(claimsMore, state); }));
}

}  // namespace
}  // namespace kv
