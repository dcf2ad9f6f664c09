// The baseline for the testing window: a bare Qt program that shows one empty top-level window
// the size of the screen's work area, maximized, as the player shows its testing window (without
// a window manager nothing maximizes a window, so the geometry is set too).
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Пробный тест"));
  if (const QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
  window.show();
  return QApplication::exec();
}
