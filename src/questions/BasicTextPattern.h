// TBasicTextPattern: the right answer as text, compared with the typed answer word by word (or as
// one text with every space removed), with numbers compared by value and "*" / "?" wildcards.
//
// Match(answer) gives Quality when the answer fits, else 0:
//   - AreSpacesConsidered: both texts are cut at the space character (code 32), empty pieces
//     dropped; the word counts must be equal and every pair (answer word, pattern word) must
//     fit, in order. Otherwise: every space is removed from both and the two whole texts must fit.
//     Only code 32 is a space here; tabs and other blanks are ordinary characters.
//   - A pair fits, when IsNumberAware and both are decimal numbers ("3,5", "-0.25", "000"; see
//     persist/Decimal.h), when |pattern - answer| <= Precision in exact decimal arithmetic, and
//     nothing else is looked at. Otherwise, letter case is folded unless IsCaseSensitive (the
//     1251 rules, Cyrillic included), and then the pattern word must match the answer word with
//     wildcards (StrMatches, model/StrMatches.h) when AreWildcardsSupported, or be equal to it.
//   - A pattern or answer that holds a character of code 0 never fits (such an answer cannot be
//     typed, and the wildcard matcher rejects it too; this keeps the plain comparison in line).
//
// Bag record "BasicTextPattern", after the TTextPattern level:
//   "FMT"                          2 (formats 0 to 2 are read)
//   "STR" "CriterionText"
//   "SGL" "Quality"
//   "BLN" "IsCaseSensitive"
//   "BLN" "IsNumberAware"
//   "BLN" "AreWildcardsSupported"
//   "BLN" "AreSpacesConsidered"
//   "STR" "Precision"              format 2 only; older records get "0"
// Values are read through the setters, so a Quality outside [0, 1] or a bad Precision fails the
// read with the setters' messages; a newer format fails with the unknown-format error (65264).
#pragma once

#include "questions/TextPattern.h"

namespace kv {

class TBasicTextPattern : public TTextPattern {
  KV_CLASS(TBasicTextPattern, TTextPattern)

 public:
  // Empty text, Quality 0, every flag false, Precision "0".
  TBasicTextPattern() = default;

  // Every setter raises Changed only when the value differs.

  // The right answer's text; may hold "*" and "?".
  const AnsiString& CriterionText() const { return criterion_text_; }
  void SetCriterionText(const AnsiString& text);

  // The grade given when the pattern fits. Fails with "BasicTextPattern.SetQuality: Invalid
  // argument: "%g"." for a value outside [0, 1] or NaN; nothing changes then.
  float Quality() const { return quality_; }
  void SetQuality(float value);

  bool IsCaseSensitive() const { return is_case_sensitive_; }
  void SetIsCaseSensitive(bool value);

  bool IsNumberAware() const { return is_number_aware_; }
  void SetIsNumberAware(bool value);

  bool AreWildcardsSupported() const { return are_wildcards_supported_; }
  void SetAreWildcardsSupported(bool value);

  bool AreSpacesConsidered() const { return are_spaces_considered_; }
  void SetAreSpacesConsidered(bool value);

  // The largest allowed difference of two numbers, a non-negative decimal text ("0", "0,05").
  // Fails with "BasicTextPattern.SetPrecision: Invalid argument: "%s"." for any other text;
  // nothing changes then.
  const AnsiString& Precision() const { return precision_; }
  void SetPrecision(const AnsiString& text);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  float Match(const AnsiString& answer) const override;
  // CriterionText.
  AnsiString GetCriterionText() const override;
  // Replaces in CriterionText.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;
  // Quality 1 and IsNumberAware, AreWildcardsSupported, AreSpacesConsidered on; the text, the
  // case flag and Precision are left alone.
  void SetDefaults() override;
  // The three flags on, IsCaseSensitive off and Precision "0".
  bool HasDefaultSettings() const override;

 private:
  bool CompareWords(const AnsiString& answerWord, const AnsiString& patternWord) const;

  AnsiString criterion_text_;
  float quality_ = 0.0f;
  bool is_case_sensitive_ = false;
  bool is_number_aware_ = false;
  bool are_wildcards_supported_ = false;
  bool are_spaces_considered_ = false;
  AnsiString precision_ = "0";
};

}  // namespace kv
