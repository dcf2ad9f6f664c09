/*
 * Turns an expression into PCRE2 code and runs it, with every PCRE2 result reduced to a
 * TRegExpOutcome or an exception. The constructor translates the expression, compiles it under the
 * 1251 tables and maps a compile error back to the author's text. The inline Match handles the
 * decided JIT case; MatchSlow and JitUndecided take the rest and end in OutcomeOf. The flags
 * jitPending_ and jitDue_ carry the JIT decision from one match to the next, and one match context
 * with the limits serves all engines.
 */
#include "engines/regexp/RegExpEngine.h"

#include <new>
#include <string>

#include <fmt/format.h>

#include "engines/regexp/RegExpTables.h"
#include "engines/regexp/RegExpTranslator.h"
#include "persist/Assert.h"

namespace kv {

namespace {

// Above the translator's own nesting limit plus the few groups it adds, so that the
// translator's check, with its position, is the one that reports deep nesting.
constexpr std::uint32_t kParensNestLimit = 1000;

struct TCompileContextFree {
  void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};
struct TMatchContextFree {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

// The context is built on the first call and only read afterwards. If creation throws, the static
// stays uninitialized and the next call tries again.
pcre2_match_context* SharedMatchContext() {
  static const std::unique_ptr<pcre2_match_context, TMatchContextFree> context = [] {
    std::unique_ptr<pcre2_match_context, TMatchContextFree> created(
        pcre2_match_context_create(nullptr));
    if (!created) throw std::bad_alloc();
    pcre2_set_match_limit(created.get(), TRegExpEngine::kMatchLimit);
    pcre2_set_depth_limit(created.get(), TRegExpEngine::kDepthLimit);
    pcre2_set_heap_limit(created.get(), TRegExpEngine::kHeapLimitKiB);
    return created;
  }();
  return context.get();
}

// PCRE2 ends the text with a zero. A negative result, for an unknown code or a buffer too small,
// gives the fallback text.
std::string EngineMessage(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "unknown error";
  return reinterpret_cast<const char*>(buffer);
}

// PCRE2 reports only limits of its own: the translator has already checked the syntax.
TRegExpErrorCode CompileErrorCode(int pcreCode) {
  switch (pcreCode) {
    case PCRE2_ERROR_PATTERN_TOO_LARGE: return TRegExpErrorCode::ExpressionTooLong;
    case PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP:
    case PCRE2_ERROR_PARENTHESES_STACK_CHECK:
    case PCRE2_ERROR_TOO_MANY_CAPTURES: return TRegExpErrorCode::TooManyBrackets;
    case PCRE2_ERROR_PATTERN_TOO_COMPLICATED: return TRegExpErrorCode::TooComplex;
    // The caller passes the PCRE2 code along with InternalError, so the number still reaches the
    // message.
    default: return TRegExpErrorCode::InternalError;
  }
}

}  // namespace

bool TRegExpEngine::JitAvailable() {
  static const bool available = [] {
    std::uint32_t jit = 0;
    return pcre2_config(PCRE2_CONFIG_JIT, &jit) >= 0 && jit != 0;
  }();
  return available;
}

TRegExpEngine::TRegExpEngine(std::string_view expression, bool caseSensitive, int authorLength,
                             int prefixLengthPlusOne, TJit jit) {
  // The region describes the expression before translation, so error offsets in the translated
  // pattern must go through sourcePositions before it can be applied.
  const TAuthorRegion region{authorLength, prefixLengthPlusOne};
  const TTranslatedRegExp translated = TranslateRegExp(expression, region, !caseSensitive);

  // The compile context is needed only until pcre2_compile returns. The tables set on it are
  // different: the compiled code keeps pointing to them.
  std::unique_ptr<pcre2_compile_context, TCompileContextFree> context(
      pcre2_compile_context_create(nullptr));
  if (!context) throw std::bad_alloc();
  pcre2_set_character_tables(context.get(), Cp1251RegExpTables());
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
  pcre2_set_parens_nest_limit(context.get(), kParensNestLimit);

  // DOTALL lets the dot take line breaks as well. The NEVER options make PCRE2 refuse a pattern
  // that tries to switch on UTF or UCP, or that uses \C, any of which would break the rule of one
  // byte per character.
  std::uint32_t options =
      PCRE2_DOTALL | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
  if (!caseSensitive) options |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.pattern.data()),
                            translated.pattern.size(), options, &errorCode, &errorOffset,
                            context.get()));
  if (!code_) {
    // Running out of memory says nothing about the expression, so it is not reported as an error
    // in it.
    if (errorCode == PCRE2_ERROR_HEAP_FAILED) throw std::bad_alloc();
    // An offset at or past the end of the map stands for the end of the expression. For "abc"
    // compiled as written that gives index 3, position 4, which the region clamps to 3.
    const int index = errorOffset < translated.sourcePositions.size()
                          ? translated.sourcePositions[errorOffset]
                          : static_cast<int>(expression.size());
    throw CompileError(CompileErrorCode(errorCode), index + 1, region, errorCode);
  }
  // Only whether there is a match counts, so one pair of offsets is enough.
  matchData_.reset(pcre2_match_data_create(1, nullptr));
  if (!matchData_) throw std::bad_alloc();
  matchContext_ = SharedMatchContext();
  // Without a JIT (PCRE2 built without it, or a machine where it cannot run), or when it refuses
  // the expression, the interpreter matches alone.
  jitPending_ = jit != TJit::Never && JitAvailable();
  jitDue_ = jit == TJit::FromStart;
  // CompileJit is tried here even if JitAvailable said no; PCRE2 then returns an error and jit_
  // stays false.
  if (jitDue_) CompileJit();
}

