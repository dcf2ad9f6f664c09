/*
 * Grades a typed answer against one criterion text, giving the full quality or nothing. Match
 * prepares both texts by cutting them into words or removing their spaces, and CompareWords
 * decides each pair, by number first and by letters otherwise. Loading goes through the same
 * setters as editing, so stored values meet the same checks.
 */
#include "questions/BasicTextPattern.h"

#include <algorithm>
#include <string>

#include <fmt/printf.h>

#include "model/StrMatches.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Cp1251.h"
#include "persist/Decimal.h"
#include "persist/Exception.h"
#include "persist/TextUtils.h"

namespace kv {

namespace {

// The newest layout, and the highest one LoadFromBag accepts. A further field needs a higher
// number and a condition on reading like the one for Precision, because older records do not
// contain it.
constexpr uint16_t kFormat = 2;

bool HasCodeZero(const AnsiString& text) { return text.find('\0') != AnsiString::npos; }

// The pieces of `text` between spaces, without the empty ones.
TStrings Words(const AnsiString& text) {
  TStrings pieces;
  SplitText(text, ' ', pieces);
  // Repeated spaces and spaces at the ends produce empty pieces. Without them "a  b " gives the
  // same two words as "a b".
  pieces.erase(std::remove(pieces.begin(), pieces.end(), AnsiString()), pieces.end());
  return pieces;
}

}  // namespace

void TBasicTextPattern::SetCriterionText(const AnsiString& text) {
  if (text == criterion_text_) return;
  criterion_text_ = text;
  Changed();
}

void TBasicTextPattern::SetQuality(float value) {
  // Checked before the comparison because NaN equals nothing: it would pass the test below and be
  // stored.
  CheckQuality(value, "BasicTextPattern");
  if (value == quality_) return;
  quality_ = value;
  Changed();
}

void TBasicTextPattern::SetIsCaseSensitive(bool value) {
  if (value == is_case_sensitive_) return;
  is_case_sensitive_ = value;
  Changed();
}

void TBasicTextPattern::SetIsNumberAware(bool value) {
  if (value == is_number_aware_) return;
  is_number_aware_ = value;
  Changed();
}

void TBasicTextPattern::SetAreWildcardsSupported(bool value) {
  if (value == are_wildcards_supported_) return;
  are_wildcards_supported_ = value;
  Changed();
}

void TBasicTextPattern::SetAreSpacesConsidered(bool value) {
  if (value == are_spaces_considered_) return;
  are_spaces_considered_ = value;
  Changed();
}

void TBasicTextPattern::SetPrecision(const AnsiString& text) {
  if (!IsNonNegativeDecimal(text))
    throw Exception(fmt::sprintf("BasicTextPattern.SetPrecision: Invalid argument: \"%s\".",
                                 Cp1251::ToUtf8(text)));
  // Compared as text, not by value: going from "0" to "0,0" raises Changed, and HasDefaultSettings
  // then returns false.
  if (text == precision_) return;
  precision_ = text;
  Changed();
}

void TBasicTextPattern::SaveToBag(TBagWriter& writer) const {
  TTextPattern::SaveToBag(writer);
  writer.WriteFormat(kFormat);
  writer.WriteString(criterion_text_, "CriterionText");
  writer.WriteSingle(quality_, "Quality");
  writer.WriteBoolean(is_case_sensitive_, "IsCaseSensitive");
  writer.WriteBoolean(is_number_aware_, "IsNumberAware");
  writer.WriteBoolean(are_wildcards_supported_, "AreWildcardsSupported");
  writer.WriteBoolean(are_spaces_considered_, "AreSpacesConsidered");
  writer.WriteString(precision_, "Precision");
}

void TBasicTextPattern::LoadFromBag(TBagReader& reader) {
  TTextPattern::LoadFromBag(reader);
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= kFormat);
  // The reads follow the order of SaveToBag. If a later value is refused, the fields set before it
  // keep their new values.
  SetCriterionText(reader.ReadString());
  SetQuality(reader.ReadSingle());
  SetIsCaseSensitive(reader.ReadBoolean());
  SetIsNumberAware(reader.ReadBoolean());
  SetAreWildcardsSupported(reader.ReadBoolean());
  SetAreSpacesConsidered(reader.ReadBoolean());
  // Set for older records as well, so that a precision the object had before the load does not
  // survive it.
  SetPrecision(format >= 2 ? reader.ReadString() : AnsiString("0"));
}

// With a precision of "0,05", the pattern "3,5" accepts "3.54" (difference 0.04) and refuses
// "3.56" (difference 0.06).
bool TBasicTextPattern::CompareWords(const AnsiString& answerWord,
                                     const AnsiString& patternWord) const {
  // Two numbers decide by value alone: "3.5x" against "3,5" is text, but "3,50" against "3.5" is
  // a number and never falls back to comparing the letters.
  if (is_number_aware_ && ParseDecimal(answerWord) && ParseDecimal(patternWord))
    return DecimalsEqualWithin(patternWord, answerWord, precision_);
  const AnsiString answer = is_case_sensitive_ ? answerWord : Cp1251::UpperCase(answerWord);
  const AnsiString pattern = is_case_sensitive_ ? patternWord : Cp1251::UpperCase(patternWord);
  // The pattern goes first, the reverse of this method's own parameters. Swapped, a "*" typed by
  // the student would act as a wildcard.
  if (are_wildcards_supported_) return StrMatches(pattern, answer, 1);
  return pattern == answer;
}

float TBasicTextPattern::Match(const AnsiString& answer) const {
  if (HasCodeZero(answer) || HasCodeZero(criterion_text_)) return 0.0f;
  if (are_spaces_considered_) {
    const TStrings answerWords = Words(answer);
    const TStrings patternWords = Words(criterion_text_);
    // Equal counts keep the index in the loop below valid for both lists. They also mean that "*"
    // stands within one word only: the pattern "a *" does not fit the answer "a b c".
    if (answerWords.size() != patternWords.size()) return 0.0f;
    for (size_t i = 0; i < answerWords.size(); ++i)
      if (!CompareWords(answerWords[i], patternWords[i])) return 0.0f;
    // With no words on either side the loop does not run, so a blank answer to a blank criterion
    // gets the full quality.
    return quality_;
  }
  // Without spaces "1 000" becomes "1000" and can be compared as a number, and a "*" can cover
  // what were several words.
  return CompareWords(RemoveChar(answer, ' '), RemoveChar(criterion_text_, ' ')) ? quality_ : 0.0f;
}

AnsiString TBasicTextPattern::GetCriterionText() const { return criterion_text_; }

int TBasicTextPattern::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  const TReplaceResult result = ReplaceAll(criterion_text_, oldText, newText, false);
  // The setter compares the texts, so a replacement that leaves the text as it was raises no
  // change.
  SetCriterionText(result.text);
  return result.count;
}

void TBasicTextPattern::SetDefaults() {
  // Up to four setters may report a change; the bracket joins them into one notification.
  TModifyBracket bracket(*this);
  SetQuality(1.0f);
  SetIsNumberAware(true);
  SetAreWildcardsSupported(true);
  SetAreSpacesConsidered(true);
}

// Quality and the text are not looked at. Calling SetDefaults does not guarantee true here, since
// a case flag or a precision set earlier stays as it was.
bool TBasicTextPattern::HasDefaultSettings() const {
  return is_number_aware_ && are_wildcards_supported_ && are_spaces_considered_ &&
         !is_case_sensitive_ && precision_ == "0";
}

}  // namespace kv
