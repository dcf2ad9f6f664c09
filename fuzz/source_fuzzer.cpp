// The readable test source (YAML): the input is the text of one source file, read with an empty
// folder as the source's folder. A source the reader accepts must come back from the YAML
// writer as the same records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SourceRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  fuzz::EnsureProgramClassesRegistered();
  const std::string text(fuzz::BytesOf(data, size));
  TTestSource source;
  if (fuzz::ReadAccepted(
          [&] { source = ReadYamlSource(text, "fuzz.yaml", fuzz::ScratchFolders().empty); }))
    fuzz::ExpectRoundTrip(source);
  return 0;
}
