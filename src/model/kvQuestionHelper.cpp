/*
 * Grades a student's mapping against the right one, position by position, as a number from 0 to 1.
 * Neither method keeps state.
 */
#include "model/kvQuestionHelper.h"

#include <fmt/printf.h>

#include "persist/Exception.h"

namespace kv {

float TkvQuestionHelper::EvaluateMappingDichotomic(std::span<const int32_t> right,
                                                   std::span<const int32_t> answer) {
  if (right.size() != answer.size())
    throw Exception(fmt::sprintf(
        "kvQuestionHelper.EvaluateMappingDichotomic: Mapping length mismatch: %d <> %d.",
        right.size(), answer.size()));
  // An empty place (-1) gets no special treatment here: it fails the whole mapping unless `right`
  // holds -1 too.
  for (size_t i = 0; i < right.size(); ++i)
    if (answer[i] != right[i]) return 0.0f;
  return 1.0f;
}

float TkvQuestionHelper::EvaluateMappingLax(std::span<const int32_t> right,
                                            std::span<const int32_t> answer) {
  if (right.size() != answer.size())
    throw Exception(
        fmt::sprintf("kvQuestionHelper.EvaluateMappingLax: Mapping length mismatch: %d <> %d.",
                     right.size(), answer.size()));
  int64_t score = 0;
  for (size_t i = 0; i < right.size(); ++i) {
    if (answer[i] == -1) continue;  // nothing placed there: neither earns nor costs
    // With right {0, 1, 2, 3} and answer {0, 1, 3, -1} the score is 1 + 1 - 1 = 1, which grades
    // 1/4 = 0.25.
    score += answer[i] == right[i] ? 1 : -1;
  }
  if (score <= 0) score = 0;
  const auto length = static_cast<int64_t>(right.size());
  // Also catches two empty mappings (0 == 0), so the division below never has a zero length.
  if (score == length) return 1.0f;
  return static_cast<float>(static_cast<long double>(score) / static_cast<long double>(length));
}

}  // namespace kv
