/*
 * Ties a top-level document window to the shell: the constructor enters it in the shell's list,
 * the destructor takes it out, and in between changeEvent passes on caption, icon and minimize
 * changes. The editing operations are inert defaults, with CanCopy, CanCut and CanDelete derived
 * from IsReadOnly and HasSelection.
 */
#include "ui/BasicForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWindowStateChangeEvent>

#include "persist/Assert.h"
#include "ui/MainForm.h"
#include "ui/UiHelpers.h"

namespace kv {

TBasicForm::TBasicForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  TMainForm* shell = TMainForm::Instance();
  KV_ASSERT_MSG(shell != nullptr, "A document window needs the shell window");
  shell->RegisterDocument(this);
  registered_ = true;
}

TBasicForm::~TBasicForm() {
  if (!registered_) return;
  if (TMainForm* shell = TMainForm::Instance()) shell->UnregisterDocument(this);
}

void TBasicForm::ShowDocument() {
  TMainForm* shell = TMainForm::Instance();
  if (shell && shell->ApplicationMinimized()) shell->RestoreApplication();
  // Clears just the minimized bit, so a window that was maximized before comes back maximized.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  FocusSafely(this);
}

void TBasicForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Events that arrive before the constructor has registered the window stop here.
  TMainForm* shell = registered_ ? TMainForm::Instance() : nullptr;
  if (!shell) return;
  switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange: shell->UpdateDocumentButton(this); break;
    case QEvent::WindowStateChange: {
      // The widget already has its new state and the event carries the old one; comparing the two
      // tells a real minimize or restore from, say, a change between normal and maximized.
      const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
      const bool wasMinimized = before.testFlag(Qt::WindowMinimized);
      if (!wasMinimized && isMinimized())
        shell->DocumentMinimized(this, before.testFlag(Qt::WindowMaximized));
      else if (wasMinimized && !isMinimized())
        shell->DocumentRestored(this);
      break;
    }
    default: break;
  }
}

void TBasicForm::closeEvent(QCloseEvent* event) { event->setAccepted(CloseQuery()); }

bool TBasicForm::CloseQuery() { return true; }
bool TBasicForm::QueryEndSession() { return true; }
bool TBasicForm::IsReadOnly() const { return false; }
bool TBasicForm::HasSelection() const { return false; }
void TBasicForm::Delete() {}
void TBasicForm::Copy() {}
void TBasicForm::Paste() {}
bool TBasicForm::CanPaste() const { return false; }
bool TBasicForm::CanSelectAll() const { return false; }
void TBasicForm::SelectAll() {}
bool TBasicForm::CanCopy() const { return HasSelection(); }
bool TBasicForm::CanCut() const { return !IsReadOnly() && HasSelection(); }

void TBasicForm::Cut() {
  // The copy must come first, because Delete may remove the selection it reads.
  Copy();
  Delete();
}

bool TBasicForm::CanDelete() const { return !IsReadOnly() && HasSelection(); }
bool TBasicForm::IsModified() const { return false; }
bool TBasicForm::Save() { return false; }

}  // namespace kv
