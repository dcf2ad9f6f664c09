/*
 * Tests label expressions at three levels: the tokenizer, the engine that parses and evaluates,
 * and TLabelExpression, which adds a length limit, saving and a text parsed only when it is first
 * evaluated. Most cases go through Matches, which turns UTF-8 literals into Windows-1251 and
 * evaluates them against a TListProvider. ErrorOf turns failures into text so that messages can be
 * compared. Recursion limits are tried both with huge input and with a thread whose stack is too
 * small from the start.
 */
#include "model/LabelExpression.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../persist/BagTestBytes.h"
#include "model/LabelExpressionEngine.h"
#include "model/LabelExpressionTokenizer.h"
#include "model/LabelProvider.h"
#include "model/Question.h"
#include "model/QuestionState.h"
#include "persist/Cp1251.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/StackDepth.h"

namespace kv {
namespace {

using bagtest::Bytes;

// Labels given in UTF-8 and held, as in the model, in Windows-1251.
class TListProvider : public TLabelProvider {
 public:
  TListProvider(std::initializer_list<std::string_view> labels) {
    for (std::string_view label : labels) labels_.push_back(Cp1251::FromUtf8(label));
  }
  int Count() const override { return static_cast<int>(labels_.size()); }
  // The checked at() makes a bad index throw; a negative one becomes a huge size_t and is caught
  // the same way.
  AnsiString Get(int index) const override { return labels_.at(static_cast<size_t>(index)); }

