/*
 * Builds in-memory tests for the session tests, from a single choice question up to a test with
 * sections. SectionedTest fills the root and the subsections with questions made by Choice. Both
 * builders register the model classes before they create an object, so a caller may start with
 * either one.
 */
#include "SessionFixtures.h"

#include <mutex>

#include "model/ProfileClasses.h"
#include "model/TestModelClasses.h"
#include "paper/Paper.h"
#include "persist/Exception.h"
#include "questions/MultipleChoiceClasses.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestionState.h"

namespace kv::testing {

void RegisterClassesOnce() {
  static std::once_flag once;
  // A second registration of a class would fail, so later calls pass through without running the
  // lambda.
  std::call_once(once, [] {
    RegisterProfileClasses();
    RegisterTestModelClasses();
    RegisterMultipleChoiceClasses();
  });
}

std::unique_ptr<TTestQuestion> Choice(const std::string& name, int options,
                                      std::initializer_list<int32_t> right, int32_t weight) {
  RegisterClassesOnce();
  auto question = std::make_unique<TTestQuestion>();
  question->Question().SetPlainText(name);
  // Option texts extend the question's text: "r0" with 3 options gets "r0.0", "r0.1" and "r0.2".
  for (int i = 0; i < options; ++i)
    question->CreateAnswer().Paper().SetPlainText(name + "." + std::to_string(i));
  question->State().AddAll(std::vector<int32_t>(right));
  question->SetPoints(weight);
  return question;
}

std::unique_ptr<TkvTest> SectionedTest(int rootQuestions, std::vector<int> subsections) {
  RegisterClassesOnce();
  auto test = std::make_unique<TkvTest>();
  for (int q = 0; q < rootQuestions; ++q)
    test->Section().AddQuestion(Choice("r" + std::to_string(q), 3, {0}));
  // An entry of 0 still yields a named, empty section.
  for (size_t s = 0; s < subsections.size(); ++s) {
    auto section = std::make_unique<TkvSection>();
    section->SetName("S" + std::to_string(s));
    for (int q = 0; q < subsections[s]; ++q)
      section->AddQuestion(Choice("s" + std::to_string(s) + "." + std::to_string(q), 3, {0}));
    test->Section().AddSection(std::move(section));
  }
  return test;
}

void TFailingModifier::Apply(TQuestion&, TkvAlterantList&) {
  throw Exception("the modifier broke");
}

std::string TextOf(const TQuestion& question) { return question.GetText(); }

}  // namespace kv::testing
