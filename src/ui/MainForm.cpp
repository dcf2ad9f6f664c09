/*
 * Runs the shell window around which the document windows live. Construction publishes the single
 * instance, sets the current folder, builds the tool bar and menus and passes the start-up checks;
 * documents then register themselves, and each gets a button kept in a list parallel to the
 * document list. Focus changes of the application decide which document counts as active and which
 * button is pressed. Closing asks every document first, destroys them in reverse order and then
 * ends the message loop. Two flags, one for closing and one for minimizing, keep the shell from
 * reacting to window events it causes itself.
 */
#include "ui/MainForm.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <fmt/format.h>

#include "persist/Assert.h"
#include "persist/Cp1251.h"
#include "persist/Exception.h"
#include "persist/TextUtils.h"
#include "ui/Application.h"
#include "ui/BasicForm.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"
#include "ui/StartupChecks.h"
#include "ui/UiHelpers.h"

namespace kv {

namespace {

TMainForm* the_shell = nullptr;

// The shell's height as designed: a menu bar, the command tool bar and the window buttons.
constexpr int kDesignHeight = 84;
constexpr int kButtonWidth = 85;
constexpr int kButtonSeparatorWidth = 6;
constexpr int kMaxButtonCaption = 25;
constexpr int kMaxWindowMenuEntries = 20;
// Hints stay up long enough to read a whole question text in them.
constexpr int kHintHidePauseMs = 120000;

double PrimaryScreenDpiX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen there is nothing that could be drawn wrongly.
  return screen ? screen->logicalDotsPerInchX() : 96.0;
}

// The caption cut like every caption of the program: through the Windows-1251 text rule where
// the caption can be written in it (always, for captions made from the model's texts).
QString CutCaption(const QString& caption, int maxLength) {
  // Two paths: a caption that converts to Windows-1251 is cut by Ellipsis, any other by the code
  // below, which counts QString units.
  const QByteArray utf8 = caption.toUtf8();
  if (const std::optional<AnsiString> ansi =
          Cp1251::TryFromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))))
    return ToQString(Ellipsis(*ansi, maxLength));
  if (caption.size() <= maxLength) return caption;
  // Room is left for three dots, and dots already at the end of the kept part count towards them.
  // With maxLength 25, 22 characters stay; if they end in one dot, two more are added and the
  // result has 24.
  QString cut = caption.left(maxLength - 3);
  qsizetype dots = 0;
  while (dots < 3 && dots < cut.size() && cut[cut.size() - 1 - dots] == QLatin1Char('.')) ++dots;
  return cut + QString(3 - dots, QLatin1Char('.'));
}

QIcon BlankIcon() {
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

// Qt takes a single ampersand in button and menu texts as the mark of a shortcut letter, so each
// one is doubled to be shown. Cut a caption before calling this: the doubled signs would count
// towards its length.
QString WithoutMnemonics(QString text) {
  return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

// The instance is published before SetUp, so code called during set-up can already find the shell.
// An exception from SetUp ends here in a box, so the object exists even after a failure and the
// creator has to ask StartupSucceeded().
TMainForm::TMainForm(const TShellEnvironment& environment) {
  KV_ASSERT_MSG(the_shell == nullptr, "Only one shell window may exist");
  the_shell = this;
  try {
    SetUp(environment);
  } catch (const std::exception& error) {
    TMessageBox::StandardError(Utf8ToQString(error.what()));
  }
}

TMainForm::~TMainForm() {
  // Destroying the windows below moves the focus, and the handlers connected to the application
  // must not run on a shell that is being taken down.
  disconnect(qApp, nullptr, this, nullptr);
  // Keeps UnregisterDocument from giving the focus to a window that is itself about to be
  // destroyed.
  closing_all_ = true;
  // Each window leaves the list as it is destroyed.
  while (!documents_.empty()) delete documents_.back();
  // Cleared last, since each window's destructor finds the shell through Instance(). Without it
  // the windows would not leave the list and the loop above would not end.
  the_shell = nullptr;
}

TMainForm* TMainForm::Instance() { return the_shell; }

// Throws when the current folder cannot be set, and returns quietly when a start-up check fails;
// startup_succeeded_ is set on the last line, so both ways out leave it false.
void TMainForm::SetUp(const TShellEnvironment& environment) {
  // The floating-point unit keeps its default masks: traps would become signals inside Qt, so the
  // code that must fail on a bad operation (the script engine) checks for itself. The program's
  // random numbers all come from the secure random source, so no library generator is seeded.
  const Platform::SystemInfo& system =
      environment.system ? *environment.system : Platform::HostSystemInfo();
  show_main_window_ = environment.showMainWindow;

  const std::filesystem::path folder =
      std::filesystem::path(Platform::ExecutablePath()).parent_path();
  program_folder_ = QString::fromStdString(folder.string());
  std::error_code failure;
  // From here on, relative paths resolve against the program's folder, wherever the program was
  // started from.
  std::filesystem::current_path(folder, failure);
  if (failure) {
    throw Exception(fmt::format("Cannot make \"{}\" the current folder: {}.", folder.string(),
                                failure.message()));
  }

  os_version_ = system.OsVersion();

  // Numbers and dates never go through the process locale (the formatting settings are the
  // program's own), so only the hint time is left to set here.
  if (TApplication* application = TApplication::Instance())
    application->SetHintHidePause(kHintHidePauseMs);

  // Must come before any document window is created: RegisterDocument puts its button on the tool
  // bar built here.
  BuildForm();
  setFixedHeight(kDesignHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    setGeometry(area.left(), area.top(), area.width(), kDesignHeight);
  }

  connect(qApp, &QGuiApplication::focusWindowChanged, this, &TMainForm::OnFocusWindowChanged);
#if QT_CONFIG(sessionmanager)
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (!QuerySessionEnd()) manager.cancel();
  });
#endif

  // The substitute answer is used when the environment supplies a function; otherwise the primary
  // screen is asked.
  const double dpi = environment.logicalDpiX ? environment.logicalDpiX() : PrimaryScreenDpiX();
  if (!PassStartupChecks(system, dpi)) return;

  if (show_main_window_) showMaximized();
  startup_succeeded_ = true;
}