 private:
  TStrings labels_;
};

// SetText accepts any text, so a syntax or length error comes out of the call to Matches, not
// before it.
bool Matches(std::string_view expression, const TLabelProvider& labels) {
  TLabelExpression e;
  e.SetText(Cp1251::FromUtf8(expression));
  return e.Matches(labels);
}

// The message of the error `action` raises, or "no error"; `parseError` tells whether it was an
// EParseError.
std::string ErrorOf(const std::function<void()>& action, bool* parseError = nullptr) {
  // Handlers are tried in order, so the narrower EParseError stands before Exception. When nothing
  // is thrown, `parseError` keeps the caller's value.
  try {
    action();
  } catch (const EParseError& e) {
    if (parseError != nullptr) *parseError = true;
    return e.what();
  } catch (const Exception& e) {
    if (parseError != nullptr) *parseError = false;
    return e.what();
  }
  return "no error";
}

TEST(LabelTokenizerTest, CutsAtSpacesParenthesesAndOperators) {
  using labels::TTokenKind;
  const std::string text = "  ALG-HARD|(x\ty) ";
  labels::TLabelTokenizer tokens(text);
  std::vector<std::string> seen;
  for (; !tokens.AtEnd(); tokens.Next()) {
    switch (tokens.Current()->Kind()) {
      case TTokenKind::Text:
        // The cast is valid only because Kind() has just said Text; the other kinds are recorded
        // by a marker of their own.
        seen.push_back(static_cast<const labels::TTextToken*>(tokens.Current())->Text());
        break;
      case TTokenKind::OpeningParenthesis: seen.push_back("<(>"); break;
      case TTokenKind::ClosingParenthesis: seen.push_back("<)>"); break;
      case TTokenKind::Or: seen.push_back("<|>"); break;
      case TTokenKind::Not: seen.push_back("<->"); break;
    }
  }
  EXPECT_EQ((std::vector<std::string>{"ALG", "<->", "HARD", "<|>", "<(>", "x\ty", "<)>"}), seen);
  // Positions count from 1 and end one past the text: 18 for these 17 characters.
  EXPECT_EQ(text.size() + 1, tokens.Position());
}

// The provider is held by value and built from the inner braces; an empty pair means a question
// with no labels.
struct TEvaluationCase {
  std::string_view expression;
  TListProvider labels;
  bool matches;
};

TEST(LabelExpressionTest, EvaluatesWithNotTightestThenAndThenOr) {
  // A word holds when at least one label fits it, so "*" fails without labels, while "-A -B" holds
  // without them. As AND binds tighter than OR, "A | B C" with only B fails: A is absent, and B
  // lacks its C. "ALG-HARD" reads as ALG and not HARD, so a label spelled "ALG-HARD" does not
  // satisfy it.
  const TEvaluationCase cases[] = {
      // Words are patterns; letter case does not count, Cyrillic included.
      {"ALG*", {"Algebra"}, true},
      {"ALG*", {"GeomAlg"}, false},
      {"алг*", {"АЛГЕБРА"}, true},
      {"AL?EBRA", {"algebra"}, true},
      {"*?A", {"BAA"}, false},
      {"*?A", {"BA"}, true},
      {"*", {"X"}, true},
      {"*", {}, false},
      {"A", {"X", "Y", "a"}, true},
      // A B | -C D  =  (A and B) or ((not C) and D)
      {"A B | -C D", {"A", "B"}, true},
      {"A B | -C D", {"D"}, true},
      {"A B | -C D", {"C", "D"}, false},
      {"A B | -C D", {"A"}, false},
      {"A | B C", {"B"}, false},
      {"A | B C", {"B", "C"}, true},
      {"(A | B) C", {"A"}, false},
      {"(A | B) C", {"A", "C"}, true},
      {"A | B | C", {"C"}, true},
      {"A | B | C", {"D"}, false},
      // NOT applies to one primary.
      {"-(A | B)", {"C"}, true},
      {"-(A | B)", {}, true},
      {"-(A | B)", {"B"}, false},
      {"-A -B", {"C"}, true},
      {"-A -B", {}, true},
      {"-A -B", {"B"}, false},
      {"-A B", {"B"}, true},
      {"-A B", {"A", "B"}, false},
      // "-", "|" and parentheses end a word; only the space separates otherwise.
      {"ALG-HARD", {"ALG"}, true},
      {"ALG-HARD", {"ALG", "HARD"}, false},
      {"ALG-HARD", {"ALG-HARD"}, false},
      {"A|B", {"B"}, true},
      {"A(B)", {"A", "B"}, true},
      {"A(B)", {"B"}, false},
      {"  A   B  ", {"A", "B"}, true},
      {"A\tB", {"A", "B"}, false},
      {"A\tB", {"a\tb"}, true},
  };
  for (const TEvaluationCase& c : cases)
    EXPECT_EQ(c.matches, Matches(c.expression, c.labels)) << c.expression;
}

TEST(LabelExpressionTest, SyntaxErrorsNameTheWholeExpression) {
  const std::string_view invalid[] = {"",   "   ", "A |",   "(A",   "A)", "--A",      "|A",
                                      "()", "-",   "A ||B", "(A))", ")A", "A (B | -)"};
  for (std::string_view expression : invalid) {
    // Starts as the opposite of what is expected, so the check below cannot pass unless ErrorOf
    // really set it.
    bool parseError = false;
    EXPECT_EQ("Ошибочное выражение: \"" + std::string(expression) + "\".",
              ErrorOf([&] { Matches(expression, TListProvider{"A"}); }, &parseError));
    EXPECT_TRUE(parseError) << expression;
  }
  // The expression goes in as Windows-1251 and must be quoted in the message as UTF-8 again.
  EXPECT_EQ("Ошибочное выражение: \"(Алгебра\".",
            ErrorOf([] { Matches("(Алгебра", TListProvider{}); }));
}

TEST(LabelExpressionTest, LimitsTheLengthToTwoHundredCharacters) {
  // Exactly 200 characters are still accepted; the first text rejected below has 201.
  const std::string longest(200, 'A');
  EXPECT_TRUE(Matches(longest, TListProvider{longest}));

  // The limit comes first and is a general error, not a syntax error.
  for (const std::string& tooLong :
       {std::string(201, 'A'), "(" + std::string(200, 'A'), std::string(100000, '(')}) {
    // The second and third texts have unclosed parentheses and would be syntax errors if parsed,
    // so a false value here shows that the length was checked before parsing.
    bool parseError = true;
    EXPECT_EQ("Превышена допустимая длина выражения (200).",
              ErrorOf([&] { Matches(tooLong, TListProvider{"A"}); }, &parseError));
    EXPECT_FALSE(parseError);
  }
}

TEST(LabelExpressionTest, NestsAsDeeplyAsTheLengthAllows) {
  // 99 + 1 + 99 = 199 characters. One more pair would make 201 and exceed the limit, so this is
  // the deepest nesting of plain parentheses an expression can have.
  const std::string parentheses = std::string(99, '(') + "A" + std::string(99, ')');
  const std::string negations = [] {
    std::string text;
    // Each level costs three characters, "-(" and ")", so 66 levels and the word give 66 * 3 + 1 =
    // 199. An even number of negations cancels out, which is why the result below is that of a
    // plain "A".
    for (int i = 0; i < 66; ++i) text += "-(";
    return text + "A" + std::string(66, ')');
  }();
  ASSERT_EQ(199u, parentheses.size());
  ASSERT_EQ(199u, negations.size());
  EXPECT_TRUE(Matches(parentheses, TListProvider{"A"}));
  EXPECT_TRUE(Matches(negations, TListProvider{"A"}));
  EXPECT_FALSE(Matches(negations, TListProvider{"B"}));
}

// The engine itself has no length limit: it parses any nesting the stack allows and stops one it
// does not with the nesting error instead of overflowing.
TEST(LabelEngineTest, ParsesDeepNestingAndStopsWhereTheStackEnds) {
  // 401 characters, which TLabelExpression would refuse, so the engine is used directly.
  const TLabelEngine nested(std::string(200, '(') + "A" + std::string(200, ')'));
  EXPECT_TRUE(nested.Evaluate(TListProvider{"A"}));

  const std::string tooDeep = std::string(1000000, '(') + "A" + std::string(1000000, ')');
  // Parsing happens in the constructor, so building the engine is enough to raise the error.
  EXPECT_EQ("Превышена допустимая глубина вложенности.",
            ErrorOf([&] { TLabelEngine engine(tooDeep); }));
}

// Carries the action into the thread and its message back out. It lives on the caller's stack, so
// the caller must not leave or read `error` before the thread has ended.
struct TThreadRun {
  std::function<void()> action;
  std::string error;
};

void* RunAction(void* argument) {
  auto& run = *static_cast<TThreadRun*>(argument);
  // The error is turned into text on this thread, because an exception cannot pass to the thread
  // that joins it.
  run.error = ErrorOf(run.action);
  return nullptr;
}

// Runs `action` on a thread whose stack (our own memory, so that the thread library cannot hand
// out a larger cached one) is smaller than the guard's reserve: any guarded recursion fails at
// once there.
std::string ErrorOnSmallStack(std::function<void()> action) {
  constexpr size_t kStackSize = 256 * 1024;
  // Holds the premise of the helper: with a reserve no larger than this stack, guarded recursion
  // could get going and the expected error might not come. The build stops instead.
  static_assert(kStackSize < kStackReserve);
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // One page more than the stack needs, for the barrier at its low end.
  void* memory = mmap(nullptr, kStackSize + page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED) return "no memory for the stack";
  // A stack that grows down runs into this page and faults instead of overwriting whatever memory
  // lies below.
  mprotect(memory, page, PROT_NONE);
  TThreadRun run{std::move(action), {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Takes the lowest address of the stack, hence the step over the barrier page. For a stack
  // supplied by the caller the thread library adds no guard of its own.
  pthread_attr_setstack(&attributes, static_cast<char*>(memory) + page, kStackSize);
  pthread_t thread;
  const int created = pthread_create(&thread, &attributes, RunAction, &run);
  pthread_attr_destroy(&attributes);
  // The join must come before the memory is unmapped and before `run.error` is read, as the
  // running thread uses both.
  if (created == 0) pthread_join(thread, nullptr);
  munmap(memory, kStackSize + page);
  return created == 0 ? run.error : "no thread";
}

TEST(LabelEngineTest, EvaluationIsGuardedAgainstDeepRecursion) {
  // One expression for each operator, NOT, AND and OR, so that every kind of compound evaluation
  // is shown to be guarded.
  for (const char* text : {"-A", "A B", "A | B"}) {
    // Built on the normal stack, so parsing succeeds and the error can come only from Evaluate on
    // the small one.
    const TLabelEngine engine(text);
    EXPECT_EQ("Превышена допустимая глубина вложенности.",
              ErrorOnSmallStack([&] { engine.Evaluate(TListProvider{"A"}); }))
        << text;
  }
}

TEST(LabelExpressionTest, ReparsesOnlyAfterTheTextChanges) {
  TLabelExpression e;
  e.SetText("(A");
  const std::string error = "Ошибочное выражение: \"(A\".";
  EXPECT_EQ(error, ErrorOf([&] { e.Matches(TListProvider{"A"}); }));
  // Asked twice on purpose: a failed parse must not be remembered as a finished one.
  EXPECT_EQ(error, ErrorOf([&] { e.Matches(TListProvider{"A"}); }));

  e.SetText("A");
  EXPECT_TRUE(e.Matches(TListProvider{"A"}));
  // The parsed form of "A" is now out of date; if it were kept, the next call would still match.
  e.SetText("B");
  EXPECT_FALSE(e.Matches(TListProvider{"A"}));
  EXPECT_EQ("B", e.Text());
}

// Builds the stored form byte by byte, apart from the saving code, so a change of layout cannot
// slip through by altering the writer and the reader together. The 2 in the second sticker agrees
// with the two bytes the format number takes ahead of the text.
std::string Record(uint16_t format, std::string_view text) {
  const std::string data = Bytes().U16(format).Str(text);
  const std::string pocket = bagtest::Pocket(
      2, Bytes().Sticker("ELEM", {"FMT"}, 0).Sticker("ELEM", {"STR", "Text"}, 2).str());
  return bagtest::Record("LabelExpression", data, pocket);
}

void LoadFrom(std::string_view bytes, TLabelExpression& e) {
  TFastMemoryStream stream;
  bagtest::Load(stream, bytes);
  LoadObject(stream, stream.Size(), e);
}

TEST(LabelExpressionTest, RecordRoundTrip) {
  const AnsiString text = Cp1251::FromUtf8("АЛГ* | (GEOM -HARD)");
  TLabelExpression e;
  e.SetText(text);
  TFastMemoryStream saved;
  SaveObject(e, saved, false);
  EXPECT_EQ(Record(1, text), bagtest::Contents(saved));

  TLabelExpression loaded;
  // Loads the record built by hand and not the saved bytes, so reading is checked on its own.
  LoadFrom(Record(1, text), loaded);
  EXPECT_EQ(text, loaded.Text());
  TFastMemoryStream resaved;
  SaveObject(loaded, resaved, false);
  EXPECT_EQ(bagtest::Contents(saved), bagtest::Contents(resaved));
}

TEST(LabelExpressionTest, ReadsFormatZeroAndRejectsNewerOnes) {
  TLabelExpression e;
  LoadFrom(Record(0, "A B"), e);
  EXPECT_EQ("A B", e.Text());

  EXPECT_EQ(
      "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
      "программы.",
      ErrorOf([&] { LoadFrom(Record(2, "A"), e); }));
}

// Reading goes through SetText: a stored text is not checked until it is evaluated, and one read
// over an evaluated expression replaces the parsed form too.
TEST(LabelExpressionTest, ReadingReplacesTheParsedTextWithoutCheckingIt) {
  TLabelExpression e;
  e.SetText("A");
  ASSERT_TRUE(e.Matches(TListProvider{"A"}));
  LoadFrom(Record(1, "B"), e);
  EXPECT_FALSE(e.Matches(TListProvider{"A"}));

  // The load itself must raise nothing, or the test would end here; the broken text is reported by
  // Matches.
  LoadFrom(Record(1, "A |"), e);
  EXPECT_EQ("Ошибочное выражение: \"A |\".", ErrorOf([&] { e.Matches(TListProvider{"A"}); }));
}

TEST(LabelExpressionTest, AssignCloneAndReset) {
  TLabelExpression source;
  source.SetText("A -B");
  TLabelExpression target;
  target.SetText("B");
  // Evaluated before the assignment so that the target has a parsed form that could go stale.
  // Afterwards "A -B" must fail for B alone.
  ASSERT_TRUE(target.Matches(TListProvider{"B"}));
  target.Assign(source);
  EXPECT_EQ("A -B", target.Text());
  EXPECT_FALSE(target.Matches(TListProvider{"B"}));

  const std::unique_ptr<TLabelExpression> copy = Clone(source);
  EXPECT_EQ("A -B", copy->Text());

  target.Reset();
  EXPECT_EQ("", target.Text());
  EXPECT_EQ("Ошибочное выражение: \"\".", ErrorOf([&] { target.Matches(TListProvider{"A"}); }));
}

// A question reduced to its labels: the provider needs nothing else, so no state, model or class
// metadata is made.
class TLabelledQuestion : public TQuestion {
  KV_CLASS(TLabelledQuestion, TQuestion)

 public:
  bool IsStateCompatible(const TQuestionState&) const override { return false; }
};

TEST(QuestionLabelProviderTest, AnswersWithTheQuestionsLabels) {
  TLabelledQuestion question;
  question.SetLabels({"ALG", "HARD"});
  const std::unique_ptr<TLabelProvider> labels = question.MakeLabelProvider();
  EXPECT_EQ(2, labels->Count());
  EXPECT_EQ("ALG", labels->Get(0));
  EXPECT_EQ("HARD", labels->Get(1));
  // Two labels make 0 and 1 valid, so -1 and 2 are the nearest bad indexes on either side.
  EXPECT_EQ("Bad question label index -1 (count=2).", ErrorOf([&] { labels->Get(-1); }));
  EXPECT_EQ("Bad question label index 2 (count=2).", ErrorOf([&] { labels->Get(2); }));

  TLabelExpression e;
  // With ALG and HARD the first branch fails on "-hard" and no label fits "geom". Once the labels
  // are just "Alg", the first branch holds.
  e.SetText("alg -hard | geom");
  EXPECT_FALSE(e.Matches(*labels));
  question.SetLabels({"Alg"});
  // Uses a provider made after the labels changed, so nothing here depends on whether the earlier
  // one follows the change.
  EXPECT_TRUE(e.Matches(*question.MakeLabelProvider()));
}

}  // namespace
}  // namespace kv
