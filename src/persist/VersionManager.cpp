#include "persist/VersionManager.h"

#include "persist/Assert.h"

namespace kv {

TAspectController::TAspectController(TObject& manager) : manager_(manager) {}

void TAspectController::Changed() {
  ++version_;
  const auto* versioned = dynamic_cast<const TVersionManager*>(&manager_);
  if (versioned == nullptr || versioned->ModifyLockCount() == 0) Notify();
}

void TAspectController::Notify() {
  // A listener may add listeners while it is told; those hear the next change, not this one.
  const std::vector<IChangeListener*> listeners = listeners_;
  for (IChangeListener* listener : listeners) listener->ObjectChanged(manager_);
}

void TVersionManager::BeginModify() {
  if (modify_lock_count_ == 0)
    for (auto& aspect : aspects_) aspect->snapshot_ = aspect->version_;
  ++modify_lock_count_;
}

void TVersionManager::EndModify() {
  KV_ASSERT_MSG(modify_lock_count_ > 0, "EndModify: ModifyLockCount is already 0.");
  if (--modify_lock_count_ > 0) return;
  for (auto& aspect : aspects_)
    if (aspect->version_ != aspect->snapshot_) aspect->Notify();
}

TAspectController& TVersionManager::AddAspect() {
  aspects_.push_back(std::make_unique<TAspectController>(*this));
  return *aspects_.back();
}

TModifyBracket::~TModifyBracket() noexcept(false) {
  if (std::uncaught_exceptions() == exceptions_on_entry_) {
    object_.EndModify();
    return;
  }
  try {
    object_.EndModify();
  } catch (...) {
  }
}

}  // namespace kv