void TMainForm::BuildForm() {
  setObjectName(QStringLiteral("MainForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The stretch takes the free height above, which holds the tool bar at the bottom edge.
  layout->addStretch();

  tbr_windows_ = new QToolBar(this);
  tbr_windows_->setObjectName(QStringLiteral("tbrWindows"));
  tbr_windows_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(tbr_windows_);

  act_next_window_ = new QAction(QStringLiteral("Следующее"), this);
  act_next_window_->setObjectName(QStringLiteral("actNextWindow"));
  act_next_window_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
  connect(act_next_window_, &QAction::triggered, this, &TMainForm::ShowNextDocument);
  addAction(act_next_window_);

  mnu_window_ = new QMenu(QStringLiteral("Окно"), this);
  mnu_window_->setObjectName(QStringLiteral("mnuWindow"));
  connect(mnu_window_, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);

  pmn_window_button_ = new QMenu(this);
  pmn_window_button_->setObjectName(QStringLiteral("pmnWindowButton"));
  QAction* close = pmn_window_button_->addAction(QStringLiteral("Закрыть"));
  // One menu serves all the buttons, so the target is read when the entry is chosen. The guarded
  // pointer is null by then if the window has gone.
  connect(close, &QAction::triggered, this, [this] {
    if (button_menu_window_) button_menu_window_->close();
  });
}

// Runs inside the TBasicForm constructor, when the derived part of the window does not exist yet;
// a virtual call on the window from here would reach the base version.
void TMainForm::RegisterDocument(TBasicForm* window) {
  KV_ASSERT(window != nullptr);
  KV_ASSERT(std::find(documents_.begin(), documents_.end(), window) == documents_.end());
  documents_.push_back(window);

  TDocumentButton entry;
  entry.window = window;
  // Only the first button has no separator action. UnregisterDocument relies on this and restores
  // it.
  if (!buttons_.empty()) {
    auto* separator = new QWidget(tbr_windows_);
    separator->setObjectName(QStringLiteral("sepDocument"));
    separator->setFixedWidth(kButtonSeparatorWidth);
    entry.separatorAction = tbr_windows_->addWidget(separator);
  }
  entry.button = new QToolButton(tbr_windows_);
  entry.button->setObjectName(QStringLiteral("btnDocument"));
  entry.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  entry.button->setCheckable(true);
  entry.button->setFixedWidth(kButtonWidth);
  entry.button->setContextMenuPolicy(Qt::CustomContextMenu);
  // The handlers hold a guarded pointer, not the raw one, so a signal that comes after the
  // window's destruction does nothing.
  const QPointer<TBasicForm> target(window);
  connect(entry.button, &QToolButton::clicked, this, [this, target] {
    if (!target) return;
    target->ShowDocument();
    // The click has already toggled the checkable button. For the window that is active anyway no
    // focus change may follow, and its button would stay released without this call.
    PressButtonOf(target);
  });
  connect(entry.button, &QToolButton::customContextMenuRequested, this, [this, target] {
    if (target) OpenButtonMenu(target);
  });
  entry.buttonAction = tbr_windows_->addWidget(entry.button);
  buttons_.push_back(entry);
  UpdateDocumentButton(window);
}

// Called from the TBasicForm destructor, so the window serves only as a key to look up and drop.
// Every pointer the shell keeps to it is cleared before the focus moves on; an unknown window is
// ignored.
void TMainForm::UnregisterDocument(TBasicForm* window) {
  const auto at = std::find(documents_.begin(), documents_.end(), window);
  if (at == documents_.end()) return;
  documents_.erase(at);
  ForgetDocument(window);
  if (button_menu_window_ == window) button_menu_window_ = nullptr;

  const auto entry =
      std::find_if(buttons_.begin(), buttons_.end(),
                   [window](const TDocumentButton& b) { return b.window == window; });
  if (entry != buttons_.end()) {
    // The separator next to the button goes with it: its own one, or for the first button the
    // one before the button that now becomes first.
    if (entry->separatorAction) {
      delete entry->separatorAction;
    } else if (entry + 1 != buttons_.end() && (entry + 1)->separatorAction) {
      // With buttons A, B, C, removing A deletes the separator before B and leaves B as the first
      // button with a null separator; removing B instead deletes B's own.
      delete (entry + 1)->separatorAction;
      (entry + 1)->separatorAction = nullptr;
    }
    // The action owns the button widget and destroys it.
    delete entry->buttonAction;
    buttons_.erase(entry);
  }

  if (closing_all_) return;
  // The first usable window in order of registration gets the focus, not the one used before.
  for (TBasicForm* other : documents_) {
    if (other->isVisible() && other->isEnabled()) {
      FocusSafely(other);
      break;
    }
  }
}

QToolButton* TMainForm::DocumentButton(const TBasicForm* window) const {
  for (const TDocumentButton& entry : buttons_)
    if (entry.window == window) return entry.button;
  return nullptr;
}

// A caption of exactly 25 characters is still shown whole; from 26 on it is cut and the full text
// moves to the hint. A window without a button is ignored, which also covers one that has already
// left the list.
void TMainForm::UpdateDocumentButton(TBasicForm* window) {
  QToolButton* button = DocumentButton(window);
  if (!button) return;
  const QString caption = window->windowTitle();
  if (caption.isEmpty()) {
    button->setText(QStringLiteral("<без имени>"));
    button->setToolTip(QString());
  } else if (caption.size() > kMaxButtonCaption) {
    button->setText(WithoutMnemonics(CutCaption(caption, kMaxButtonCaption)));
    button->setToolTip(caption);
  } else {
    button->setText(WithoutMnemonics(caption));
    button->setToolTip(QString());
  }
  // Qt falls back to the application's icon by itself.
  const QIcon icon = window->windowIcon();
  button->setIcon(icon.isNull() ? BlankIcon() : icon);
}

bool TMainForm::CloseAll() {
  // Resets the flag on each way out, whether a refusal, success or an exception.
  struct TClosingScope {
    bool& flag;
    explicit TClosingScope(bool& f) : flag(f) { flag = true; }
    ~TClosingScope() { flag = false; }
  } scope(closing_all_);

  // A copy with guarded pointers, because each destroyed window erases itself from documents_ and
  // would invalidate iterators over it. A window that disappears while another is being asked
  // becomes null and is skipped.
  const std::vector<QPointer<TBasicForm>> windows(documents_.begin(), documents_.end());
  // All windows are asked before the first one is destroyed, so a refusal by the last still leaves
  // the others open.
  for (const QPointer<TBasicForm>& window : windows)
    if (window && !window->CloseQuery()) return false;
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) delete window->data();
  return true;
}

// The queued call runs after the caller's handler has returned. Closing directly could destroy the
// very window whose handler asked for it.
void TMainForm::PostCloseRequest() {
  QMetaObject::invokeMethod(
      this, [this] { close(); }, Qt::QueuedConnection);
}

// After one successful close, closed_ makes further close events pass straight through, so the
// callback and exit() are not repeated. The callback runs when the documents are already
// destroyed.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  if (!CloseAll()) {
    event->ignore();
    return;
  }
  if (on_shell_closing_) on_shell_closing_();
  closed_ = true;
  event->accept();
  // exit(), not quit(): quit() would first try to close every other window itself.
  QCoreApplication::exit(0);
}

