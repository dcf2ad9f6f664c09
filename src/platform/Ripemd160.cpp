#include "platform/Ripemd160.h"

namespace kv {

void TRipemd160::Update(const void* data, size_t count) {
  if (count == 0) return;  // the data pointer may then be null, which nettle need not accept
  ripemd160_update(&context_, count, static_cast<const uint8_t*>(data));
}

TRipemd160Digest TRipemd160::Final() {
  TRipemd160Digest digest;
  // nettle resets the context after producing the digest.
  ripemd160_digest(&context_, digest.size(), digest.data());
  return digest;
}

void TRipemd160::Reset() { ripemd160_init(&context_); }

TRipemd160Digest Ripemd160(const void* data, size_t count) {
  TRipemd160 hasher;
  hasher.Update(data, count);
  return hasher.Final();
}

}  // namespace kv
