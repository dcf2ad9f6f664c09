#include "player/ContainerReader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "persist/StreamIO.h"
#include "platform/Ripemd160.h"
#include "player/ContainerFormat.h"

namespace kv {

namespace {

[[noreturn]] void RaiseDamaged() { throw EDamagedContainer("Файл поврежден."); }

// RIPEMD-160 of the first `count` bytes of the file. The file is the whole player, read at every
// start: the blocks are large so that the reads cost little beside the hashing, and a multiple of
// the hash's 64-byte block so that the hasher never copies a partial block.
TRipemd160Digest DigestOfFirst(TStream& file, int64_t count) {
  constexpr int32_t kBlockSize = 64 * 1024;
  file.SetPosition(0);
  TRipemd160 hasher;
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  for (int64_t left = count; left > 0;) {
    const auto piece = static_cast<int32_t>(std::min<int64_t>(left, kBlockSize));
    file.ReadBuffer(block.get(), piece);
    hasher.Update(block.get(), static_cast<size_t>(piece));
    left -= piece;
  }
  return hasher.Final();
}

}  // namespace

TContainerReader::TContainerReader(TStream& file) {
  const int64_t size = file.Size();
  if (size < kContainerTrailerSize) RaiseDamaged();

  const TRipemd160Digest computed = DigestOfFirst(file, size - kContainerDigestSize);
  TRipemd160Digest stored{};
  file.ReadBuffer(stored.data(), kContainerDigestSize);
  if (computed != stored) RaiseDamaged();

  file.SetPosition(size - kContainerTrailerSize);
  const uint32_t payloadLength = ReadUInt32(file);
  const int64_t markerAt = size - kContainerTrailerSize - static_cast<int64_t>(payloadLength);
  if (payloadLength < kPayloadMarker.size() || markerAt < 0) RaiseDamaged();
  file.SetPosition(markerAt);
  std::array<uint8_t, kPayloadMarker.size()> marker{};
  file.ReadBuffer(marker.data(), static_cast<int32_t>(marker.size()));
  if (marker != kPayloadMarker) RaiseDamaged();

  payload_ = std::make_unique<TDecompressionStream>(file, false);
  title_ = ReadLString(*payload_, kMaxContainerTitleLength);
}

}  // namespace kv
