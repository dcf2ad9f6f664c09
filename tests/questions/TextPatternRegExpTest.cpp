// The regular-expression answer pattern and its processor: matching with the answer's spaces
// prepared, the added group and its back-reference shift, the error texts, the cached compiled
// expression and the records.
#include "questions/RegExpTextPattern.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "ChoiceFixtures.h"
#include "TextInputFixtures.h"
#include "engines/regexp/RegExpEngine.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"
#include "persist/TextUtils.h"
#include "questions/CompositeTextPattern.h"
#include "questions/RegExpProcessor.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using ::testing::StartsWith;
using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using textinputtest::Ansi;

constexpr const char* kFits = "+";
constexpr const char* kDoesNotFit = "-";

enum : unsigned {
  kCase = 1,        // IsCaseSensitive
  kPreprocess = 2,  // PreprocessSpaces
  kNormalize = 4,   // NormalizeSentence
  kDefaults = kPreprocess | kNormalize,
};

std::unique_ptr<TRegExpTextPattern> RegExp(const AnsiString& text, unsigned settings,
                                           float quality = 1.0f) {
  auto pattern = std::make_unique<TRegExpTextPattern>();
  pattern->SetRegExp(text);
  pattern->SetQuality(quality);
  pattern->SetIsCaseSensitive((settings & kCase) != 0);
  pattern->SetPreprocessSpaces((settings & kPreprocess) != 0);
  pattern->SetNormalizeSentence((settings & kNormalize) != 0);
  return pattern;
}

// kFits, kDoesNotFit or the error's message.
std::string Outcome(const TTextPattern& pattern, const AnsiString& answer) {
  try {
    return pattern.Match(answer) > 0.0f ? kFits : kDoesNotFit;
  } catch (const std::exception& e) {
    return e.what();
  }
}

struct TRegExpCase {
  const char* regExp;  // UTF-8
  unsigned settings;
  const char* answer;  // UTF-8
  const char* outcome;
};

const TRegExpCase kRegExpCases[] = {
    // The whole answer must match, case-free unless asked otherwise (Cyrillic included).
    {"кот|пёс", kDefaults, "ПЁС", kFits},
    {"кот|пёс", kDefaults | kCase, "ПЁС", kDoesNotFit},
    {"кот|пёс", kDefaults, "кот пёс", kDoesNotFit},
    {"[а-я]+", kDefaults, "ёлка", kFits},
    {"\\w+", kDefaults, "abc_1", kFits},
    {"\\w+", kDefaults, "абв", kDoesNotFit},
    {"a.b", kDefaults, "a\nb", kFits},
    {"a$", kDefaults, "a\n", kDoesNotFit},
    // The added group: back references move past it, comments are left alone.
    {"(a)\\1", kDefaults, "aa", kFits},
    {"(a)\\1", kDefaults, "ab", kDoesNotFit},
    {"(a)(b)(c)(d)(e)(f)(g)(h)\\8", kDefaults, "abcdefghh", kFits},
    {"(?#\\9)a", kDefaults, "a", kFits},
    {"(a)\\9", kDefaults, "aa",
     "Ошибка обработки регулярного выражения: Ссылка \"\\9\" не поддерживается."},
    // The author cannot reach out of the added group.
    {"a)|(b", kDefaults, "b",
     "Ошибка обработки регулярного выражения: Скобки расставлены неверно (позиция 2)"},
    {"(a", kDefaults, "a",
     "Ошибка обработки регулярного выражения: Ошибка расстановки скобок (позиция 1)"},
    {"ab\\", kDefaults, "ab",
     "Ошибка обработки регулярного выражения: Символ \\ недопустим в конце выражения "
     "(позиция 3)"},
    // "я" is 0xFF in the code page, where PCRE2 forgets the case partner of a first or last
    // required character.
    {"яблоко", kDefaults, "Яблоко", kFits},
    {"ярослав(ль)?", kDefaults, "Ярославль", kFits},
    {".*я", kDefaults, "Я", kFits},
    {"январь|февраль", kDefaults, "ЯНВАРЬ", kFits},
    {"Япония", kDefaults, "япония", kFits},
    {"[яю]", kDefaults, "Я", kFits},
    {"яблоко", kDefaults | kCase, "Яблоко", kDoesNotFit},
    {"(?i)япония", kDefaults | kCase, "Япония", kFits},
    {"(?-i)япония", kDefaults, "Япония", kDoesNotFit},
    // The answer's spaces.
    {"лев толстой", kDefaults, "  лев   толстой ", kFits},
    {"лев толстой", kDefaults, "лев толстой", kFits},
    {"лев толстой", kDefaults, " лев толстой", kFits},
    {"лев толстой", kDefaults, "лев толстой ", kFits},
    {"лев", kDefaults, "   лев", kFits},
    {"", kDefaults, "   ", kFits},
    {"лев толстой", kPreprocess, "лев толстой", kDoesNotFit},
    {"левтолстой", kPreprocess, "левтолстой", kFits},
    {" лев", 0, " лев", kFits},
    {"лев толстой", kPreprocess, "  лев   толстой ", kDoesNotFit},
    {"левтолстой", kPreprocess, " лев толстой ", kFits},
    {"лев толстой", kNormalize, "лев толстой ", kDoesNotFit},
    {"лев толстой ", kNormalize, "лев толстой ", kFits},
    {"лев\\tтолстой", kDefaults, "лев\tтолстой", kFits},  // only code 32 is prepared
};

