// Questions for the tests the end-to-end runs take, built from UTF-8 texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "paper/Paper.h"
#include "persist/AnsiString.h"
#include "persist/Cp1251.h"
#include "questions/BasicTextPattern.h"
#include "questions/CompositeTextPattern.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"

namespace kv::e2e {

inline AnsiString Text(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

// A multiple-choice question of weight `weight` whose right options are `right` (from 0).
inline std::unique_ptr<TTestQuestion> Choice(std::string_view text,
                                             const std::vector<std::string_view>& options,
                                             const std::vector<int32_t>& right,
                                             int32_t weight = 1) {
  auto question = std::make_unique<TTestQuestion>();
  question->Question().SetPlainText(Text(text));
  for (const std::string_view option : options)
    question->CreateAnswer().Paper().SetPlainText(Text(option));
  question->State().AddAll(right);
  question->SetPoints(weight);
  return question;
}

// A text-input question whose right answer is `answer`.
inline std::unique_ptr<TSimpleQuestion> Typed(std::string_view text, std::string_view answer) {
  auto question = std::make_unique<TSimpleQuestion>();
  question->Question().SetPlainText(Text(text));
  auto pattern = std::make_unique<TBasicTextPattern>();
  pattern->SetDefaults();
  pattern->SetCriterionText(Text(answer));
  pattern->SetQuality(1);
  question->RightAnswer().Add(std::move(pattern));
  return question;
}

}  // namespace kv::e2e
