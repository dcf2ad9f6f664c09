/*
 * Converts text with UTF-8 as the middle step, since Cp1251 and QString both convert to and from
 * it; the lengths are passed along, so no terminating zero is needed.
 */
#include "ui/QtText.h"

#include <QByteArray>

#include "persist/Cp1251.h"

namespace kv {

QString ToQString(std::string_view ansi) { return Utf8ToQString(Cp1251::ToUtf8(ansi)); }

QString Utf8ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

AnsiString FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Cp1251::FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace kv
