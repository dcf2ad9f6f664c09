// The baseline for the testing window: a bare Qt program that shows one maximized top-level
// window, the way the player shows its testing window, and nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Пробный тест"));
  window.showMaximized();
  return QApplication::exec();
}
