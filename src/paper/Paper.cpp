/*
 * Keeps a paper's ordered list of objects, announces changes to it, and saves and loads it. Edits
 * of the list end in Changed, which raises the version and calls the handler at once but holds the
 * listeners back while an update is open; edits made of several steps open one through
 * TPaperUpdate. Insert and Delete keep the count of text runs in step with the list, and loading
 * rebuilds the list through Clear and Add.
 */
#include "paper/Paper.h"

#include <algorithm>

#include <fmt/printf.h>

#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/TPO.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"

namespace kv {

namespace {

// Paper objects are not in the class registry: a paper holds only these three kinds, so its
// nested records are matched against their stored class names here.
std::unique_ptr<TPaperObject> CreatePaperObject(std::string_view typeName) {
  static const TClass* const kKinds[] = {&ClassOf<TTPO>(), &ClassOf<TLPO>(), &ClassOf<TGPO>()};
  for (const TClass* kind : kKinds) {
    if (Cp1251::SameText(StoredClassName(*kind), typeName)) {
      std::unique_ptr<TObject> object = kind->factory();
      // An unchecked downcast is enough, since each class in kKinds is a paper object.
      return std::unique_ptr<TPaperObject>(static_cast<TPaperObject*>(object.release()));
    }
  }
  throw EBagError(fmt::sprintf("Unknown paper object class: \"%s\".", Cp1251::ToUtf8(typeName)));
}

}  // namespace

TPaperUpdate::~TPaperUpdate() noexcept(false) {
  // A count above the one at entry means an exception is leaving this scope. Comparing with the
  // entry value instead of zero matters when the update is opened during unwinding: 1 at entry and
  // 1 at exit is still the normal path.
  if (std::uncaught_exceptions() == exceptions_on_entry_) {
    paper_.EndUpdate();
    return;
  }
  try {
    paper_.EndUpdate();
  } catch (...) {
  }
}

TPaper::~TPaper() = default;

// ---- Change notification ----

void TPaper::BeginUpdate() {
  KV_ASSERT(update_count_ < kMaxUpdateCount);
  // Only the outermost call resets the flag; a nested one would otherwise lose a change already
  // noted.
  if (update_count_ == 0) changed_in_update_ = false;
  ++update_count_;
}

void TPaper::EndUpdate() {
  KV_ASSERT(update_count_ > 0);
  --update_count_;
  // With two nested updates the count goes 2, 1, 0, and only the last step tells the listeners.
  // The count is 0 by then, so a change made by a listener is announced at once.
  if (update_count_ > 0 || !changed_in_update_) return;
  changed_in_update_ = false;
  // By index: a listener may register another one while it is told.
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->ObjectChanged(*this);
}

void TPaper::SetOnChange(TChangeEvent handler) {
  on_change_ = handler ? std::make_unique<TChangeEvent>(std::move(handler)) : nullptr;
}

const TPaper::TChangeEvent& TPaper::OnChange() const {
  // One shared empty handler, so that a reference can be returned when none is stored.
  static const TChangeEvent kNone;
  return on_change_ != nullptr ? *on_change_ : kNone;
}

void TPaper::Changed() {
  ++version_;
  if (on_change_ != nullptr) (*on_change_)(*this);
  if (update_count_ > 0) {
    changed_in_update_ = true;
    return;
  }
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->ObjectChanged(*this);
}

// ---- The object list ----

TPaperObject& TPaper::Objects(int index) {
  KV_ASSERT(index >= 0 && index < Count());
  return *objects_[static_cast<size_t>(index)];
}

const TPaperObject& TPaper::Objects(int index) const {
  KV_ASSERT(index >= 0 && index < Count());
  return *objects_[static_cast<size_t>(index)];
}

int TPaper::IndexOf(const TPaperObject* object) const {
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] == object) return static_cast<int>(i);
  return -1;
}

void TPaper::AdjustTextCount(const TPaperObject& object, int delta) {
  if (Is<TTPO>(object)) text_object_count_ += delta;
}

