/*
 * Ties the shell window's lifetime to error reporting: an exception from the checks, the loader or
 * the message loop is kept as text and shown only once the window is gone.
 */
#include "ui/PlayerStartup.h"

#include <exception>
#include <memory>
#include <optional>

#include <QApplication>

#include "platform/Platform.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

namespace kv {

int RunEntrySequence(const TStartupOptions& options) {
  std::optional<QString> error;
  std::unique_ptr<TMainForm> shell;
  try {
    shell = std::make_unique<TMainForm>(options.environment);
    if (shell->StartupSucceeded()) {
      if (options.loadEmbeddedTest) options.loadEmbeddedTest();
      if (!shell->Closed()) QApplication::exec();
    }
  } catch (const std::exception& e) {
    error = Utf8ToQString(e.what());
  } catch (...) {
    error = QStringLiteral("Unknown error.");
  }
  // The handlers copied the message into error, so it outlives both the exception and the shell.
  shell.reset();
  if (error) TMessageBox::Error(*error);
  return Platform::ExitCode();
}

}  // namespace kv
