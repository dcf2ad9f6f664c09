// Versioned objects keep a change counter per aspect, tell their listeners when an aspect changed,
// and can defer those notifications while a group of changes is made (the modify bracket).
//
//   object.BeginModify();
//   ... several changes, each calling Changed() ...
//   object.EndModify();   // listeners of every aspect that moved hear about it once
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "persist/Interfaces.h"
#include "persist/ListenerList.h"

namespace kv {

class TVersionManager;

// One change channel of a versioned object.
class TAspectController {
 public:
  explicit TAspectController(TVersionManager& manager);
  TAspectController(const TAspectController&) = delete;
  TAspectController& operator=(const TAspectController&) = delete;

  uint64_t Version() const { return version_; }
  void AddListener(IChangeListener& listener) { listeners_.push_back(&listener); }
  void RemoveListener(IChangeListener& listener) { listeners_.erase(&listener); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  // Version + 1, then Notify() unless the manager holds its modify lock.
  void Changed();
  // Tells every listener, in the order they were added, that the manager's subject changed.
  void Notify();

 private:
  friend class TVersionManager;

  TVersionManager& manager_;
  uint64_t version_ = 1;
  uint64_t snapshot_ = 1;
  TListenerList listeners_;
};

class TVersionManager : public TSolidInterfacedObject {
  KV_CLASS(TVersionManager, TSolidInterfacedObject)

 public:
  TVersionManager() = default;
  TVersionManager(const TVersionManager&) = delete;
  TVersionManager& operator=(const TVersionManager&) = delete;

  // Takes the modify lock; the outermost call remembers every aspect's version.
  void BeginModify();
  // Releases the lock; the outermost release notifies the listeners of every aspect whose version
  // moved, in creation order. Without a matching BeginModify this fails the internal check
  // "EndModify: ModifyLockCount is already 0.".
  void EndModify();
  int32_t ModifyLockCount() const { return modify_lock_count_; }

  // A new change channel, owned by this object and destroyed with it.
  TAspectController& AddAspect();

 protected:
  // The aspect the first AddAspect returns; for a class that calls AddAspect in its constructor
  // (TBaseVersionedObject), its main aspect, found without a pointer of its own.
  TAspectController& FirstAspect() { return first_aspect_; }
  const TAspectController& FirstAspect() const { return first_aspect_; }

 private:
  template <typename Visit>
  void ForEachAspect(Visit&& visit);

  // Nearly every object has one aspect only: it lives here, not in an allocation of its own, and
  // is made with the object, counting as an aspect from the first AddAspect on. The model holds
  // hundreds of thousands of versioned objects, so the rare further aspects are kept behind one
  // pointer.
  TAspectController first_aspect_{*this};
  bool first_aspect_added_ = false;
  int32_t modify_lock_count_ = 0;
  std::unique_ptr<std::vector<std::unique_ptr<TAspectController>>> more_aspects_;
};

// Holds the modify lock for a scope, so that it is released also when an error passes. On the
// normal path an error raised by the release (a listener's) reaches the caller; while another
// error is already on its way out the release still happens, and its own error is dropped so
// that the first one is the one reported.
class TModifyBracket {
 public:
  explicit TModifyBracket(TVersionManager& object)
      : object_(object), exceptions_on_entry_(std::uncaught_exceptions()) {
    object_.BeginModify();
  }
  ~TModifyBracket() noexcept(false);
  TModifyBracket(const TModifyBracket&) = delete;
  TModifyBracket& operator=(const TModifyBracket&) = delete;

 private:
  TVersionManager& object_;
  int exceptions_on_entry_;
};

}  // namespace kv
