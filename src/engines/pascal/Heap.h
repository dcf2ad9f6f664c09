// The values of a running program and the heap that holds its strings, sets and array/record
// blocks. A register or block element is a TSlot; what it holds is given by the slot kind the
// bytecode states (see TSlotKind). Null pointers are valid values: the empty string, the empty
// set and the empty (nil) dynamic array.
//
// Every heap object sits in one list of its run, so that whatever a script leaves behind (an
// error that unwinds past temporaries, for instance) is freed when the run ends. The heap counts
// the bytes it holds and fails with EFatalRunError once a run would exceed its limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engines/pascal/Chunk.h"
#include "persist/AnsiString.h"
#include "persist/Exception.h"

namespace kv::pascal {

struct TStr;
struct TSet;
struct THeapBlock;

// A real lives in r (Extended, Single and every intermediate result) or, for a value of type
// Double, in d: Double arithmetic then needs no 80-bit loads and stores.
union TSlot {
  int64_t i;
  long double r;
  double d;
  TStr* s;
  TSet* set;
  THeapBlock* b;
  TSlot* ref;
};

struct THeapObject {
  THeapObject* prev = nullptr;
  THeapObject* next = nullptr;
  size_t bytes = 0;  // what the object is charged for
  TSlotKind kind = TSlotKind::Str;
};

struct TStr : THeapObject {
  AnsiString text;
};

struct TSet : THeapObject {
  uint64_t bits[4] = {0, 0, 0, 0};
  bool Has(int64_t v) const { return v >= 0 && v < 256 && ((bits[v >> 6] >> (v & 63)) & 1) != 0; }
};

// A static array or record (kind Block, owned by one slot) or a dynamic array (kind Dyn,
// shared by reference count).
struct THeapBlock : THeapObject {
  int32_t layout = 0;
  uint32_t refs = 1;
  std::vector<TSlot> slots;
};

// A run-time error the script cannot catch (time limit, memory limit, stack depth, a failing
// line hook): it ends the run whatever try/except blocks are active.
class EFatalRunError : public Exception {
  using Exception::Exception;
};

class THeap {
 public:
  THeap(const std::vector<TLayout>& layouts, size_t limit) : layouts_(layouts), limit_(limit) {}
  ~THeap() { Clear(); }
  THeap(const THeap&) = delete;
  THeap& operator=(const THeap&) = delete;

  TStr* NewStr(AnsiString text);
  TSet* NewSet();
  // A new static array or record of a layout, its nested blocks created too.
  THeapBlock* NewBlock(int32_t layout);
  // A new dynamic array of `count` elements (layout of the array type); null when count is 0.
  THeapBlock* NewDyn(int32_t layout, int64_t count);
  // SetLength: the array *slot refers to gets `count` elements, keeping the first ones; a shared
  // array is copied first, so that its other holders keep what they had.
  void SetLength(TSlot& slot, int32_t layout, int64_t count);
  // SetLength of a string: the string *slot holds gets `length` characters, keeping the first
  // ones and adding #0 characters; a length of 0 or less leaves the empty string. Fails with
  // EFatalRunError when the longer string would exceed the limit.
  void SetStrLength(TSlot& slot, int64_t length);

  // Frees what a slot of a kind holds (nothing for scalars and references); the slot keeps a
  // dangling value and must be overwritten or forgotten.
  void Free(TSlotKind kind, TSlot value);
  // A copy of what a slot holds: new strings, sets and blocks; dynamic arrays are shared.
  TSlot Copy(TSlotKind kind, TSlot value);
  // Assignment of a static array or record in place: the block `to` (of the same layout as
  // `from`) gets a copy of every element, nested blocks copied in place too, what it held
  // before freed. Copying a block onto itself does nothing.
  void CopyInto(THeapBlock* to, const THeapBlock* from);
  // Charges (or with a negative delta releases) bytes to an object, e.g. after a string grew.
  void Recharge(THeapObject* object, size_t bytes);

  size_t Used() const { return used_; }
  // Frees every object of the run.
  void Clear();

  static const AnsiString& Text(const TStr* s) { return s ? s->text : Empty(); }
  static const AnsiString& Empty();

 private:
  void Link(THeapObject* o, size_t bytes);
  void Unlink(THeapObject* o);
  void FreeSlots(const TLayout& layout, THeapBlock* block);
  [[noreturn]] void OutOfMemory();

  const std::vector<TLayout>& layouts_;
  size_t limit_;
  size_t used_ = 0;
  THeapObject* first_ = nullptr;
};

// The message when a run needs more memory than its limit.
inline constexpr const char* kOutOfMemoryText = "Out of memory: the script needs more than %d MiB.";

}  // namespace kv::pascal
