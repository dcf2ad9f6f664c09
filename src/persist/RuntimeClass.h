// Run-time classes: every model class has a TClass descriptor with its declared name (with the
// leading T), its parent class and its factory (the virtual constructor; none for abstract
// classes). Stored type names, the class registry, the factory by name and "derives from" tests
// are all built on it.
//
// Declaring a class is one line in its body:
//   class TkvTest : public TStoredObject {
//     KV_CLASS(TkvTest, TStoredObject)
//     ...
// A class whose parent is TObject itself writes KV_CLASS(TMyRoot, TObject).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace kv {

class TObject;
class IBagStorable;

struct TClass {
  using Factory = std::unique_ptr<TObject> (*)();
  using StorableCast = IBagStorable* (*)(TObject&);

  std::string_view name;  // as declared: "TkvTest", "TevmLax"
  const TClass* parent;   // null only for TObject
  Factory factory;        // null for abstract classes and classes without a default constructor
  // An object of this class as its IBagStorable (a static cast, for the streaming functions'
  // hot paths); null when the class does not implement the interface.
  StorableCast storable;

  // True for this class itself and for every class derived from `base`.
  bool InheritsFrom(const TClass& base) const {
    for (const TClass* c = this; c != nullptr; c = c->parent)
      if (c == &base) return true;
    return false;
  }
  bool IsAbstract() const { return factory == nullptr; }
};

// The root of every class with a run-time class.
class TObject {
 public:
  virtual ~TObject() = default;
  static const TClass& StaticClass() {
    static const TClass root{"TObject", nullptr, nullptr, nullptr};
    return root;
  }
  virtual const TClass& ClassType() const { return StaticClass(); }
};

namespace detail {

template <typename T>
constexpr TClass::Factory FactoryFor() {
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
    return nullptr;
  } else {
    return []() -> std::unique_ptr<TObject> { return std::make_unique<T>(); };
  }
}

// Set only where T itself derives from IBagStorable (T is complete here: this is used in the body
// of T's StaticClass). The object is of class T or of a subclass, so the downcast is sound.
template <typename T>
constexpr TClass::StorableCast StorableCastFor() {
  if constexpr (std::is_base_of_v<IBagStorable, T>) {
    return [](TObject& object) -> IBagStorable* { return static_cast<T*>(&object); };
  } else {
    return nullptr;
  }
}

}  // namespace detail

// The class of T, without an object.
template <typename T>
const TClass& ClassOf() {
  return T::StaticClass();
}

// The object's class is `T` or derives from it.
template <typename T>
bool Is(const TObject& object) {
  return object.ClassType().InheritsFrom(T::StaticClass());
}

}  // namespace kv

#define KV_CLASS(Self, Parent)                                                   \
 public:                                                                         \
  static const ::kv::TClass& StaticClass() {                                     \
    static const ::kv::TClass descriptor{#Self, &Parent::StaticClass(),          \
                                         ::kv::detail::FactoryFor<Self>(),       \
                                         ::kv::detail::StorableCastFor<Self>()}; \
    return descriptor;                                                           \
  }                                                                              \
  const ::kv::TClass& ClassType() const override { return StaticClass(); }       \
                                                                                 \
 private:

namespace kv {

// The stored type name of a class: its name without the first character ("TkvTest" -> "kvTest",
// "TevmLax" -> "evmLax"). Fails with "The first character of the name "%s" must be "T"." when the
// name does not begin with "T" or "t".
std::string StoredClassName(const TClass& type);

}  // namespace kv
