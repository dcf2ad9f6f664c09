// Shared pieces of the question views' tests: the classes registered once per program, questions
// built from the model with Russian content, and a host window that follows the hosting
// protocol of TQuestionForm.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestQuestion.h"
#include "support/ProgramClasses.h"
#include "views/QuestionForm.h"
#include "views/ViewClassRegistry.h"

namespace kv::test {

inline void EnsureViewClassesRegistered() {
  static std::once_flag once;
  std::call_once(once, [] {
    testutil::EnsureProgramClassesRegistered();
    RegisterViewClasses();
  });
}

// A student copy of a multiple-choice question: `text` and `options` in UTF-8, `chosen` the
// State's indices.
inline std::unique_ptr<TTestQuestion> MakeTestQuestion(std::string_view text,
                                                       const std::vector<std::string>& options,
                                                       bool singleChoice,
                                                       const std::vector<int32_t>& chosen = {}) {
  EnsureViewClassesRegistered();
  auto question = std::make_unique<TTestQuestion>();
  question->Question().SetPlainText(Cp1251::FromUtf8(text));
  for (const std::string& option : options)
    question->CreateAnswer().Paper().SetPlainText(Cp1251::FromUtf8(option));
  question->SetSingleChoice(singleChoice);
  question->State().AddAll(chosen);
  return question;
}

inline std::unique_ptr<TSimpleQuestion> MakeSimpleQuestion(std::string_view text,
                                                           std::string_view answer = {}) {
  EnsureViewClassesRegistered();
  auto question = std::make_unique<TSimpleQuestion>();
  question->Question().SetPlainText(Cp1251::FromUtf8(text));
  question->State().SetAnswer(Cp1251::FromUtf8(answer));
  return question;
}

// A window of the given client size in which a view runs as the hosts run it: SetReadOnly, put
// into the window filling it, shown, AfterShow, focused.
template <typename View>
class THostedView {
 public:
  THostedView(TQuestion& question, QSize size, bool readOnly = false)
      : window_(std::make_unique<QWidget>()) {
    std::unique_ptr<TQuestionForm> made = TQuestionForm::CreateFor(question);
    view_ = dynamic_cast<View*>(made.get());
    if (view_ == nullptr) qFatal("CreateFor made a view of another class");
    made->SetReadOnly(readOnly);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    made->setParent(window_.get());
    layout->addWidget(made.release());
    window_->resize(size);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) qFatal("The host window was not shown");
    view_->AfterShow();
    view_->setFocus();
    // What the host's event loop does next (the scroll areas show or hide their bars then).
    QCoreApplication::processEvents();
  }

  View& view() const { return *view_; }
  QWidget& window() const { return *window_; }

 private:
  std::unique_ptr<QWidget> window_;
  View* view_ = nullptr;
};

// What a screen reader is told of `widget`: its role and its accessible `text` (the name unless
// another is asked for), through the interface that Qt's accessibility bridge reads.
inline QAccessible::Role AccessibleRoleOf(QWidget& widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
  return face ? face->role() : QAccessible::NoRole;
}
inline QString AccessibleTextOf(QWidget& widget, QAccessible::Text text = QAccessible::Name) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
  return face ? face->text(text) : QString();
}

}  // namespace kv::test
