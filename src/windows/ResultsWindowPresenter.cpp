#include "windows/ResultsWindowPresenter.h"

#include "windows/kvSessionResultForm.h"

namespace kv {

void TResultsWindowPresenter::ShowResults(const TkvStudentSessionResult& result,
                                          const std::vector<std::unique_ptr<TQuestion>>& questions,
                                          bool showProductLink, bool standAlone) {
  auto* window = new TkvSessionResultForm();
  try {
    window->SetUp(result, questions, showProductLink, standAlone);
  } catch (...) {
    delete window;
    throw;
  }
  // The window is maximized from its creation, so it opens maximized.
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace kv
