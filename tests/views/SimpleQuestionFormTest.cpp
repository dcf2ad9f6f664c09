// The text-input view: the edit shows the State's answer without changing it, every change goes
// into the State, the edit refuses what an answer cannot hold, a refused setter leaves the State
// and the edit alike, Escape stays in the edit, and a read-only view keeps the answer as it is.
#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "support/Screenshot.h"
#include "support/UiTestMain.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"
#include "views/PaperViewer.h"
#include "views/SimpleQuestionForm.h"
#include "views/ViewTestUtil.h"

namespace kv::test {

namespace {

// Types the text character by character, as a keyboard with a Russian layout sends it.
void Type(QWidget& target, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, &target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The names of the view's controls that Tab visits, in order, starting at the view.
QStringList TabChain(QWidget& view) {
  QStringList names;
  for (QWidget* w = view.nextInFocusChain(); w != &view && view.isAncestorOf(w);
       w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
      names.push_back(w->objectName());
  return names;
}

QString Answer(const TSimpleQuestion& question) {
  return Utf8ToQString(Cp1251::ToUtf8(question.State().Answer()));
}

}  // namespace

class SimpleQuestionFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { EnsureViewClassesRegistered(); }

  // A screen reader names the edit after its caption and reads the answer as its value.
  void theEditIsNamedAfterItsCaption() {
    const auto question = MakeSimpleQuestion("Столица Франции?", "Париж");
    THostedView<TSimpleQuestionForm> host(*question, QSize(600, 300));
    QLineEdit& edit = host.view().AnswerEdit();
    QCOMPARE(AccessibleRoleOf(edit), QAccessible::EditableText);
    QCOMPARE(AccessibleTextOf(edit), QStringLiteral("Ответ:"));
    QCOMPARE(AccessibleTextOf(edit, QAccessible::Value), QStringLiteral("Париж"));
  }

  void editStartsWithTheAnswerAndFollowsTyping() {
    const auto question = MakeSimpleQuestion("Столица Франции?", "Париж");
    const uint64_t version = question->State().Version();
    THostedView<TSimpleQuestionForm> host(*question, QSize(600, 300));
    QLineEdit& edit = host.view().AnswerEdit();
    QCOMPARE(edit.text(), QStringLiteral("Париж"));
    QCOMPARE(question->State().Version(), version);

    Type(edit, QStringLiteral("е"));
    QCOMPARE(Answer(*question), QStringLiteral("Париже"));
    QVERIFY(question->State().Version() != version);
  }

  void editRefusesWhatAnAnswerCannotHold_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the 201st Latin character")
        << QString(201, QLatin1Char('a')) << QString(200, QLatin1Char('a'));
    QTest::newRow("the 201st Cyrillic character")
        << QString(201, QChar(u'я')) << QString(200, QChar(u'я'));
    QTest::newRow("characters outside Windows-1251")
        << QStringLiteral("аб中в😀г") << QStringLiteral("абвг");
    QTest::newRow("signs that Windows-1251 holds")
        << QStringLiteral("№ «ё» — €") << QStringLiteral("№ «ё» — €");
  }
  void editRefusesWhatAnAnswerCannotHold() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    const auto question = MakeSimpleQuestion("Введите ответ.");
    THostedView<TSimpleQuestionForm> host(*question, QSize(600, 300));
    QLineEdit& edit = host.view().AnswerEdit();
    const TMessageBoxScript boxes;
    if (typed.front() == QLatin1Char('a'))
      QTest::keyClicks(&edit, typed);
    else
      Type(edit, typed);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(Answer(*question), expected);
    QCOMPARE(boxes.Shown().size(), size_t{0});
  }

