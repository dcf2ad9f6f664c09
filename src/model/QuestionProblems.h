// The problems of one question, as an author or an exporter's pre-flight check wants them: what
// the problem predicate's verifiers find (no question text, too few options, no right option,
// ...), for every class level of the question.
#pragma once

#include <vector>

#include "persist/AnsiString.h"

namespace kv {

class TQuestion;

// The problem messages of `question` in the order the checks find them (Windows-1251); empty
// when it has none. The question's classes and the verifiers of every question kind must be
// registered (RegisterProgramClasses).
std::vector<AnsiString> ListQuestionProblems(const TQuestion& question);

}  // namespace kv