TEST(TextPatternRegExpTest, Matching) {
  for (const TRegExpCase& c : kRegExpCases) {
    SCOPED_TRACE(fmt::format("«{}» settings {} answer «{}»", c.regExp, c.settings, c.answer));
    EXPECT_EQ(c.outcome, Outcome(*RegExp(Ansi(c.regExp), c.settings), Ansi(c.answer)));
  }
  EXPECT_EQ(0.5f, RegExp("a+", kDefaults, 0.5f)->Match("aaa"));
}

TEST(TextPatternRegExpTest, ACodeZeroNeverMatches) {
  EXPECT_EQ(kDoesNotFit, Outcome(*RegExp("a.", kDefaults), AnsiString("a\0", 2)));
  EXPECT_EQ(kDoesNotFit, Outcome(*RegExp(AnsiString("a\0|b", 4), kDefaults), "b"));
  // Such an expression is still compiled, so that its errors are reported.
  EXPECT_EQ("Ошибка обработки регулярного выражения: Ошибка расстановки скобок (позиция 1)",
            Outcome(*RegExp(AnsiString("(\0", 2), kDefaults), "b"));
  // ... also when the answer holds one.
  EXPECT_EQ("Ошибка обработки регулярного выражения: Ошибка расстановки скобок (позиция 1)",
            Outcome(*RegExp("(a", kDefaults), AnsiString("a\0", 2)));

  // Whatever the space settings and wherever the code 0 stands among spaces that need
  // preparing or not, an expression that fits every other answer does not fit.
  const AnsiString kWithCodeZero[] = {AnsiString("\0", 1),         AnsiString("\0a b", 4),
                                      AnsiString("a b\0", 4),      AnsiString(" a\0", 3),
                                      AnsiString("a  b \0 c ", 9), AnsiString("a\0  ", 4)};
  const unsigned kSettings[] = {0, kPreprocess, kNormalize, kDefaults};
  for (const unsigned settings : kSettings) {
    const auto anything = RegExp(".*", settings);
    for (const AnsiString& answer : kWithCodeZero) {
      SCOPED_TRACE(fmt::format("settings {} answer of {} characters", settings, answer.size()));
      EXPECT_EQ(kDoesNotFit, Outcome(*anything, answer));
      AnsiString without = answer;
      std::erase(without, '\0');
      EXPECT_EQ(kFits, Outcome(*anything, without));
    }
  }
}

// The prepared answer is exactly NormalizeSpaces (or RemoveChar of the space) of the typed one,
// also when a long answer is followed by shorter ones: an expression that spells out the
// prepared text fits, and one with a space more or less does not.
TEST(TextPatternRegExpTest, PreparedAnswersAreThoseOfTheTextUtilities) {
  auto spelled = [](const AnsiString& text) {
    AnsiString expression;
    for (const char c : text) {
      if (!std::isalnum(static_cast<unsigned char>(c))) expression += '\\';
      expression += c;
    }
    return expression;
  };
  const char* const kAnswers[] = {"  лев   толстой  и  пушкин ",
                                  "лев  толстой",
                                  " a\tb  c",
                                  "a b",
                                  "ab ",
                                  " a",
                                  "   ",
                                  "",
                                  "a"};
  for (const char* utf8 : kAnswers) {
    const AnsiString answer = Ansi(utf8);
    SCOPED_TRACE(fmt::format("«{}»", utf8));
    const AnsiString normalized = NormalizeSpaces(answer);
    const AnsiString removed = RemoveChar(answer, ' ');
    EXPECT_EQ(kFits, Outcome(*RegExp(spelled(normalized), kDefaults), answer));
    EXPECT_EQ(kFits, Outcome(*RegExp(spelled(removed), kPreprocess), answer));
    EXPECT_EQ(kFits, Outcome(*RegExp(spelled(answer), 0), answer));
    EXPECT_EQ(kDoesNotFit, Outcome(*RegExp(spelled(normalized + " "), kDefaults), answer));
    EXPECT_EQ(kDoesNotFit, Outcome(*RegExp(spelled(" " + removed), kPreprocess), answer));
  }
}

