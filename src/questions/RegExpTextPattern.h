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
//      matches.
// Any error of steps 2 and 3 fails Match with ERegExpError carrying resource string 65188
// "Ошибка обработки регулярного выражения: %s" and the first error's message: a compile error
// ("Ошибка расстановки скобок (позиция 3)", positions in RegExp), the "\9" text, or the engine
// giving up on an answer that makes the expression backtrack without end.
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

#include "questions/TextPattern.h"

namespace kv {

class TAbstractRegExpProcessor;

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

  float Match(const AnsiString& answer) const override;
  // RegExp.
  AnsiString GetCriterionText() const override;
  // Replaces in RegExp (dropping the compiled expression when it changes).
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;
  // Quality 1, PreprocessSpaces and NormalizeSentence on; RegExp and the case flag are left.
  void SetDefaults() override;
  // IsCaseSensitive off, PreprocessSpaces and NormalizeSentence on.
  bool HasDefaultSettings() const override;

 private:
  AnsiString PreparedAnswer(const AnsiString& answer) const;
  TAbstractRegExpProcessor& Processor() const;

  AnsiString reg_exp_;
  float quality_ = 0.0f;
  bool is_case_sensitive_ = false;
  bool preprocess_spaces_ = false;
  bool normalize_sentence_ = false;
  // A cache: Match is a query, and the compiled expression belongs to no record.
  mutable std::unique_ptr<TAbstractRegExpProcessor> processor_;
};

}  // namespace kv
