#include "model/LabelProvider.h"

#include <fmt/printf.h>

#include "model/Question.h"
#include "persist/Exception.h"

namespace kv {

int TQuestionLabelProvider::Count() const { return static_cast<int>(question_.Labels().size()); }

AnsiString TQuestionLabelProvider::Get(int index) const {
  const int count = Count();
  if (index < 0 || index >= count)
    throw Exception(fmt::sprintf("Bad question label index %d (count=%d).", index, count));
  return question_.Labels()[static_cast<size_t>(index)];
}

}  // namespace kv
