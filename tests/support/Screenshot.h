// Screenshots of widgets under test, written as PNG files into the build folder
// (build/screenshots) so that a developer can look at what a student would see.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace kv::test {

// Renders `widget` as it is now into KV_SCREENSHOT_DIR/<name>.png and returns the file's path
// (empty when it could not be written; a screenshot never fails a test).
inline QString SaveScreenshot(QWidget& widget, const QString& name) {
  const QString folder = QStringLiteral(KV_SCREENSHOT_DIR);
  if (!QDir().mkpath(folder)) return QString();
  const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
  return widget.grab().save(path, "PNG") ? path : QString();
}

}  // namespace kv::test
