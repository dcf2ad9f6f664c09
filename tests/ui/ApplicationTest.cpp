// The application object: errors raised while an event is handled reach the standard error box
// and the message loop goes on; hints stay up as long as the shell set; the application title.
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "UiTestUtil.h"
#include "persist/Exception.h"
#include "support/UiTestMain.h"
#include "ui/Application.h"
#include "ui/MainForm.h"
#include "ui/MessageBox.h"

namespace kv::test {

namespace {

// Checks application-wide behaviour with the real message loop and with events sent by hand. An
// object that throws from its event handler receives a posted event while a script records the
// message boxes and stderr is captured; a timer then ends the loop with a code of its own. The
// application title is shared state, so a test that depends on it sets it first.
class TThrowingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw Exception("Ошибка в обработчике.");
    return QObject::event(event);
  }
};

}  // namespace

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void anErrorInTheLoopIsShownAndTheLoopGoesOn() {
    SetApplicationTitle(QStringLiteral("Мой тест"));
    TMessageBoxScript script;
    CapturedStderr errors;
    TThrowingObject target;
    // The event queue owns the heap event, and the throw happens only when exec() dispatches it.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    bool after = false;
    // Code 3 comes from this timer, so exec() returning it shows that the loop outlived the
    // exception.
    QTimer::singleShot(0, qApp, [&after] {
      after = true;
      QCoreApplication::exit(3);
    });
    QCOMPARE(QCoreApplication::exec(), 3);
    QVERIFY(after);
    QCOMPARE(script.Shown().size(), size_t{1});
    QCOMPARE(script.Shown()[0].icon, TBoxIcon::Error);
    QCOMPARE(script.Shown()[0].caption, QStringLiteral("Мой тест"));
    QCOMPARE(script.Shown()[0].text, QStringLiteral("Ошибка в обработчике."));
    QCOMPARE(errors.Text(), std::string("Ошибка в обработчике.\n"));
  }

  void anEmptyTitleStaysEmpty() {
    SetApplicationTitle(QString());
    QCOMPARE(ApplicationTitle(), QString());
    SetApplicationTitle(QStringLiteral("Тест"));
    QCOMPARE(ApplicationTitle(), QStringLiteral("Тест"));
  }

  void theShellKeepsHintsUpForTwoMinutes() {
    TMainForm shell(PassingEnvironment());
    QWidget widget;
    widget.setToolTip(QStringLiteral("подсказка"));
    widget.show();
    QHelpEvent hint(QEvent::ToolTip, QPoint(1, 1), widget.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&widget, &hint);
    // A widget starts with Qt's default of -1, so the value was set by the time the tip event was
    // handled.
    QCOMPARE(widget.toolTipDuration(), 120000);
  }
};

KV_UI_TEST(ApplicationTest);

}  // namespace kv::test

#include "ApplicationTest.moc"
