// TRegExpTextPattern: the right answer as a regular expression that must match the whole typed
// answer (syntax and settings: engines/regexp/RegExpTranslator.h).
//
// Match(answer):
//   1. The answer's spaces are prepared: nothing happens without PreprocessSpaces; with it and
//      NormalizeSentence, runs of spaces become one and outer spaces go (NormalizeSpaces); with
//      PreprocessSpaces alone every space goes.
//   2. The compiled expression is built on first use and kept until RegExp or IsCaseSensitive
//      changes: "\A(" + RegExp + ")\Z" with its back references \1..\8 moved to \2..\9 for the
//      added group (a \9 fails with resource string 65277 "Ссылка "\9" не поддерживается."),
//      compiled by the processor class registered as "RegExpProcessor".
//   3. A match gives Quality, no match 0; an answer or expression holding a code 0 never
//      matches. When the engine gives up on the answer (the expression backtracks without end on
//      it and reaches a match limit) the pattern does not fit either: an answer is always graded,
//      and the composite goes on to its next pattern. MatchOutcome tells that case apart, for
//      the exporter's check of patterns against sample answers.
// Any error of step 2 fails Match with ERegExpError carrying resource string 65188
// "Ошибка обработки регулярного выражения: %s" and the first error's message: a compile error
// ("Ошибка расстановки скобок (позиция 3)", positions in RegExp) or the "\9" text.
//
// Bag record "RegExpTextPattern", after the TTextPattern level:
//   "FMT"                      2 (formats 0 to 2 are read)
//   "STR" "RegExp"
//   "SGL" "Quality"
//   "BLN" "IsCaseSensitive"    format 2 only (older records: false)
//   "BLN" "PreprocessSpaces"   format 2 only (older records: false)
//   "BLN" "NormalizeSentence"  format 2 only (older records: true)
// Values are read through the setters (a Quality outside [0, 1] fails the read); a newer format
// fails with the unknown-format error (65264).
#pragma once

#include <memory>
#include <string_view>

#include "questions/TextPattern.h"

namespace kv {

class TAbstractRegExpProcessor;
class TRegExpEngine;

// Undecided: the regular-expression engine gave up on the answer (a match limit).
enum class TRegExpMatchOutcome { DoesNotFit, Fits, Undecided };

class TRegExpTextPattern : public TTextPattern {
  KV_CLASS(TRegExpTextPattern, TTextPattern)

 public:
  // Empty expression, Quality 0, every flag false.
  TRegExpTextPattern();
  ~TRegExpTextPattern() override;

  // Every setter raises Changed only when the value differs.

  // The expression as the author wrote it. A change drops the compiled expression.
  const AnsiString& RegExp() const { return reg_exp_; }
  void SetRegExp(const AnsiString& text);

  // Fails with "RegExpTextPattern.SetQuality: Invalid argument: "%g"." for a value outside
  // [0, 1] or NaN; nothing changes then.
  float Quality() const { return quality_; }
  void SetQuality(float value);

  // A change drops the compiled expression.
  bool IsCaseSensitive() const { return is_case_sensitive_; }
  void SetIsCaseSensitive(bool value);

  bool PreprocessSpaces() const { return preprocess_spaces_; }
  void SetPreprocessSpaces(bool value);

  bool NormalizeSentence() const { return normalize_sentence_; }
  void SetNormalizeSentence(bool value);

  // Whether a compiled expression is kept (it is built by the first Match).
  bool HasProcessor() const { return processor_ != nullptr; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // Quality when MatchOutcome is Fits, else 0.
  float Match(const AnsiString& answer) const override;
  // Whether `answer` fits, or the engine gave up on it. Fails as Match does on an expression that
  // does not compile.
  TRegExpMatchOutcome MatchOutcome(const AnsiString& answer) const;
  // Whether the engine gives up on `sampleAnswer`: the question the exporter's check of a
  // pattern against sample answers asks (such a pattern would grade that answer as not fitting).
  bool HitsMatchLimit(const AnsiString& sampleAnswer) const {
    return MatchOutcome(sampleAnswer) == TRegExpMatchOutcome::Undecided;
  }
  // RegExp.
  AnsiString GetCriterionText() const override;
  // Replaces in RegExp (dropping the compiled expression when it changes).
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;
  // Quality 1, PreprocessSpaces and NormalizeSentence on; RegExp and the case flag are left.
  void SetDefaults() override;
  // IsCaseSensitive off, PreprocessSpaces and NormalizeSentence on.
  bool HasDefaultSettings() const override;

 private:
  // What grading must know of an answer before matching it, found in one pass: whether it holds
  // a code 0 (it never fits then) and whether its spaces need preparing (most typed answers'
  // do not, and are matched as typed).
  struct TAnswerScan {
    bool codeZero = false;
    bool spacesToPrepare = false;
  };
  TAnswerScan ScanAnswer(std::string_view answer) const;
  // The answer with its spaces prepared, in prepared_buffer_; for an answer whose scan found
  // spaces to prepare.
  std::string_view PrepareSpaces(std::string_view answer) const;
  // Builds processor_ (and direct_engine_) when there is none; fails as Match does.
  void CompileProcessor() const;
  void DropProcessor();

  AnsiString reg_exp_;
  float quality_ = 0.0f;
  bool is_case_sensitive_ = false;
  bool preprocess_spaces_ = false;
  bool normalize_sentence_ = false;
  // A cache: Match is a query, and the compiled expression belongs to no record.
  mutable std::unique_ptr<TAbstractRegExpProcessor> processor_;
  // processor_'s DirectEngine, looked up once when it is built: grading calls it straight.
  mutable TRegExpEngine* direct_engine_ = nullptr;
  // Where answers with spaces to prepare are prepared: it only grows, to the longest answer, so
  // that grading allocates nothing after that. Matching is no more thread-safe than the cache.
  mutable AnsiString prepared_buffer_;
};

}  // namespace kv
