/*
 * Holds the fixed tables that tie the words of a source to question classes and to profile fields,
 * with the lookups over them. The switch and flag tables store pointers to members, so one loop
 * can read or set any field by its word, as SetDefaultProfile does.
 */
#include "SourceVocabulary.h"

#include <array>

#include "model/kvTestProfile.h"
#include "persist/Cp1251.h"

namespace kv {

namespace {

constexpr std::array kKinds{
    TQuestionKind{"choice", "TestQuestion"},
    TQuestionKind{"text", "SimpleQuestion"},
    TQuestionKind{"ordering", "SequenceQuestion"},
    TQuestionKind{"matching", "BindQuestion"},
    TQuestionKind{"classification", "ArrangeQuestion"},
};

using W = TkvWorkConfiguration;
// The last column is the value that SetDefaultProfile assigns, so changing it changes what a
// source that omits the word means.
const std::array kSwitches{
    TConfigurationSwitch{"shuffle-questions", &W::ShuffleQuestions, false},
    TConfigurationSwitch{"editable-answers", &W::EditableAnswers, true},
    TConfigurationSwitch{"show-weights", &W::WeightsAvailable, true},
    TConfigurationSwitch{"instant-results", &W::InstantQuestionResults, false},
    TConfigurationSwitch{"instant-percent", &W::InstantOverallPercent, false},
    TConfigurationSwitch{"browsable", &W::ClientBrowsableQuestions, true},
};

using P = TkvStudentResultPolicy;
const std::array kResultFlags{
    TResultFlag{"results", &P::ResultsAvailable},
    TResultFlag{"total-part-right", &P::TotalPartRightAvailable},
    TResultFlag{"total-weight-right", &P::TotalWeightRightAvailable},
    TResultFlag{"total-mark", &P::TotalMarkAvailable},
    TResultFlag{"questions", &P::QuestionResultsAvailable},
    TResultFlag{"question-part-right", &P::QuestionPartRightAvailable},
    TResultFlag{"question-weight", &P::QuestionWeightAvailable},
    TResultFlag{"question-right-answer", &P::QuestionRightAnswerAvailable},
    TResultFlag{"sections", &P::SectionResultsAvailable},
    TResultFlag{"section-part-right", &P::SectionPartRightAvailable},
    TResultFlag{"section-weight-right", &P::SectionWeightRightAvailable},
    TResultFlag{"section-question-count", &P::SectionQuestionCountAvailable},
    TResultFlag{"section-questions", &P::SectionQuestionsAvailable},
};

}  // namespace

// The span refers to a table that lasts for the whole program, so callers may keep it.
std::span<const TQuestionKind> QuestionKinds() { return kKinds; }

std::string_view KindWordOf(std::string_view className) {
  for (const TQuestionKind& kind : kKinds)
    if (Cp1251::SameText(kind.className, className)) return kind.word;
  return {};
}

// Kind words must match exactly, class names in any letter case: "choice" and "testquestion" both
// give "TestQuestion", while "Choice" gives an empty result.
std::string_view KindClassOf(std::string_view word) {
  for (const TQuestionKind& kind : kKinds)
    if (kind.word == word || Cp1251::SameText(kind.className, word)) return kind.className;
  return {};
}

std::span<const TConfigurationSwitch> ConfigurationSwitches() { return kSwitches; }

std::span<const TResultFlag> ResultFlags() { return kResultFlags; }

// Reset must come first, since it would otherwise undo the values set from the tables. A field
// listed in neither table keeps what Reset gives it.
void SetDefaultProfile(TkvTestProfile& profile) {
  profile.Reset();
  for (const TConfigurationSwitch& s : kSwitches) profile.Configuration().*s.flag = s.byDefault;
  for (const TResultFlag& f : kResultFlags) profile.ResultPolicy().*f.flag = true;
}

}  // namespace kv
