// The compiled regular expression of a regexp answer pattern. TRegExpTextPattern asks the class
// registry for the class registered as "RegExpProcessor" (base TAbstractRegExpProcessor), so the
// engine behind the patterns can be exchanged without touching them; TRegExpProcessor, the one
// the program registers, runs on TRegExpEngine (engines/regexp/RegExpEngine.h), whose syntax and
// settings are those of the answer patterns.
#pragma once

#include <memory>
#include <string_view>

#include "persist/RuntimeClass.h"

namespace kv {

// What matching one input came to; Undecided: the engine gave up on one of its limits (an
// expression that backtracks without end on this input), so neither answer is known.
enum class TRegExpExecOutcome { NoMatch, Match, Undecided };

class TRegExpEngine;

class TAbstractRegExpProcessor : public TObject {
  KV_CLASS(TAbstractRegExpProcessor, TObject)

 public:
  // The registry's factory makes the object; Compile then stands for the constructor with
  // arguments, and is called once, before Exec. `expression` holds the author's expression of
  // `authorLength` characters after a prefix of `prefixLengthPlusOne - 1` characters; compile
  // errors name positions in the author's text. Matching is case-free unless `caseSensitive`.
  virtual void Compile(std::string_view expression, bool caseSensitive, int authorLength,
                       int prefixLengthPlusOne) = 0;

  // Whether the expression matches `input`. False, without matching, when the expression or the
  // input holds a character of code 0.
  virtual bool Exec(std::string_view input) = 0;

  // Exec, with the engine giving up reported as Undecided instead of an error. The default
  // runs Exec (an engine that cannot tell the two apart fails instead).
  virtual TRegExpExecOutcome ExecOutcome(std::string_view input) {
    return Exec(input) ? TRegExpExecOutcome::Match : TRegExpExecOutcome::NoMatch;
  }

  // The engine that decides this processor's matches, for a caller that grades many inputs and
  // checks them for code 0 itself, so that a match costs no call through this interface: on an
  // input without a code 0 its Match gives what ExecOutcome gives (any limit = Undecided, an
  // error the same error). Null, the default, when matching is not TRegExpEngine's alone (some
  // other engine behind this interface), before Compile, and when the expression holds a code 0
  // (nothing matches then, as ExecOutcome says).
  virtual TRegExpEngine* DirectEngine() { return nullptr; }
};

class TRegExpProcessor : public TAbstractRegExpProcessor {
  KV_CLASS(TRegExpProcessor, TAbstractRegExpProcessor)

 public:
  TRegExpProcessor();
  ~TRegExpProcessor() override;
  TRegExpProcessor(const TRegExpProcessor&) = delete;
  TRegExpProcessor& operator=(const TRegExpProcessor&) = delete;

  // Fails with the engine's ERegExpError ("<text> (позиция N)") for an invalid expression; the
  // processor then stays uncompiled. A second call is an internal error (assertion).
  void Compile(std::string_view expression, bool caseSensitive, int authorLength,
               int prefixLengthPlusOne) override;

  // Fails with the engine's ERegExpError (an English text) when the engine gives up on the input
  // (a match limit); an Exec before a successful Compile is an internal error (assertion).
  bool Exec(std::string_view input) override;
  TRegExpExecOutcome ExecOutcome(std::string_view input) override;
  TRegExpEngine* DirectEngine() override;

 private:
  std::unique_ptr<TRegExpEngine> engine_;
  bool expression_has_code_zero_ = false;
};

}  // namespace kv
