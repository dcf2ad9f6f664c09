/*
 * Grades mapping answers against the right mapping in two ways: dichotomic gives 1 for a complete
 * match and 0 otherwise, lax gives partial credit. Both need mappings of equal length and
 * otherwise report the two lengths in argument order.
 */
#include "model/kvQuestionHelper.h"

#include <vector>

#include <gtest/gtest.h>

#include "ModelFixture.h"

namespace kv::modeltest {
namespace {

struct MappingCase {
  std::vector<int32_t> right;
  std::vector<int32_t> answer;
  float dichotomic;
  float lax;
};

TEST(kvQuestionHelperTest, GradesMappings) {
  // In lax grading a wrong place cancels a right one: of 4 places, 3 right and 1 empty give 0.75,
  // while 2 right and 2 wrong give 0. With 3 wrong of 3 the result is held at 0.
  const MappingCase cases[] = {
      {{0, 1, 2, 3}, {0, 1, 2, 3}, 1.0f, 1.0f},
      {{0, 1, 2, 3}, {0, 1, 3, 2}, 0.0f, 0.0f},    // 2 right, 2 wrong
      {{0, 1, 2, 3}, {0, 1, -1, -1}, 0.0f, 0.5f},  // empty places cost nothing
      {{0, 1, 2, 3}, {0, 1, 2, -1}, 0.0f, 0.75f},
      {{0, 1, 2}, {2, 0, 1}, 0.0f, 0.0f},  // never below 0
      {{0, 1, 2}, {0, 1, -1}, 0.0f, static_cast<float>(2.0L / 3.0L)},
      {{5, 5}, {5, 5}, 1.0f, 1.0f},
      {{}, {}, 1.0f, 1.0f},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answer));
    EXPECT_EQ(c.dichotomic, TkvQuestionHelper::EvaluateMappingDichotomic(c.right, c.answer));
    EXPECT_EQ(c.lax, TkvQuestionHelper::EvaluateMappingLax(c.right, c.answer));
  }
}

TEST(kvQuestionHelperTest, LengthsMustAgree) {
  const std::vector<int32_t> right{0, 1, 2};
  const std::vector<int32_t> answer{0, 1};
  EXPECT_EQ("kvQuestionHelper.EvaluateMappingDichotomic: Mapping length mismatch: 3 <> 2.",
            ErrorOf([&] { TkvQuestionHelper::EvaluateMappingDichotomic(right, answer); }));
  EXPECT_EQ("kvQuestionHelper.EvaluateMappingLax: Mapping length mismatch: 2 <> 3.",
            ErrorOf([&] { TkvQuestionHelper::EvaluateMappingLax(answer, right); }));
}

}  // namespace
}  // namespace kv::modeltest
