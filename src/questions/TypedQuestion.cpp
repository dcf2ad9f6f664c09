/*
 * Holds the checks shared by the question kinds that need no template parameter, so they are
 * compiled once.
 */
#include "questions/TypedQuestion.h"

#include <utility>

#include <fmt/printf.h>

#include "model/Alterant.h"
#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "persist/Assert.h"
#include "persist/Exception.h"

namespace kv {

void CheckCountArgument(int32_t value, int32_t lowest, const char* setter) {
  if (value < lowest) throw Exception(fmt::sprintf("%s: Invalid argument: %d.", setter, value));
}

bool GradesDichotomic(const TEvaluationModel* model) {
  // The null test comes first because the type tests dereference the model.
  KV_ASSERT_MSG(model != nullptr && (Is<TevmDichotomic>(*model) || Is<TevmLax>(*model)),
                "Assertion failure: grading needs a dichotomic or lax evaluation model");
  return Is<TevmDichotomic>(*model);
}

}  // namespace kv
