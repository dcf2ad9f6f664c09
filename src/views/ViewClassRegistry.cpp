#include "views/ViewClassRegistry.h"

#include <map>

#include "persist/Assert.h"
#include "persist/ObjectStreaming.h"
#include "views/ArrangeQuestionForm.h"
#include "views/BindQuestionForm.h"
#include "views/QuestionForm.h"
#include "views/SequenceQuestionForm.h"
#include "views/SimpleQuestionForm.h"
#include "views/TestQuestionForm.h"

namespace kv {

namespace {

// Filled at start on the UI thread, before any view is made; read-only afterwards.
std::map<const TClass*, TViewFactory>& Factories() {
  static std::map<const TClass*, TViewFactory> factories;
  return factories;
}

}  // namespace

void RegisterViewClass(const TClass& type, TViewFactory factory, TClassRegistry& registry) {
  KV_ASSERT(type.InheritsFrom(ClassOf<TQuestionForm>()));
  KV_ASSERT(factory != nullptr);
  registry.RegisterClass(type);
  // A class may be registered with several registries (tests make their own); its factory is
  // the same each time.
  const auto [entry, added] = Factories().emplace(&type, factory);
  KV_ASSERT(added || entry->second == factory);
}

void RegisterViewClasses(TClassRegistry& registry) {
  RegisterViewClass<TArrangeQuestionForm>(registry);
  RegisterViewClass<TBindQuestionForm>(registry);
  RegisterViewClass<TSequenceQuestionForm>(registry);
  RegisterViewClass<TSimpleQuestionForm>(registry);
  RegisterViewClass<TTestQuestionForm>(registry);
}

std::unique_ptr<TQuestionForm> CreateView(std::string_view viewClassName, TQuestion& question,
                                          TClassRegistry& registry) {
  const TClass& type = registry.GetClass(viewClassName);
  CheckClass(&type, ClassOf<TQuestionForm>());
  const auto entry = Factories().find(&type);
  KV_ASSERT_MSG(entry != Factories().end(), "A view class registered without its factory");
  return entry->second(question);
}

}  // namespace kv