bool TMainForm::QuerySessionEnd() {
  if (QApplication::activeModalWidget() != nullptr || !isEnabled()) return false;
  for (TBasicForm* window : documents_)
    if (!window->QueryEndSession()) return false;
  if (application_minimized_) RestoreApplication();
  return true;
}

// Both flags are set before any window changes. showMinimized() can come back through changeEvent
// to DocumentMinimized, which changing_minimized_state_ turns away, and application_minimized_
// stops a repeated call.
void TMainForm::MinimizeApplication() {
  if (application_minimized_) return;
  application_minimized_ = true;
  // Saved now, because active_document_ may change with the focus while the windows go down.
  minimized_document_ = active_document_;
  minimized_windows_.clear();
  changing_minimized_state_ = true;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() ||
        (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog))
      continue;
    // Windows that are already minimized are listed too. The document whose minimizing started all
    // this is one of them and has to come back with the rest.
    minimized_windows_.emplace_back(window);
    if (!window->isMinimized()) window->showMinimized();
  }
  changing_minimized_state_ = false;
}

void TMainForm::RestoreApplication() {
  if (!application_minimized_) return;
  application_minimized_ = false;
  changing_minimized_state_ = true;
  for (const QPointer<QWidget>& window : minimized_windows_) {
    // Skips windows destroyed in the meantime and those already brought back, such as the one
    // whose restoring led here.
    if (!window || !window->isMinimized()) continue;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
  }
  changing_minimized_state_ = false;
  minimized_windows_.clear();
  if (TBasicForm* document = std::exchange(minimized_document_, nullptr)) {
    document->activateWindow();
    FocusSafely(document);
  }
}

