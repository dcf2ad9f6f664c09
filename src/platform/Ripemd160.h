// RIPEMD-160, the digest of the player's file check and of the secure random source, as a small
// incremental hasher and a one-shot function.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nettle/ripemd160.h>

namespace kv {

using TRipemd160Digest = std::array<uint8_t, RIPEMD160_DIGEST_SIZE>;

// Feeds any number of byte runs through Update and takes the digest with Final. Final also
// starts the hasher afresh, so one object can digest several messages in turn. Cannot fail.
class TRipemd160 {
 public:
  static constexpr size_t kDigestSize = RIPEMD160_DIGEST_SIZE;

  TRipemd160() { Reset(); }

  void Update(const void* data, size_t count);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }

  // The digest of everything fed since construction or the previous Final.
  TRipemd160Digest Final();

  // Forgets what was fed.
  void Reset();

 private:
  ripemd160_ctx context_;
};

// The digest of one message.
TRipemd160Digest Ripemd160(const void* data, size_t count);
inline TRipemd160Digest Ripemd160(std::string_view bytes) {
  return Ripemd160(bytes.data(), bytes.size());
}

}  // namespace kv
