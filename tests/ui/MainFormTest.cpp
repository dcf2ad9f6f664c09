// The shell window's document list: registration, window buttons, the "Окно" menu, closing all
// windows and the close request that ends the message loop, and minimizing the application.
#include <memory>
#include <vector>

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "UiTestUtil.h"
#include "support/UiTestMain.h"
#include "ui/BasicForm.h"
#include "ui/MainForm.h"

namespace kv::test {

namespace {

// A document window that records what the shell does with it.
class TRecordingForm : public TBasicForm {
 public:
  // `log` is borrowed and may be null, which turns recording off. It has to outlive the window,
  // because the destructor still writes to it. `mayClose` is the fixed answer to every close
  // query.
  explicit TRecordingForm(std::vector<QString>* log = nullptr, bool mayClose = true)
      : log_(log), may_close_(mayClose) {}
  // Adds " (closing all)" when the shell reports ClosingAll() at the moment of destruction, so the
  // log shows the phase as well as the order. The null check covers a window destroyed while no
  // shell instance exists.
  ~TRecordingForm() override {
    if (log_) {
      const TMainForm* shell = TMainForm::Instance();
      log_->push_back(QStringLiteral("destroy %1%2")
                          .arg(windowTitle(), shell && shell->ClosingAll()
                                                  ? QStringLiteral(" (closing all)")
                                                  : QString()));
    }
  }
  // Logs before answering, so a refusal leaves its "ask" entry too.
  bool CloseQuery() override {
    if (log_) log_->push_back(QStringLiteral("ask ") + windowTitle());
    return may_close_;
  }

 private:
  std::vector<QString>* log_;
  bool may_close_;
};

// Finds the separators by object name among the toolbar's descendants, so it depends on the name
// `sepDocument`.
int SeparatorCount(const TMainForm& shell) {
  return static_cast<int>(
      shell.WindowsToolBar()->findChildren<QWidget*>(QStringLiteral("sepDocument")).size());
}

}  // namespace

// Each test gets a fresh shell from init(). Windows on the stack are gone before cleanup()
// destroys the shell; windows made with `new` are deleted by the test or left for the shell to
// destroy.
class MainFormTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TMainForm> shell_;

 private slots:
  void init() {
    shell_ = std::make_unique<TMainForm>(PassingEnvironment());
    QVERIFY(shell_->StartupSucceeded());
  }
  // Does nothing after a test that has already reset the shell itself.
  void cleanup() { shell_.reset(); }

  void documentsJoinAndLeaveTheListWithTheirButtons() {
    // Construction alone registers a window: nothing here adds it to the list, which keeps the
    // order of creation.
    auto* first = new TRecordingForm;
    auto* second = new TRecordingForm;
    auto* third = new TRecordingForm;
    QCOMPARE(shell_->Documents(), (std::vector<TBasicForm*>{first, second, third}));
    QVERIFY(first->Registered());
    QVERIFY(shell_->DocumentButton(second) != nullptr);
    // Separators stand between neighbouring buttons: three windows give two, two give one, and a
    // single window gives none.
    QCOMPARE(SeparatorCount(*shell_), 2);

    delete second;
    QCOMPARE(shell_->Documents(), (std::vector<TBasicForm*>{first, third}));
    QVERIFY(shell_->DocumentButton(second) == nullptr);
    QCOMPARE(SeparatorCount(*shell_), 1);

    // The first button goes with the separator that followed it: no separator leads.
    delete first;
    QCOMPARE(shell_->Documents(), (std::vector<TBasicForm*>{third}));
    QCOMPARE(SeparatorCount(*shell_), 0);
    // Counted on the toolbar itself, so a button left behind by a deleted window would be noticed.
    QCOMPARE(
        shell_->WindowsToolBar()->findChildren<QToolButton*>(QStringLiteral("btnDocument")).size(),
        qsizetype{1});

    // The shell destroys the windows still open when it goes.
    const QPointer<TBasicForm> last(third);
    shell_.reset();
    // A QPointer becomes null when its object is destroyed, so it can be asked about a window
    // whose raw pointer would dangle.
    QVERIFY(last.isNull());
  }

  void aDocumentWindowNeedsTheShell() {
    shell_.reset();
    try {
      // The refusal is an exception thrown during construction, so QFAIL is reached only if the
      // window was created.
      TBasicForm orphan;
      QFAIL("created without a shell");
    } catch (const std::exception& e) {
      // Only the start of the message is compared; what follows the bracket is left open.
      QVERIFY(QString::fromUtf8(e.what()).startsWith(
          QStringLiteral("A document window needs the shell window (")));
    }
  }

