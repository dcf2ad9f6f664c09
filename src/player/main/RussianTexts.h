// Qt's own texts in Russian: the buttons of the message boxes ("Да", "Нет", "ОК", "Отмена") and
// the answer edit's context menu. Qt's Russian translation is loaded too when the system has it
// (it covers the rest); the program's own table comes first, so the boxes read the same on every
// system.
#pragma once

namespace kv {

// Installs the translations into the running application, once. Call it after the application
// object is made.
void InstallRussianTexts();

}  // namespace kv