// Pending is cleared whatever the result, so a refused expression is not tried again and stays
// with the interpreter.
void TRegExpEngine::CompileJit() {
  jitPending_ = false;
  jit_ = pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE) == 0;
}

// The code and the match data are freed by their owners; matchContext_ is borrowed and outlives
// the engine.
TRegExpEngine::~TRegExpEngine() = default;

namespace {

TRegExpOutcome OutcomeOf(int rc) {
  // Zero is a match too: PCRE2 returns it when the groups do not fit the match data, as for
  // "(a)(b)" on "ab" with its single pair of offsets.
  if (rc >= 0) return TRegExpOutcome::Match;
  switch (rc) {
    case PCRE2_ERROR_NOMATCH: return TRegExpOutcome::NoMatch;
    case PCRE2_ERROR_MATCHLIMIT: return TRegExpOutcome::MatchLimit;
    case PCRE2_ERROR_DEPTHLIMIT: return TRegExpOutcome::DepthLimit;
    case PCRE2_ERROR_HEAPLIMIT: return TRegExpOutcome::HeapLimit;
    default:
      throw ERegExpError(
          fmt::format("Regular expression matching failed: {} (code {}).", EngineMessage(rc), rc));
  }
}

}  // namespace

// With FromSecondMatch the first call only sets jitDue_ and interprets; the second compiles. After
// a successful compilation jit_ is set, so the call to Match takes the JIT branch and cannot come
// back here.
TRegExpOutcome TRegExpEngine::MatchSlow(std::string_view input) {
  if (jitPending_) {
    if (jitDue_) {
      CompileJit();
      if (jit_) return Match(input);
    } else {
      jitDue_ = true;
    }
  }
  return OutcomeOf(pcre2_match(code_.get(), Subject(input), input.size(), 0, 0, matchData_.get(),
                               matchContext_));
}

// PCRE2_NO_JIT is essential: without it pcre2_match would pick the JIT code of a compiled
// expression again and meet the same limit.
TRegExpOutcome TRegExpEngine::JitUndecided(std::string_view input, int rc) {
  // The JIT counts its steps in its own way and has a stack of its own: where it gives up,
  // the interpreter decides under the documented limits.
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT)
    rc = pcre2_match(code_.get(), Subject(input), input.size(), 0, PCRE2_NO_JIT, matchData_.get(),
                     matchContext_);
  return OutcomeOf(rc);
}

// Exec rules out Match and NoMatch before calling, so the assertion is reached only by a caller
// that does not.
void TRegExpEngine::ThrowLimit(TRegExpOutcome outcome) {
  switch (outcome) {
    case TRegExpOutcome::MatchLimit:
      throw ERegExpError(
          "Regular expression match limit exceeded: the expression backtracks too much on this "
          "input.");
    case TRegExpOutcome::DepthLimit:
      throw ERegExpError(
          "Regular expression depth limit exceeded: the expression nests backtracking too deeply "
          "on this input.");
    case TRegExpOutcome::HeapLimit:
      throw ERegExpError(
          "Regular expression heap limit exceeded: matching needs too much memory on this "
          "input.");
    case TRegExpOutcome::NoMatch:
    case TRegExpOutcome::Match: break;
  }
  KV_ASSERT_MSG(false, "Assertion failure: a decided match is no limit");
}

}  // namespace kv