// Answers are read a word of eight characters at a time: a space or code 0 at any position, a
// run of spaces across two words, and the few characters after the last whole word all count.
TEST(TextPatternRegExpTest, SpacesAndCodeZeroAnywhereInTheAnswer) {
  // Each fits every answer of "x" and spaces once its spaces are prepared, and not as typed
  // where they need preparing.
  const auto normalized = RegExp("(x+( x+)*)?", kDefaults);
  const auto removed = RegExp("x*", kPreprocess);
  const auto anything = RegExp(".*", kDefaults);
  for (size_t length = 1; length <= 20; ++length)
    for (size_t first = 0; first < length; ++first)
      for (size_t second = first; second < length; ++second) {
        AnsiString answer(length, 'x');
        answer[first] = ' ';
        answer[second] = ' ';
        SCOPED_TRACE(fmt::format("«{}»", answer));
        EXPECT_EQ(kFits, Outcome(*normalized, answer));
        EXPECT_EQ(kFits, Outcome(*removed, answer));
        answer[second] = '\0';
        EXPECT_EQ(kDoesNotFit, Outcome(*anything, answer));
      }
}

// An answer on which the engine gives up is graded all the same: the pattern does not fit, so a
// composite goes on to its next pattern, and no English text of the engine reaches the student.
TEST(TextPatternRegExpTest, AnAnswerTheEngineGivesUpOnDoesNotFit) {
  const AnsiString nineteen = std::string(19, 'a') + "!";  // well inside the answer length
  const auto pattern = RegExp("(a+)+$", kCase);
  EXPECT_EQ(TRegExpMatchOutcome::Undecided, pattern->MatchOutcome(nineteen));
  EXPECT_EQ(kDoesNotFit, Outcome(*pattern, nineteen));
  EXPECT_EQ(kDoesNotFit, Outcome(*pattern, std::string(199, 'a') + "!"));
  // The compiled expression stays usable, and an answer it decides is told apart.
  EXPECT_EQ(TRegExpMatchOutcome::Fits, pattern->MatchOutcome("aaaa"));
  EXPECT_EQ(TRegExpMatchOutcome::DoesNotFit, pattern->MatchOutcome("aaa!"));

  TCompositeTextPattern composite;
  composite.Add(RegExp("(a+)+$", kCase));
  composite.Add(RegExp("a+!", kCase, 0.5f));
  EXPECT_EQ(0.5f, composite.Match(nineteen));
  EXPECT_EQ(1.0f, composite.Match("aaa"));
}

// The exporter's check asks whether a pattern hits the engine's limits on sample answers.
TEST(TextPatternRegExpTest, HitsMatchLimitOnASampleAnswer) {
  AnsiString sentence;
  while (sentence.size() < 200) sentence += Ansi("Пушкин родился в Москве в 1799 году; ");
  sentence.resize(200);
  const struct {
    const char* regExp;
    AnsiString sample;
    bool hits;
  } kCases[] = {
      {"(a+)+$", std::string(19, 'a') + "!", true},
      {"(a+)+$", std::string(12, 'a') + "!", false},
      {"(a|aa)*", std::string(60, 'a') + "!", true},
      {"(.*\\s)?(пушкин|лермонтов)(\\s.*)?", sentence, false},
      {".*а.*б.*в.*г.*", sentence, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.regExp);
    EXPECT_EQ(c.hits, RegExp(Ansi(c.regExp), kDefaults)->HitsMatchLimit(c.sample));
  }
  // An expression that does not compile fails as Match does.
  EXPECT_EQ("Ошибка обработки регулярного выражения: Ошибка расстановки скобок (позиция 1)",
            ErrorOf([] { RegExp("(a", kDefaults)->HitsMatchLimit("a"); }));
}