  // A text set from outside the keyboard reaches the State's setter unchecked; the setter's
  // refusal is shown in the standard error box, and the edit shows the kept text again.
  void refusedTextLeavesStateAndEditAsTheyWere_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("a character of code 0")
        << QStringLiteral("Пар") + QChar(0) + QStringLiteral("иж")
        << QStringLiteral("Недопустимый символ в ответе.");
    QTest::newRow("a character outside Windows-1251")
        << QStringLiteral("Па中")
        << QStringLiteral("Character U+4E2D at byte 4 cannot be written in Windows-1251.");
  }
  void refusedTextLeavesStateAndEditAsTheyWere() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    const auto question = MakeSimpleQuestion("Столица Франции?", "Париж");
    THostedView<TSimpleQuestionForm> host(*question, QSize(600, 300));
    QLineEdit& edit = host.view().AnswerEdit();
    const uint64_t version = question->State().Version();
    const TMessageBoxScript boxes;
    edit.setText(text);
    QCOMPARE(boxes.Shown().size(), size_t{1});
    QCOMPARE(boxes.Shown()[0].icon, TBoxIcon::Error);
    QCOMPARE(boxes.Shown()[0].text, error);
    QCOMPARE(question->State().Version(), version);
    QCOMPARE(Answer(*question), QStringLiteral("Париж"));
    QCOMPARE(edit.text(), QStringLiteral("Париж"));
    // The edit goes on working.
    Type(edit, QStringLiteral("!"));
    QCOMPARE(Answer(*question), QStringLiteral("Париж!"));
  }

  void escapeStaysInTheEdit_data() {
    QTest::addColumn<bool>("inDialog");  // else a window with an Escape shortcut
    QTest::newRow("a dialog around the view") << true;
    QTest::newRow("a window with an Escape shortcut") << false;
  }
  void escapeStaysInTheEdit() {
    QFETCH(bool, inDialog);
    const auto question = MakeSimpleQuestion("Введите ответ.", "ответ");
    std::unique_ptr<QWidget> window(inDialog ? new QDialog : new QWidget);
    auto* cancel = new QAction(window.get());
    cancel->setShortcut(Qt::Key_Escape);
    if (!inDialog) window->addAction(cancel);  // a dialog cancels on Escape by itself
    QSignalSpy cancelled(cancel, &QAction::triggered);
    std::unique_ptr<TQuestionForm> view = TQuestionForm::CreateFor(*question);
    auto& input = dynamic_cast<TSimpleQuestionForm&>(*view);
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(view.release());
    window->resize(500, 300);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    input.AfterShow();
    input.setFocus();
    QCOMPARE(QApplication::focusWidget(), &input.AnswerEdit());

    QTest::keyClick(&input.AnswerEdit(), Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(input.AnswerEdit().text(), QStringLiteral("ответ"));
    // Without the view's edit in the way the same key does cancel.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    if (inDialog)
      QVERIFY(!window->isVisible());
    else
      QCOMPARE(cancelled.count(), 1);
  }

  void enteringTheEditPutsTheCaretAtTheEnd_data() {
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::newRow("by Tab") << Qt::TabFocusReason;
    QTest::newRow("by the host") << Qt::OtherFocusReason;
  }
  void enteringTheEditPutsTheCaretAtTheEnd() {
    QFETCH(Qt::FocusReason, reason);
    const auto question = MakeSimpleQuestion("Введите ответ.", "ответ");
    THostedView<TSimpleQuestionForm> host(*question, QSize(600, 300));
    auto* other = new QPushButton(QStringLiteral("Дальше"), &host.window());
    other->show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window()));
    QLineEdit& edit = host.view().AnswerEdit();
    edit.setCursorPosition(0);
    other->setFocus();
    QVERIFY(!edit.hasFocus());
    edit.setFocus(reason);
    QVERIFY(edit.hasFocus());
    QCOMPARE(edit.cursorPosition(), 5);
    QVERIFY(!edit.hasSelectedText());
  }

  void readOnlyKeepsTheAnswer_data() {
    QTest::addColumn<bool>("switchedLive");  // typed into, turned read-only after showing
    QTest::newRow("created read-only") << false;
    QTest::newRow("turned read-only after typing") << true;
  }
  void readOnlyKeepsTheAnswer() {
    QFETCH(bool, switchedLive);
    const auto question = MakeSimpleQuestion("Столица Франции?", "Пар");
    THostedView<TSimpleQuestionForm> host(*question, QSize(600, 300), !switchedLive);
    TSimpleQuestionForm& view = host.view();
    QLineEdit& edit = view.AnswerEdit();
    if (switchedLive) {
      Type(edit, QStringLiteral("иж"));
      QVERIFY(edit.isUndoAvailable());
      view.SetReadOnly(true);
    }
    const QString shown = edit.text();
    QVERIFY(edit.isReadOnly());
    Type(edit, QStringLiteral("ы"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(Answer(*question), shown);
    // Nothing typed before the switch can come back by undo, not even after it.
    view.SetReadOnly(false);
    QVERIFY(!edit.isUndoAvailable());
  }

  // A read-only view lets Tab reach the question text (to scroll it with the keyboard) before
  // the edit; a writable one keeps the text out of the tab chain.
  void readOnlyTextTakesTheKeyboardFirst_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("read-only") << true << QStringList{"QuestionPaper", "edtAnswer"};
    QTest::newRow("writable") << false << QStringList{"edtAnswer"};
  }
  void readOnlyTextTakesTheKeyboardFirst() {
    QFETCH(bool, readOnly);
    QFETCH(QStringList, chain);
    const auto question = MakeSimpleQuestion("Столица Франции?", "Париж");
    THostedView<TSimpleQuestionForm> host(*question, QSize(600, 300), readOnly);
    QCOMPARE(TabChain(host.view()), chain);
  }

  void textOnTopAnswerPanelBelow_data() {
    QTest::addColumn<int>("sentences");
    QTest::newRow("a short text is shown whole") << 1;
    QTest::newRow("a tall text leaves the panel 45 pixels") << 60;
  }
  void textOnTopAnswerPanelBelow() {
    QFETCH(int, sentences);
    std::string text;
    for (int i = 0; i < sentences; ++i) text += "Напишите, как называется столица Франции. ";
    const auto question = MakeSimpleQuestion(text);
    THostedView<TSimpleQuestionForm> host(*question, QSize(600, 300));
    TSimpleQuestionForm& view = host.view();
    const QRect paper = view.QuestionPaper().geometry();
    const QRect panel = view.findChild<QFrame*>(QStringLiteral("pnlAnswer"))->geometry();
    QCOMPARE(paper.topLeft(), QPoint(0, 0));
    QCOMPARE(paper.width(), 600);
    QCOMPARE(paper.height(), std::min(view.ContentHeight(), 300 - 45));
    QCOMPARE(panel, QRect(0, paper.height(), 600, 300 - paper.height()));
    const QRect edit = view.AnswerEdit().geometry();
    QCOMPARE(edit, QRect(56, 12, 600 - 65, 24));
  }

  void realisticScreen() {
    const auto question = MakeSimpleQuestion(
        "В каком году был основан Санкт-Петербург? Запишите ответ числом, без слов и пробелов.",
        "1703");
    THostedView<TSimpleQuestionForm> host(*question, QSize(800, 500));
    TSimpleQuestionForm& view = host.view();
    const auto* label = view.findChild<QLabel*>(QStringLiteral("lblAnswer"));
    QCOMPARE(label->text(), QStringLiteral("Ответ:"));
    QVERIFY(label->font().bold());
    // The caption is not clipped and does not run under the edit.
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(label->geometry().right() < view.AnswerEdit().geometry().left());
    QCOMPARE(view.AnswerEdit().maxLength(), 200);
    SaveScreenshot(host.window(), QStringLiteral("SimpleQuestionForm"));
  }
};

KV_UI_TEST(SimpleQuestionFormTest);

}  // namespace kv::test

#include "SimpleQuestionFormTest.moc"
