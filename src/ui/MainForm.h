// TMainForm: the application shell window. It makes the process-wide settings, runs the start-up
// checks, keeps the list of open document windows (TBasicForm) with one button each and the
// "Окно" menu over them, and ends the program when it is asked to close.
//
// The player never shows it: the behaviour lives in the hidden window, and its menu and tool bar
// are built only as far as the player's windows use them (the window buttons and the "Окно"
// menu; the File and Edit commands, page set-up and the Help commands are not part of the
// player).
//
// There is one shell at a time; Instance() finds it.
#pragma once

#include <functional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/SystemInfo.h"

class QMenu;
class QToolBar;
class QToolButton;
class QWindow;

namespace kv {

class TBasicForm;

// What the shell's creation asks of the system. Tests substitute answers to make a check fail.
struct TShellEnvironment {
  const Platform::SystemInfo* system = nullptr;  // null: this system's answers
  std::function<double()> logicalDpiX;           // empty: the primary screen's
  bool showMainWindow = false;                   // the player never shows the shell
};

class TMainForm : public QWidget {
  Q_OBJECT

 public:
  // Creates the shell, hidden. All set-up steps run inside one error handler: a start-up check
  // that fails (after its own box) leaves StartupSucceeded() false with no further message; any
  // other error is shown with the standard error box and leaves it false too. Only one shell may
  // exist at a time (internal error).
  explicit TMainForm(const TShellEnvironment& environment = {});
  // Destroys any document windows still registered, last first.
  ~TMainForm() override;

  // The shell, or null when there is none.
  static TMainForm* Instance();

  bool StartupSucceeded() const { return startup_succeeded_; }
  // The folder of the program's file, without a trailing separator; it is also the current
  // folder after the shell's set-up.
  const QString& ProgramFolder() const { return program_folder_; }
  const Platform::OsVersionInfo& OsVersion() const { return os_version_; }
  bool ShowsMainWindow() const { return show_main_window_; }

  // The registered document windows in the order of registration (not owned).
  const std::vector<TBasicForm*>& Documents() const { return documents_; }
  // The document window that was active last, or null.
  TBasicForm* ActiveDocument() const { return active_document_; }

  // Called by TBasicForm on creation and destruction. Registering a window twice, or before the
  // shell exists, is an internal error.
  void RegisterDocument(TBasicForm* window);
  void UnregisterDocument(TBasicForm* window);

  // Asks every document window in list order whether it may close (TBasicForm::CloseQuery) and
  // stops at the first refusal with false, leaving every window open. Otherwise destroys all
  // document windows, last first, and returns true. ClosingAll() is true meanwhile. A window must
  // not call this from inside one of its own event handlers: it would be destroyed under them.
  bool CloseAll();
  bool ClosingAll() const { return closing_all_; }

  // The shell is busy while the count of BeginBusy calls exceeds that of EndBusy calls.
  bool IsBusy() const { return busy_count_ > 0; }
  void BeginBusy() { ++busy_count_; }
  void EndBusy() { --busy_count_; }

  // Asks the shell to close once control is back in the message loop (the testing and results
  // windows do so at the end of the work). Closing runs CloseAll; when it succeeds the
  // shell-closing callback runs, the shell closes and the message loop ends. When a window refuses,
  // everything stays open.
  void PostCloseRequest();
  // Whether the shell has closed (the message loop need not start, or has been told to end).
  bool Closed() const { return closed_; }
  void SetOnShellClosing(std::function<void()> callback) {
    on_shell_closing_ = std::move(callback);
  }

  // Whether the desktop session may end now: no modal window is open, the shell is enabled and
  // every document window agrees. When it may, a minimized application is restored.
  bool QuerySessionEnd();

  // Minimizing the application minimizes every visible window and remembers the active document;
  // restoring brings the windows back and gives that document the focus again.
  bool ApplicationMinimized() const { return application_minimized_; }
  void MinimizeApplication();
  void RestoreApplication();

  // The bottom tool bar with one button per document window ("tbrWindows"): the window's icon
  // and its caption ("<без имени>" when empty; longer than 25 characters: cut with an ellipsis,
  // and the whole caption as the hint), a 6-pixel separator before every button but the first.
  // A click shows the window; a right click shows it and opens the button's menu ("Закрыть").
  QToolBar* WindowsToolBar() const { return tbr_windows_; }
  QToolButton* DocumentButton(const TBasicForm* window) const;
  // Refreshes the window's button after a change of its caption or icon.
  void UpdateDocumentButton(TBasicForm* window);

  // The "Окно" menu ("mnuWindow"), filled each time it opens: one checkable entry per document
  // window, at most 20, checked for the active document; a separator; "Следующее" (Ctrl+F6).
  QMenu* WindowMenu() const { return mnu_window_; }
  // Shows and focuses the document after the active one in the list, wrapping to the first.
  void ShowNextDocument();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class TBasicForm;

  struct TDocumentButton {
    TBasicForm* window = nullptr;
    QToolButton* button = nullptr;
    QAction* buttonAction = nullptr;
    QAction* separatorAction = nullptr;  // before the button; null for the first one
  };

  void SetUp(const TShellEnvironment& environment);
  void BuildForm();
  void FillWindowMenu();
  void OnFocusWindowChanged(QWindow* window);
  void PressButtonOf(const TBasicForm* window);
  void ForgetDocument(const TBasicForm* window);
  void OpenButtonMenu(TBasicForm* window);
  // A document window changed its state to minimized (called by TBasicForm).
  void DocumentMinimized(TBasicForm* window, bool wasMaximized);
  void DocumentRestored(TBasicForm* window);

  bool startup_succeeded_ = false;
  bool show_main_window_ = false;
  QString program_folder_;
  Platform::OsVersionInfo os_version_;

  std::vector<TBasicForm*> documents_;
  std::vector<TDocumentButton> buttons_;
  TBasicForm* active_document_ = nullptr;
  TBasicForm* minimized_document_ = nullptr;
  bool closing_all_ = false;
  int busy_count_ = 0;
  bool closed_ = false;
  std::function<void()> on_shell_closing_;

  bool application_minimized_ = false;
  bool changing_minimized_state_ = false;
  std::vector<QPointer<QWidget>> minimized_windows_;

  QToolBar* tbr_windows_ = nullptr;
  QMenu* mnu_window_ = nullptr;
  QMenu* pmn_window_button_ = nullptr;
  QAction* act_next_window_ = nullptr;
  QPointer<TBasicForm> button_menu_window_;
};

}  // namespace kv
