// TQuestionPredicate: a stored condition on a question (its weight lies between two numbers, its
// text contains a word, it has a problem), and TQuestionPredicateVerifier, the code that decides
// one predicate class for one question class.
//
// The framework is open by class metadata: every verifier class is registered with the class
// registry with a catQuestionPredicateVerifier section whose PredicateClass and QuestionClass name
// (by bag type name) the predicate class and the question class it serves. A question kind adds
// its checks and its text search by registering verifiers; IsSatisfiedBy runs every verifier that
// applies, from the one for "Question" down to the one for the question's own class.
//
// Bag record of this level (every predicate record starts with it):
//   "FMT"  1 (formats 0 and 1 are read; a newer one fails with the unknown-format error,
//          resource string 65264)
// Subclasses write their own "FMT" and values after it. Predicates send no change notifications.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "model/QuestionMarker.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TClassDescriptor;
class TQuestion;
class TQuestionPredicateVerifier;

// The name of the metadata section of verifier classes and its two properties.
inline constexpr std::string_view kVerifierCategory = "catQuestionPredicateVerifier";
inline constexpr std::string_view kVerifierPredicateClass = "PredicateClass";
inline constexpr std::string_view kVerifierQuestionClass = "QuestionClass";

class TQuestionPredicate : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TQuestionPredicate, TSolidInterfacedObject)

 public:
  // One verifier that serves this predicate's class: its descriptor, the question class it
  // serves (QuestionClass) and, once first used, the verifier itself.
  struct TApplicableVerifier {
    const TClassDescriptor* descriptor;
    AnsiString questionClass;
    std::unique_ptr<const TQuestionPredicateVerifier> verifier;
  };
  using TApplicableVerifiers = std::vector<TApplicableVerifier>;

  TQuestionPredicate();
  ~TQuestionPredicate() override;
  TQuestionPredicate(const TQuestionPredicate&) = delete;
  TQuestionPredicate& operator=(const TQuestionPredicate&) = delete;

  // Subclasses call the parent's operation first, then write or read their own level.
  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);

  // Fills a newly made predicate with the defaults an editor gives it. Base: nothing.
  virtual void InitNew();

  // Whether `question` satisfies the predicate. Every applicable verifier runs, for the classes
  // of the question's chain from TQuestion down to its own class, in registration order at each
  // class; the result is true when any of them says so, and the markers they add are appended to
  // `markers` (the caller owns them). Fails with the stack-depth error for deeply nested
  // predicates and with the registry's errors for a verifier class that cannot be had; a
  // verifier that removes markers, or changes them and answers false, is an internal error.
  bool IsSatisfiedBy(const TQuestion& question, TQuestionMarkerList& markers) const;

  // The verifiers that serve this predicate's class, in registration order: collected from the
  // process-wide class registry on first use and kept with the predicate.
  const TApplicableVerifiers& ApplicableVerifiers() const;

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override { LoadFromBag(reader); }

 private:
  mutable std::unique_ptr<TApplicableVerifiers> verifiers_;
};

// Decides one predicate class for questions of one class and its descendants. Verifiers have no
// state; the framework makes one object per verifier class and predicate and asks it.
class TQuestionPredicateVerifier : public TObject {
  KV_CLASS(TQuestionPredicateVerifier, TObject)

 public:
  // Whether `question` satisfies `predicate`. Contract: when true, markers may be appended to
  // `markers` and none removed; when false, `markers` is left as it was.
  virtual bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
                      TQuestionMarkerList& markers) const = 0;

 protected:
  // `predicate` as the class the verifier serves; another class is an internal error.
  template <typename Predicate>
  static const Predicate& PredicateAs(const TQuestionPredicate& predicate) {
    CheckInstance(predicate, ClassOf<Predicate>());
    return static_cast<const Predicate&>(predicate);
  }
  // `question` as the class the verifier serves; another class is an internal error.
  template <typename Question>
  static const Question& QuestionAs(const TQuestion& question) {
    CheckInstance(question, ClassOf<Question>());
    return static_cast<const Question&>(question);
  }

 private:
  static void CheckInstance(const TObject& object, const TClass& type);
};

// A predicate made by its bag type name through the class registry (base TQuestionPredicate).
std::unique_ptr<TQuestionPredicate> CreatePredicate(std::string_view typeName);

}  // namespace kv