TEST(TextPatternRegExpTest, TheCompiledExpressionIsKeptUntilItsTextOrCaseChanges) {
  const auto pattern = RegExp(Ansi("кот"), kDefaults);
  EXPECT_FALSE(pattern->HasProcessor());
  EXPECT_EQ(kFits, Outcome(*pattern, Ansi("Кот")));
  EXPECT_TRUE(pattern->HasProcessor());
  pattern->SetQuality(0.5f);
  pattern->SetPreprocessSpaces(false);
  pattern->SetIsCaseSensitive(false);  // unchanged
  pattern->SetRegExp(Ansi("кот"));     // unchanged
  EXPECT_TRUE(pattern->HasProcessor());

  pattern->SetIsCaseSensitive(true);
  EXPECT_FALSE(pattern->HasProcessor());
  EXPECT_EQ(kDoesNotFit, Outcome(*pattern, Ansi("Кот")));
  pattern->SetRegExp(Ansi("Кот"));
  EXPECT_FALSE(pattern->HasProcessor());
  EXPECT_EQ(kFits, Outcome(*pattern, Ansi("Кот")));
  EXPECT_EQ(1, pattern->ReplaceText(Ansi("КОТ"), Ansi("пёс")));
  EXPECT_FALSE(pattern->HasProcessor());
  EXPECT_EQ(Ansi("пёс"), pattern->GetCriterionText());
  EXPECT_EQ(kFits, Outcome(*pattern, Ansi("пёс")));

  // A failed compilation keeps nothing; the next Match tries again.
  pattern->SetRegExp("(");
  EXPECT_NE(kDoesNotFit, Outcome(*pattern, "("));
  EXPECT_FALSE(pattern->HasProcessor());

  // A copy compiles on its own first use.
  pattern->SetRegExp("x");
  EXPECT_EQ(kFits, Outcome(*pattern, "x"));
  const auto copy = Clone(*pattern);
  EXPECT_FALSE(copy->HasProcessor());
}

TEST(TextPatternRegExpTest, SettersAndDefaults) {
  TRegExpTextPattern pattern;
  EXPECT_EQ("RegExpTextPattern.SetQuality: Invalid argument: \"1.25\".",
            ErrorOf([&] { pattern.SetQuality(1.25f); }));
  EXPECT_EQ("RegExpTextPattern.SetQuality: Invalid argument: \"-1\".",
            ErrorOf([&] { pattern.SetQuality(-1.0f); }));
  EXPECT_EQ(0.0f, pattern.Quality());
  EXPECT_FALSE(pattern.HasDefaultSettings());

  pattern.SetRegExp("a+");
  pattern.SetIsCaseSensitive(true);
  pattern.SetDefaults();
  EXPECT_EQ("a+", pattern.RegExp());
  EXPECT_EQ(1.0f, pattern.Quality());
  EXPECT_TRUE(pattern.IsCaseSensitive());
  EXPECT_TRUE(pattern.PreprocessSpaces());
  EXPECT_TRUE(pattern.NormalizeSentence());
  EXPECT_FALSE(pattern.HasDefaultSettings());
  pattern.SetIsCaseSensitive(false);
  EXPECT_TRUE(pattern.HasDefaultSettings());
  pattern.SetNormalizeSentence(false);
  EXPECT_FALSE(pattern.HasDefaultSettings());
}

