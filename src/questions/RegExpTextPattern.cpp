#include "questions/RegExpTextPattern.h"

#include <exception>
#include <string>
#include <string_view>

#include <fmt/printf.h>

#include "engines/regexp/RegExpError.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"
#include "persist/ResourceStrings.h"
#include "persist/TextUtils.h"
#include "questions/QuestionStrings.h"
#include "questions/RegExpProcessor.h"

namespace kv {

namespace {

constexpr uint16_t kFormat = 2;

// The author's expression goes inside "\A(" ... ")\Z"; the engine gets the prefix length plus
// one, to place its error positions in the author's text.
constexpr int kPrefixLengthPlusOne = 4;

}  // namespace

TRegExpTextPattern::TRegExpTextPattern() = default;
TRegExpTextPattern::~TRegExpTextPattern() = default;

void TRegExpTextPattern::SetRegExp(const AnsiString& text) {
  if (text == reg_exp_) return;
  reg_exp_ = text;
  processor_.reset();
  Changed();
}

void TRegExpTextPattern::SetQuality(float value) {
  CheckQuality(value, "RegExpTextPattern");
  if (value == quality_) return;
  quality_ = value;
  Changed();
}

void TRegExpTextPattern::SetIsCaseSensitive(bool value) {
  if (value == is_case_sensitive_) return;
  is_case_sensitive_ = value;
  processor_.reset();
  Changed();
}

void TRegExpTextPattern::SetPreprocessSpaces(bool value) {
  if (value == preprocess_spaces_) return;
  preprocess_spaces_ = value;
  Changed();
}

void TRegExpTextPattern::SetNormalizeSentence(bool value) {
  if (value == normalize_sentence_) return;
  normalize_sentence_ = value;
  Changed();
}

void TRegExpTextPattern::SaveToBag(TBagWriter& writer) const {
  TTextPattern::SaveToBag(writer);
  writer.WriteFormat(kFormat);
  writer.WriteString(reg_exp_, "RegExp");
  writer.WriteSingle(quality_, "Quality");
  writer.WriteBoolean(is_case_sensitive_, "IsCaseSensitive");
  writer.WriteBoolean(preprocess_spaces_, "PreprocessSpaces");
  writer.WriteBoolean(normalize_sentence_, "NormalizeSentence");
}

void TRegExpTextPattern::LoadFromBag(TBagReader& reader) {
  TTextPattern::LoadFromBag(reader);
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= kFormat);
  SetRegExp(reader.ReadString());
  SetQuality(reader.ReadSingle());
  if (format >= 2) {
    SetIsCaseSensitive(reader.ReadBoolean());
    SetPreprocessSpaces(reader.ReadBoolean());
    SetNormalizeSentence(reader.ReadBoolean());
  } else {
    SetIsCaseSensitive(false);
    SetPreprocessSpaces(false);
    SetNormalizeSentence(true);
  }
}

std::string_view TRegExpTextPattern::PreparedAnswer(const AnsiString& answer,
                                                    AnsiString& buffer) const {
  if (!preprocess_spaces_) return answer;
  // Most typed answers have nothing to prepare: a search, which touches nothing, tells so.
  if (normalize_sentence_ ? answer.empty() || (answer.front() != ' ' && answer.back() != ' ' &&
                                               answer.find("  ") == AnsiString::npos)
                          : answer.find(' ') == AnsiString::npos)
    return answer;
  // One pass over the answer into a buffer that only ever grows. NormalizeSpaces: the words
  // between spaces joined by single spaces; RemoveChar: no spaces at all.
  // Grown, never shrunk or cleared: only the part written below is read.
  if (buffer.size() < answer.size()) buffer.resize(answer.size());
  // Locals only in the loop: stores through a char pointer could alias any member.
  const bool normalize = normalize_sentence_;
  const char* in = answer.data();
  const char* const end = in + answer.size();
  char* const begin = buffer.data();
  char* out = begin;
  bool spaceBefore = false;
  for (; in != end; ++in) {
    const char c = *in;
    if (c == ' ') {
      spaceBefore = normalize && out != begin;
      continue;
    }
    if (spaceBefore) *out++ = ' ';
    spaceBefore = false;
    *out++ = c;
  }
  return std::string_view(begin, static_cast<size_t>(out - begin));
}

TAbstractRegExpProcessor& TRegExpTextPattern::Processor() const {
  if (processor_ == nullptr) {
    const AnsiString expression = ShiftRegexBackReferences("\\A(" + reg_exp_ + ")\\Z");
    auto processor = CreateRegistered<TAbstractRegExpProcessor>("RegExpProcessor");
    processor->Compile(expression, is_case_sensitive_, static_cast<int>(reg_exp_.size()),
                       kPrefixLengthPlusOne);
    processor_ = std::move(processor);  // kept only once it compiled
  }
  return *processor_;
}

TRegExpMatchOutcome TRegExpTextPattern::MatchOutcome(const AnsiString& answer) const {
  const std::string_view prepared = PreparedAnswer(answer, prepared_buffer_);
  try {
    switch (Processor().ExecOutcome(prepared)) {
      case TRegExpExecOutcome::NoMatch: return TRegExpMatchOutcome::DoesNotFit;
      case TRegExpExecOutcome::Match: return TRegExpMatchOutcome::Fits;
      case TRegExpExecOutcome::Undecided: return TRegExpMatchOutcome::Undecided;
    }
  } catch (const std::exception& e) {
    throw ERegExpError(fmt::sprintf(std::string(ResStr(QuestionStr::RegExpFailure)), e.what()));
  }
  return TRegExpMatchOutcome::DoesNotFit;
}

float TRegExpTextPattern::Match(const AnsiString& answer) const {
  return MatchOutcome(answer) == TRegExpMatchOutcome::Fits ? quality_ : 0.0f;
}

AnsiString TRegExpTextPattern::GetCriterionText() const { return reg_exp_; }

int TRegExpTextPattern::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  const TReplaceResult result = ReplaceAll(reg_exp_, oldText, newText, false);
  SetRegExp(result.text);
  return result.count;
}

void TRegExpTextPattern::SetDefaults() {
  TModifyBracket bracket(*this);
  SetQuality(1.0f);
  SetPreprocessSpaces(true);
  SetNormalizeSentence(true);
}

bool TRegExpTextPattern::HasDefaultSettings() const {
  return !is_case_sensitive_ && preprocess_spaces_ && normalize_sentence_;
}

}  // namespace kv
