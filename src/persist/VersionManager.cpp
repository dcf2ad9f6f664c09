/*
 * Counts changes per aspect and decides when listeners hear of them. A change raises the aspect's
 * version at once; the notification goes out immediately when no modify lock is held, and
 * otherwise waits for the outermost EndModify, which compares versions with those saved by the
 * outermost BeginModify. Lock calls must therefore be paired, which the scoped bracket does.
 */
#include "persist/VersionManager.h"

#include <algorithm>
#include <span>

#include "persist/Assert.h"

namespace kv {

TAspectController::TAspectController(TVersionManager& manager) : manager_(manager) {}

void TAspectController::Changed() {
  ++version_;
  if (manager_.ModifyLockCount() == 0) Notify();
}

void TAspectController::Notify() {
  // A listener may add listeners while it is told; those hear the next change, not this one.
  // The list is copied so that this holds whatever a listener does; a few listeners, the usual
  // case, are copied without an allocation.
  constexpr size_t kInline = 4;
  IChangeListener* inlineCopy[kInline];
  std::vector<IChangeListener*> heapCopy;
  std::span<IChangeListener* const> listeners;
  const size_t count = listeners_.size();
  if (count <= kInline) {
    for (size_t i = 0; i < count; ++i) inlineCopy[i] = listeners_[i];
    listeners = std::span<IChangeListener* const>(inlineCopy, count);
  } else {
    heapCopy.reserve(count);
    for (size_t i = 0; i < count; ++i) heapCopy.push_back(listeners_[i]);
    listeners = heapCopy;
  }
  TObject& subject = manager_;
  for (IChangeListener* listener : listeners) listener->ObjectChanged(subject);
}

template <typename Visit>
void TVersionManager::ForEachAspect(Visit&& visit) {
  // The built-in aspect exists from construction but is skipped until AddAspect has handed it out.
  if (first_aspect_added_) visit(first_aspect_);
  if (more_aspects_ != nullptr)
    for (auto& aspect : *more_aspects_) visit(*aspect);
}

void TVersionManager::BeginModify() {
  if (modify_lock_count_ == 0)
    ForEachAspect([](TAspectController& aspect) { aspect.snapshot_ = aspect.version_; });
  ++modify_lock_count_;
}

void TVersionManager::EndModify() {
  KV_ASSERT_MSG(modify_lock_count_ > 0, "EndModify: ModifyLockCount is already 0.");
  // The count is already 0 when listeners run, so a change made by a listener notifies at once.
  if (--modify_lock_count_ > 0) return;
  ForEachAspect([](TAspectController& aspect) {
    // Three changes that move a version from 5 to 8 cause one notification.
    if (aspect.version_ != aspect.snapshot_) aspect.Notify();
  });
}

TAspectController& TVersionManager::AddAspect() {
  if (!first_aspect_added_) {
    first_aspect_added_ = true;
    return first_aspect_;
  }
  if (more_aspects_ == nullptr)
    more_aspects_ = std::make_unique<std::vector<std::unique_ptr<TAspectController>>>();
  more_aspects_->push_back(std::make_unique<TAspectController>(*this));
  return *more_aspects_->back();
}

TModifyBracket::~TModifyBracket() noexcept(false) {
  // Comparing counts, not testing for zero, lets a bracket opened inside a destructor during
  // unwinding still report its own errors.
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
