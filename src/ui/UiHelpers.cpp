/*
 * Wraps Qt's focus, cursor, clipboard and desktop calls for the windows that share them. The focus
 * and cursor helpers swallow standard exceptions, while the clipboard helpers throw when there is
 * no GUI application.
 */
#include "ui/UiHelpers.h"

#include <exception>

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

#include "persist/Exception.h"
#include "ui/QtText.h"

namespace kv {

void FocusSafely(QWidget* control) {
  if (!control) return;
  try {
    if (control->isVisible() && !control->isActiveWindow()) control->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
  } catch (const std::exception&) {
  }
}

void RefreshCursorUnderMouse(QWidget* control) {
  if (!control) return;
  try {
    // The mouse position is in screen coordinates, so it is mapped into the control before the
    // test against its own rectangle.
    if (control->isVisible() && control->rect().contains(control->mapFromGlobal(QCursor::pos())))
      control->setCursor(control->cursor());
  } catch (const std::exception&) {
  }
}

void SetClipboardText(const AnsiString& text) {
  // The cast gives null without an application object or with one that has no GUI, so clipboard()
  // is not called then.
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard()
                              : nullptr;
  if (!clipboard) throw Exception("GlobalAlloc failed.");
  clipboard->setText(ToQString(text));
}

QString GetClipboardUnicodeText() {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard()
                              : nullptr;
  if (!clipboard) throw Exception("GlobalLock failed.");
  return clipboard->text();
}

void EnableDoubleBuffering(QWidget*) {}

void PushCursor(const QCursor& cursor) { QGuiApplication::setOverrideCursor(cursor); }

void PopCursor() { QGuiApplication::restoreOverrideCursor(); }

void OpenDocument(const QString& path) {
  // Push and pop must stay paired, or the busy cursor would remain over the whole application.
  PushCursor(Qt::WaitCursor);
  const QUrl url = QUrl::fromUserInput(path, QString(), QUrl::AssumeLocalFile);
  QDesktopServices::openUrl(url);
  PopCursor();
}

}  // namespace kv
