// The pre-flight check: each kind of fault a source can hold is found at its level, and the
// examples pass without a warning.
#include "Preflight.h"

#include <gtest/gtest.h>

#include "ExportTestUtil.h"
#include "GiftReader.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Runs RunPreflight on small YAML sources and on the examples, then looks at the findings by
// level. Check with a text goes through Read, which writes test.yaml into the scratch folder, so
// positions refer to a real file; Check with a source skips that step and also serves the GIFT
// bank. Of narrows a report to one level for comparison. The table kFaults holds one source for
// each fault, and the remaining tests cover variable ranges, source positions and examples that
// must pass clean.
class PreflightTest : public testutil::ScratchFolderTest {
 protected:
  TPreflightReport Check(TTestSource& source) {
    // Test and profile are dereferenced here, so a source must have both set before it is checked.
    TPreflightSubject subject{*source.test, *source.profile, source.questionPositions};
    return RunPreflight(subject);
  }
  TPreflightReport Check(const std::string& text) {
    // The source needs a name because the other overload takes a non-const reference, to which a
    // temporary cannot bind.
    TTestSource source = Read(text);
    return Check(source);
  }
  // The findings of one level, as "where: message".
  static std::vector<std::string> Of(const TPreflightReport& report, TFindingLevel level) {
    // Findings keep the order of the report, so front() on the result is the first one of that
    // level.
    std::vector<std::string> found;
    for (const TFinding& f : report.Findings())
      if (f.level == level) found.push_back(f.where + ": " + f.message);
    return found;
  }
};

struct TFaultCase {
  const char* name;
  const char* source;
  // Only findings of this level are searched; the right text at another level fails the case.
  TFindingLevel level;
  const char* finding;  // "where: message", compared up to its length
};

// Some rows depend on chance or on cost. Random(2) returns 1 in about half of the runs, so that
// script fails only when run repeatedly. "1*" takes each of 10 to 14 at 50% before $(c) can match,
// and the finding is cut after "1" because the next digit varies. "(a|a)+$" has two ways to match
// each a, so the ways to fail before the final c double with every letter until the engine gives
// up. $(B) is filled by the variable b, which leaves only $(c) unfilled.
const TFaultCase kFaults[] = {
    {"ChoiceWithoutARightOption", "questions:\n  - text: Вопрос\n    options: [a, b]\n",
     TFindingLevel::Error, "question 1 (Вопрос): Не указан правильный вариант ответа."},
    {"EveryOptionRightIsOnlyAWarning",
     "questions:\n  - text: Вопрос\n    options: [right: a, right: b]\n", TFindingLevel::Warning,
     "question 1 (Вопрос): Все варианты ответов отмечены как правильные."},
    {"ScriptDoesNotCompile",
     "questions:\n  - text: $(a)\n    answer: x\n    script: \"begin a := ; end.\"\n",
     TFindingLevel::Error, "the script of question 1 ($(a)): Ошибка компиляции сценария:"},
    {"ScriptFailsWhileRunning",
     "questions:\n  - answer: x\n    script: \"var n: Integer; begin n := Random(2); if n = 1 "
     "then Error('плохо'); end.\"\n",
     TFindingLevel::Error, "the script of question 1: Ошибка выполнения сценария:"},
    {"PlaceholderNoVariableFills",
     "questions:\n  - text: $(a) и $(B) и $(c)\n    answer: $(a)\n"
     "    script: \"var a, b: Integer; begin a := 1; b := 2; end.\"\n",
     TFindingLevel::Warning,
     "question 1 ($(a) и $(B) и $(c)): no script variable fills the placeholder $(c)"},
    {"PlaceholderWithoutAnyScript",
     "sections:\n  - name: Р\n    questions:\n      - options: [right: $(x), b]\n",
     TFindingLevel::Warning,
     "question 1 of section \"Р\": no script variable fills the placeholder $(x)"},
    {"RegularExpressionDoesNotCompile", "questions:\n  - patterns: [{regexp: \"(a\"}]\n",
     TFindingLevel::Error, "question 1: the regular expression \"(a\" does not compile:"},
    {"EarlierPatternTakesTheRightAnswer",
     "questions:\n  - patterns: [{match: \"*\", grade: 0.5}, Москва]\n", TFindingLevel::Warning,
     "question 1: the right answer \"Москва\" gets 50% from the question's patterns, not the 100% "
     "of its own pattern: an earlier pattern takes it first"},
    {"ScriptedRightAnswerTakenByAnEarlierPattern",
     "questions:\n  - patterns: [{match: \"1*\", grade: 0.5}, $(c)]\n"
     "    script: \"var c: Integer; begin c := 10 + Random(5); end.\"\n",
     TFindingLevel::Warning, "question 1: the right answer \"1"},
    {"RegularExpressionGivesUpOnTheRightAnswer",
     "questions:\n  - patterns: [{regexp: \"(a|a)+$\", grade: 0.5}, "
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac]\n",
     TFindingLevel::Warning,
     "question 1: the regular expression \"(a|a)+$\" gives up on the answer \"aaaa"},
    {"NoAnswerGetsFullCredit", "questions:\n  - patterns: [{match: a, grade: 0.8}]\n",
     TFindingLevel::Warning,
     "question 1: no answer gets full credit: the best grade a pattern gives is 80%"},
    {"EveryQuestionDisabled", "questions:\n  - answer: a\n    disabled: true\n",
     TFindingLevel::Error, "the test: every question of the test is disabled"},
    {"LabelFilterSelectsNothing",
     "questions:\n  - answer: a\n    labels: [one]\nprofile:\n  label-filter: two\n",
     TFindingLevel::Error, "the profile's label filter: \"two\" selects none of the 1 usable"},
    {"DrawLargerThanASection",
     "sections:\n  - name: Мал\n    questions: [{answer: a}]\nprofile:\n"
     "  questions-per-section: 2\n",
     TFindingLevel::Warning,
     "section \"Мал\": the profile draws 2 question(s) from each section, but this one has only "
     "1 usable"},
};

