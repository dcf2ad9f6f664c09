/*
 * Shows the program's message boxes and returns the chosen answer. Every helper builds a request
 * and passes it to Show, which copies warnings and errors to the standard error stream and then
 * lets either the active script or a real QMessageBox answer. A script installs itself while it
 * exists, so code that asks questions can run without a user.
 */
#include "ui/MessageBox.h"

#include <algorithm>
#include <cstdio>

#include <QByteArray>
#include <QMessageBox>
#include <QPushButton>

#include "persist/Assert.h"
#include "ui/Application.h"

namespace kv {

namespace {

// Set and cleared by the script's constructor and destructor; not owned. While it is set, no box
// appears on the screen.
TMessageBoxScript* active_script = nullptr;

TBoxButton FirstButton(const TBoxRequest& request) {
  return request.buttons.empty() ? TBoxButton::Ok : request.buttons.front();
}

// None stands for "not chosen" and gives the first button. A request without buttons counts as
// having Ok alone, here as in ShowOnScreen.
TBoxButton DefaultButton(const TBoxRequest& request) {
  return request.defaultButton == TBoxButton::None ? FirstButton(request) : request.defaultButton;
}

QMessageBox::Icon ToQtIcon(TBoxIcon icon) {
  switch (icon) {
    case TBoxIcon::Information: return QMessageBox::Information;
    case TBoxIcon::Warning: return QMessageBox::Warning;
    case TBoxIcon::Error: return QMessageBox::Critical;
    case TBoxIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQtButton(TBoxButton button) {
  switch (button) {
    case TBoxButton::Ok: return QMessageBox::Ok;
    case TBoxButton::Cancel: return QMessageBox::Cancel;
    case TBoxButton::Yes: return QMessageBox::Yes;
    case TBoxButton::No: return QMessageBox::No;
    case TBoxButton::None: break;
  }
  return QMessageBox::NoButton;
}

TBoxButton FromQtButton(int button) {
  switch (button) {
    case QMessageBox::Ok: return TBoxButton::Ok;
    case QMessageBox::Cancel: return TBoxButton::Cancel;
    case QMessageBox::Yes: return TBoxButton::Yes;
    case QMessageBox::No: return TBoxButton::No;
    default: return TBoxButton::None;
  }
}

// The answer for a box dismissed without a choice: Cancel if offered, else No, else the first
// button. Yes and No give No; Ok alone gives Ok.
TBoxButton EscapeAnswer(const TBoxRequest& request) {
  for (const TBoxButton candidate : {TBoxButton::Cancel, TBoxButton::No})
    if (std::find(request.buttons.begin(), request.buttons.end(), candidate) !=
        request.buttons.end())
      return candidate;
  return FirstButton(request);
}

QString ForDisplay(QString text) {
  return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

TBoxButton ShowOnScreen(const TBoxRequest& request) {
  QMessageBox box(ToQtIcon(request.icon), request.caption, ForDisplay(request.text));
  std::vector<TBoxButton> buttons = request.buttons;
  if (buttons.empty()) buttons.push_back(TBoxButton::Ok);
  for (const TBoxButton button : buttons) box.addButton(ToQtButton(button));
  box.setDefaultButton(ToQtButton(DefaultButton(request)));
  // Needs the button object, so it can only follow the loop that adds the buttons.
  box.setEscapeButton(box.button(ToQtButton(EscapeAnswer(request))));
  box.exec();
  const TBoxButton answer = FromQtButton(box.standardButton(box.clickedButton()));
  // When no known button was clicked, the conversion yields None. Callers get the escape answer
  // instead, so None does not reach them from such a box.
  return answer == TBoxButton::None ? EscapeAnswer(request) : answer;
}

}  // namespace

// The text is written before the script is consulted, so scripted runs leave warnings and errors
// on the error stream too.
TBoxButton TMessageBox::Show(const TBoxRequest& request) {
  if (request.icon == TBoxIcon::Warning || request.icon == TBoxIcon::Error)
    WriteToStderr(request.text);
  if (active_script) return active_script->Answer(request);
  return ShowOnScreen(request);
}

void TMessageBox::Information(const QString& caption, const QString& text) {
  Show({TBoxIcon::Information, caption, text, {TBoxButton::Ok}, TBoxButton::Ok});
}

void TMessageBox::Warning(const QString& caption, const QString& text) {
  Show({TBoxIcon::Warning, caption, text, {TBoxButton::Ok}, TBoxButton::Ok});
}

void TMessageBox::Error(const QString& text) {
  Show({TBoxIcon::Error, QString(), text, {TBoxButton::Ok}, TBoxButton::Ok});
}

void TMessageBox::StandardError(const QString& text) {
  Show({TBoxIcon::Error, ApplicationTitle(), text, {TBoxButton::Ok}, TBoxButton::Ok});
}

// Only an explicit Yes gives true; Escape counts as No, whatever the default button is.
bool TMessageBox::AskWarning(const QString& caption, const QString& text,
                             TBoxButton defaultButton) {
  return Show({TBoxIcon::Warning,
               caption,
               text,
               {TBoxButton::Yes, TBoxButton::No},
               defaultButton}) == TBoxButton::Yes;
}

TMessageBoxScript::TMessageBoxScript(std::vector<TBoxButton> answers)
    : answers_(std::move(answers)) {
  KV_ASSERT_MSG(active_script == nullptr, "Message box scripts do not nest");
  active_script = this;
}

TMessageBoxScript::~TMessageBoxScript() { active_script = nullptr; }

// The request is recorded first, whichever way it is answered. Prepared answers are used in order,
// and after the last one each request gets its default button: with two answers, the third box is
// answered by default.
TBoxButton TMessageBoxScript::Answer(const TBoxRequest& request) {
  shown_.push_back(request);
  if (next_ < answers_.size()) return answers_[next_++];
  return DefaultButton(request);
}

void WriteToStderr(const QString& text) {
  QString line = text;
  line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  line += QLatin1Char('\n');
  const QByteArray utf8 = line.toUtf8();
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stderr);
  // Flushed at once, so the message is out even if the program ends abruptly afterwards.
  std::fflush(stderr);
}

}  // namespace kv
