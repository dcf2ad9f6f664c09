#include "windows/ResultTexts.h"

#include <cmath>
#include <string>

#include <QDate>
#include <QLocale>

#include <fmt/printf.h>

#include "persist/TextUtils.h"
#include "platform/SystemInfo.h"
#include "ui/QtText.h"
#include "windows/SessionResultStrings.h"

namespace kv::ResultTexts {

namespace {

// The locale of an identifier such as "$00000419"; false when the program does not know it.
bool LocaleOf(std::string_view text, QLocale& locale) {
  if (text.size() < 2 || text.front() != '$') return false;
  bool ok = false;
  const uint id = QString::fromLatin1(text.substr(1)).toUInt(&ok, 16);
  if (!ok) return false;
  // Only the Russian locale is used; its long-date pattern (without the weekday that Qt's own
  // long format adds) is the one the Russian system gives.
  if (id != Platform::kRussianLocaleId) return false;
  locale = QLocale(QLocale::Russian);
  return true;
}

}  // namespace

QString LongDate(double dateTime, std::string_view localeText) {
  const QString unknown = QStringLiteral("???");
  QLocale locale;
  if (!LocaleOf(localeText, locale) || !std::isfinite(dateTime)) return unknown;
  const double days = std::trunc(dateTime);
  // Years 1 to 9999.
  if (days < -693593.0 || days > 2958465.0) return unknown;
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  if (!date.isValid()) return unknown;
  return locale.toString(date, QStringLiteral("d MMMM yyyy 'г.'"));
}

int PercentValue(float part) {
  return static_cast<int>(std::nearbyint(100.0 * static_cast<double>(part)));
}

QString Percent(float part) { return QString::number(PercentValue(part)) + QLatin1Char('%'); }

QString TwoDecimals(double value) {
  QString text = ToQString(FormatNumber(value, 2, '.'));
  if (!std::isfinite(value)) return text;
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point < 0) return text + QStringLiteral(".00");
  while (text.size() - point - 1 < 2) text += QLatin1Char('0');
  return text;
}

QString WeightRightOf(double weightRight, int32_t weightTotal) {
  // The number's digits are ASCII, the same in Windows-1251 and UTF-8.
  const std::string points = FormatNumber(weightRight, 2, '.');
  return Utf8ToQString(
      fmt::sprintf(std::string(ResStr(SessionResultStr::WeightRightOf)), points, weightTotal));
}

}  // namespace kv::ResultTexts
