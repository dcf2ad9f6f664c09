// Text at the edge between the model and Qt: the model's Windows-1251 bytes and the program's
// UTF-8 messages on one side, QString on the other.
#pragma once

#include <string_view>

#include <QString>

#include "persist/AnsiString.h"

namespace kv {

// Windows-1251 bytes as Unicode text; every byte has its character, so this cannot fail.
QString ToQString(std::string_view ansi);

// UTF-8 text (the program's messages, exception texts) as a QString.
QString Utf8ToQString(std::string_view utf8);

// Unicode text in Windows-1251. Fails with EConvertError naming the first character the code
// page cannot hold.
AnsiString FromQString(const QString& text);

}  // namespace kv