TEST(TextPatternRegExpTest, RecordLayoutRoundTripAndOldFormats) {
  const auto pattern = RegExp(Ansi("пёс|кот"), kCase | kPreprocess, 0.5f);
  const std::string record = RecordOf(*pattern);
  EXPECT_EQ(BuildRecord("RegExpTextPattern",
                        [](TBagWriter& writer) {
                          writer.WriteFormat(1);
                          writer.WriteFormat(2);
                          writer.WriteString(Ansi("пёс|кот"), "RegExp");
                          writer.WriteSingle(0.5f, "Quality");
                          writer.WriteBoolean(true, "IsCaseSensitive");
                          writer.WriteBoolean(true, "PreprocessSpaces");
                          writer.WriteBoolean(false, "NormalizeSentence");
                        }),
            record);
  TRegExpTextPattern loaded;
  LoadRecord(record, loaded);
  EXPECT_EQ(record, RecordOf(loaded));

  // Formats 0 and 1 end after Quality.
  for (const uint16_t format : {0, 1}) {
    SCOPED_TRACE(format);
    const auto old = RegExp("x", kCase | kPreprocess);
    LoadRecord(BuildRecord("RegExpTextPattern",
                           [&](TBagWriter& writer) {
                             writer.WriteFormat(1);
                             writer.WriteFormat(format);
                             writer.WriteString("a+", "RegExp");
                             writer.WriteSingle(0.75f, "Quality");
                           }),
               *old);
    EXPECT_EQ("a+", old->RegExp());
    EXPECT_EQ(0.75f, old->Quality());
    EXPECT_FALSE(old->IsCaseSensitive());
    EXPECT_FALSE(old->PreprocessSpaces());
    EXPECT_TRUE(old->NormalizeSentence());
  }

  TRegExpTextPattern target;
  EXPECT_EQ("RegExpTextPattern.SetQuality: Invalid argument: \"3\".", ErrorOf([&] {
              LoadRecord(BuildRecord("RegExpTextPattern",
                                     [](TBagWriter& writer) {
                                       writer.WriteFormat(1);
                                       writer.WriteFormat(1);
                                       writer.WriteString("a", "RegExp");
                                       writer.WriteSingle(3.0f, "Quality");
                                     }),
                         target);
            }));
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] {
              LoadRecord(BuildRecord("RegExpTextPattern",
                                     [](TBagWriter& writer) {
                                       writer.WriteFormat(1);
                                       writer.WriteFormat(3);
                                     }),
                         target);
            }));
}

TEST(TextPatternRegExpTest, TheProcessorIsMadeByNameAndCompiledOnce) {
  const auto processor = CreateRegistered<TAbstractRegExpProcessor>("RegExpProcessor");
  ASSERT_TRUE(processor != nullptr);
  EXPECT_TRUE(Is<TRegExpProcessor>(*processor));
  EXPECT_THAT(ErrorOf([&] { processor->Exec("a"); }),
              StartsWith("Assertion failure: no expression is compiled"));
  processor->Compile("\\A(a+)\\Z", true, 2, 4);
  EXPECT_TRUE(processor->Exec("aa"));
  EXPECT_FALSE(processor->Exec("A"));
  EXPECT_THAT(ErrorOf([&] { processor->Compile("b", true, 1, 1); }),
              StartsWith("Assertion failure: the expression is compiled already"));
}

// Grading calls the processor's engine straight: on inputs without a code 0 it must decide as
// ExecOutcome does, a limit included, and there is none to call when the expression holds a
// code 0 (which ExecOutcome answers without matching).
TEST(TextPatternRegExpTest, TheDirectEngineDecidesAsTheProcessor) {
  TRegExpProcessor processor;
  EXPECT_EQ(nullptr, processor.DirectEngine());
  processor.Compile("\\A((a+)+$)\\Z", false, 6, 4);
  TRegExpEngine* const engine = processor.DirectEngine();
  ASSERT_NE(nullptr, engine);
  const struct {
    AnsiString input;
    TRegExpOutcome engine;
    TRegExpExecOutcome processor;
  } kCases[] = {
      {"aaA", TRegExpOutcome::Match, TRegExpExecOutcome::Match},
      {"aab", TRegExpOutcome::NoMatch, TRegExpExecOutcome::NoMatch},
      {"", TRegExpOutcome::NoMatch, TRegExpExecOutcome::NoMatch},
      {std::string(19, 'a') + "!", TRegExpOutcome::MatchLimit, TRegExpExecOutcome::Undecided},
  };
  // Twice over, so that the JIT has taken over (from the second match) for the second round.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : kCases) {
      SCOPED_TRACE(fmt::format("round {} input «{}»", round, c.input));
      EXPECT_EQ(c.processor, processor.ExecOutcome(c.input));
      EXPECT_EQ(c.engine, engine->Match(c.input));
    }

  TRegExpProcessor withCodeZero;
  withCodeZero.Compile(AnsiString("\\A(a|\0)\\Z", 9), false, 3, 4);
  EXPECT_EQ(nullptr, withCodeZero.DirectEngine());
  EXPECT_EQ(TRegExpExecOutcome::NoMatch, withCodeZero.ExecOutcome("a"));
}

}  // namespace
}  // namespace kv
