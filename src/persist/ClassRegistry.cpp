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

std::size_t TClassRegistry::TCaseFreeHash::operator()(std::string_view name) const {
  std::size_t hash = 14695981039346656037ull;  // FNV-1a over the upper-cased characters
  for (const char c : name) {
    hash ^= Cp1251::UpperChar(static_cast<unsigned char>(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool TClassRegistry::TCaseFreeEqual::operator()(std::string_view a, std::string_view b) const {
  return Cp1251::SameText(a, b);
}

TClassRegistryItem* TClassRegistry::FindItem(std::string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : items_[found->second].get();
}

void TClassRegistry::AddItem(std::unique_ptr<TClassRegistryItem>&& item) {
  std::unique_ptr<TClassRegistryItem> added = std::move(item);
  // A name the index holds already keeps its first item, as the scan in registration order did.
  index_.emplace(added->descriptor->Name(), items_.size());
  items_.push_back(std::move(added));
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
  AddItem(std::move(item));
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
  AddItem(std::move(item));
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
  const auto found = index_.find(name);
  return found == index_.end() ? -1 : static_cast<int>(found->second);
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
