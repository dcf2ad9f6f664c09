/*
 * Checks how the state of a typed answer guards its text. The setter refuses a text over 200
 * characters or one with a zero character, and loading a record refuses the same texts with the
 * same messages. One table of bad answers drives both paths, so a difference between them shows up
 * here. The expected records are written field by field rather than taken from the state's own
 * output.
 */
#include "questions/SimpleQuestionState.h"

#include <gtest/gtest.h>

#include <string>

#include "ChoiceFixtures.h"
#include "TextInputFixtures.h"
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
using textinputtest::Ansi;

constexpr const char* kTooLong = "Превышена допустимая длина ответа (200).";
constexpr const char* kBadCharacter = "Недопустимый символ в ответе.";

// Texts with zero characters are built with an explicit length, because a plain literal would end
// at the first zero.
const struct {
  AnsiString text;
  const char* message;
} kBadAnswers[] = {
    {AnsiString(201, 'x'), kTooLong},
    {AnsiString(150, 'x') + AnsiString(1, '\0'), kBadCharacter},
    {AnsiString("\0", 1), kBadCharacter},
    {AnsiString(300, '\0'), kTooLong},  // the length is checked first
};

TEST(SimpleQuestionStateTest, SetAnswerRejectsWhatCannotBeTypedAndKeepsTheOldAnswer) {
  TSimpleQuestionState state;
  TCountingListener listener;
  state.AddListener(listener);
  state.SetAnswer(Ansi("Пушкин"));
  EXPECT_EQ(1, listener.count);
  state.SetAnswer(Ansi("Пушкин"));
  EXPECT_EQ(1, listener.count);

  for (const auto& c : kBadAnswers) {
    EXPECT_EQ(c.message, ErrorOf([&] { state.SetAnswer(c.text); }));
    EXPECT_EQ(Ansi("Пушкин"), state.Answer());
  }
  // Still 1: neither the repeated text nor the four refused ones notified the listener.
  EXPECT_EQ(1, listener.count);

  const AnsiString longest(200, 'y');
  state.SetAnswer(longest);
  EXPECT_EQ(longest, state.Answer());
  state.Reset();
  EXPECT_EQ("", state.Answer());
}

// The format argument is the second number written, after a fixed 1; the answer follows it for
// format 0 as well as 1.
std::string StateRecord(uint16_t format, const AnsiString& answer) {
  return BuildRecord("SimpleQuestionState", [&](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteFormat(format);
    writer.WriteString(answer, "Answer");
  });
}

TEST(SimpleQuestionStateTest, RecordLayoutAndRoundTrip) {
  TSimpleQuestionState state;
  state.SetAnswer(Ansi("Лев Толстой"));
  const std::string record = RecordOf(state);
  EXPECT_EQ(StateRecord(1, Ansi("Лев Толстой")), record);
  TSimpleQuestionState loaded;
  LoadRecord(record, loaded);
  EXPECT_EQ(record, RecordOf(loaded));

  TSimpleQuestionState old;
  LoadRecord(StateRecord(0, "42"), old);
  EXPECT_EQ("42", old.Answer());
}

TEST(SimpleQuestionStateTest, StoredAnswersGoThroughTheSetter) {
  for (const auto& c : kBadAnswers) {
    TSimpleQuestionState state;
    // A value set beforehand shows that a failed load leaves the old answer in place.
    state.SetAnswer("kept");
    EXPECT_EQ(c.message, ErrorOf([&] { LoadRecord(StateRecord(1, c.text), state); }));
    EXPECT_EQ("kept", state.Answer());
  }
}

}  // namespace
}  // namespace kv
