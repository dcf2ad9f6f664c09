#include "player/main/RussianTexts.h"

#include <cstring>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kv {

namespace {

struct TText {
  const char* context;
  const char* source;
  const char* russian;
};

// The standard buttons' texts come from the platform theme; the edit's menu from QLineEdit.
constexpr TText kTexts[] = {
    {"QPlatformTheme", "OK", "ОК"},         {"QPlatformTheme", "&Yes", "&Да"},
    {"QPlatformTheme", "&No", "&Нет"},      {"QPlatformTheme", "Cancel", "Отмена"},
    {"QPlatformTheme", "Close", "Закрыть"}, {"QLineEdit", "&Undo", "&Отменить"},
    {"QLineEdit", "&Redo", "&Повторить"},   {"QLineEdit", "Cu&t", "&Вырезать"},
    {"QLineEdit", "&Copy", "&Копировать"},  {"QLineEdit", "&Paste", "Вст&авить"},
    {"QLineEdit", "Delete", "Удалить"},     {"QLineEdit", "Select All", "Выделить все"},
};

class TProgramTexts : public QTranslator {
 public:
  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (!context || !sourceText) return QString();
    for (const TText& text : kTexts)
      if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
        return QString::fromUtf8(text.russian);
    return QString();
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

void InstallRussianTexts() {
  static bool installed = false;
  if (installed || !QCoreApplication::instance()) return;
  installed = true;
  // Installed first, asked last.
  static QTranslator qt_texts;
  if (qt_texts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qt_texts);
  static TProgramTexts program_texts;
  QCoreApplication::installTranslator(&program_texts);
}

}  // namespace kv
