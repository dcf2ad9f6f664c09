// TkvQuestionHelper: grading of mappings, shared by the ordering, matching and classification
// questions. A mapping is an array that gives for each position the item placed there; -1 in an
// answer means the student placed nothing there.
#pragma once

#include <cstdint>
#include <span>

namespace kv {

class TkvQuestionHelper {
 public:
  // 1 when every answer[i] equals right[i] (two empty arrays grade 1), else 0. Arrays of different
  // lengths fail with "kvQuestionHelper.EvaluateMappingDichotomic: Mapping length mismatch: %d <>
  // %d." (the length of `right` first).
  static float EvaluateMappingDichotomic(std::span<const int32_t> right,
                                         std::span<const int32_t> answer);

  // Partial credit: every right placement earns 1, every wrong one costs 1, an empty one (-1)
  // counts for nothing; the sum, at least 0, divided by the length (exactly 1 when all are right;
  // an empty mapping grades 1). Arrays of different lengths fail with
  // "kvQuestionHelper.EvaluateMappingLax: Mapping length mismatch: %d <> %d.".
  static float EvaluateMappingLax(std::span<const int32_t> right, std::span<const int32_t> answer);
};

}  // namespace kv
