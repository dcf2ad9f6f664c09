// TResultsWindowPresenter: the user interface's IResultsPresenter. It shows each result handed to
// it in a new results window (TkvSessionResultForm), maximized and not modal.
//
// The session launch makes one presenter for the program's run and passes it, not owned, to the
// session connector (ReadSession(payload, title, presenter, ...), which hands it to
// TkvLocalTestSessionConnector); the presenter must outlive the connector. A launch that takes a
// presenter factory calls it as
//   std::unique_ptr<IResultsPresenter> presenter = std::make_unique<TResultsWindowPresenter>();
// and keeps the object for as long as the session runs. The presenter owns nothing: each window
// destroys itself when it is closed, and the shell destroys the windows still open when it
// closes.
#pragma once

#include "session/kvResultsPresenter.h"

namespace kv {

class TResultsWindowPresenter : public IResultsPresenter {
 public:
  TResultsWindowPresenter() = default;

  // Needs the shell window (TMainForm) to exist. Makes the window, which copies the result and
  // the questions, and shows it. With `standAlone`, closing that window ends the program: it asks
  // the shell to close, and the shell closing ends the message loop. A window that cannot be set
  // up is destroyed and the error passes on.
  void ShowResults(const TkvStudentSessionResult& result,
                   const std::vector<std::unique_ptr<TQuestion>>& questions, bool showProductLink,
                   bool standAlone) override;
};

}  // namespace kv
