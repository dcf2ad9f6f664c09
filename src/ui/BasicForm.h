// TBasicForm: the base of the program's document windows (the testing window, the results
// window). Each one registers with the shell window (TMainForm) when it is created and leaves its
// list when it is destroyed; the shell closes them all before the program ends.
//
// The virtual operations are those the shell's commands act on. Their defaults make a window that
// has nothing to select, cut, paste or save; a window overrides what it offers.
#pragma once

#include <QWidget>

namespace kv {

class TBasicForm : public QWidget {
  Q_OBJECT

 public:
  // A top-level window. The shell must exist (internal error otherwise); the window joins the end
  // of its document list with an empty caption.
  explicit TBasicForm(QWidget* parent = nullptr);
  // Leaves the shell's document list.
  ~TBasicForm() override;

  bool Registered() const { return registered_; }

  // Set by windows that maximize themselves over the whole work area.
  bool FullScreen() const { return full_screen_; }
  void SetFullScreen(bool fullScreen) { full_screen_ = fullScreen; }

  // Brings the window to the front: restores the application when it is minimized, restores the
  // window when it is minimized, shows it and gives it the focus.
  void ShowDocument();

  // Whether the window may close now (it may ask the user). The shell asks it before closing all
  // windows, and closing the window by the window system asks it too. Default: true.
  virtual bool CloseQuery();
  // Whether the window lets the desktop session end. Default: true.
  virtual bool QueryEndSession();

  virtual bool IsReadOnly() const;    // default false
  virtual bool HasSelection() const;  // default false
  virtual void Delete();              // default: nothing
  virtual void Copy();                // default: nothing
  virtual void Paste();               // default: nothing
  virtual bool CanPaste() const;      // default false
  virtual bool CanSelectAll() const;  // default false
  virtual void SelectAll();           // default: nothing
  virtual bool CanCopy() const;       // default HasSelection()
  virtual bool CanCut() const;        // default: not IsReadOnly() and HasSelection()
  virtual void Cut();                 // default Copy(), then Delete()
  virtual bool CanDelete() const;     // default: not IsReadOnly() and HasSelection()
  virtual bool IsModified() const;    // default false
  // Saves the window's document; false when it was not saved. Default: false.
  virtual bool Save();

 protected:
  // Keeps the window's button up to date with its caption and icon, and turns minimizing into
  // minimizing the whole application where the shell wants that.
  void changeEvent(QEvent* event) override;
  // Asks CloseQuery and ignores the close when it refuses.
  void closeEvent(QCloseEvent* event) override;

 private:
  bool registered_ = false;
  bool full_screen_ = false;
};

}  // namespace kv
