#include "persist/ClassRegistry.h"

#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/Cp1251.h"
#include "persist/Exception.h"

namespace kv {

namespace {

std::string Utf8(std::string_view ansi) { return Cp1251::ToUtf8(ansi); }

[[noreturn]] void RaiseAlreadyRegistered(std::string_view name) {
  throw Exception(fmt::sprintf("Class \"%s\" already registered.", Utf8(name)));
}

}  // namespace

TClassRegistry::TClassRegistry(const TResourceSource& resources) : resources_(resources) {}

TClassRegistry::~TClassRegistry() = default;

TClassRegistryItem* TClassRegistry::FindItem(std::string_view name) const {
  for (const auto& item : items_)
    if (Cp1251::SameText(item->descriptor->Name(), name)) return item.get();
  return nullptr;
}

void TClassRegistry::RegisterClass(const TClass& type) {
  const std::string name = StoredClassName(type);
  std::lock_guard guard(lock_);
  if (TClassRegistryItem* item = FindItem(name)) {
    if (item->type != nullptr) RaiseAlreadyRegistered(name);
    item->type = &type;
    return;
  }
  auto item = std::make_unique<TClassRegistryItem>();
  item->descriptor = ReadClassDescriptor(name, resources_);
  item->type = &type;
  items_.push_back(std::move(item));
}

void TClassRegistry::RegisterClasses(std::initializer_list<const TClass*> types) {
  RegisterClasses(std::span<const TClass* const>(types.begin(), types.size()));
}

void TClassRegistry::RegisterClasses(std::span<const TClass* const> types) {
  for (const TClass* type : types) {
    KV_ASSERT(type != nullptr);
    RegisterClass(*type);
  }
}

void TClassRegistry::RegisterDescriptor(std::string_view name, TClassProvider* provider) {
  std::lock_guard guard(lock_);
  if (FindItem(name) != nullptr) RaiseAlreadyRegistered(name);
  auto item = std::make_unique<TClassRegistryItem>();
  item->descriptor = ReadClassDescriptor(name, resources_);
  item->provider = provider;
  items_.push_back(std::move(item));
}

const TClassDescriptor* TClassRegistry::FindDescriptor(std::string_view name) const {
  std::lock_guard guard(lock_);
  const TClassRegistryItem* item = FindItem(name);
  return item == nullptr ? nullptr : item->descriptor.get();
}

const TClassDescriptor& TClassRegistry::GetDescriptor(std::string_view name) const {
  const TClassDescriptor* descriptor = FindDescriptor(name);
  if (descriptor == nullptr) throw Exception(fmt::sprintf("Class \"%s\" not found.", Utf8(name)));
  return *descriptor;
}

const TClassDescriptor& TClassRegistry::GetDescriptorOf(const TClass& type) const {
  return GetDescriptor(StoredClassName(type));
}

int TClassRegistry::Count() const {
  std::lock_guard guard(lock_);
  return static_cast<int>(items_.size());
}

const TClassDescriptor& TClassRegistry::Descriptors(int index) const {
  std::lock_guard guard(lock_);
  KV_ASSERT(index >= 0 && index < static_cast<int>(items_.size()));
  return *items_[static_cast<size_t>(index)]->descriptor;
}

int TClassRegistry::IndexOf(std::string_view name) const {
  std::lock_guard guard(lock_);
  for (size_t i = 0; i < items_.size(); ++i)
    if (Cp1251::SameText(items_[i]->descriptor->Name(), name)) return static_cast<int>(i);
  return -1;
}

void TClassRegistry::ListWithCategory(std::string_view category,
                                      std::vector<const TClassDescriptor*>& list) const {
  std::lock_guard guard(lock_);
  for (const auto& item : items_)
    if (item->descriptor->FindCategory(category) != nullptr) list.push_back(item->descriptor.get());
}

const TClass& TClassRegistry::GetClass(std::string_view name) {
  TClassProvider* provider = nullptr;
  {
    std::lock_guard guard(lock_);
    const TClassRegistryItem* item = FindItem(name);
    if (item == nullptr) throw Exception(fmt::sprintf("Can't find class \"%s\".", Utf8(name)));
    if (item->type != nullptr) return *item->type;
    if (item->provider == nullptr)
      throw Exception(fmt::sprintf("No provider for class \"%s\".", Utf8(name)));
    provider = item->provider;
  }
  // Unlocked: a provider that loads code may register the classes it brings.
  const TClass* provided = provider->ProvideClass(name);
  std::lock_guard guard(lock_);
  TClassRegistryItem* item = FindItem(name);  // items are never removed
  if (item->type == nullptr) item->type = provided;
  if (item->type == nullptr) throw Exception(fmt::sprintf("Can't load class \"%s\".", Utf8(name)));
  return *item->type;
}

TClassRegistry& Registry() {
  static TClassRegistry registry;
  return registry;
}

}  // namespace kv
