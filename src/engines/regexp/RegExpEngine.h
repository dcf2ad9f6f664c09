// The regular-expression engine of the answer patterns: one compiled expression of the syntax
// described in RegExpTranslator.h, matched against Windows-1251 text.
//
// It runs on PCRE2 in 8-bit mode without UTF, under the 1251 character tables of
// RegExpTables.h: expressions and inputs are matched byte for byte with no conversion, so every
// position is a 1251 character position. A code 0 is an ordinary character in both (lengths are
// explicit; nothing is cut at it); what a code 0 means for an answer pattern is the caller's
// decision.
//
// Matching is bounded: an expression that backtracks catastrophically on some input ("(a+)+$"
// on forty "a" and a "!") stops with an ERegExpError after kMatchLimit steps, in about 16 ms,
// instead of running for hours. The limits leave wide room for answer patterns: on
// 200-character answers, ordinary patterns took at most a few thousand steps and a depth of a
// few hundred; an ambiguous one such as "(\d+[.,]?\d*\s*)*" took 350,000 steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <pcre2.h>

#include "engines/regexp/RegExpError.h"

namespace kv {

class TRegExpEngine {
 public:
  // Steps (calls of PCRE2's internal match function) one Exec may take.
  static constexpr std::uint32_t kMatchLimit = 1'000'000;
  // Nested backtracking points one Exec may hold (a repeated group takes about two per
  // repetition, so this allows some 25,000 repetitions).
  static constexpr std::uint32_t kDepthLimit = 50'000;
  // Memory for those backtracking points, in KiB.
  static constexpr std::uint32_t kHeapLimitKiB = 32 * 1024;

  // Compiles `expression`, which holds the author's expression of `authorLength` characters
  // after a prefix of `prefixLengthPlusOne - 1` characters (1 and the expression's own length
  // when it is compiled as written). The expression starts case-free unless `caseSensitive`.
  // Throws ERegExpError "<Russian text> (позиция N)" with N the 1-based position in the author's
  // text (see TAuthorRegion::AuthorPosition) when the expression is not valid.
  TRegExpEngine(std::string_view expression, bool caseSensitive, int authorLength,
                int prefixLengthPlusOne);
  ~TRegExpEngine();
  TRegExpEngine(const TRegExpEngine&) = delete;
  TRegExpEngine& operator=(const TRegExpEngine&) = delete;

  // Whether the expression matches somewhere in `input` (anchoring to the whole input is the
  // caller's "\A(...)\Z"). Throws ERegExpError with an English text when the engine gives up
  // (a limit above, or memory). Not for use by two threads at once: the match data is shared
  // between calls.
  bool Exec(std::string_view input);

 private:
  struct TCodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };
  struct TMatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
  };

  std::unique_ptr<pcre2_code, TCodeFree> code_;
  std::unique_ptr<pcre2_match_data, TMatchDataFree> matchData_;
};

}  // namespace kv
