/*
 * Allocates, copies, resizes and frees the strings, sets and blocks of one run, counting their
 * bytes against its limit. New objects pass through Link, which charges them and puts them at the
 * head of one list; Free takes them out through Unlink, and Clear deletes whatever is still
 * listed. Slots carry no type, so callers pass the kind, and a block's layout gives the kinds of
 * its elements. used_ must not pass limit_, since several checks compute limit_ - used_ unsigned.
 */
#include "engines/pascal/Heap.h"

#include <algorithm>

#include <fmt/printf.h>

namespace kv::pascal {
namespace {

// An array layout states one kind and one nested layout for all its elements, at index 0; a record
// states them per field, so i matters only there.
TSlotKind ElementKind(const TLayout& l, size_t i) { return l.isArray ? l.kinds[0] : l.kinds[i]; }
int32_t ElementLayout(const TLayout& l, size_t i) { return l.isArray ? l.sub[0] : l.sub[i]; }

size_t StrBytes(const AnsiString& s) { return sizeof(TStr) + s.capacity(); }
size_t BlockBytes(size_t count) { return sizeof(THeapBlock) + count * sizeof(TSlot); }

}  // namespace

const AnsiString& THeap::Empty() {
  static const AnsiString empty;
  return empty;
}

void THeap::OutOfMemory() {
  throw EFatalRunError(fmt::sprintf(kOutOfMemoryText, static_cast<int>(limit_ >> 20)));
}

void THeap::Link(THeapObject* o, size_t bytes) {
  o->bytes = bytes;
  used_ += bytes;
  o->next = first_;
  if (first_) first_->prev = o;
  first_ = o;
}

// An object without a predecessor is the list head, so first_ moves on. What is given back is
// o->bytes, the amount last charged, not a freshly computed size.
void THeap::Unlink(THeapObject* o) {
  if (o->prev)
    o->prev->next = o->next;
  else
    first_ = o->next;
  if (o->next) o->next->prev = o->prev;
  used_ -= o->bytes;
}

TStr* THeap::NewStr(AnsiString text) {
  size_t bytes = StrBytes(text);
  if (used_ + bytes > limit_) OutOfMemory();
  auto* s = new TStr;
  s->kind = TSlotKind::Str;
  s->text = std::move(text);
  Link(s, bytes);
  return s;
}

TSet* THeap::NewSet() {
  if (used_ + sizeof(TSet) > limit_) OutOfMemory();
  auto* s = new TSet;
  s->kind = TSlotKind::Set;
  Link(s, sizeof(TSet));
  return s;
}

THeapBlock* THeap::NewBlock(int32_t layout) {
  const TLayout& l = layouts_[static_cast<size_t>(layout)];
  size_t bytes = BlockBytes(l.count);
  if (used_ + bytes > limit_) OutOfMemory();
  auto* b = new THeapBlock;
  b->kind = TSlotKind::Block;
  b->layout = layout;
  // Elements start zeroed, so their pointers are null, and the block is linked before nested ones
  // are made: if a nested NewBlock hits the limit, Clear still finds this one.
  b->slots.resize(l.count);
  Link(b, bytes);
  for (size_t i = 0; i < l.count; ++i)
    if (ElementKind(l, i) == TSlotKind::Block) b->slots[i].b = NewBlock(ElementLayout(l, i));
  return b;
}

THeapBlock* THeap::NewDyn(int32_t layout, int64_t count) {
  if (count <= 0) return nullptr;
  // Dividing instead of multiplying keeps a huge count from wrapping: with 16-byte slots, 2^60
  // elements would come to 2^64 bytes, which is 0 in 64 bits. The exact check, block header
  // included, follows once the product is known to fit.
  if (static_cast<uint64_t>(count) > (limit_ - used_) / sizeof(TSlot)) OutOfMemory();
  size_t bytes = BlockBytes(static_cast<size_t>(count));
  if (used_ + bytes > limit_) OutOfMemory();
  auto* b = new THeapBlock;
  b->kind = TSlotKind::Dyn;
  b->layout = layout;
  b->slots.resize(static_cast<size_t>(count));
  Link(b, bytes);
  const TLayout& l = layouts_[static_cast<size_t>(layout)];
  if (l.kinds[0] == TSlotKind::Block)
    for (TSlot& s : b->slots) s.b = NewBlock(l.sub[0]);
  return b;
}

void THeap::SetLength(TSlot& slot, int32_t layout, int64_t count) {
  THeapBlock* old = slot.b;
  if (count <= 0) {
    Free(TSlotKind::Dyn, slot);
    slot.b = nullptr;
    return;
  }
  size_t oldCount = old ? old->slots.size() : 0;
  // A shared array goes on even when the length is unchanged, as this slot must end up with a copy
  // of its own.
  if (old && old->refs == 1 && static_cast<uint64_t>(count) == oldCount) return;
  const TLayout& l = layouts_[static_cast<size_t>(layout)];
  TSlotKind kind = l.kinds[0];
  if (old && old->refs == 1) {
    // Resize in place: free what falls off, create what is added.
    size_t n = static_cast<size_t>(count);
    if (n > oldCount && n - oldCount > (limit_ - used_) / sizeof(TSlot)) OutOfMemory();
    for (size_t i = n; i < oldCount; ++i) Free(kind, old->slots[i]);
    old->slots.resize(n);
    Recharge(old, BlockBytes(n));
    if (kind == TSlotKind::Block)
      for (size_t i = oldCount; i < n; ++i) old->slots[i].b = NewBlock(l.sub[0]);
    return;
  }
  THeapBlock* fresh = NewDyn(layout, count);
  size_t keep = std::min(oldCount, fresh->slots.size());
  for (size_t i = 0; i < keep; ++i) {
    // NewDyn has already made nested blocks for block elements; they are freed before the copies
    // take their place.
    Free(kind, fresh->slots[i]);
    fresh->slots[i] = Copy(kind, old->slots[i]);
  }
  // refs is above 1 here, so the old array keeps a holder and a plain decrement is enough.
  if (old) --old->refs;
  slot.b = fresh;
}

void THeap::SetStrLength(TSlot& slot, int64_t length) {
  TStr* old = slot.s;
  if (length <= 0) {
    Free(TSlotKind::Str, slot);
    slot.s = nullptr;
    return;
  }
  size_t n = static_cast<size_t>(length);
  size_t have = old ? old->text.size() : 0;
  // Checked before anything is allocated: a script asking for gigabytes must fail cleanly.
  if (n > have && n - have > limit_ - used_) OutOfMemory();
  if (!old) {
    slot.s = NewStr(AnsiString(n, '\0'));
    return;
  }
  // Charged before the text grows, so a refusal leaves the string as it was. The charge is set
  // again afterwards because the capacity obtained may be larger than n.
  if (n > old->text.capacity()) Recharge(old, sizeof(TStr) + n);
  old->text.resize(n, '\0');
  Recharge(old, StrBytes(old->text));
}

void THeap::Recharge(THeapObject* object, size_t bytes) {
  // The unsigned difference is taken only when the charge grows; on failure neither counter has
  // changed.
  if (bytes > object->bytes && used_ + (bytes - object->bytes) > limit_) OutOfMemory();
  used_ = used_ - object->bytes + bytes;
  object->bytes = bytes;
}

void THeap::FreeSlots(const TLayout& l, THeapBlock* block) {
  for (size_t i = 0; i < block->slots.size(); ++i) Free(ElementKind(l, i), block->slots[i]);
}

void THeap::Free(TSlotKind kind, TSlot value) {
  switch (kind) {
    case TSlotKind::Str:
      if (value.s) {
        Unlink(value.s);
        delete value.s;
      }
      break;
    case TSlotKind::Set:
      if (value.set) {
        Unlink(value.set);
        delete value.set;
      }
      break;
    case TSlotKind::Block:
    case TSlotKind::Dyn:
      // Only the last holder releases the elements, and it must do so before the delete, which
      // takes the slots along. A static array or record starts with refs 1 and Copy does not share
      // it, so it goes at once.
      if (value.b && --value.b->refs == 0) {
        FreeSlots(layouts_[static_cast<size_t>(value.b->layout)], value.b);
        Unlink(value.b);
        delete value.b;
      }
      break;
    case TSlotKind::Scalar:
    case TSlotKind::Ref: break;
  }
}

TSlot THeap::Copy(TSlotKind kind, TSlot value) {
  TSlot out;
  out.i = 0;
  switch (kind) {
    case TSlotKind::Str:
      out.s = value.s && !value.s->text.empty() ? NewStr(value.s->text) : nullptr;
      break;
    case TSlotKind::Set:
      if (value.set) {
        out.set = NewSet();
        for (int i = 0; i < 4; ++i) out.set->bits[i] = value.set->bits[i];
      }
      break;
    case TSlotKind::Dyn:
      out.b = value.b;
      if (out.b) ++out.b->refs;
      break;
    case TSlotKind::Block: {
      if (!value.b) break;
      const TLayout& l = layouts_[static_cast<size_t>(value.b->layout)];
      size_t bytes = BlockBytes(value.b->slots.size());
      if (used_ + bytes > limit_) OutOfMemory();
      auto* b = new THeapBlock;
      b->kind = TSlotKind::Block;
      b->layout = value.b->layout;
      b->slots.resize(value.b->slots.size());
      Link(b, bytes);
      for (size_t i = 0; i < b->slots.size(); ++i)
        b->slots[i] = Copy(ElementKind(l, i), value.b->slots[i]);
      out.b = b;
      break;
    }
    case TSlotKind::Scalar:
    case TSlotKind::Ref: out = value; break;
  }
  return out;
}

void THeap::CopyInto(THeapBlock* to, const THeapBlock* from) {
  if (to == from) return;
  const TLayout& l = layouts_[static_cast<size_t>(from->layout)];
  const size_t n = from->slots.size();
  if (l.isArray && !IsManaged(l.kinds[0])) {
    std::copy(from->slots.begin(), from->slots.end(), to->slots.begin());
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const TSlotKind kind = ElementKind(l, i);
    TSlot& slot = to->slots[i];
    switch (kind) {
      case TSlotKind::Scalar:
      case TSlotKind::Ref: slot = from->slots[i]; break;
      case TSlotKind::Block: CopyInto(slot.b, from->slots[i].b); break;
      default: {
        // Copied before the old value is freed: either may fail on the memory limit, and the
        // slot must hold a valid value whenever that happens.
        TSlot fresh = Copy(kind, from->slots[i]);
        Free(kind, slot);
        slot = fresh;
        break;
      }
    }
  }
}

void THeap::Clear() {
  while (first_) {
    THeapObject* o = first_;
    first_ = o->next;
    // Each object is in the list once, so reference counts and nested slots are ignored here. The
    // casts matter: THeapObject has no virtual destructor, so deleting through it would be
    // undefined.
    switch (o->kind) {
      case TSlotKind::Str: delete static_cast<TStr*>(o); break;
      case TSlotKind::Set: delete static_cast<TSet*>(o); break;
      default: delete static_cast<THeapBlock*>(o); break;
    }
  }
  used_ = 0;
}

}  // namespace kv::pascal
