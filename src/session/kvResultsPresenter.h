// IResultsPresenter: where a finished session's result goes to be shown. The user interface
// provides the results window behind it; the session itself never touches a window.
#pragma once

#include <memory>
#include <vector>

namespace kv {

class TQuestion;
class TkvStudentSessionResult;

class IResultsPresenter {
 public:
  virtual ~IResultsPresenter() = default;

  // Shows the result (not modal). The presenter copies what it keeps: the result and the
  // questions belong to the caller and are gone when the call returns. With `standAlone` the
  // program ends when the shown result is closed. A failure to show passes on as an error.
  virtual void ShowResults(const TkvStudentSessionResult& result,
                           const std::vector<std::unique_ptr<TQuestion>>& questions,
                           bool showProductLink, bool standAlone) = 0;
};

}  // namespace kv
