// Builders for the session tests: tests of multiple-choice questions in sections, with the
// program's classes registered once per test process.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/Modifier.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "questions/TestQuestion.h"

namespace kv::testing {

// Registers the test model, profile and multiple-choice classes with Registry() once.
void RegisterClassesOnce();

// A multiple-choice question with `options` options, the given right set and weight, its text
// naming it so that copies can be told apart.
std::unique_ptr<TTestQuestion> Choice(const std::string& name, int options,
                                      std::initializer_list<int32_t> right, int32_t weight = 1);

// A test whose root holds `rootQuestions` questions and one subsection per entry of
// `subsections`, each with that many questions. Questions are named "r0", "r1", ... and "s0.0",
// "s0.1", ...; each has 3 options with option 0 right.
std::unique_ptr<TkvTest> SectionedTest(int rootQuestions, std::vector<int> subsections);

// A modifier that fails when applied, to stand for a question that cannot be varied.
class TFailingModifier : public TkvModifier {
  KV_CLASS(TFailingModifier, TkvModifier)

 public:
  void Apply(TQuestion& question, TkvAlterantList& alterants) override;
};

// The question's text as the student would see it.
std::string TextOf(const TQuestion& question);

}  // namespace kv::testing
