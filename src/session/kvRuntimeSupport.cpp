/*
 * Decides whether a question may be used under a profile's settings, and words the error message
 * for a question that fails, from a resource string.
 */
#include "session/kvRuntimeSupport.h"

#include <fmt/printf.h>

#include "model/LabelProvider.h"
#include "model/Question.h"
#include "model/kvTestProfile.h"
#include "session/SessionStrings.h"

namespace kv {

bool TkvRuntimeSupport::IsQuestionAvailable(const TQuestion& question,
                                            const TkvTestProfile& profile) {
  if (question.Disabled()) return false;
  const TkvWorkConfiguration& configuration = profile.Configuration();
  if (!configuration.UseLabelExpression) return true;
  // Labels are built only past the two returns above, so with the filter off the expression is
  // never evaluated and cannot raise an error.
  const std::unique_ptr<TLabelProvider> labels = question.MakeLabelProvider();
  return configuration.LabelExpression().Matches(*labels);
}

std::string TkvRuntimeSupport::FormatTestError(std::string_view message, int64_t tag) {
  return fmt::sprintf(std::string(ResStr(SessionStr::TestError)), message, std::to_string(tag));
}

}  // namespace kv
