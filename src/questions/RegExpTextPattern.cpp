#include "questions/RegExpTextPattern.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include <fmt/printf.h>

#include "engines/regexp/RegExpEngine.h"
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
  DropProcessor();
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
  DropProcessor();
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

void TRegExpTextPattern::DropProcessor() {
  direct_engine_ = nullptr;
  processor_.reset();
}

namespace {

// The scan reads eight characters at a time: a word per step instead of a branch per character,
// which a space (every few characters of a typed answer) would mispredict.
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kLow7Bits = 0x7F * kEveryByte;

// 0x80 in each byte of `x` that is zero and nothing elsewhere: no carry runs between bytes.
constexpr std::uint64_t ZeroBytes(std::uint64_t x) {
  return ~(((x & kLow7Bits) + kLow7Bits) | x | kLow7Bits);
}

// Words are read in memory order, the first character in the lowest byte: every target of the
// player is little-endian.
static_assert(std::endian::native == std::endian::little);

template <typename T>
std::uint64_t LoadBytes(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

struct TWordMarks {
  std::uint64_t zeros;            // 0x80 on each code 0
  std::uint64_t spaces;           // ... on each space
  std::uint64_t spaceAfterSpace;  // ... on each space that follows one in the word
};

TWordMarks MarksOf(std::uint64_t word) {
  const std::uint64_t spaces = ZeroBytes(word ^ (' ' * kEveryByte));
  return {ZeroBytes(word), spaces, spaces & (spaces << 8)};
}

}  // namespace

TRegExpTextPattern::TAnswerScan TRegExpTextPattern::ScanAnswer(std::string_view answer) const {
  TAnswerScan scan;
  if (!preprocess_spaces_) {
    scan.codeZero = answer.find('\0') != std::string_view::npos;
    return scan;
  }
  const size_t size = answer.size();
  if (size == 0) return scan;
  const char* const begin = answer.data();
  const char* const end = begin + size;
  std::uint64_t zeros = 0;
  std::uint64_t spaces = 0;
  std::uint64_t spaceAfterSpace = 0;
  const auto add = [&](const TWordMarks& marks) {
    zeros |= marks.zeros;
    spaces |= marks.spaces;
    spaceAfterSpace |= marks.spaceAfterSpace;
  };
  if (size >= 8) {
    std::uint64_t lastWasSpace = 0;  // 0x80 when the previous word ended in a space
    const char* p = begin;
    for (; end - p >= 8; p += 8) {
      TWordMarks marks = MarksOf(LoadBytes<std::uint64_t>(p));
      marks.spaceAfterSpace |= marks.spaces & lastWasSpace;
      lastWasSpace = marks.spaces >> 56;
      add(marks);
    }
    // The last characters, as the word that ends the answer: the pairs it shares with the words
    // before were read with them.
    if (p != end) add(MarksOf(LoadBytes<std::uint64_t>(end - 8)));
  } else if (size >= 4) {
    // The first four and the last four, which overlap; the pair where they meet in the word is
    // not one of the answer's.
    TWordMarks marks =
        MarksOf(LoadBytes<std::uint32_t>(begin) | LoadBytes<std::uint32_t>(end - 4) << 32);
    marks.spaceAfterSpace &= ~(std::uint64_t{0x80} << 32);
    add(marks);
  } else {
    // The first, middle and last characters in the low bytes, letters above. For one or two
    // characters a character meets itself, which marks only an outer space: one to prepare
    // anyway.
    const auto code = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
    add(MarksOf(code(begin[0]) | code(begin[size / 2]) << 8 | code(end[-1]) << 16 |
                ('x' * kEveryByte & ~std::uint64_t{0xFFFFFF})));
  }
  scan.codeZero = zeros != 0;
  // NormalizeSpaces has work only for outer spaces and runs of them; RemoveChar for any space.
  scan.spacesToPrepare =
      normalize_sentence_ ? spaceAfterSpace != 0 || begin[0] == ' ' || end[-1] == ' ' : spaces != 0;
  return scan;
}

std::string_view TRegExpTextPattern::PrepareSpaces(std::string_view answer) const {
  // One pass over the answer into a buffer that only ever grows. NormalizeSpaces: the words
  // between spaces joined by single spaces; RemoveChar: no spaces at all.
  // Grown, never shrunk or cleared: only the part written below is read.
  AnsiString& buffer = prepared_buffer_;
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

void TRegExpTextPattern::CompileProcessor() const {
  if (processor_ != nullptr) return;
  const AnsiString expression = ShiftRegexBackReferences("\\A(" + reg_exp_ + ")\\Z");
  auto processor = CreateRegistered<TAbstractRegExpProcessor>("RegExpProcessor");
  processor->Compile(expression, is_case_sensitive_, static_cast<int>(reg_exp_.size()),
                     kPrefixLengthPlusOne);
  direct_engine_ = processor->DirectEngine();
  processor_ = std::move(processor);  // kept only once it compiled
}

TRegExpMatchOutcome TRegExpTextPattern::MatchOutcome(const AnsiString& answer) const {
  try {
    // The expression compiles before the answer is looked at, so that its errors are reported
    // whatever the answer.
    if (processor_ == nullptr) CompileProcessor();
    const TAnswerScan scan = ScanAnswer(answer);
    if (scan.codeZero) return TRegExpMatchOutcome::DoesNotFit;
    const std::string_view prepared = scan.spacesToPrepare ? PrepareSpaces(answer) : answer;
    if (direct_engine_ != nullptr) {
      switch (direct_engine_->Match(prepared)) {
        case TRegExpOutcome::NoMatch: return TRegExpMatchOutcome::DoesNotFit;
        case TRegExpOutcome::Match: return TRegExpMatchOutcome::Fits;
        case TRegExpOutcome::MatchLimit:
        case TRegExpOutcome::DepthLimit:
        case TRegExpOutcome::HeapLimit: return TRegExpMatchOutcome::Undecided;
      }
    }
    switch (processor_->ExecOutcome(prepared)) {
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
