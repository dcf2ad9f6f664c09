/*
 * Takes a session from the container's payload to an open testing window. LaunchTestingSession
 * makes the presenter first, lends ReadSession a bare pointer to it, prints the launch line from
 * the finished plan, and then hands connector and presenter to the window together. The presenter
 * that ends the program keeps no state and reaches the shell through TMainForm's static instance.
 */
#include "player/main/TestingSession.h"

#include <cstdio>

#include <QByteArray>
#include <QString>

#include "player/SessionLaunch.h"
#include "ui/Application.h"
#include "ui/MainForm.h"
#include "ui/QtText.h"
#include "windows/kvTestStudentForm.h"

namespace kv {

namespace {

class TEndProgramPresenter : public IResultsPresenter {
 public:
  void ShowResults(const TkvStudentSessionResult&, const std::vector<std::unique_ptr<TQuestion>>&,
                   bool, bool) override {
    if (TMainForm* shell = TMainForm::Instance()) shell->PostCloseRequest();
  }
};

void WriteLaunchLine(const QString& caption, int planned) {
  const QString line = QStringLiteral("Тест \"") + caption +
                       QStringLiteral("\": вопросов в плане: ") + QString::number(planned) +
                       QLatin1Char('\n');
  const QByteArray utf8 = line.toUtf8();
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
  std::fflush(stdout);
}

}  // namespace

void LaunchTestingSession(TStream& payload, const AnsiString& title,
                          const TResultsPresenterFactory& makePresenter) {
  const QString caption = ToQString(title);
  std::unique_ptr<IResultsPresenter> presenter = makePresenter ? makePresenter() : nullptr;
  // Declared after the presenter, so when a later step throws the connector is destroyed first and
  // cannot outlive the presenter it was given.
  std::unique_ptr<TkvTestSessionConnector> connector = ReadSession(
      payload, title, presenter.get(), [&](const AnsiString&) { SetApplicationTitle(caption); });
  // Has to come before Start: the move below leaves the connector pointer empty.
  WriteLaunchLine(caption,
                  static_cast<const TkvLocalTestSessionConnector&>(*connector).Plan().Count());
  TkvTestStudentForm::Start(std::move(connector), std::move(presenter), caption);
}

std::unique_ptr<IResultsPresenter> MakeEndProgramPresenter() {
  return std::make_unique<TEndProgramPresenter>();
}

}  // namespace kv
