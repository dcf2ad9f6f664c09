#include "TextInputFixtures.h"

#include <gtest/gtest.h>

#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "questions/TextInputClasses.h"

namespace kv::textinputtest {

namespace {

// Patterns and the regexp processor are created by name, and a question reads its default
// model from its metadata: the classes are registered once for the whole test program (the test
// model's classes are registered by the multiple-choice fixtures of the same program).
class TRegisteredClasses : public ::testing::Environment {
 public:
  void SetUp() override { RegisterTextInputClasses(); }
};

[[maybe_unused]] ::testing::Environment* const kRegisteredClasses =
    ::testing::AddGlobalTestEnvironment(new TRegisteredClasses);

}  // namespace

AnsiString Ansi(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

std::unique_ptr<TBasicTextPattern> Basic(const AnsiString& text, float quality) {
  auto pattern = std::make_unique<TBasicTextPattern>();
  pattern->SetDefaults();
  pattern->SetCriterionText(text);
  pattern->SetQuality(quality);
  return pattern;
}

std::unique_ptr<TRegExpTextPattern> RegExp(const AnsiString& text, float quality) {
  auto pattern = std::make_unique<TRegExpTextPattern>();
  pattern->SetDefaults();
  pattern->SetRegExp(text);
  pattern->SetQuality(quality);
  return pattern;
}

std::unique_ptr<TSimpleQuestion> MakeSimpleQuestion() {
  auto question = std::make_unique<TSimpleQuestion>();
  question->Question().AppendText(Ansi("Чья это теорема?"));
  question->RightAnswer().Add(Basic(Ansi("Лагранж*"), 1.0f));
  question->RightAnswer().Add(Basic(Ansi("Коши"), 0.5f));
  question->RightAnswer().Add(RegExp(Ansi("эйлер(а)?"), 0.25f));
  return question;
}

}  // namespace kv::textinputtest
