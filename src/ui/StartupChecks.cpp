/*
 * Decides whether the shell may go on: the tests run in turn, and the first one that fails ends
 * the function after its box. The locale and version boxes only inform and refuse, whereas the
 * font scale box asks, so the user may overrule that test. What the system reports comes in
 * through the arguments, and the function keeps no state between calls.
 */
#include "ui/StartupChecks.h"

#include <cmath>

#include <QString>

#include <fmt/printf.h>

#include "ui/MessageBox.h"

namespace kv {

namespace {

// The texts are UTF-8 literals, so they go through a UTF-8 conversion before they reach a box.
const char* const kLanguageCaption = "Выбор языка";
const char* const kLanguageText =
    "Для работы этой программы необходимо выбрать в Windows русский язык в качестве языка по "
    "умолчанию:\r\n"
    " - Откройте окно \"Язык и региональные стандарты\" из панели управления Windows.\r\n"
    " - (Для Windows 2000) На вкладке \"Общие\" нажмите кнопку \"Задать умолчание...\", выберите "
    "\"Русский\".\r\n"
    " - (Для Windows XP) На вкладке \"Дополнительно\" выберите \"Русский\" в разделе \"Язык "
    "программ, не поддерживающих Юникод\".";

const char* const kOsCaption = "Несовместимая операционная система";
// The %s takes the system's name through fmt::sprintf, so a percent sign added to this text has to
// be written twice.
const char* const kOsText =
    "Эта программа несовместима с %s.\r\n\r\n"
    "Поддерживаются следующие операционные системы:\r\n"
    "Windows 98 SE, Windows Me, Windows 2000, Windows XP,\r\n"
    "Windows Server 2003, Windows Vista, Windows Server 2008,\r\n"
    "Windows 7.";

const char* const kScalingCaption = "Требуется стандартный масштаб шрифтов";
const char* const kScalingText =
    "В Windows включено нестандартное масштабирование шрифтов, что может привести к "
    "неправильному отображению некоторых окон.\r\n\r\n"
    " Рекомендуется установить обычный масштаб:\r\n"
    " - Щелкните на рабочем столе правой кнопкой мыши, выберите в меню пункт \"Свойства\".\r\n"
    " - Перейдите на вкладку \"Параметры\" или \"Настройка\" (в зависимости от версии "
    "Windows).\r\n"
    " - Нажмите кнопку \"Дополнительно\".\r\n"
    " - Выберите \"обычный\" размер шрифта (может также называться \"мелкий\").\r\n"
    " - Ответьте \"Да\" на предложение перезагрузить компьютер.\r\n\r\n"
    "Продолжить выполнение программы?";

// The designs' pixel positions assume this resolution.
constexpr double kStandardLogicalDpi = 96.0;

}  // namespace

bool PassStartupChecks(const Platform::SystemInfo& system, double logicalDpiX) {
  if (system.DefaultLocaleId() != Platform::kRussianLocaleId) {
    TMessageBox::Warning(QString::fromUtf8(kLanguageCaption), QString::fromUtf8(kLanguageText));
    return false;
  }

  const Platform::OsVersionInfo version = system.OsVersion();
  // Both numbers must match: 4.0 is refused, while 4.10 passes.
  if (version.major == 4 && version.minor == 0) {
    const char* name = version.platform == Platform::OsPlatform::NT ? "Windows NT 4" : "Windows 95";
    TMessageBox::Warning(QString::fromUtf8(kOsCaption),
                         QString::fromStdString(fmt::sprintf(kOsText, name)));
    return false;
  }

  // Both sides are rounded, so a small fraction raises no question: 96.3 counts as 96, while 120
  // asks.
  if (std::lround(logicalDpiX) != std::lround(kStandardLogicalDpi)) {
    if (!TMessageBox::AskWarning(QString::fromUtf8(kScalingCaption),
                                 QString::fromUtf8(kScalingText), TBoxButton::No))
      return false;
  }
  return true;
}

}  // namespace kv