// PreflightTest supplies Check and Of, and the interface adds GetParam without a second Test base.
class PreflightFaultTest : public PreflightTest,
                           public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(PreflightFaultTest, IsFoundAtItsLevel) {
  const TFaultCase& fault = GetParam();
  const TPreflightReport report = Check(fault.source);
  const std::string expected = fault.finding;
  // One match is enough, as a source may give further findings, before or after the expected one,
  // that the row does not mention.
  bool found = false;
  // A prefix comparison: a finding shorter than the expected text comes out unequal. On failure
  // the whole report is printed, which shows whether the finding is absent, worded differently or
  // at another level.
  for (const std::string& f : Of(report, fault.level))
    found = found || f.substr(0, expected.size()) == expected;
  EXPECT_TRUE(found) << report.Text();
}

// The row's name replaces the numeric suffix in the test's name, so names must be unique within
// the table.
INSTANTIATE_TEST_SUITE_P(Faults, PreflightFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PreflightTest, AScriptsVariablesAreListedWithTheirRange) {
  // Random(3) yields 0 to 2, so n runs from 5 to 7, and over 50 runs both ends are practically
  // certain to turn up. s is assigned the same text in each run and counts as one.
  const TPreflightReport report = Check(
      "questions:\n  - text: $(n) $(s)\n    answer: $(n)\n"
      "    script: \"var n: Integer; s: String; begin n := Random(3) + 5; s := 'x'; end.\"\n");
  // Only the first note is compared, as a list of one, so later notes do not disturb the test.
  EXPECT_EQ((std::vector<std::string>{"the script of question 1 ($(n) $(s)): 50 runs; the "
                                      "variables take\nn = 5 .. 7 (integer)\ns = 1 different "
                                      "text(s), such as \"x\""}),
            std::vector<std::string>{Of(report, TFindingLevel::Note).front()});
  // Both placeholders have a variable behind them, so no warning about an unfilled one may appear.
  EXPECT_TRUE(Of(report, TFindingLevel::Warning).empty()) << report.Text();
  EXPECT_EQ(0, report.Count(TFindingLevel::Error));
}

// A finding about a question points at the question in the source.
TEST_F(PreflightTest, FindingsNameTheQuestionsPlaceInTheSource) {
  const TPreflightReport report = Check(
      "questions:\n  - text: а\n    answer: a\n  - text: б\n    patterns: [{regexp: \"[\"}]\n");
  // Must be an ASSERT, since front() below needs a finding to exist. It also takes the error to be
  // the first finding of the report.
  ASSERT_EQ(1, report.Count(TFindingLevel::Error)) << report.Text();
  EXPECT_EQ((folder_ / "test.yaml").string() + ":4:5", report.Findings().front().position);
  EXPECT_NE(std::string::npos,
            report.Text().find("test.yaml:4:5: error: question 2 (б): the regular"));
}

TEST_F(PreflightTest, TheExamplesPassWithoutAWarning) {
  for (const char* example : {"demo/demo.yaml", "mathematics/mathematics.yaml"}) {
    // Adds the example's name to any failure in this round of the loop, as the checks are the same
    // for both.
    SCOPED_TRACE(example);
    TTestSource source = ReadYamlSourceFile(fs::path(KV_EXAMPLES_DIR) / example);
    const TPreflightReport report = Check(source);
    // Counts cannot be negative, so a sum of 0 means neither errors nor warnings; notes, such as
    // lists of script variables, are allowed.
    EXPECT_EQ(0, report.Count(TFindingLevel::Error) + report.Count(TFindingLevel::Warning))
        << report.Text();
  }
  // Not const, because Check takes the source by non-const reference. The import's own notes are
  // tested separately, since they are not part of the pre-flight report.
  TGiftImport history = ReadGiftFile(fs::path(KV_EXAMPLES_DIR) / "history" / "history.gift");
  EXPECT_TRUE(history.notes.empty());
  const TPreflightReport report = Check(history.source);
  EXPECT_EQ(0, report.Count(TFindingLevel::Error) + report.Count(TFindingLevel::Warning))
      << report.Text();
}

}  // namespace
}  // namespace kv
