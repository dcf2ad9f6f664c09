/*
 * Runs a regular expression on inputs through one TRegExpEngine, which Compile builds and both
 * Exec and ExecOutcome require. A code 0 in the expression or the input gives "no match" before
 * the engine is asked. A caller that takes the engine from DirectEngine bypasses the input half of
 * that check and has to make it itself.
 */
#include "questions/RegExpProcessor.h"

#include "engines/regexp/RegExpEngine.h"
#include "persist/Assert.h"

namespace kv {

// Defined here, where TRegExpEngine is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TRegExpProcessor::TRegExpProcessor() = default;
TRegExpProcessor::~TRegExpProcessor() = default;

void TRegExpProcessor::Compile(std::string_view expression, bool caseSensitive, int authorLength,
                               int prefixLengthPlusOne) {
  KV_ASSERT_MSG(engine_ == nullptr, "Assertion failure: the expression is compiled already");
  // The expression is compiled even when it holds a code 0, so that its syntax errors are
  // still reported; such an expression just never matches.
  engine_ =
      std::make_unique<TRegExpEngine>(expression, caseSensitive, authorLength, prefixLengthPlusOne);
  // Reached only if the engine was built: when its constructor throws, engine_ stays null.
  expression_has_code_zero_ = expression.find('\0') != std::string_view::npos;
}

bool TRegExpProcessor::Exec(std::string_view input) {
  KV_ASSERT_MSG(engine_ != nullptr, "Assertion failure: no expression is compiled");
  if (expression_has_code_zero_ || input.find('\0') != std::string_view::npos) return false;
  return engine_->Exec(input);
}

TRegExpExecOutcome TRegExpProcessor::ExecOutcome(std::string_view input) {
  KV_ASSERT_MSG(engine_ != nullptr, "Assertion failure: no expression is compiled");
  if (expression_has_code_zero_ || input.find('\0') != std::string_view::npos)
    return TRegExpExecOutcome::NoMatch;
  switch (engine_->Match(input)) {
    case TRegExpOutcome::NoMatch: return TRegExpExecOutcome::NoMatch;
    case TRegExpOutcome::Match: return TRegExpExecOutcome::Match;
    case TRegExpOutcome::MatchLimit:
    case TRegExpOutcome::DepthLimit:
    case TRegExpOutcome::HeapLimit: break;
  }
  return TRegExpExecOutcome::Undecided;
}

TRegExpEngine* TRegExpProcessor::DirectEngine() {
  return expression_has_code_zero_ ? nullptr : engine_.get();
}

}  // namespace kv
