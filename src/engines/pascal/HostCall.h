// The interface between the VM and native functions (host functions bound by the embedding
// program and the standard library). A native sees its arguments as engine values: integers
// (every ordinal: integers, Char codes, Boolean 0/1), Extended reals and 1251 strings.
// A native fails by throwing a kv::Exception: the script sees a run-time error with that
// message (which it may catch with try/except).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engines/pascal/Chunk.h"
#include "persist/AnsiString.h"

namespace kv::pascal {

struct THostValue {
  TValueKind kind = TValueKind::None;
  int64_t i = 0;
  long double r = 0;
  AnsiString s;
  static THostValue Int(int64_t v) {
    THostValue x;
    x.kind = TValueKind::Int;
    x.i = v;
    return x;
  }
  static THostValue Real(long double v) {
    THostValue x;
    x.kind = TValueKind::Real;
    x.r = v;
    return x;
  }
  static THostValue Str(AnsiString v) {
    THostValue x;
    x.kind = TValueKind::Str;
    x.s = std::move(v);
    return x;
  }
};

union TSlot;

// One call of a native: typed access to the arguments and the result. Asking for an argument
// of another kind than declared, or setting a result of the wrong kind, is an internal error
// (EAssertionFailed). The VM turns the result into a register value after the call.
class THostCall {
 public:
  THostCall(const TNativeDecl& decl, const TSlot* args);
  const AnsiString& Name() const { return decl_.name; }
  int ArgCount() const { return static_cast<int>(decl_.params.size()); }
  int64_t Int(int index) const;
  long double Real(int index) const;
  const AnsiString& Str(int index) const;
  void ReturnInt(int64_t value);
  void ReturnReal(long double value);
  void ReturnStr(AnsiString value);
  bool Returned() const { return returned_; }
  THostValue& Result() { return result_; }

 private:
  const TNativeDecl& decl_;
  const TSlot* args_;
  THostValue result_;
  bool returned_ = false;
};

using THostFunction = std::function<void(THostCall& call)>;

}  // namespace kv::pascal
