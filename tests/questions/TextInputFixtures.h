// Shared helpers of the text-input tests: class registration, 1251 texts from UTF-8 literals,
// answer patterns and a question built in code, and a thread with the program's stack size for
// the nesting guards.
#pragma once

#include <memory>
#include <string_view>

#include "persist/AnsiString.h"
#include "questions/BasicTextPattern.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SimpleQuestion.h"
#include "support/ProgramSizedStack.h"

namespace kv::textinputtest {

// The 1251 text of a UTF-8 literal.
AnsiString Ansi(std::string_view utf8);

// A pattern with the default settings, the given text and quality.
std::unique_ptr<TBasicTextPattern> Basic(const AnsiString& text, float quality);
std::unique_ptr<TRegExpTextPattern> RegExp(const AnsiString& text, float quality);

// «Чья это теорема?»: «Лагранж*» gives 1, «Коши» 0.5, and a regexp for «Эйлер» 0.25, in that
// order. The State's answer is empty.
std::unique_ptr<TSimpleQuestion> MakeSimpleQuestion();

using testutil::RunOnProgramSizedStack;

inline constexpr const char* kTooDeep = "Превышена допустимая глубина вложенности.";

}  // namespace kv::textinputtest
