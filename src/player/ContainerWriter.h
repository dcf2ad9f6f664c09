// Writes a player file with a test container (layout in ContainerFormat.h): the exporter's side
// of the format that TContainerReader reads.
#pragma once

#include <string>

#include "persist/AnsiString.h"
#include "persist/Exception.h"
#include "persist/Stream.h"

namespace kv {

// The contents cannot form a container (a title too long, a record of the wrong type).
class EContainerError : public Exception {
  using Exception::Exception;
};

struct TContainerContents {
  AnsiString title;           // Windows-1251, at most 100 bytes
  std::string testRecord;     // one bag record "kvTest", written without pockets
  std::string profileRecord;  // one bag record "kvTestProfile", written without pockets
};

// Checks that the title fits and that each record is one whole bag record of its type. Fails with
// EContainerError naming what is wrong.
void CheckContainerContents(const TContainerContents& contents);

// Writes to `target` the whole of `player` (from its beginning), then the marker, the compressed
// payload, its length and the digest of everything before the digest. Checks the contents first.
void WriteContainer(TStream& player, const TContainerContents& contents, TStream& target);

// Writes the player file `outPath`: the player program at `playerPath` with the container of
// `contents`, executable like the player. Fails with EContainerError for bad contents and with
// Exception "Cannot create file "<path>"." / "Cannot write file "<path>"." when the file cannot
// be written.
void WritePlayerFile(const std::string& playerPath, const TContainerContents& contents,
                     const std::string& outPath);

}  // namespace kv
