#include "engines/regexp/RegExpEngine.h"

#include <new>
#include <string>

#include <fmt/format.h>

#include "engines/regexp/RegExpTables.h"
#include "engines/regexp/RegExpTranslator.h"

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
    default: return TRegExpErrorCode::InternalError;
  }
}

}  // namespace

TRegExpEngine::TRegExpEngine(std::string_view expression, bool caseSensitive, int authorLength,
                             int prefixLengthPlusOne) {
  const TAuthorRegion region{authorLength, prefixLengthPlusOne};
  const TTranslatedRegExp translated = TranslateRegExp(expression, region);

  std::unique_ptr<pcre2_compile_context, TCompileContextFree> context(
      pcre2_compile_context_create(nullptr));
  if (!context) throw std::bad_alloc();
  pcre2_set_character_tables(context.get(), Cp1251RegExpTables());
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
  pcre2_set_parens_nest_limit(context.get(), kParensNestLimit);

  std::uint32_t options =
      PCRE2_DOTALL | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
  if (!caseSensitive) options |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.pattern.data()),
                            translated.pattern.size(), options, &errorCode, &errorOffset,
                            context.get()));
  if (!code_) {
    if (errorCode == PCRE2_ERROR_HEAP_FAILED) throw std::bad_alloc();
    const int index = errorOffset < translated.sourcePositions.size()
                          ? translated.sourcePositions[errorOffset]
                          : static_cast<int>(expression.size());
    throw CompileError(CompileErrorCode(errorCode), index + 1, region, errorCode);
  }
  // Only whether there is a match counts, so one pair of offsets is enough.
  matchData_.reset(pcre2_match_data_create(1, nullptr));
  if (!matchData_) throw std::bad_alloc();
}

TRegExpEngine::~TRegExpEngine() = default;

bool TRegExpEngine::Exec(std::string_view input) {
  static constexpr char kEmpty[] = "";
  const char* subject = input.data() ? input.data() : kEmpty;
  const int rc = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject), input.size(), 0, 0,
                             matchData_.get(), SharedMatchContext());
  if (rc >= 0) return true;
  switch (rc) {
    case PCRE2_ERROR_NOMATCH: return false;
    case PCRE2_ERROR_MATCHLIMIT:
      throw ERegExpError(
          "Regular expression match limit exceeded: the expression backtracks too much on this "
          "input.");
    case PCRE2_ERROR_DEPTHLIMIT:
      throw ERegExpError(
          "Regular expression depth limit exceeded: the expression nests backtracking too deeply "
          "on this input.");
    case PCRE2_ERROR_HEAPLIMIT:
      throw ERegExpError(
          "Regular expression heap limit exceeded: matching needs too much memory on this "
          "input.");
    default:
      throw ERegExpError(
          fmt::format("Regular expression matching failed: {} (code {}).", EngineMessage(rc), rc));
  }
}

}  // namespace kv
