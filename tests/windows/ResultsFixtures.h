// Results for the results window's tests: a small test with Russian content in sections, the
// outcome of a session over it, the student result built from both under a chosen policy, and the
// testing window's student copies of the questions.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QDate>

#include "model/ContentItem.h"
#include "model/StudentResultPolicy.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "questions/SequenceQuestion.h"
#include "questions/SimpleQuestion.h"
#include "questions/SimpleQuestionState.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "session/kvSessionOutcome.h"
#include "session/kvStudentSessionResult.h"
#include "windows/WindowTestClasses.h"

namespace kv::test {

// The policy with every flag on, and one with only the given flags (ResultsAvailable always on).
TkvStudentResultPolicy AllFlags();
TkvStudentResultPolicy Flags(std::initializer_list<bool TkvStudentResultPolicy::*> flags);

// One planned question of the fixture.
struct TPlannedQuestion {
  enum Kind { Choice, Text, Ordering, Unviewable } kind = Choice;
  std::string section;  // the subsection of the root that holds it (UTF-8)
  int32_t weight = 1;
  bool answered = true;
  float partRight = 1;
};

// A test whose root holds one subsection per distinct section name, in the order of first use;
// the questions are planned in the given order. Multiple-choice questions have three options with
// option 1 right and the student chose option 0 when the grade is below 1, option 1 otherwise;
// text questions were answered "четыре".
class TResultFixture {
 public:
  explicit TResultFixture(std::vector<TPlannedQuestion> plan);

  // The student result under `policy`, with the mark scale "2" / "3" from 0.3 / "4" from 0.5 /
  // "5" from 0.8 (empty when `emptyScale`), names, the test's name and 31 December 2026 filled
  // in (names empty when `withNames` is false).
  std::unique_ptr<TkvStudentSessionResult> Result(const TkvStudentResultPolicy& policy,
                                                  bool emptyScale = false,
                                                  bool withNames = true) const;
  // The student copies of the planned questions, in plan order, each showing its empty answer.
  std::vector<std::unique_ptr<TQuestion>> StudentCopies() const;

  const TkvSessionOutcome& Outcome() const { return outcome_; }
  // The text of planned question `position` as the student sees it (UTF-8).
  std::string QuestionText(int position) const;

  // 31 December 2026, noon.
  static double RegDate();

