// Small helpers over the platform services: GUIDs, elapsed time, the Shift key, hex text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "persist/AnsiString.h"

namespace kv {

using TGuid = std::array<uint8_t, 16>;

// A new GUID from the system; fails with "Can't create GUID." when the system cannot make one.
TGuid NewGuid();

// The standard text form with braces, "{0F8FAD5B-D9CB-469F-A165-70867728950E}". The first three
// fields are stored little-endian, as the Windows GUID structure keeps them.
AnsiString GuidToString(const TGuid& guid);

// Milliseconds since `start`, a value of Platform::TickCount(); wraps like the tick counter.
uint32_t ElapsedMs(uint32_t start);

// The Shift key is held down (false until the user interface installs its query).
bool IsShiftDown();

// Two upper-case hexadecimal digits per byte.
std::string BytesToHex(std::string_view bytes);

}  // namespace kv
