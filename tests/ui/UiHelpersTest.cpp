// The shared helpers that hold state: the clipboard (Unicode, fed with Windows-1251 text) and
// the cursor stack.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "support/UiTestMain.h"
#include "ui/UiHelpers.h"

namespace kv::test {

class UiHelpersTest : public QObject {
  Q_OBJECT

 private slots:
  void clipboardTextRoundTrip() {
    SetClipboardText("\xD2\xE5\xF1\xF2 \xB8\xA8 \xB9");  // "Тест ёЁ №" in Windows-1251
    QCOMPARE(GetClipboardUnicodeText(), QStringLiteral("Тест ёЁ №"));
    QGuiApplication::clipboard()->clear();
    QCOMPARE(GetClipboardUnicodeText(), QString());
  }

  void cursorsPopInReverseOrder() {
    PushCursor(Qt::WaitCursor);
    PushCursor(Qt::IBeamCursor);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    PopCursor();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    PopCursor();
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    PopCursor();  // an empty stack stays empty
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }
};

KV_UI_TEST(UiHelpersTest);

}  // namespace kv::test

#include "UiHelpersTest.moc"
