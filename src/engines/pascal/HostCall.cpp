/*
 * Gives a native checked access to its arguments and collects its result: each getter tests the
 * index and declared kind before reading the untagged slot, and each Return call tests the
 * declared result kind, stores the value and sets returned_.
 */
#include "engines/pascal/HostCall.h"

#include "engines/pascal/Heap.h"
#include "persist/Assert.h"

namespace kv::pascal {

THostCall::THostCall(const TNativeDecl& decl, const TSlot* args) : decl_(decl), args_(args) {}

int64_t THostCall::Int(int index) const {
  KV_ASSERT(index >= 0 && index < ArgCount() &&
            decl_.params[static_cast<size_t>(index)] == TValueKind::Int);
  return args_[index].i;
}

long double THostCall::Real(int index) const {
  KV_ASSERT(index >= 0 && index < ArgCount() &&
            decl_.params[static_cast<size_t>(index)] == TValueKind::Real);
  // Reads r, not d, so a real argument must already be stored as long double.
  return args_[index].r;
}

const AnsiString& THostCall::Str(int index) const {
  KV_ASSERT(index >= 0 && index < ArgCount() &&
            decl_.params[static_cast<size_t>(index)] == TValueKind::Str);
  return THeap::Text(args_[index].s);
}

void THostCall::ReturnInt(int64_t value) {
  KV_ASSERT(decl_.result == TValueKind::Int);
  // A repeated call simply replaces the earlier result.
  result_ = THostValue::Int(value);
  returned_ = true;
}

void THostCall::ReturnReal(long double value) {
  KV_ASSERT(decl_.result == TValueKind::Real);
  result_ = THostValue::Real(value);
  returned_ = true;
}

void THostCall::ReturnStr(AnsiString value) {
  KV_ASSERT(decl_.result == TValueKind::Str);
  result_ = THostValue::Str(std::move(value));
  returned_ = true;
}

}  // namespace kv::pascal
