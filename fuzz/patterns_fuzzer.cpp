// Answer patterns of the text-input question: a pattern and a typed answer, both from the input.
//
//   byte 0      settings: bit 0 regular expression (else the word-by-word pattern), bit 1 case
//               sensitive, bit 2 numbers by value / spaces prepared, bit 3 wildcards / sentence
//               normalised, bit 4 spaces considered, bits 5-6 the precision from a small table
//   byte 1      n, the length of the pattern text (cut to what is there)
//   then        n bytes of pattern text, and the rest is the answer
//
// Each answer is graded twice (the second time with the compiled expression kept); both grades
// must agree and lie in [0, 1].
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "questions/BasicTextPattern.h"
#include "questions/RegExpTextPattern.h"

namespace {

using namespace kv;

std::unique_ptr<TTextPattern> MakePattern(uint8_t settings, const AnsiString& text) {
  if (settings & 1) {
    auto pattern = std::make_unique<TRegExpTextPattern>();
    pattern->SetRegExp(text);
    pattern->SetQuality(1);
    pattern->SetIsCaseSensitive(settings & 2);
    pattern->SetPreprocessSpaces(settings & 4);
    pattern->SetNormalizeSentence(settings & 8);
    return pattern;
  }
  static const char* const kPrecisions[] = {"0", "0,05", "1", "0.000001"};
  auto pattern = std::make_unique<TBasicTextPattern>();
  pattern->SetCriterionText(text);
  pattern->SetQuality(0.5f);
  pattern->SetIsCaseSensitive(settings & 2);
  pattern->SetIsNumberAware(settings & 4);
  pattern->SetAreWildcardsSupported(settings & 8);
  pattern->SetAreSpacesConsidered(settings & 16);
  pattern->SetPrecision(kPrecisions[(settings >> 5) & 3]);
  return pattern;
}

std::string Grade(const TTextPattern& pattern, const AnsiString& answer) {
  try {
    const float grade = pattern.Match(answer);
    if (!(grade >= 0 && grade <= 1)) fuzz::Finding("a grade outside [0, 1]");
    return std::to_string(grade);
  } catch (const Exception& e) {
    return std::string("!") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz::EnsureProgramClassesRegistered();
  const std::string_view input = fuzz::BytesOf(data, size).substr(2);
  const size_t length = std::min<size_t>(data[1], input.size());
  const AnsiString text(input.substr(0, length));
  const AnsiString answer(input.substr(length));
  std::unique_ptr<TTextPattern> pattern;
  fuzz::ExpectingProgramErrors([&] { pattern = MakePattern(data[0], text); });
  if (!pattern) return 0;
  if (Grade(*pattern, answer) != Grade(*pattern, answer))
    fuzz::Finding("grading the same answer twice gave two grades");
  pattern->GetCriterionText();
  return 0;
}
