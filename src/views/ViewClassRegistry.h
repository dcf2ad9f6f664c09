// The view classes: which factory makes the view of a class that the class registry knows by
// name. View classes live in the process-wide class registry like the model's classes (under
// their stored names, "TestQuestionForm", with their CLASSINFO metadata), so a question class's
// "ViewerClass" value is looked up there; this file adds the one thing the registry cannot hold,
// the factory that makes a view for a question.
//
// RegisterViewClasses runs once at start, after the model's classes are registered. A second run
// on the same registry fails with "Class "%s" already registered.", as for the model's groups.
#pragma once

#include <memory>
#include <string_view>

#include "persist/ClassRegistry.h"

namespace kv {

class TQuestion;
class TQuestionForm;

// Makes the view of its class for `question`; fails as the view's constructor does.
using TViewFactory = std::unique_ptr<TQuestionForm> (*)(TQuestion& question);

// Registers `type` with `registry` and remembers `factory` as the way to make it. `type` must
// derive from TQuestionForm (internal check). Fails as TClassRegistry::RegisterClass does.
void RegisterViewClass(const TClass& type, TViewFactory factory,
                       TClassRegistry& registry = Registry());

// The factory of a view class whose constructor takes the question.
template <typename View>
std::unique_ptr<TQuestionForm> MakeView(TQuestion& question) {
  return std::make_unique<View>(question);
}

template <typename View>
void RegisterViewClass(TClassRegistry& registry = Registry()) {
  RegisterViewClass(ClassOf<View>(), &MakeView<View>, registry);
}

// Registers the views of the question types, in the program's order.
void RegisterViewClasses(TClassRegistry& registry = Registry());

// A new view of the class registered under `viewClassName` for `question`. Fails with the
// registry's errors for an unknown name ("Can't find class "%s"."), with "Can't convert class
// "%s" to "QuestionForm"." when the class is not a view, and as the view's constructor fails.
std::unique_ptr<TQuestionForm> CreateView(std::string_view viewClassName, TQuestion& question,
                                          TClassRegistry& registry = Registry());

}  // namespace kv