 private:
  std::unique_ptr<TkvTest> test_;
  TkvSessionOutcome outcome_;
  std::vector<int> flat_index_;
};

// The three-question fixture most tests use: in "Алгебра" a multiple-choice question of weight 2
// answered right and a text question of weight 1 answered wrong; in "Геометрия" a multiple-choice
// question of weight 4 with the grade `lastGrade` (0.375 makes 3.5 of 7 points, a share of 0.5).
std::vector<TPlannedQuestion> ThreeQuestions(float lastGrade = 0.375f);

// ---------------------------------------------------------------------------------------------

inline TkvStudentResultPolicy AllFlags() {
  TkvStudentResultPolicy p;
  for (bool TkvStudentResultPolicy::*flag :
       {&TkvStudentResultPolicy::ResultsAvailable, &TkvStudentResultPolicy::TotalPartRightAvailable,
        &TkvStudentResultPolicy::TotalWeightRightAvailable,
        &TkvStudentResultPolicy::TotalMarkAvailable,
        &TkvStudentResultPolicy::QuestionResultsAvailable,
        &TkvStudentResultPolicy::QuestionPartRightAvailable,
        &TkvStudentResultPolicy::QuestionWeightAvailable,
        &TkvStudentResultPolicy::QuestionRightAnswerAvailable,
        &TkvStudentResultPolicy::SectionResultsAvailable,
        &TkvStudentResultPolicy::SectionPartRightAvailable,
        &TkvStudentResultPolicy::SectionWeightRightAvailable,
        &TkvStudentResultPolicy::SectionQuestionCountAvailable,
        &TkvStudentResultPolicy::SectionQuestionsAvailable})
    p.*flag = true;
  return p;
}

inline TkvStudentResultPolicy Flags(std::initializer_list<bool TkvStudentResultPolicy::*> flags) {
  TkvStudentResultPolicy p;
  p.ResultsAvailable = true;
  for (bool TkvStudentResultPolicy::*flag : flags) p.*flag = true;
  return p;
}

namespace detail {

inline std::unique_ptr<TQuestion> MakeQuestion(const TPlannedQuestion& planned, int number) {
  const std::string n = std::to_string(number + 1);
  switch (planned.kind) {
    case TPlannedQuestion::Choice: {
      auto question = std::make_unique<TTestQuestion>();
      question->Question().SetPlainText(
          Cp1251::FromUtf8("Вопрос " + n + ". Сколько будет дважды два?"));
      for (const char* option : {"три", "четыре", "пять"})
        question->CreateAnswer().Paper().SetPlainText(Cp1251::FromUtf8(option));
      question->SetSingleChoice(true);
      question->State().AddAll(std::vector<int32_t>{1});
      question->SetPoints(planned.weight);
      return question;
    }
    case TPlannedQuestion::Text: {
      auto question = std::make_unique<TSimpleQuestion>();
      question->Question().SetPlainText(
          Cp1251::FromUtf8("Вопрос " + n + ". Напишите словом: корень из девяти."));
      question->SetPoints(planned.weight);
      return question;
    }
    case TPlannedQuestion::Ordering: {
      // Three items in display order, right in that order.
      auto question = std::make_unique<TSequenceQuestion>();
      question->Question().SetPlainText(
          Cp1251::FromUtf8("Вопрос " + n + ". Расставьте числа по возрастанию."));
      for (const char* item : {"1", "4", "9"}) {
        auto content = std::make_unique<TContentItem>();
        content->Content().SetPlainText(item);
        question->Sequence().Add(std::move(content));
      }
      question->State().SetAnswer({0, 1, 2});
      question->SetPoints(planned.weight);
      return question;
    }
    case TPlannedQuestion::Unviewable: {
      auto question = std::make_unique<TUnviewableQuestion>();
      question->Question().SetPlainText(
          Cp1251::FromUtf8("Вопрос " + n + ". Вопрос без своего вида."));
      question->SetPoints(planned.weight);
      return question;
    }
  }
  return nullptr;
}

// The student's answer to a planned question, in the state class of `question`.
inline std::unique_ptr<TQuestionState> UserAnswer(const TPlannedQuestion& planned,
                                                  const TQuestion& question) {
  std::unique_ptr<TQuestionState> state = question.State().Clone();
  state->Reset();
  if (auto* choice = dynamic_cast<TTestQuestionState*>(state.get()))
    choice->Add(planned.partRight >= 1 ? 1 : 0);
  if (auto* text = dynamic_cast<TSimpleQuestionState*>(state.get()))
    text->SetAnswer(Cp1251::FromUtf8("четыре"));
  if (auto* order = dynamic_cast<TSequenceQuestionState*>(state.get()))
    order->SetAnswer(planned.partRight >= 1 ? std::vector<int32_t>{0, 1, 2}
                                            : std::vector<int32_t>{1, 0, 2});
  return state;
}

}  // namespace detail

inline TResultFixture::TResultFixture(std::vector<TPlannedQuestion> plan)
    : test_((EnsureWindowTestClassesRegistered(), std::make_unique<TkvTest>())) {
  std::vector<std::string> names;
  std::vector<TkvSection*> sections;
  for (size_t i = 0; i < plan.size(); ++i) {
    const TPlannedQuestion& planned = plan[i];
    size_t s = 0;
    while (s < names.size() && names[s] != planned.section) ++s;
    if (s == names.size()) {
      auto section = std::make_unique<TkvSection>();
      section->SetName(Cp1251::FromUtf8(planned.section));
      sections.push_back(section.get());
      names.push_back(planned.section);
      test_->Section().AddSection(std::move(section));
    }
    sections[s]->AddQuestion(detail::MakeQuestion(planned, static_cast<int>(i)));
  }
  // Plan order is the order of `plan`; find each question's place in the flattened list.
  std::vector<int> added_in_section(sections.size(), 0);
  for (size_t i = 0; i < plan.size(); ++i) {
    size_t s = 0;
    while (names[s] != plan[i].section) ++s;
    const TQuestion& question = sections[s]->Questions(added_in_section[s]++);
    const int flat = test_->Section().IndexOfFlatQuestion(question);
    flat_index_.push_back(flat);

    auto slot = std::make_unique<TkvSessionSlot>();
    slot->QuestionIndex = flat;
    slot->Weight = plan[i].weight;
    slot->SetRightAnswer(question.State().Clone());
    std::unique_ptr<TQuestion> student = question.Clone();
    student->PrepareForStudent();
    slot->SetEmptyAnswer(student->State().Clone());
    if (plan[i].answered) {
      slot->PartRight = plan[i].partRight;
      slot->SetUserAnswer(detail::UserAnswer(plan[i], question));
    }
    outcome_.Add(std::move(slot));
  }
}

inline double TResultFixture::RegDate() {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 31))) + 0.5;
}

inline std::unique_ptr<TkvStudentSessionResult> TResultFixture::Result(
    const TkvStudentResultPolicy& policy, bool emptyScale, bool withNames) const {
  TkvTestProfile profile;
  profile.ResultPolicy().Assign(policy);
  if (!emptyScale) profile.MarkScale().SetItems({{"2", 0}, {"3", 0.3f}, {"4", 0.5f}, {"5", 0.8f}});
  auto result = TkvStudentSessionResult::Build(*test_, profile, outcome_);
  if (withNames) {
    result->LastName = Cp1251::FromUtf8("Иванова");
    result->FirstName = Cp1251::FromUtf8("Мария");
    result->MiddleName = Cp1251::FromUtf8("Петровна");
    result->GroupName = Cp1251::FromUtf8("10 «Б»");
  }
  result->TestName = Cp1251::FromUtf8("Контрольная работа по математике");
  result->RegDate = RegDate();
  return result;
}

inline std::vector<std::unique_ptr<TQuestion>> TResultFixture::StudentCopies() const {
  std::vector<std::unique_ptr<TQuestion>> copies;
  for (int flat : flat_index_) {
    std::unique_ptr<TQuestion> copy = test_->Section().FlatQuestions(flat).Clone();
    copy->PrepareForStudent();
    copies.push_back(std::move(copy));
  }
  return copies;
}

inline std::string TResultFixture::QuestionText(int position) const {
  return Cp1251::ToUtf8(
      test_->Section().FlatQuestions(flat_index_[static_cast<size_t>(position)]).GetText());
}

inline std::vector<TPlannedQuestion> ThreeQuestions(float lastGrade) {
  return {
      {TPlannedQuestion::Choice, "Алгебра", 2, true, 1.0f},
      {TPlannedQuestion::Text, "Алгебра", 1, true, 0.0f},
      {TPlannedQuestion::Choice, "Геометрия", 4, true, lastGrade},
  };
}

}  // namespace kv::test
