// Verifies a player file and opens the payload of its test container (layout in
// ContainerFormat.h).
#pragma once

#include <memory>

#include "persist/AnsiString.h"
#include "persist/Exception.h"
#include "persist/Stream.h"
#include "persist/ZlibStream.h"

namespace kv {

// The file is not an intact player file with a container: "Файл поврежден.".
class EDamagedContainer : public Exception {
  using Exception::Exception;
};

class TContainerReader {
 public:
  // Checks the digest over everything before it (read in 64 KiB blocks from offset 0) and the
  // marker where PayloadLength points, then opens the zlib payload and reads the title.
  // Fails with EDamagedContainer "Файл поврежден." for a wrong digest or marker (a bare player
  // without a container among them), EDecompressionError "Decompression error." for a damaged
  // stream, and "String size %d is out of range 0...%d." for a title longer than 100 bytes.
  // `file` must outlive the reader.
  explicit TContainerReader(TStream& file);

  const AnsiString& Title() const { return title_; }

  // The decompressed payload, positioned after the title: at the test record's length field.
  TStream& Payload() { return *payload_; }

 private:
  std::unique_ptr<TDecompressionStream> payload_;
  AnsiString title_;
};

}  // namespace kv
