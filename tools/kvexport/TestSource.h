// A test with its testing profile and container title: what a test source describes and what a
// player file carries.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "SourceError.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "persist/AnsiString.h"

namespace kv {

struct TTestSource {
  AnsiString title;  // the container title, Windows-1251
  std::unique_ptr<TkvTest> test;
  std::unique_ptr<TkvTestProfile> profile;
  // Where each question stands in the source, for the pre-flight check's messages (empty for a
  // test read from a player file).
  std::map<const TQuestion*, TSourcePosition> questionPositions;
};

// The records a player file carries for the source: the test's and the profile's bag records,
// written without pockets.
std::string TestRecordOf(const TTestSource& source);
std::string ProfileRecordOf(const TTestSource& source);

}  // namespace kv
