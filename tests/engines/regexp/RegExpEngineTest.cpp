#include "engines/regexp/RegExpEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engines/regexp/RegExpTranslator.h"
#include "persist/Cp1251.h"
#include "persist/TextUtils.h"

namespace kv {
namespace {

constexpr const char* kMatch = "+";
constexpr const char* kNoMatch = "-";

// The author's expression as the text-input question compiles it: anchored to the whole answer
// through one added group, with the back references shifted past that group.
AnsiString Wrapped(const AnsiString& author) {
  return "\\A(" + ShiftRegexBackReferences(author) + ")\\Z";
}

// kMatch, kNoMatch or the error text.
std::string Outcome(std::string_view patternUtf8, bool caseSensitive, std::string_view inputUtf8) {
  const AnsiString author = Cp1251::FromUtf8(patternUtf8);
  try {
    TRegExpEngine engine(Wrapped(author), caseSensitive, static_cast<int>(author.size()), 4);
    return engine.Exec(Cp1251::FromUtf8(inputUtf8)) ? kMatch : kNoMatch;
  } catch (const ERegExpError& e) {
    return e.what();
  }
}

struct TCase {
  const char* pattern;  // the author's expression, UTF-8
  bool caseSensitive;
  const char* input;    // UTF-8
  const char* outcome;  // kMatch, kNoMatch or the whole error message
};

constexpr bool kCs = true;   // case-sensitive
constexpr bool kCi = false;  // case-free

const TCase kCases[] = {
    // Syntax, and the anchoring to the whole input.
    {R"(кот|пёс)", kCi, "ПЁС", kMatch},
    {R"(кот|пёс)", kCs, "Пёс", kNoMatch},
    {R"(кот|пёс)", kCi, "кот пёс", kNoMatch},
    {R"((ab)+c)", kCs, "ababc", kMatch},
    {R"(a{2,3})", kCs, "aaaa", kNoMatch},
    {R"(a{2,3}?)", kCs, "aaa", kMatch},
    {R"(a{2,})", kCs, "aaaaa", kMatch},
    {R"(a{2})", kCs, "a", kNoMatch},
    {R"(a{x)", kCs, "a{x", kMatch},
    {R"(a{,2})", kCs, "a{,2}", kMatch},
    {R"([]a]+)", kCs, "]a]", kMatch},
    {R"([\]\-\\]+)", kCs, "]-\\", kMatch},
    {R"([\d-z]+)", kCs, "5-z", kMatch},
    {R"((a?){2}b)", kCs, "ab", kMatch},
    {R"((?:ab)+)", kCs, "abab", kMatch},
    {R"((*FAIL))", kCs, "", "Отсутствует аргумент повторителя (позиция 2)"},
    // "." also matches line breaks unless s is off.
    {R"(a.c)", kCs, "a\nc", kMatch},
    {R"((?-s)a.c)", kCs, "a\nc", kNoMatch},
    {R"((?-s)a.c)", kCs, "a\rc", kNoMatch},
    {R"((?-s)a.c)", kCs, "abc", kMatch},
    // "^", "$", \A and \Z only at the ends of the whole input, unless m is on.
    {R"(abc$)", kCs, "abc\n", kNoMatch},
    {R"(abc)", kCs, "abc\n", kNoMatch},
    {R"(a$\n^b)", kCs, "a\nb", kNoMatch},
    {R"((?m)a$\n^b)", kCs, "a\nb", kMatch},
    {R"((?m)a$\r\n^b)", kCs, "a\r\nb", kMatch},
    {R"(\Aa\Z)", kCs, "a", kMatch},
    {R"(^?a)", kCs, "a", kMatch},
    // \w, \s and \b keep to their ASCII sets.
    {R"(\w+)", kCs, "azAZ09_", kMatch},
    {R"(\w)", kCs, "ж", kNoMatch},
    {R"(\W)", kCs, "ж", kMatch},
    {R"(\s+)", kCs, " \t\n\r\f", kMatch},
    {R"(\s)", kCs, "\v", kNoMatch},
    {R"([\s])", kCs, "\v", kNoMatch},
    {R"(\S)", kCs, "\v", kMatch},
    {R"(a\b.)", kCs, "a-", kMatch},
    {R"(a\b.)", kCs, "ab", kNoMatch},
    // Case-free matching covers the Cyrillic letters of the code page.
    {R"(ёжик)", kCi, "ЁЖИК", kMatch},
    {R"(Ёлка)", kCs, "ёлка", kNoMatch},
    {R"(ўсё)", kCi, "ЎСЁ", kMatch},
    {R"([а-я]+)", kCi, "ЁЛКА", kMatch},
    // The ranges а-я and А-Я take in ё and Ё unless r is off; partial ranges do not.
    {R"([а-я]+)", kCs, "ёлка", kMatch},
    {R"([А-Я]+)", kCs, "ЁЛКА", kMatch},
    {R"([А-я]+)", kCs, "Ёё", kMatch},
    {R"([^а-я])", kCs, "ё", kNoMatch},
    {R"([б-я])", kCs, "ё", kNoMatch},
    {R"((?-r)[а-я])", kCs, "ё", kNoMatch},
    {R"((?-r)[а-я](?r)[а-я])", kCs, "аё", kMatch},
    // Escapes: 1251 codes, control characters, and any other character for itself.
    {R"(\xE0\x{e1})", kCs, "аб", kMatch},
    {R"(\t\e)", kCs, "\t\x1B", kMatch},
    {R"(\z\0\Q)", kCs, "z0Q", kMatch},
    // Back references (the wrapping group is taken into account).
    {R"((a)\1)", kCs, "aa", kMatch},
    {R"((a)\1)", kCs, "ab", kNoMatch},
    {R"((а)\1)", kCi, "аА", kMatch},
    {R"((a)(b)\2\1)", kCs, "abba", kMatch},
    {R"(x|\5)", kCs, "x", kMatch},
    {R"(x|\5)", kCs, "", kNoMatch},
    // Comments are invisible, whatever they hold.
    {R"(a(?#comment)b)", kCs, "ab", kMatch},
    {R"(a(?#(\1)b)", kCs, "ab", kMatch},
    {R"(a(?#c)*)", kCs, "aaa", kMatch},
    // Modifiers hold up to the end of their group, later alternatives included.
    {R"((?i)абв)", kCs, "АБВ", kMatch},
    {R"(a(?i)b)", kCs, "aB", kMatch},
    {R"(a(?i)b)", kCs, "AB", kNoMatch},
    {R"((?I)a)", kCs, "A", kMatch},
    {R"((?-i)a)", kCi, "A", kNoMatch},
    {R"(((?i)a)b)", kCs, "Ab", kMatch},
    {R"(((?i)a)b)", kCs, "AB", kNoMatch},
    {R"((a(?i)b|c))", kCs, "C", kMatch},
    {R"((?i:a)b)", kCs, "Ab", kMatch},
    {R"((?i:a)b)", kCs, "AB", kNoMatch},
    {"(?x) a\tb # comment\n c", kCs, "abc", kMatch},
    {R"((?x)a\ b[ ]c)", kCs, "a b c", kMatch},
    {R"((?x)a#b)", kCs, "a", kMatch},
    // Errors, at their position in the author's text.
    {R"(a)b)", kCs, "", "Скобки расставлены неверно (позиция 2)"},
    {R"((a)", kCs, "", "Ошибка расстановки скобок (позиция 1)"},
    {R"(a(b(c))", kCs, "", "Ошибка расстановки скобок (позиция 2)"},
    {R"((?i)", kCs, "", "Ошибка расстановки скобок (позиция 1)"},
    {R"(a**)", kCs, "", "Вложенность повторителей *, + и ? не допускается (позиция 3)"},
    {R"(a+?+)", kCs, "", "Вложенность повторителей *, + и ? не допускается (позиция 4)"},
    {R"(a?+)", kCs, "", "Вложенность повторителей *, + и ? не допускается (позиция 3)"},
    {R"(a{2}*)", kCs, "", "Вложенность повторителей *, + и ? не допускается (позиция 5)"},
    {R"(a*{2})", kCs, "", "Вложенность повторителей *, + и ? не допускается (позиция 3)"},
    {R"(()*)", kCs, "", "Ошибочный аргумент повторителя * или + (позиция 3)"},
    {R"((a|)+)", kCs, "", "Ошибочный аргумент повторителя * или + (позиция 5)"},
    {R"((a*)*)", kCs, "", "Ошибочный аргумент повторителя * или + (позиция 5)"},
    {R"(x^*)", kCs, "", "Ошибочный аргумент повторителя * или + (позиция 3)"},
    {R"((a?){2,})", kCs, "", "Ошибочный аргумент повторителя * или + (позиция 5)"},
    {R"(*a)", kCs, "", "Отсутствует аргумент повторителя (позиция 1)"},
    {R"(a|+b)", kCs, "", "Отсутствует аргумент повторителя (позиция 3)"},
    {R"((?i)*)", kCs, "", "Отсутствует аргумент повторителя (позиция 5)"},
    {R"({2})", kCs, "", "Отсутствует аргумент повторителя (позиция 1)"},
    {R"(\x4g)", kCs, "", "Ошибка в записи шестнадцатеричного числа (позиция 4)"},
    {R"(a\x)", kCs, "", "Ошибка в записи шестнадцатеричного числа (позиция 3)"},
    {R"(\x{})", kCs, "", "Ошибка в записи шестнадцатеричного числа (позиция 4)"},
    {R"(\x{100})", kCs, "", "Ошибка в записи шестнадцатеричного числа (позиция 4)"},
    {R"(\x{41)", kCs, "", "Ошибка в записи шестнадцатеричного числа (позиция 5)"},
    {R"([z-a])", kCs, "", "Ошибочный диапазон (позиция 4)"},
    {R"([a-\d])", kCs, "", "Ошибочный диапазон (позиция 4)"},
    {R"(a\)", kCs, "", "Символ \\ недопустим в конце выражения (позиция 2)"},
    {R"([a\)", kCs, "", "Символ \\ недопустим в конце выражения (позиция 3)"},
    {R"([abc)", kCs, "", "Ошибка расстановки квадратных скобок (позиция 1)"},
    {R"(x[])", kCs, "", "Ошибка расстановки квадратных скобок (позиция 2)"},
    {R"(a{70000})", kCs, "", "Число слишком велико (позиция 3)"},
    {R"(a{1,70000})", kCs, "", "Число слишком велико (позиция 5)"},
    {R"(a{3,2})", kCs, "", "В повторителе {n,m} n не должно превосходить m (позиция 2)"},
    {R"(a(?#b)", kCs, "", "Незавершенный комментарий (позиция 2)"},
    {R"((?q)a)", kCs, "", "Недопустимый модификатор (позиция 3)"},
    {R"((?=a))", kCs, "", "Недопустимый модификатор (позиция 3)"},
    {R"((?<n>a))", kCs, "", "Недопустимый модификатор (позиция 3)"},
    {R"((?i--s))", kCs, "", "Недопустимый модификатор (позиция 5)"},
    {R"(((a{100}){100}){100})", kCs, "", "Слишком длинное выражение (позиция 20)"},
};

TEST(RegExpEngineTest, MatchesAndCompileErrors) {
  for (const TCase& c : kCases)
    EXPECT_EQ(c.outcome, Outcome(c.pattern, c.caseSensitive, c.input))
        << c.pattern << " on \"" << c.input << "\"";
}

TEST(RegExpEngineTest, NestingIsLimitedWithAPosition) {
  auto nested = [](int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); };
  EXPECT_EQ(kMatch, Outcome(nested(249), kCs, "a"));
  EXPECT_EQ("Слишком много скобок (позиция 250)", Outcome(nested(250), kCs, "a"));
}

// An expression compiled as written (no prefix) is placed in its own coordinates.
TEST(RegExpEngineTest, ExpressionWithoutPrefix) {
  struct Case {
    const char* expression;
    const char* error;
  };
  const Case cases[] = {
      {"", "Не задано выражение (позиция 1)"},
      {"ab)", "Скобки расставлены неверно (позиция 3)"},
      {"(a", "Ошибка расстановки скобок (позиция 1)"},
      {"a\\", "Символ \\ недопустим в конце выражения (позиция 2)"},
  };
  for (const Case& c : cases) {
    const std::string_view expression = c.expression;
    try {
      TRegExpEngine engine(expression, true, static_cast<int>(expression.size()), 1);
      ADD_FAILURE() << "compiled: " << c.expression;
    } catch (const ERegExpError& e) {
      EXPECT_STREQ(c.error, e.what());
    }
  }
  TRegExpEngine search("b+", true, 2, 1);
  EXPECT_TRUE(search.Exec("abbc"));
  EXPECT_FALSE(search.Exec("ac"));
}

TEST(RegExpEngineTest, CodeZeroIsAnOrdinaryCharacter) {
  using namespace std::literals;
  const AnsiString author = "a\0b"s;
  TRegExpEngine engine(Wrapped(author), true, 3, 4);
  EXPECT_TRUE(engine.Exec("a\0b"sv));
  EXPECT_FALSE(engine.Exec("a"sv));
  EXPECT_FALSE(engine.Exec("ab"sv));

  TRegExpEngine any(Wrapped("a.b"), true, 3, 4);
  EXPECT_TRUE(any.Exec("a\0b"sv));
}

constexpr TRegExpEngine::TJit kBothEngines[] = {TRegExpEngine::TJit::FromStart,
                                                TRegExpEngine::TJit::Never};

const char* EngineName(TRegExpEngine::TJit jit) {
  return jit == TRegExpEngine::TJit::Never ? "interpreter" : "JIT";
}

// Every letter pair of the code page (Latin, Cyrillic with Ё/ё, and the other Cyrillic letters),
// in both directions, wherever PCRE2 treats a letter on its own: the first character, the last
// required one, one after a wildcard, a repeated one, a one-member class, an escape, and a
// case-free modifier in a case-sensitive expression. The case-sensitive twin of each case must
// not match, so the table cannot pass on an engine that ignores case altogether.
TEST(RegExpEngineTest, EveryLetterPairMatchesCaseFreeInEveryPosition) {
  // "X" stands for the letter in the expression, "Y" for its partner in the input.
  struct TPlace {
    const char* pattern;
    const char* input;
    bool caseSensitive;  // the expression's start; "(?i)" in it switches case off
  };
  const TPlace kPlaces[] = {
      {"X", "Y", false},        {"X00", "Y00", false},     {"00X", "00Y", false},
      {".*X", "Y", false},      {"0.*X0", "0abY0", false}, {"X+0", "YY0", false},
      {"X(00)?", "Y00", false}, {"(0|X)X", "YY", false},   {"[X]0", "Y0", false},
      {"\\xHH0", "Y0", false},  {"(?i)X0", "Y0", true},    {"0(?i:X)", "0Y", true},
      {"(X)\\1", "YY", false},  {"X{2}", "YY", false},     {"0[^X]", "0Y", false},
  };
  int pairs = 0;
  for (int code = 0; code < 256; ++code) {
    const auto lower = static_cast<unsigned char>(code);
    const unsigned char upper = Cp1251::UpperChar(lower);
    if (upper == lower) continue;
    ++pairs;
    ASSERT_EQ(lower, Cp1251::LowerChar(upper));
    for (const auto& letters : {std::pair{lower, upper}, std::pair{upper, lower}}) {
      // Plain names, not structured bindings: the lambda below captures them (clang 14 refuses
      // to capture a binding).
      const unsigned char x = letters.first;
      const unsigned char y = letters.second;
      for (const TPlace& place : kPlaces) {
        auto fill = [&](std::string text) {
          for (char& c : text)
            c = c == 'X' ? static_cast<char>(x) : c == 'Y' ? static_cast<char>(y) : c;
          return text;
        };
        std::string pattern = place.pattern;
        if (const size_t hex = pattern.find("HH"); hex != std::string::npos)
          pattern.replace(hex, 2, fmt::format("{:02X}", x));
        const AnsiString author = fill(pattern);
        const AnsiString input = fill(place.input);
        const bool negated = std::string_view(place.pattern).find("[^") != std::string_view::npos;
        for (const TRegExpEngine::TJit jit : kBothEngines) {
          SCOPED_TRACE(fmt::format("{} pattern «{}» input «{}» ({:02X} against {:02X})",
                                   EngineName(jit), Cp1251::ToUtf8(author), Cp1251::ToUtf8(input),
                                   x, y));
          TRegExpEngine caseFree(Wrapped(author), place.caseSensitive,
                                 static_cast<int>(author.size()), 4, jit);
          EXPECT_EQ(!negated, caseFree.Exec(input));
          // The same expression with case on everywhere.
          AnsiString strict = author;
          if (const size_t i = strict.find("(?i"); i != std::string::npos) strict.erase(i + 2, 1);
          TRegExpEngine caseSensitive(Wrapped(strict), true, static_cast<int>(strict.size()), 4,
                                      jit);
          EXPECT_EQ(negated, caseSensitive.Exec(input)) << Cp1251::ToUtf8(strict);
        }
      }
    }
  }
  EXPECT_EQ(26 + 33 + 14, pairs);  // Latin, Russian, the other Cyrillic letters
}

// The JIT, where there is one, and the interpreter agree on every case of the table above.
TEST(RegExpEngineTest, JitAndInterpreterAgree) {
  if (!TRegExpEngine::JitAvailable()) GTEST_SKIP() << "PCRE2 without a JIT";
  for (const TCase& c : kCases) {
    const AnsiString author = Cp1251::FromUtf8(c.pattern);
    if (std::string_view(c.outcome).size() > 1) continue;  // compile errors
    TRegExpEngine jit(Wrapped(author), c.caseSensitive, static_cast<int>(author.size()), 4,
                      TRegExpEngine::TJit::FromStart);
    TRegExpEngine interpreter(Wrapped(author), c.caseSensitive, static_cast<int>(author.size()), 4,
                              TRegExpEngine::TJit::Never);
    EXPECT_TRUE(jit.UsesJit()) << c.pattern;
    EXPECT_FALSE(interpreter.UsesJit()) << c.pattern;
    const AnsiString input = Cp1251::FromUtf8(c.input);
    EXPECT_EQ(interpreter.Match(input), jit.Match(input)) << c.pattern;
    EXPECT_EQ(c.outcome == std::string_view(kMatch), jit.Exec(input)) << c.pattern;
  }
}

// By default the first match runs on the interpreter and the second moves to the JIT.
TEST(RegExpEngineTest, TheJitTakesOverFromTheSecondMatch) {
  TRegExpEngine lazy(Wrapped(Cp1251::FromUtf8("я+")), false, 2, 4);
  EXPECT_FALSE(lazy.UsesJit());
  EXPECT_TRUE(lazy.Exec(Cp1251::FromUtf8("Яя")));
  EXPECT_FALSE(lazy.UsesJit());
  EXPECT_TRUE(lazy.Exec(Cp1251::FromUtf8("ЯЯ")));
  EXPECT_EQ(TRegExpEngine::JitAvailable(), lazy.UsesJit());
  EXPECT_FALSE(lazy.Exec(Cp1251::FromUtf8("Яю")));

  TRegExpEngine never(Wrapped("a+"), true, 2, 4, TRegExpEngine::TJit::Never);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(never.Exec("aa"));
  EXPECT_FALSE(never.UsesJit());
}

TEST(RegExpEngineTest, CatastrophicBacktrackingIsReportedAsTheLimit) {
  // Nineteen "a" and a "!", well inside the answer length limit, exhaust the match limit.
  for (const TRegExpEngine::TJit jit : kBothEngines) {
    SCOPED_TRACE(EngineName(jit));
    TRegExpEngine engine(Wrapped("(a+)+$"), true, 6, 4, jit);
    EXPECT_EQ(TRegExpOutcome::MatchLimit, engine.Match(std::string(19, 'a') + "!"));
    EXPECT_EQ(TRegExpOutcome::MatchLimit, engine.Match(std::string(199, 'a') + "!"));
    EXPECT_EQ(TRegExpOutcome::NoMatch, engine.Match(std::string(12, 'a') + "!"));
    EXPECT_EQ(TRegExpOutcome::Match, engine.Match(std::string(199, 'a')));
    EXPECT_FALSE(IsDecided(TRegExpOutcome::MatchLimit));
  }
}

TEST(RegExpEngineTest, CatastrophicBacktrackingFailsInsteadOfHanging) {
  TRegExpEngine engine(Wrapped("(a+)+$"), true, 6, 4);
  const std::string input = std::string(40, 'a') + "!";
  try {
    engine.Exec(input);
    ADD_FAILURE() << "matched";
  } catch (const ERegExpError& e) {
    EXPECT_STREQ(
        "Regular expression match limit exceeded: the expression backtracks too much on this "
        "input.",
        e.what());
  }
  // The engine stays usable.
  EXPECT_TRUE(engine.Exec("aaa"));
}

TEST(RegExpEngineTest, DeepBacktrackingFailsOnTheDepthLimit) {
  // On the JIT this input overruns the JIT's stack, and the interpreter decides.
  TRegExpEngine engine(Wrapped("(a|b)*"), true, 6, 4);
  EXPECT_EQ(TRegExpOutcome::DepthLimit, engine.Match(std::string(30'000, 'a')));
  try {
    engine.Exec(std::string(30'000, 'a'));
    ADD_FAILURE() << "matched";
  } catch (const ERegExpError& e) {
    EXPECT_STREQ(
        "Regular expression depth limit exceeded: the expression nests backtracking too deeply "
        "on this input.",
        e.what());
  }
}

// The heaviest ordinary patterns we know on answers of the longest allowed length (200
// characters) must stay well inside the limits.
TEST(RegExpEngineTest, OrdinaryPatternsStayWithinTheLimits) {
  std::string numbers;
  while (numbers.size() < 200) numbers += "1234567890 12,5 m 3.75 ";
  numbers.resize(200);
  AnsiString sentence;
  while (sentence.size() < 200)
    sentence += Cp1251::FromUtf8(
        "Александр Сергеевич Пушкин родился в Москве в 1799 году, а кот учёного ходил по цепи "
        "кругом; ");
  sentence.resize(200);
  struct Case {
    const char* pattern;
    const AnsiString& input;
    bool matches;
  };
  const Case cases[] = {
      {R"((\d+[.,]?\d*\s*)*)", numbers, false},      // ambiguous digit runs: ~350,000 steps
      {R"(((пушкин|кот|а|в)|.)*)", sentence, true},  // a group per character: depth ~400
      {R"(.*а.*б.*в.*г.*)", sentence, false},
      {R"((.*\s)?(пушкин|лермонтов)(\s.*)?)", sentence, true},
  };
  for (const Case& c : cases) {
    const AnsiString author = Cp1251::FromUtf8(c.pattern);
    for (const TRegExpEngine::TJit jit : kBothEngines) {
      TRegExpEngine engine(Wrapped(author), false, static_cast<int>(author.size()), 4, jit);
      EXPECT_NO_THROW(EXPECT_EQ(c.matches, engine.Exec(c.input)) << c.pattern) << c.pattern;
    }
  }
}

// Greediness does not change whether an anchored expression matches, so (?g) shows only in the
// translation: with g off every repeater is lazy, one written lazy too.
TEST(RegExpEngineTest, GreedinessModifierMakesRepeatersLazy) {
  const AnsiString on = "a*b+?c{2}(?g)d?";
  const AnsiString off = "(?-g)" + on;
  EXPECT_EQ("a*?b+?c{2}?d?",
            TranslateRegExp(off, TAuthorRegion{static_cast<int>(off.size()), 1}, false).pattern);
  EXPECT_EQ("a*b+?c{2}d?",
            TranslateRegExp(on, TAuthorRegion{static_cast<int>(on.size()), 1}, false).pattern);
}

// Case-free, a literal "я" is written as "Я" (PCRE2 finds the case partner of 0xDF, not of 0xFF
// where it looks for a first or required character); range ends and case-sensitive parts stay.
TEST(RegExpEngineTest, CaseFreeSmallYaIsWrittenAsCapitalYa) {
  const struct {
    const char* author;
    bool caseless;
    const char* translated;
  } kTranslations[] = {
      {R"(яЯ[я][ю-я]\xFF)", true, R"(ЯЯ[Я][ю-я]Я)"},
      {R"(яЯ[я][ю-я]\xFF)", false, R"(яЯ[я][ю-я]я)"},
      {R"(я(?-i)я(?i:я)я)", true, R"(Я(?-i)я(?i:Я)я)"},
      {R"(я(?i)я|я)", false, R"(я(?i)Я|Я)"},
  };
  for (const auto& c : kTranslations) {
    const AnsiString author = Cp1251::FromUtf8(c.author);
    EXPECT_EQ(Cp1251::FromUtf8(c.translated),
              TranslateRegExp(author, TAuthorRegion{static_cast<int>(author.size()), 1}, c.caseless)
                  .pattern)
        << c.author;
  }
}

}  // namespace
}  // namespace kv
