// The baseline of the start-up comparison: a bare Qt program that shows one message box.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMessageBox::information(nullptr, QStringLiteral("Пробный тест"),
                           QStringLiteral("Тест \"Пробный тест\": вопросов в плане: 6"));
  return 0;
}
