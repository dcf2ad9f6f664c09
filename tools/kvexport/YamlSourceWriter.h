// Writes a test and its profile as the YAML test source that YamlSourceReader reads, so that a
// delivered player file can be read back, edited and exported again: reading what this writes
// gives the same records byte for byte. Values equal to the source's defaults are left out.
#pragma once

#include <functional>
#include <string>

#include "TestSource.h"

namespace kv {

// Stores a picture and answers the file name the source refers to it by (relative to the
// source's folder).
using TPictureSink =
    std::function<std::string(const AnsiString& pictureClass, const std::string& bytes)>;

// The source text (UTF-8). Fails with Exception naming what the source format cannot express
// (a modifier or pattern class it does not know, a matching question with fewer right items than
// left ones).
std::string WriteYamlSource(const TTestSource& source, const TPictureSink& pictures);

}  // namespace kv