// With the shell hidden, minimizing any document minimizes the whole application. With the shell
// shown, only a full-screen window that was maximized does so; another window goes down alone and
// stops being the active document.
void TMainForm::DocumentMinimized(TBasicForm* window, bool wasMaximized) {
  if (changing_minimized_state_) return;
  if (!show_main_window_ || (wasMaximized && window->FullScreen())) {
    MinimizeApplication();
  } else {
    ForgetDocument(window);
  }
}

void TMainForm::DocumentRestored(TBasicForm*) {
  if (application_minimized_ && !changing_minimized_state_) RestoreApplication();
}

void TMainForm::ForgetDocument(const TBasicForm* window) {
  if (active_document_ == window) active_document_ = nullptr;
  if (minimized_document_ == window) minimized_document_ = nullptr;
}

// A null window means that no window of the application has the focus; the active document and the
// pressed button then stay as they are. When a window other than a document gets the focus, all
// buttons are released but active_document_ is kept, so commands still have their target.
void TMainForm::OnFocusWindowChanged(QWindow* window) {
  if (!window) return;
  QWidget* active = nullptr;
  for (QWidget* candidate : QApplication::topLevelWidgets()) {
    if (candidate->windowHandle() == window) {
      active = candidate;
      break;
    }
  }
  auto* document = qobject_cast<TBasicForm*>(active);
  if (document && std::find(documents_.begin(), documents_.end(), document) != documents_.end())
    active_document_ = document;
  PressButtonOf(document);
}

// Null releases every button, since no entry has a null window.
void TMainForm::PressButtonOf(const TBasicForm* window) {
  for (const TDocumentButton& entry : buttons_) entry.button->setChecked(entry.window == window);
}

void TMainForm::OpenButtonMenu(TBasicForm* window) {
  window->ShowDocument();
  button_menu_window_ = window;
  pmn_window_button_->popup(QCursor::pos());
}

void TMainForm::FillWindowMenu() {
  // The document entries belong to the menu and are destroyed here. act_next_window_ belongs to
  // the shell, so it survives and can be added again below.
  mnu_window_->clear();
  int entries = 0;
  for (TBasicForm* window : documents_) {
    // The count is compared before it is raised: entries 0 to 19 are added and the 21st window
    // ends the loop.
    if (entries++ == kMaxWindowMenuEntries) break;
    QAction* entry = mnu_window_->addAction(WithoutMnemonics(window->windowTitle()));
    entry->setCheckable(true);
    entry->setChecked(window == active_document_);
    const QPointer<TBasicForm> target(window);
    connect(entry, &QAction::triggered, this, [target] {
      if (target) target->ShowDocument();
    });
  }
  mnu_window_->addSeparator();
  mnu_window_->addAction(act_next_window_);
}

void TMainForm::ShowNextDocument() {
  if (documents_.empty()) return;
  // With no active document the search fails and the first window is taken. With three documents
  // and the last active, (2 + 1) % 3 gives 0, the first again.
  const auto at = std::find(documents_.begin(), documents_.end(), active_document_);
  const size_t next = at == documents_.end()
                          ? 0
                          : (static_cast<size_t>(at - documents_.begin()) + 1) % documents_.size();
  TBasicForm* window = documents_[next];
  window->ShowDocument();
  FocusSafely(window);
}

}  // namespace kv
