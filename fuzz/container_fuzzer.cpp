// The player file as the entry sequence reads it: the digest and marker checks, the zlib payload,
// the title, then the session read from it (test and profile records, the plan).
//
// Built twice: container_fuzzer takes the file as it is, so it mostly exercises the checks in
// front of the payload; container_digest_fuzzer (KV_FUZZ_RECOMPUTE_DIGEST) first writes the right
// digest over the last 20 bytes, so that damaged markers, lengths and zlib streams get through
// to the code behind the check.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/Ripemd160.h"
#include "player/ContainerFormat.h"
#include "player/ContainerReader.h"
#include "player/SessionLaunch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  fuzz::EnsureProgramClassesRegistered();
  std::string file(fuzz::BytesOf(data, size));
#ifdef KV_FUZZ_RECOMPUTE_DIGEST
  if (file.size() >= static_cast<size_t>(kContainerDigestSize)) {
    const size_t covered = file.size() - static_cast<size_t>(kContainerDigestSize);
    const TRipemd160Digest digest = Ripemd160(std::string_view(file).substr(0, covered));
    file.replace(covered, digest.size(), reinterpret_cast<const char*>(digest.data()),
                 digest.size());
  }
#endif
  TFastMemoryStream stream;
  fuzz::FillStream(stream, file);
  fuzz::ExpectingProgramErrors([&] {
    TContainerReader reader(stream);
    const std::unique_ptr<TkvLocalTestSessionConnector> session =
        ReadSession(reader.Payload(), reader.Title(), nullptr);
  });
  return 0;
}
