// The entry sequence from the shell window on: each start-up check with its own box, the loader
// skipped when a check fails, the one error box of a failed load, and the message loop that the
// shell's close request ends.
#include <QTest>

#include "UiTestUtil.h"
#include "persist/Exception.h"
#include "platform/Platform.h"
#include "support/UiTestMain.h"
#include "ui/MainForm.h"
#include "ui/MessageBox.h"
#include "ui/PlayerStartup.h"

// Runs the entry sequence with a fake system and a chosen DPI, then checks which boxes appeared,
// whether the loader ran and which exit code came back. RunWith prepares the environment, scripts
// the answers and gathers the results in a TRun. The checks go in a fixed order, language, system
// version, font scaling, and a failed one ends the sequence before the next. A loader that
// succeeds has to post a close request, since otherwise nothing here would end the message loop.
// The exit code is shared state and is reset before each test.
Q_DECLARE_METATYPE(kv::TBoxButton)

namespace kv::test {

namespace {

// Compared with the box text character by character, so the "\r\n" breaks matter; for stderr the
// test replaces them with "\n".
const QString kLanguageText = QStringLiteral(
    "Для работы этой программы необходимо выбрать в Windows русский язык в качестве языка по "
    "умолчанию:\r\n"
    " - Откройте окно \"Язык и региональные стандарты\" из панели управления Windows.\r\n"
    " - (Для Windows 2000) На вкладке \"Общие\" нажмите кнопку \"Задать умолчание...\", выберите "
    "\"Русский\".\r\n"
    " - (Для Windows XP) На вкладке \"Дополнительно\" выберите \"Русский\" в разделе \"Язык "
    "программ, не поддерживающих Юникод\".");

// `name` is UTF-8 and takes the place of %1, as in "Windows NT 4"; the rest is the same for both
// refused systems.
QString OsText(const char* name) {
  return QStringLiteral(
             "Эта программа несовместима с %1.\r\n\r\n"
             "Поддерживаются следующие операционные системы:\r\n"
             "Windows 98 SE, Windows Me, Windows 2000, Windows XP,\r\n"
             "Windows Server 2003, Windows Vista, Windows Server 2008,\r\n"
             "Windows 7.")
      .arg(QString::fromUtf8(name));
}

// The space before the second paragraph's first word is part of the expected text.
const QString kScalingText = QStringLiteral(
    "В Windows включено нестандартное масштабирование шрифтов, что может привести к "
    "неправильному отображению некоторых окон.\r\n\r\n"
    " Рекомендуется установить обычный масштаб:\r\n"
    " - Щелкните на рабочем столе правой кнопкой мыши, выберите в меню пункт \"Свойства\".\r\n"
    " - Перейдите на вкладку \"Параметры\" или \"Настройка\" (в зависимости от версии "
    "Windows).\r\n"
    " - Нажмите кнопку \"Дополнительно\".\r\n"
    " - Выберите \"обычный\" размер шрифта (может также называться \"мелкий\").\r\n"
    " - Ответьте \"Да\" на предложение перезагрузить компьютер.\r\n\r\n"
    "Продолжить выполнение программы?");

struct TRun {
  // Stays -1 until the sequence returns, so a missing result cannot pass for a normal 0.
  int exitCode = -1;
  int loads = 0;
  std::vector<TBoxRequest> boxes;
  std::string errors;  // what went to stderr
};

// Runs the entry sequence on `system` and `dpi`, answering the boxes with `answers`. A load
// that is reached asks the shell to close, as the session does at the end of the work.
TRun RunWith(const FakeSystem& system, double dpi, std::vector<TBoxButton> answers = {}) {
  TRun run;
  // The capture and the script must be in place before the sequence starts, and their contents are
  // copied into `run` before they are destroyed.
  CapturedStderr errors;
  TMessageBoxScript script(std::move(answers));
  TStartupOptions options;
  // Only a pointer is stored. Callers may pass a temporary FakeSystem, which lives until RunWith
  // has returned.
  options.environment.system = &system;
  options.environment.logicalDpiX = [dpi] { return dpi; };
  options.loadEmbeddedTest = [&run] {
    ++run.loads;
    // This only posts the request; the shell acts on it once the message loop runs.
    TMainForm::Instance()->PostCloseRequest();
  };
  run.exitCode = RunEntrySequence(options);
  run.boxes = script.Shown();
  run.errors = errors.Text();
  return run;
}

}  // namespace

class PlayerStartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Without this, the 85 set by one test would still be there for the tests that expect 0.
  void init() { Platform::SetExitCode(0); }

  void allChecksPassedLoadsAndRunsTheLoop() {
    const TRun run = RunWith(FakeSystem(), 96.0);
    QCOMPARE(run.loads, 1);
    QVERIFY(run.boxes.empty());
    QCOMPARE(run.exitCode, 0);
    // The shell exists only while the entry sequence runs.
    QVERIFY(TMainForm::Instance() == nullptr);
  }