  // An empty `hint` means that the whole caption fits on the button and no tooltip is needed.
  void buttonCaptions_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::newRow("empty") << QString() << QStringLiteral("<без имени>") << QString();
    QTest::newRow("25 characters") << QStringLiteral("Контрольная работа № 1234")
                                   << QStringLiteral("Контрольная работа № 1234") << QString();
    // One character over the limit: the first 22 are kept and three dots follow, which makes 25
    // again, and the full caption moves to the tooltip.
    QTest::newRow("26 characters") << QStringLiteral("Контрольная работа № 12345")
                                   << QStringLiteral("Контрольная работа № 1...")
                                   << QStringLiteral("Контрольная работа № 12345");
    // These 27 characters are also cut after 22. The two dots inside the caption stay as they are.
    QTest::newRow("dots at the cut") << QStringLiteral("Итоги.. за первое полугодие")
                                     << QStringLiteral("Итоги.. за первое полу...")
                                     << QStringLiteral("Итоги.. за первое полугодие");
    // Qt reads a single ampersand in button text as a mnemonic mark; doubling it makes one visible
    // ampersand.
    QTest::newRow("ampersand shown as such")
        << QStringLiteral("Физика & химия") << QStringLiteral("Физика && химия") << QString();
  }
  void buttonCaptions() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    TRecordingForm window;
    window.setWindowTitle(caption);
    const QToolButton* button = shell_->DocumentButton(&window);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(!button->icon().isNull());
  }

  void aChangedCaptionUpdatesTheButton() {
    TRecordingForm window;
    QCOMPARE(shell_->DocumentButton(&window)->text(), QStringLiteral("<без имени>"));
    // No events are processed between this call and the check, so the button has to follow the
    // title at once.
    window.setWindowTitle(QStringLiteral("Тест"));
    QCOMPARE(shell_->DocumentButton(&window)->text(), QStringLiteral("Тест"));
  }

  void theWindowMenuListsAtMostTwentyWindows() {
    std::vector<std::unique_ptr<TRecordingForm>> windows;
    for (int i = 1; i <= 21; ++i) {
      windows.push_back(std::make_unique<TRecordingForm>());
      windows.back()->setWindowTitle(QStringLiteral("Окно %1").arg(i));
    }
    // The menu is filled in response to this signal, so emitting it stands in for opening the
    // menu.
    emit shell_->WindowMenu()->aboutToShow();
    const QList<QAction*> entries = shell_->WindowMenu()->actions();
    // Of the 21 windows the first 20 get an entry. The separator at index 20 and the "next"
    // command at index 21 bring the total to 22.
    QCOMPARE(entries.size(), qsizetype{22});
    QCOMPARE(entries[0]->text(), QStringLiteral("Окно 1"));
    QCOMPARE(entries[19]->text(), QStringLiteral("Окно 20"));
    QVERIFY(entries[20]->isSeparator());
    QCOMPARE(entries[21]->text(), QStringLiteral("Следующее"));
    QCOMPARE(entries[21]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F6));

    // Filled afresh on each opening, without the windows that have gone.
    windows.erase(windows.begin());
    emit shell_->WindowMenu()->aboutToShow();
    // Twenty windows remain, so the total is again 20 + 2. Entries kept from the first filling
    // would raise it.
    QCOMPARE(shell_->WindowMenu()->actions().size(), qsizetype{22});
    QCOMPARE(shell_->WindowMenu()->actions()[0]->text(), QStringLiteral("Окно 2"));
  }

  void theActiveWindowIsFollowedAndNextWraps() {
    TRecordingForm first;
    TRecordingForm second;
    first.setWindowTitle(QStringLiteral("Первое"));
    second.setWindowTitle(QStringLiteral("Второе"));
    first.show();
    second.show();

    first.ShowDocument();
    // The window system may deliver activation later, so QTRY_COMPARE runs the event loop until
    // the value matches or time runs out. The button checks after it need no wait of their own.
    QTRY_COMPARE(shell_->ActiveDocument(), &first);
    QVERIFY(shell_->DocumentButton(&first)->isChecked());
    QVERIFY(!shell_->DocumentButton(&second)->isChecked());
    emit shell_->WindowMenu()->aboutToShow();
    QVERIFY(shell_->WindowMenu()->actions()[0]->isChecked());
    QVERIFY(!shell_->WindowMenu()->actions()[1]->isChecked());

    shell_->ShowNextDocument();
    QTRY_COMPARE(shell_->ActiveDocument(), &second);
    QVERIFY(shell_->DocumentButton(&second)->isChecked());
    QVERIFY(!shell_->DocumentButton(&first)->isChecked());
    // With two windows, the first step went from `first` to `second`; this one has no further
    // window and wraps to the start.
    shell_->ShowNextDocument();
    QTRY_COMPARE(shell_->ActiveDocument(), &first);
  }

  void closeAllStopsAtTheFirstRefusal() {
    std::vector<QString> log;
    const QPointer<TBasicForm> a = new TRecordingForm(&log);
    const QPointer<TBasicForm> b = new TRecordingForm(&log, false);
    const QPointer<TBasicForm> c = new TRecordingForm(&log);
    a->setWindowTitle(QStringLiteral("a"));
    b->setWindowTitle(QStringLiteral("b"));
    c->setWindowTitle(QStringLiteral("c"));

    QVERIFY(!shell_->CloseAll());
    // `b` refuses, so `c` is not asked at all, and the missing "destroy" entries show that `a` was
    // not destroyed although it had agreed. Destruction starts only when the asking has finished
    // without a refusal.
    QCOMPARE(log, (std::vector<QString>{QStringLiteral("ask a"), QStringLiteral("ask b")}));
    QVERIFY(a && b && c);
    QCOMPARE(shell_->Documents().size(), size_t{3});
    QVERIFY(!shell_->ClosingAll());

    // This adds a "destroy b" entry, which clear() drops so that the next comparison sees only the
    // second attempt.
    delete b.data();
    log.clear();
    QVERIFY(shell_->CloseAll());
    // Windows are asked in list order and destroyed in reverse. The suffix shows that ClosingAll()
    // holds during the destruction; the check below shows that it is switched off again
    // afterwards.
    QCOMPARE(log, (std::vector<QString>{QStringLiteral("ask a"), QStringLiteral("ask c"),
                                        QStringLiteral("destroy c (closing all)"),
                                        QStringLiteral("destroy a (closing all)")}));
    QVERIFY(shell_->Documents().empty());
    QVERIFY(!shell_->ClosingAll());
  }

  void theCloseRequestEndsTheMessageLoop() {
    std::vector<QString> log;
    const QPointer<TBasicForm> window = new TRecordingForm(&log);
    window->setWindowTitle(QStringLiteral("w"));
    int shellClosing = 0;
    shell_->SetOnShellClosing([&shellClosing] { ++shellClosing; });
    // Should the loop not end, this ends it with a code the test rejects.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });

    shell_->PostCloseRequest();
    QVERIFY(!shell_->Closed());  // only once control is back in the loop
    // Code 0 tells the end brought about by the close request from the timer's 99.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(shell_->Closed());
    QVERIFY(window.isNull());
    QCOMPARE(shellClosing, 1);
  }

  void aRefusedCloseRequestKeepsTheLoopGoing() {
    const QPointer<TBasicForm> stubborn = new TRecordingForm(nullptr, false);
    // Posted from inside the running loop, so the refusal happens while exec() is active. The
    // shell is the timer's context object: were it destroyed first, the callback would not run.
    QTimer::singleShot(0, shell_.get(), [this] { shell_->PostCloseRequest(); });
    // Leaves 200 ms for the refused request to be handled. Getting 7 back shows that the request
    // did not end the loop before this timer did.
    QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(!shell_->Closed());
    QVERIFY(stubborn);
    delete stubborn.data();
  }

  void minimizingADocumentMinimizesTheApplication() {
    TRecordingForm testing;
    TRecordingForm results;
    testing.show();
    results.show();
    testing.ShowDocument();
    QTRY_COMPARE(shell_->ActiveDocument(), &testing);

    testing.showMinimized();
    // Checked without waiting: the shell and the other window must follow within the
    // showMinimized() call. Only the return of focus further down is waited for.
    QVERIFY(shell_->ApplicationMinimized());
    QVERIFY(results.isMinimized());

    // Restoring one window brings the application back, focus on the document active before.
    testing.showNormal();
    QVERIFY(!shell_->ApplicationMinimized());
    QVERIFY(!results.isMinimized());
    QTRY_COMPARE(shell_->ActiveDocument(), &testing);
  }

  void basicFormDefaults() {
    // A window that has a selection and records what its commands do.
    class TSelecting : public TRecordingForm {
     public:
      bool readOnly = false;
      QStringList done;
      bool IsReadOnly() const override { return readOnly; }
      // A selection is enough to enable copy, cut and delete as long as the window is not
      // read-only.
      bool HasSelection() const override { return true; }
      void Copy() override { done << QStringLiteral("copy"); }
      void Delete() override { done << QStringLiteral("delete"); }
    };
    TRecordingForm plain;
    // With none of these members overridden, each command is unavailable, the document counts as
    // unmodified and Save() returns false.
    QVERIFY(!plain.CanCopy() && !plain.CanCut() && !plain.CanDelete() && !plain.CanPaste() &&
            !plain.CanSelectAll() && !plain.IsModified() && !plain.Save());

    TSelecting selecting;
    QVERIFY(selecting.CanCopy() && selecting.CanCut() && selecting.CanDelete());
    // Cut() is inherited and calls Copy() and then Delete(). In the opposite order the selection
    // would be gone before it was copied.
    selecting.Cut();
    QCOMPARE(selecting.done, (QStringList{QStringLiteral("copy"), QStringLiteral("delete")}));
    // Read-only disables the commands that would change the document, cut and delete, and leaves
    // copy available.
    selecting.readOnly = true;
    QVERIFY(selecting.CanCopy() && !selecting.CanCut() && !selecting.CanDelete());
  }
};

KV_UI_TEST(MainFormTest);

}  // namespace kv::test

#include "MainFormTest.moc"
