// TMessageBox: every message box of the program goes through here, so that tests can answer the
// boxes in advance (TMessageBoxScript) instead of meeting a modal window that waits for a person.
//
// Texts are kept exactly as the program words them, line breaks as "\r\n" included; only the
// window shown on screen turns "\r\n" into Qt's line break. The text of every warning and error
// box is also written to stderr (a line per box), so that a failed start is visible in a
// terminal and testable.
#pragma once

#include <vector>

#include <QString>

namespace kv {

enum class TBoxIcon { Information, Warning, Error, Question };

enum class TBoxButton { None, Ok, Cancel, Yes, No };

struct TBoxRequest {
  TBoxIcon icon = TBoxIcon::Information;
  QString caption;  // empty: the window system's default caption
  QString text;
  std::vector<TBoxButton> buttons;              // in display order; empty means Ok alone
  TBoxButton defaultButton = TBoxButton::None;  // None: the first button
};

class TMessageBox {
 public:
  // Shows the box modally and returns the button pressed. Escape or closing the window answers
  // Cancel or No when the box has one, else its only button. Under a TMessageBoxScript nothing is
  // shown and the script answers.
  static TBoxButton Show(const TBoxRequest& request);

  static void Information(const QString& caption, const QString& text);
  static void Warning(const QString& caption, const QString& text);
  // The error icon and no caption of its own: the box of the entry sequence.
  static void Error(const QString& text);
  // The standard error box of the application: the error icon with the application title as its
  // caption (errors that reach the message loop, a failed shell set-up).
  static void StandardError(const QString& text);
  // A warning box with Yes and No; true for Yes.
  static bool AskWarning(const QString& caption, const QString& text, TBoxButton defaultButton);
};

// For tests: while one exists, TMessageBox::Show shows nothing, records each request and answers
// it with the next of `answers`, or with the box's default button once they are used up (so an
// unexpected box never blocks a test; it shows up in Shown()). Scripts do not nest.
class TMessageBoxScript {
 public:
  explicit TMessageBoxScript(std::vector<TBoxButton> answers = {});
  ~TMessageBoxScript();
  TMessageBoxScript(const TMessageBoxScript&) = delete;
  TMessageBoxScript& operator=(const TMessageBoxScript&) = delete;

  const std::vector<TBoxRequest>& Shown() const { return shown_; }

 private:
  friend class TMessageBox;
  TBoxButton Answer(const TBoxRequest& request);

  std::vector<TBoxButton> answers_;
  size_t next_ = 0;
  std::vector<TBoxRequest> shown_;
};

// Writes the text and a line break to stderr ("\r\n" written as "\n") and flushes.
void WriteToStderr(const QString& text);

}  // namespace kv