  void theExitCodeIsTheOneTheSessionSet() {
    TStartupOptions options;
    // The pointer stays valid after the temporary environment is gone, because it refers to a
    // static object.
    options.environment.system = PassingEnvironment().system;
    options.environment.logicalDpiX = [] { return 96.0; };
    options.loadEmbeddedTest = [] {
      Platform::SetExitCode(85);
      TMainForm::Instance()->PostCloseRequest();
    };
    QCOMPARE(RunEntrySequence(options), 85);
  }

  void aNonRussianSystemShowsOnlyTheLanguageBox() {
    FakeSystem english;
    english.locale = 0x0409;
    english.version = {4, 0, Platform::OsPlatform::NT};  // would fail too, but is not reached
    // 120 DPI would raise the scaling question as well, so a single box proves that the sequence
    // stopped at the language check.
    const TRun run = RunWith(english, 120.0);
    QCOMPARE(run.loads, 0);
    QCOMPARE(run.boxes.size(), size_t{1});
    QCOMPARE(run.boxes[0].icon, TBoxIcon::Warning);
    QCOMPARE(run.boxes[0].caption, QStringLiteral("Выбор языка"));
    QCOMPARE(run.boxes[0].text, kLanguageText);
    QCOMPARE(run.exitCode, 0);
    // The box's text goes to stderr too, with plain line breaks.
    QCOMPARE(QString::fromStdString(run.errors),
             QString(kLanguageText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                 QStringLiteral("\n"));
  }

  void version4Point0IsRefused_data() {
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("text");
    // Both rows use version 4.0; the platform alone decides which name the box shows.
    QTest::newRow("NT 4") << static_cast<int>(Platform::OsPlatform::NT) << OsText("Windows NT 4");
    QTest::newRow("95") << static_cast<int>(Platform::OsPlatform::Win9x) << OsText("Windows 95");
  }
  void version4Point0IsRefused() {
    QFETCH(int, platform);
    QFETCH(QString, text);
    FakeSystem old;
    old.version = {4, 0, static_cast<Platform::OsPlatform>(platform)};
    // The scaling would be questioned too at 120 DPI; one box shows that the version check comes
    // first and stops the sequence.
    const TRun run = RunWith(old, 120.0);
    QCOMPARE(run.loads, 0);
    QCOMPARE(run.boxes.size(), size_t{1});
    QCOMPARE(run.boxes[0].icon, TBoxIcon::Warning);
    QCOMPARE(run.boxes[0].caption, QStringLiteral("Несовместимая операционная система"));
    QCOMPARE(run.boxes[0].text, text);
  }

  void otherVersionsPass() {
    FakeSystem windows98;
    // Major version 4 alone is not refused: 4.10 passes where 4.0 does not.
    windows98.version = {4, 10, Platform::OsPlatform::Win9x};
    QCOMPARE(RunWith(windows98, 96.0).loads, 1);
    FakeSystem windows2000;
    windows2000.version = {5, 0, Platform::OsPlatform::NT};
    QCOMPARE(RunWith(windows2000, 96.0).loads, 1);
  }

  void nonStandardScalingAsks_data() {
    // A column of this type needs the metatype declaration at the head of the file.
    QTest::addColumn<TBoxButton>("answer");
    QTest::addColumn<int>("loads");
    QTest::newRow("No stops") << TBoxButton::No << 0;
    QTest::newRow("Yes goes on") << TBoxButton::Yes << 1;
  }
  void nonStandardScalingAsks() {
    QFETCH(TBoxButton, answer);
    QFETCH(int, loads);
    const TRun run = RunWith(FakeSystem(), 120.0, {answer});
    QCOMPARE(run.loads, loads);
    QCOMPARE(run.boxes.size(), size_t{1});
    const TBoxRequest& box = run.boxes[0];
    QCOMPARE(box.icon, TBoxIcon::Warning);
    QCOMPARE(box.caption, QStringLiteral("Требуется стандартный масштаб шрифтов"));
    QCOMPARE(box.text, kScalingText);
    QVERIFY((box.buttons == std::vector<TBoxButton>{TBoxButton::Yes, TBoxButton::No}));
    // "No" is preselected, so going on takes a deliberate choice.
    QCOMPARE(box.defaultButton, TBoxButton::No);
  }

  void aFailedLoadShowsOneErrorBoxAndItsMessageOnStderr() {
    TMessageBoxScript script;
    CapturedStderr errors;
    TStartupOptions options;
    options.environment = PassingEnvironment();
    // The loader throws without posting a close request, so the sequence has to finish by itself;
    // if it entered the loop, this test would hang.
    options.loadEmbeddedTest = [] { throw Exception("Файл поврежден."); };
    // The failure does not change the exit code, which keeps the 0 set in init().
    QCOMPARE(RunEntrySequence(options), 0);
    QCOMPARE(script.Shown().size(), size_t{1});
    QCOMPARE(script.Shown()[0].icon, TBoxIcon::Error);
    QCOMPARE(script.Shown()[0].caption, QString());
    QCOMPARE(script.Shown()[0].text, QStringLiteral("Файл поврежден."));
    QCOMPARE(errors.Text(), std::string("Файл поврежден.\n"));
    QVERIFY(TMainForm::Instance() == nullptr);
  }
};

KV_UI_TEST(PlayerStartupTest);

}  // namespace kv::test

#include "PlayerStartupTest.moc"
