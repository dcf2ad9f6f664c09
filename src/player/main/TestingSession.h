// kvplayer's session launch: the test and the profile are read from the container's payload, the
// local session is planned, and the testing window takes the student through it.
#pragma once

#include <functional>
#include <memory>

#include "persist/AnsiString.h"
#include "persist/Stream.h"
#include "session/kvResultsPresenter.h"

namespace kv {

// Makes the presenter that shows the result of a finished session. It lives as long as the
// testing window: the window destroys it right after the connector, once the session is over, so
// a results window it opens must live on its own (a document window of the shell).
using TResultsPresenterFactory = std::function<std::unique_ptr<IResultsPresenter>()>;

// Reads the session from the payload (the application title is set to `title` once the test is
// read) with a presenter from `makePresenter` (none when it is empty), writes the line
// `Тест "<title>": вопросов в плане: <N>` to stdout, and starts the testing window, captioned
// with the title, for the connector. Reading, planning and start-up errors pass on to the entry
// sequence; no window stays open after one.
void LaunchTestingSession(TStream& payload, const AnsiString& title,
                          const TResultsPresenterFactory& makePresenter);

// The presenter kvplayer passes until the results window is wired in: it shows nothing and asks
// the shell to end the program, as closing the results window would. The exit code is already
// set by then.
std::unique_ptr<IResultsPresenter> MakeEndProgramPresenter();

}  // namespace kv
