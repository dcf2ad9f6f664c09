// TkvRuntimeSupport: the two rules that planning and grading share — which questions a session
// may use, and how an error found in a question of the test is reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

class TQuestion;
class TkvTestProfile;

class TkvRuntimeSupport {
 public:
  // A disabled question never is; otherwise, with the profile's label filter on, only a question
  // whose labels satisfy the filter's expression (whose errors pass on).
  static bool IsQuestionAvailable(const TQuestion& question, const TkvTestProfile& profile);

  // Resource string 65223: "Обнаружена ошибка в тесте: "<message>". Код ошибочного вопроса:
  // <tag>." with the question's tag in decimal. `message` and the result are UTF-8.
  static std::string FormatTestError(std::string_view message, int64_t tag);
};

}  // namespace kv
