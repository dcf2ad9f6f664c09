// TQuestionForm: the base of the question views. A view is a borderless form that shows one
// question and, unless it is read-only, lets the student answer it. It works directly on the
// question object it is given (a session copy whose State holds the answer to show): every change
// the student makes is written straight into that State, and nothing else returns the answer.
//
// The view class of a question is named by the question class's metadata ("ViewerClass" in its
// catQuestion category); hosts never name view classes themselves. Every host follows the same
// protocol:
//   1. view = TQuestionForm::CreateFor(question) makes the view (see CreateFor for the errors).
//   2. view->SetReadOnly(flag).
//   3. The host puts the view into its question panel (setParent), makes it fill the panel's
//      client area (and keeps it so on resizes) and shows it.
//   4. view->AfterShow(): the view lays itself out now; no view lays out before this call.
//   5. The host gives the view the keyboard focus (FocusSafely; the view passes it on to its
//      main control).
//   6. A host that sees key events before the view's controls do (the testing window) passes them
//      to HandleKeyPress / HandleKeyRelease and stops every event these report as consumed;
//      otherwise the key would reach the view a second time through its focused control.
//   7. To take the answer the host copies the question's State (Assign). To show a stored answer
//      it assigns that answer into the question's State first and then creates the view
//      read-only.
//   8. The host frees the view before it shows another question. When creation fails it frees
//      what was made and shows its own error text (resource string 65200).
//
// The question must outlive the view. Views are QObject-owned widgets: a view that has a parent
// dies with it.
#pragma once

#include <memory>

#include <QWidget>

#include "persist/ClassRegistry.h"
#include "persist/RuntimeClass.h"

class QKeyEvent;

namespace kv {

class TQuestion;

class TQuestionForm : public QWidget, public TObject {
  Q_OBJECT
  KV_CLASS(TQuestionForm, TObject)

 public:
  // Stores the question and makes the form without a parent: no border, the button-face colour,
  // the default sans-serif font at 11 pixels, the design client size 393 x 196. Not read-only.
  explicit TQuestionForm(TQuestion& question);
  ~TQuestionForm() override;

  // The view of the question's class: reads "ViewerClass" from the question class's catQuestion
  // metadata in `registry`, looks that class up by name and requires it to derive from
  // TQuestionForm. Fails with the registry's errors ("Class "%s" not found." for a question class
  // without metadata, "Property "%s" not found in category "%s"." without ViewerClass, "Can't find
  // class "%s"." when no class has the view's name), with "Can't convert class "%s" to
  // "QuestionForm"." when the named class is not a view, and with the view's own check when the
  // question is not of the class the view shows (an internal error). Nothing is left behind on
  // failure.
  static std::unique_ptr<TQuestionForm> CreateFor(TQuestion& question,
                                                  TClassRegistry& registry = Registry());

  TQuestion& Question() const { return question_; }

  bool ReadOnly() const { return read_only_; }
  // Stores the flag; views also enable or disable their controls (without being rebuilt, so a
  // live view can become read-only after its answer was sent).
  virtual void SetReadOnly(bool readOnly);

  // Step 4 of the protocol: the view is shown in its host and may lay itself out. Base: nothing.
  virtual void AfterShow();

  // Step 6 of the protocol: a key press (key down with its character, if any) or a key release
  // that the host saw first. Returns true when the view consumed the key; the event is then
  // accepted. Base: nothing is consumed.
  virtual bool HandleKeyPress(QKeyEvent& event);
  virtual bool HandleKeyRelease(QKeyEvent& event);

 protected:
  // Key events that reach the form from its focused control go through the handlers above; keys
  // they do not consume travel on to the form's parent.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  TQuestion& question_;
  bool read_only_ = false;
};

}  // namespace kv
