// The regular-expression engine of the answer patterns: one compiled expression of the syntax
// described in RegExpTranslator.h, matched against Windows-1251 text.
//
// It runs on PCRE2 in 8-bit mode without UTF, under the 1251 character tables of
// RegExpTables.h: expressions and inputs are matched byte for byte with no conversion, so every
// position is a 1251 character position. A code 0 is an ordinary character in both (lengths are
// explicit; nothing is cut at it); what a code 0 means for an answer pattern is the caller's
// decision.
//
// Matching runs on PCRE2's JIT when the library has it and the expression JIT-compiles; the
// interpreter stands in otherwise, and for any input on which the JIT gives up (its stack or its
// match limit), so the interpreter's limits below are the ones that decide when a match is given
// up. An expression that backtracks catastrophically on some input ("(a+)+$" on forty "a" and a
// "!") stops after kMatchLimit steps instead of running for hours (bench/regexp_bench reports the
// time). The limits leave wide room for answer patterns: on 200-character answers, ordinary
// patterns took at most a few thousand steps and a depth of a few hundred; an ambiguous one such
// as "(\d+[.,]?\d*\s*)*" took 350,000 steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <pcre2.h>

#include "engines/regexp/RegExpError.h"

namespace kv {

// What one match of an expression against an input came to. The last three: the engine gave up
// on that limit, so whether the expression matches the input is not known.
enum class TRegExpOutcome { NoMatch, Match, MatchLimit, DepthLimit, HeapLimit };

inline bool IsDecided(TRegExpOutcome outcome) {
  return outcome == TRegExpOutcome::NoMatch || outcome == TRegExpOutcome::Match;
}

class TRegExpEngine {
 public:
  // Steps (calls of PCRE2's internal match function) one Exec may take.
  static constexpr std::uint32_t kMatchLimit = 1'000'000;
  // Nested backtracking points one Exec may hold (a repeated group takes about two per
  // repetition, so this allows some 25,000 repetitions).
  static constexpr std::uint32_t kDepthLimit = 50'000;
  // Memory for those backtracking points, in KiB.
  static constexpr std::uint32_t kHeapLimitKiB = 32 * 1024;

  // When matching moves to the JIT. FromSecondMatch, the default: the first match runs on the
  // interpreter and the second JIT-compiles, since JIT compilation costs some 40 interpreted
  // matches of an answer and a question copy that is graded once matches once. FromStart
  // JIT-compiles with the expression; Never keeps to the interpreter (which otherwise stands in
  // only where the JIT is missing or gives up).
  enum class TJit { FromSecondMatch, FromStart, Never };

  // Compiles `expression`, which holds the author's expression of `authorLength` characters
  // after a prefix of `prefixLengthPlusOne - 1` characters (1 and the expression's own length
  // when it is compiled as written). The expression starts case-free unless `caseSensitive`.
  // Throws ERegExpError "<Russian text> (позиция N)" with N the 1-based position in the author's
  // text (see TAuthorRegion::AuthorPosition) when the expression is not valid.
  TRegExpEngine(std::string_view expression, bool caseSensitive, int authorLength,
                int prefixLengthPlusOne, TJit jit = TJit::FromSecondMatch);
  ~TRegExpEngine();
  TRegExpEngine(const TRegExpEngine&) = delete;
  TRegExpEngine& operator=(const TRegExpEngine&) = delete;

  // Whether the expression matches somewhere in `input` (anchoring to the whole input is the
  // caller's "\A(...)\Z"), or the limit on which the engine gave up. Throws ERegExpError with an
  // English text on any other failure (memory). Not for use by two threads at once: the match data
  // is shared between calls.
  //
  // Grading calls this once an answer, so a JIT match that decides stays in the caller: one call
  // into PCRE2 and two compares. Everything else (the JIT still to compile, the interpreter, a
  // JIT that gives up, errors) is MatchSlow's.
  TRegExpOutcome Match(std::string_view input) {
    if (jit_) {
      const int rc = pcre2_jit_match(code_.get(), Subject(input), input.size(), 0, 0,
                                     matchData_.get(), matchContext_);
      if (rc >= 0) return TRegExpOutcome::Match;
      if (rc == PCRE2_ERROR_NOMATCH) return TRegExpOutcome::NoMatch;
      return JitUndecided(input, rc);
    }
    return MatchSlow(input);
  }

  // Match, with a limit reported as ERegExpError with an English text.
  bool Exec(std::string_view input) {
    const TRegExpOutcome outcome = Match(input);
    if (outcome == TRegExpOutcome::Match) return true;
    if (outcome != TRegExpOutcome::NoMatch) ThrowLimit(outcome);
    return false;
  }

  // Whether matching runs on the JIT now (false before it is due, when PCRE2 has none, when it
  // refused the expression, and with TJit::Never).
  bool UsesJit() const { return jit_; }

  // Whether this PCRE2 has a JIT that runs on this machine.
  static bool JitAvailable();

 private:
  struct TCodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };
  struct TMatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
  };

  // PCRE2 takes no null subject, which an empty string_view may carry.
  static PCRE2_SPTR Subject(std::string_view input) {
    static constexpr char kEmpty[] = "";
    return reinterpret_cast<PCRE2_SPTR>(input.data() ? input.data() : kEmpty);
  }
  TRegExpOutcome MatchSlow(std::string_view input);
  // The JIT neither matched nor failed to match (`rc`): its own limits, which the interpreter
  // then decides under, or an error.
  TRegExpOutcome JitUndecided(std::string_view input, int rc);
  [[noreturn]] static void ThrowLimit(TRegExpOutcome outcome);
  void CompileJit();

  std::unique_ptr<pcre2_code, TCodeFree> code_;
  // Made once with the code and reused by every match.
  std::unique_ptr<pcre2_match_data, TMatchDataFree> matchData_;
  // The limits, shared by all engines; held here so that a match does not look it up.
  pcre2_match_context* matchContext_ = nullptr;

  bool jit_ = false;         // matching runs on the JIT
  bool jitPending_ = false;  // JIT compilation is still to be tried
  bool jitDue_ = false;      // ... at the next match
};

}  // namespace kv