TPaperObject& TPaper::Insert(std::unique_ptr<TPaperObject>&& object, int index) {
  KV_ASSERT(object != nullptr);
  if (object->paper_ != nullptr) {
    // The object is owned by the paper that holds it; the caller's pointer is a second owner
    // that must not free it.
    static_cast<void>(object.release());
    KV_ASSERT_MSG(false, "Assertion failure: the paper object belongs to a paper already");
  }
  // Taken over now, so that the object is freed whatever check or allocation fails below.
  std::unique_ptr<TPaperObject> owned = std::move(object);
  KV_ASSERT(index >= 0 && index <= Count());
  TPaperObject& inserted = *owned;
  objects_.insert(static_cast<size_t>(index), owned);
  // Linked and counted only after the list has accepted the object, so a failed insertion leaves
  // the text count as it was.
  inserted.paper_ = this;
  AdjustTextCount(inserted, 1);
  Changed();
  return inserted;
}

TPaperObject& TPaper::Add(std::unique_ptr<TPaperObject>&& object) {
  return Insert(std::move(object), Count());
}

void TPaper::Delete(int index) {
  KV_ASSERT(index >= 0 && index < Count());
  std::unique_ptr<TPaperObject> removed = objects_.take(static_cast<size_t>(index));
  // The count needs the object's type, so it is adjusted before the object is freed. Changed comes
  // last, when the list and the count agree again.
  AdjustTextCount(*removed, -1);
  removed.reset();
  Changed();
}

void TPaper::Remove(const TPaperObject* object) {
  const int index = IndexOf(object);
  if (index >= 0) Delete(index);
}

void TPaper::MergeTexts(int index) {
  // Out-of-range indexes are accepted on purpose: RemoveAndMerge passes -1 after deleting the
  // first object, and the last object has no successor to merge with.
  if (index < 0 || index + 1 >= Count()) return;
  auto* first = dynamic_cast<TTPO*>(objects_[static_cast<size_t>(index)]);
  auto* second = dynamic_cast<TTPO*>(objects_[static_cast<size_t>(index) + 1]);
  if (first == nullptr || second == nullptr) return;
  TPaperUpdate update(*this);
  first->SetText(first->Text() + second->Text());
  Delete(index + 1);
}

void TPaper::RemoveAndMerge(const TPaperObject* object) {
  const int index = IndexOf(object);
  if (index < 0) return;
  TPaperUpdate update(*this);
  Delete(index);
  // Deleting the object at 2 moves the one at 3 down to 2, so the neighbours to join are now at 1
  // and 2.
  MergeTexts(index - 1);
}

void TPaper::Clear() {
  if (IsEmpty()) return;
  objects_.clear();
  // The list is emptied without going through Delete, so the count has to be reset by hand.
  text_object_count_ = 0;
  Changed();
}

// ---- Content ----

void TPaper::Assign(const TPaper& source) { CopyObject(source, *this); }

bool TPaper::ContentEquals(const TPaper& other) const { return ObjectsEqual(*this, other); }

// ---- Records ----

void TPaper::SaveToBag(TBagWriter& writer) const {
  writer.WriteFormat(2);
  writer.WriteInteger(Count(), "ObjectCount");
  for (int i = 0; i < Count(); ++i)
    writer.WriteObject(*objects_[static_cast<size_t>(i)],
                       ElementName(writer, "Objects", static_cast<size_t>(i)));
}

void TPaper::LoadFromBag(TBagReader& reader) {
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= 2);
  // Clearing inside the update too, so that the listeners hear of the whole load once.
  TPaperUpdate update(*this);
  Clear();
  const int32_t count = reader.ReadInteger();
  // The count comes from the record, so the reservation is capped by what the remaining bytes
  // could hold: a count of 1000000 with room for 20 smallest records reserves 20. A zero or
  // negative count leaves the paper empty.
  if (count > 0)
    objects_.reserve(static_cast<size_t>(std::min(count, reader.Remaining() / kSmallestRecord)));
  for (int32_t i = 0; i < count; ++i) {
    TBagReader nested = reader.OpenObject();
    std::unique_ptr<TPaperObject> object = CreatePaperObject(nested.TypeName());
    object->Load(nested);
    // Non-null only for a text run in a format 1 record; the other formats keep neighbouring runs
    // apart.
    const auto* run = format == 1 ? dynamic_cast<const TTPO*>(object.get()) : nullptr;
    auto* last = run == nullptr || IsEmpty() ? nullptr : dynamic_cast<TTPO*>(objects_.back());
    // A joined run is not added; its object is freed at the end of the pass. Format 1 runs "a",
    // "b", "c" therefore become the single run "a b c", as the first run stays last in the list
    // throughout.
    if (last != nullptr)
      last->SetText(last->Text() + " " + run->Text());
    else
      Add(std::move(object));
    nested.Commit();
  }
}

}  // namespace kv
