// GIFT import: the input is the text of one question bank. A bank the reader accepts must come
// back from the YAML writer as the same records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GiftReader.h"
#include "SourceRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  fuzz::EnsureProgramClassesRegistered();
  const std::string text(fuzz::BytesOf(data, size));
  TGiftImport import;
  if (fuzz::ReadAccepted([&] { import = ReadGift(text, "fuzz.gift"); }))
    fuzz::ExpectRoundTrip(import.source);
  return 0;
}
