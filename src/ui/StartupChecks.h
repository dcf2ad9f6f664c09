// The start-up checks of the shell window: the program runs only where its 8-bit Russian texts
// and its pixel-exact windows come out right.
#pragma once

#include "platform/SystemInfo.h"

namespace kv {

// Runs the checks in order and stops at the first one that fails, after that check's own box:
//   1. the system's default locale is Russian, else the warning "Выбор языка";
//   2. the system is not version 4.0, else the warning "Несовместимая операционная система"
//      naming "Windows NT 4" (NT platform) or "Windows 95";
//   3. the screen has 96 logical pixels per inch, else the question "Требуется стандартный
//      масштаб шрифтов" with Yes and No (No by default): No fails the check, Yes goes on.
// Returns whether all passed. The boxes go through TMessageBox.
bool PassStartupChecks(const Platform::SystemInfo& system, double logicalDpiX);

}  // namespace kv
