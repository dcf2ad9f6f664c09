/*
 * Decides whether a question meets a predicate by finding the registered verifiers whose metadata
 * names the predicate's class and running those whose question class occurs in the question's
 * ancestry. The verifier list is collected once per predicate object and kept in verifiers_, and
 * each verifier object is made for the first question that needs it, so const methods fill both.
 * One markers list passes through the verifiers in turn and is checked after each call.
 */
#include "model/QuestionPredicate.h"

#include <vector>

#include "model/Question.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"
#include "persist/StackDepth.h"

namespace kv {

namespace {

// The verifier object of a registered verifier class.
std::unique_ptr<const TQuestionPredicateVerifier> MakeVerifier(const TClassDescriptor& descriptor) {
  const TClass& type = Registry().GetClass(descriptor.Name());
  // This check must come before the cast below, which is a static_cast and tests nothing itself.
  CheckClass(&type, ClassOf<TQuestionPredicateVerifier>());
  KV_ASSERT_MSG(type.factory != nullptr, "Assertion failure: a verifier class is abstract");
  std::unique_ptr<TObject> object = type.factory();
  return std::unique_ptr<const TQuestionPredicateVerifier>(
      static_cast<const TQuestionPredicateVerifier*>(object.release()));
}

// The bag type names of the question's class and its ancestors up to TQuestion, own class first.
std::vector<AnsiString> QuestionClassChain(const TQuestion& question) {
  std::vector<AnsiString> chain;
  for (const TClass* type = &question.ClassType(); type != nullptr; type = type->parent) {
    chain.push_back(StoredClassName(*type));
    // The break follows the push, so TQuestion's own name is the last entry; a direct subclass of
    // TQuestion gives two names.
    if (type == &ClassOf<TQuestion>()) break;
  }
  return chain;
}

}  // namespace

TQuestionPredicate::TQuestionPredicate() = default;
TQuestionPredicate::~TQuestionPredicate() = default;

void TQuestionPredicate::SaveToBag(TBagWriter& writer) const { writer.WriteFormat(1); }

void TQuestionPredicate::LoadFromBag(TBagReader& reader) { CheckFormat(reader.ReadFormat() <= 1); }

void TQuestionPredicate::InitNew() {}

const TQuestionPredicate::TApplicableVerifiers& TQuestionPredicate::ApplicableVerifiers() const {
  if (!verifiers_) {
    // Built in a local and stored only when complete, so an exception from the registry leaves
    // verifiers_ null and the next call starts over.
    auto verifiers = std::make_unique<TApplicableVerifiers>();
    const AnsiString name = StoredClassName(ClassType());
    std::vector<const TClassDescriptor*> descriptors;
    Registry().ListWithCategory(kVerifierCategory, descriptors);
    for (const TClassDescriptor* descriptor : descriptors) {
      const TCategoryDescriptor& category = descriptor->GetCategory(kVerifierCategory);
      // The predicate's own class name must match, so a verifier registered for a parent predicate
      // class does not serve its subclasses.
      if (!Cp1251::SameText(category.GetProperty(kVerifierPredicateClass).Value(), name)) continue;
      verifiers->push_back(
          {descriptor, category.GetProperty(kVerifierQuestionClass).Value(), nullptr});
    }
    verifiers_ = std::move(verifiers);
  }
  return *verifiers_;
}

bool TQuestionPredicate::IsSatisfiedBy(const TQuestion& question,
                                       TQuestionMarkerList& markers) const {
  CheckStackDepth();
  // Called for its side effect: the loop below dereferences verifiers_, which is null until this
  // has run.
  ApplicableVerifiers();
  const std::vector<AnsiString> chain = QuestionClassChain(question);
  bool result = false;
  // The chain starts with the own class, so it is walked backwards to begin at TQuestion. A true
  // answer does not stop the walk, because later verifiers may still add markers.
  for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
    for (TApplicableVerifier& applicable : *verifiers_) {
      if (!Cp1251::SameText(applicable.questionClass, *level)) continue;
      if (!applicable.verifier) applicable.verifier = MakeVerifier(*applicable.descriptor);
      const size_t before = markers.size();
      // Kept only for comparing addresses: with an unchanged size, it reveals a verifier that
      // replaced the last marker and then answered false.
      const TQuestionMarker* const last = before == 0 ? nullptr : markers.back().get();
      if (applicable.verifier->Verify(question, *this, markers)) {
        result = true;
        KV_ASSERT_MSG(markers.size() >= before,
                      "Assertion failure: a verifier removed markers from the list");
      } else {
        KV_ASSERT_MSG(markers.size() == before && (before == 0 || markers.back().get() == last),
                      "Assertion failure: a verifier that answered false changed the markers");
      }
    }
  }
  return result;
}

void TQuestionPredicateVerifier::CheckInstance(const TObject& object, const TClass& type) {
  KV_ASSERT_MSG(object.ClassType().InheritsFrom(type),
                "Assertion failure: a verifier was given an object of another class");
}

std::unique_ptr<TQuestionPredicate> CreatePredicate(std::string_view typeName) {
  return CreateRegistered<TQuestionPredicate>(typeName);
}

}  // namespace kv
