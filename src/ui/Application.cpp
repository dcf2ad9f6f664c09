/*
 * Wraps Qt's event delivery so that exceptions from handlers end in an error box, and holds the
 * application title for the whole process.
 */
#include "ui/Application.h"

#include <exception>
#include <optional>

#include <QEvent>
#include <QWidget>

#include "ui/MessageBox.h"
#include "ui/QtText.h"

namespace kv {

namespace {

// Being optional, it tells a title never set from one set to empty.
std::optional<QString> application_title;

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setQuitOnLastWindowClosed(false);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  if (hint_hide_pause_ > 0 && event->type() == QEvent::ToolTip && receiver->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(receiver);
    // The pause is stored in the widget, whose duration is then no longer negative, so a later
    // SetHintHidePause does not reach widgets that have already shown a hint.
    if (widget->toolTipDuration() < 0) widget->setToolTipDuration(hint_hide_pause_);
  }
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    TMessageBox::StandardError(Utf8ToQString(error.what()));
  } catch (...) {
    TMessageBox::StandardError(QStringLiteral("Unknown error."));
  }
  // Reached only after an exception; the event is reported as handled.
  return true;
}

TApplication* TApplication::Instance() { return qobject_cast<TApplication*>(instance()); }

QString ApplicationTitle() {
  if (application_title) return *application_title;
  return QCoreApplication::applicationName();
}

void SetApplicationTitle(const QString& title) {
  application_title = title;
  QGuiApplication::setApplicationDisplayName(title);
}

}  // namespace kv
