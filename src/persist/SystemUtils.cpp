/*
 * Wraps platform calls for GUIDs, ticks and the Shift key, and formats bytes as hexadecimal text.
 */
#include "persist/SystemUtils.h"

#include <fmt/format.h>

#include "persist/Exception.h"
#include "platform/Platform.h"

namespace kv {

TGuid NewGuid() {
  const auto guid = Platform::CreateGuid();
  if (!guid) throw Exception("Can't create GUID.");
  return *guid;
}

AnsiString GuidToString(const TGuid& g) {
  // Byte 0 is the lowest, so 5B AD 8F 0F becomes 0F8FAD5B. Widening to uint32_t first keeps the
  // shift by 24 out of a signed int's sign bit.
  const uint32_t data1 = static_cast<uint32_t>(g[0]) | static_cast<uint32_t>(g[1]) << 8 |
                         static_cast<uint32_t>(g[2]) << 16 | static_cast<uint32_t>(g[3]) << 24;
  const unsigned data2 = g[4] | g[5] << 8;
  const unsigned data3 = g[6] | g[7] << 8;
  return fmt::format("{{{:08X}-{:04X}-{:04X}-{:02X}{:02X}-{:02X}{:02X}{:02X}{:02X}{:02X}{:02X}}}",
                     data1, data2, data3, g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15]);
}

// Unsigned subtraction survives one wrap: from 0xFFFFFFF0 to 0x10 is 32.
uint32_t ElapsedMs(uint32_t start) { return Platform::TickCount() - start; }

bool IsShiftDown() { return Platform::IsShiftKeyDown(); }

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Where char is signed, a byte above 127 would otherwise give a negative index.
    const auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

}  // namespace kv
