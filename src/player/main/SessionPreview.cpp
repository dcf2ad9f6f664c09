#include "player/main/SessionPreview.h"

#include <cstdio>

#include <QByteArray>
#include <QString>

#include "player/SessionLaunch.h"
#include "ui/Application.h"
#include "ui/MainForm.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

namespace kv {

void LaunchSessionPreview(TStream& payload, const AnsiString& title) {
  const QString caption = ToQString(title);
  const auto connector = ReadSession(payload, title, nullptr,
                                     [&](const AnsiString&) { SetApplicationTitle(caption); });
  const QString line = QStringLiteral("Тест \"") + caption +
                       QStringLiteral("\": вопросов в плане: ") +
                       QString::number(connector->Plan().Count());
  const QByteArray utf8 = (line + QLatin1Char('\n')).toUtf8();
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
  std::fflush(stdout);
  TMessageBox::Information(caption, line);
  if (TMainForm* shell = TMainForm::Instance()) shell->PostCloseRequest();
}

}  // namespace kv
