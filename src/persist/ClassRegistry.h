// The class registry: every class that can be stored or chosen at run time, registered once at
// program start under its stored name (the class name without its leading "T") together with the
// class descriptor read from its "CLASSINFO" resource. It is the factory's source of classes by
// name and the place where the program looks up class metadata (the view of a question class,
// the evaluation models of a question type, the verifiers of a predicate).
//
// Names are compared without regard to case. Every operation takes the registry's lock, so the
// registry may be used from any thread; descriptors never change after registration and may be
// read without it. Items are never removed, so references to descriptors stay valid for the
// registry's lifetime.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persist/ClassDescriptor.h"
#include "persist/Resources.h"
#include "persist/RuntimeClass.h"

namespace kv {

// Supplies the class of a name that was registered with its descriptor only (a class that lives
// in code loaded on demand). The program has no provider; this is the extension point.
class TClassProvider {
 public:
  virtual ~TClassProvider() = default;

  // The class registered under `name`, or null when it cannot be had. May register classes with
  // the registry.
  virtual const TClass* ProvideClass(std::string_view name) = 0;
};

// One registered name: its descriptor (owned), its class once known, and the provider that can
// supply the class (a link; the provider outlives the registry).
struct TClassRegistryItem {
  std::unique_ptr<TClassDescriptor> descriptor;
  const TClass* type = nullptr;
  TClassProvider* provider = nullptr;
};

class TClassRegistry {
 public:
  // Reads metadata from `resources`, which must outlive the registry. Tests make registries of
  // their own, over their own texts or the embedded ones, and leave Registry() alone.
  explicit TClassRegistry(const TResourceSource& resources = EmbeddedResources());
  TClassRegistry(const TClassRegistry&) = delete;
  TClassRegistry& operator=(const TClassRegistry&) = delete;
  ~TClassRegistry();

  // Registers `type` under StoredClassName(type) (which fails for a name not beginning with "T").
  // A new name gets an item whose descriptor is read from the CLASSINFO resource of that name
  // ("Resource %s not found" without one; nothing is registered then). A name registered with
  // its descriptor only gets its class. A name that already has a class fails with
  // "Class "%s" already registered.".
  void RegisterClass(const TClass& type);

  // RegisterClass for each, in order; stops at the first failure.
  void RegisterClasses(std::initializer_list<const TClass*> types);
  void RegisterClasses(std::span<const TClass* const> types);

  // Registers `name` with the descriptor read from its CLASSINFO resource but without a class,
  // which GetClass then asks `provider` for (if any). Fails with "Class "%s" already
  // registered." when the name is registered, and as RegisterClass when the resource is missing
  // or malformed.
  void RegisterDescriptor(std::string_view name, TClassProvider* provider = nullptr);

  // The descriptor registered under `name`, or null.
  const TClassDescriptor* FindDescriptor(std::string_view name) const;

  // Fails with "Class "%s" not found." when no class of that name is registered.
  const TClassDescriptor& GetDescriptor(std::string_view name) const;
  const TClassDescriptor& GetDescriptorOf(const TClass& type) const;

  int Count() const;

  // The descriptors in registration order; an index outside 0..Count()-1 fails the internal
  // check.
  const TClassDescriptor& Descriptors(int index) const;

  // The registration index of `name`, or -1.
  int IndexOf(std::string_view name) const;

  // Appends to `list`, in registration order, every descriptor that has the category.
  void ListWithCategory(std::string_view category,
                        std::vector<const TClassDescriptor*>& list) const;

  // The class registered under `name`. Fails with "Can't find class "%s"." for an unknown name;
  // for a name registered without a class, with "No provider for class "%s"." when it has no
  // provider, and with "Can't load class "%s"." when the provider supplies none. A supplied
  // class is kept for later calls. The provider is called without the lock held, so it may
  // register classes itself.
  const TClass& GetClass(std::string_view name);

 private:
  // Names compared without regard to letter case (the 1251 rules of Cp1251::SameText), and a
  // hash that agrees with that comparison.
  struct TCaseFreeHash {
    std::size_t operator()(std::string_view name) const;
  };
  struct TCaseFreeEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };

  // The item of `name`, or null. The caller holds the lock.
  TClassRegistryItem* FindItem(std::string_view name) const;
  // Appends `item` and indexes it under its descriptor's name. The caller holds the lock.
  void AddItem(std::unique_ptr<TClassRegistryItem>&& item);

  const TResourceSource& resources_;
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<TClassRegistryItem>> items_;
  // Registration index by descriptor name (the names point into the descriptors, which live as
  // long as their items: items are never removed).
  std::unordered_map<std::string_view, std::size_t, TCaseFreeHash, TCaseFreeEqual> index_;
};

// The process-wide registry over the embedded resources, created on first use, before any
// registration, and destroyed at program end.
TClassRegistry& Registry();

}  // namespace kv
