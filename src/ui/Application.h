// TApplication: the player's application object. It keeps the message loop alive through errors
// (an error raised while an event is handled is shown in the standard error box and the loop goes
// on), keeps hints up as long as the program wants them, and never ends the program because its
// last visible window closed: the hidden shell window decides when the work is over.
#pragma once

#include <QApplication>
#include <QString>

namespace kv {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // Delivers the event; an exception that escapes its handler is shown with
  // TMessageBox::StandardError (its message; "Unknown error." for one that is not a
  // std::exception) and the event counts as handled.
  bool notify(QObject* receiver, QEvent* event) override;

  // How long a hint stays visible, in milliseconds, for every widget that does not set its own
  // duration; 0 leaves Qt's own timing.
  int HintHidePause() const { return hint_hide_pause_; }
  void SetHintHidePause(int milliseconds) { hint_hide_pause_ = milliseconds; }

  // The running TApplication, or null when there is none (or the application object is a plain
  // QApplication).
  static TApplication* Instance();

 private:
  int hint_hide_pause_ = 0;
};

// The application title: the caption of the application's taskbar entry while the shell window
// is hidden, and of the standard error box. Until it is set, the program's name. An empty title
// stays empty here, though the window system may show the program's name in its place.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

}  // namespace kv
