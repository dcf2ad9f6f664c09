// Reading the session out of the container's payload: the test and the profile records, the
// titles, and the local session connector (whose constructor builds the plan).
#pragma once

#include <functional>
#include <memory>

#include "persist/AnsiString.h"
#include "persist/Stream.h"
#include "session/kvLocalTestSessionConnector.h"

namespace kv {

class IResultsPresenter;

// Reads, from `payload` positioned at the test record's length field, the test record and then
// the profile record, each bounded by its length field; gives the test `title` and, once the test
// is read, calls `titleSet` (the application names itself after the test before the profile is
// read); and creates the stand-alone local connector with the product link shown and empty
// student data. Fails with the bag reader's, the class registry's and the plan's messages; a
// negative record length is an internal error. `presenter` (not owned) will show the result.
std::unique_ptr<TkvLocalTestSessionConnector> ReadSession(
    TStream& payload, const AnsiString& title, IResultsPresenter* presenter,
    const std::function<void(const AnsiString&)>& titleSet = {});

// Registers every storable class of the program with the process-wide class registry, group by
// group in the program's order. Called once at start, before anything is read.
void RegisterProgramClasses();

}  // namespace kv
