// Calls: of routines and host functions (arguments go straight into the callee's frame) and the
// inline standard functions, one generator routine per row of the standard function table.
#include <iterator>

#include "engines/pascal/CodeGenerator.h"

namespace kv::pascal {

// The callee's frame overlays the caller's free registers. With top_ at 10 and two parameters, the
// result is register 10, the arguments are 11 and 12, and temporaries for evaluating them start at
// 13. The returned owned flag tells the caller that it must free or hand on a managed result.
TRegValue TCodeGenerator::Call(TExpr& expr, int dst) {
  TSymbol* symbol = expr.base->symbol;
  if (symbol->kind == TSymKind::Builtin) return StdCall(expr, symbol->builtin, dst);
  TRoutineSym& routine = *symbol->routine;
  int base = Alloc(1 + static_cast<int>(routine.params.size()));
  for (size_t i = 0; i < routine.params.size(); ++i) {
    int slot = base + 1 + static_cast<int>(i);
    int mark = top_;
    TExpr& argument = *expr.args[i];
    const TParamInfo& param = routine.params[i];
    if (param.type->base == TBaseType::OpenArray) {
      // A constructor makes a new array that this call owns, while any other argument lends its
      // existing block. The FREE loop after the call repeats this test, and the two must stay
      // alike, or a borrowed array would be freed or a built one leaked.
      if (argument.kind == TExprKind::SetCons) {
        ArrayConstructor(argument, param.type->element, slot);
      } else {
        int block = BlockOf(argument);
        if (block != slot) Emit(TOpcode::MOV, slot, block);
      }
    } else if (param.mode == TParamMode::Var) {
      // A var parameter receives a reference, so the callee's writes reach the caller's variable.
      int ref = Ref(argument);
      if (ref != slot) Emit(TOpcode::MOV, slot, ref);
    } else {
      if (IsManaged(SlotKindOf(param.type))) {
        Into(argument, slot);
      } else if (routine.isNative && param.type->base == TBaseType::Double) {
        // A native takes its reals as Extended values: rounded, but not held as a Double.
        Into(argument, slot);
        Emit(TOpcode::TODBL, slot, slot);
      } else {
        IntoStored(argument, slot, param.type);
      }
    }
    // Drops the temporaries of this argument only; the slots of the frame lie below mark and stay
    // reserved.
    top_ = mark;
  }
  if (routine.isNative)
    Emit(TOpcode::CALLN, base, routine.native);
  else
    Emit(TOpcode::CALL, base, routine.index);
  // Array constructors passed to open arrays were built into owned temporaries.
  for (size_t i = 0; i < routine.params.size(); ++i)
    if (routine.params[i].type->base == TBaseType::OpenArray &&
        expr.args[i]->kind == TExprKind::SetCons)
      Emit(TOpcode::FREE, base + 1 + static_cast<int>(i), 0, 0, static_cast<int>(TSlotKind::Dyn));
  // Gives back the argument slots but keeps the result register, which would otherwise be
  // overwritten by the next Alloc.
  top_ = base + 1;
  bool owned = routine.result && IsManaged(SlotKindOf(routine.result));
  if (dst >= 0 && dst != base) {
    // Ownership moves along with the value: only dst is reported as owned, and base must not be
    // freed as well.
    Emit(TOpcode::MOV, dst, base);
    return {dst, owned};
  }
  return {base, owned};
}

// Builds a dynamic array in dst and fills it from left to right. An empty constructor still emits
// NEWARR, with length 0. The count register stays allocated until the caller resets top_.
void TCodeGenerator::ArrayConstructor(TExpr& constructor, const TType* element, int dst) {
  const TType* dyn = DynOf(element);
  int count = Alloc();
  LoadInt(count, static_cast<int64_t>(constructor.elements.size()));
  Emit(TOpcode::NEWARR, dst, count, Layout(dyn));
  for (size_t i = 0; i < constructor.elements.size(); ++i) {
    int mark = top_;
    int index = Alloc();
    LoadInt(index, static_cast<int64_t>(i));
    int ref = Alloc();
    Emit(TOpcode::REFEL, ref, dst, index);
    StoreThrough(ref, *constructor.elements[i].low, element);
    top_ = mark;
  }
}

// Types are matched by the element type's address, and one made here is remembered, so repeated
// constructors of the same element type share one array type and thus one layout.
const TType* TCodeGenerator::DynOf(const TType* element) {
  for (auto& [el, t] : dynTypes_)
    if (el == element) return t;
  TType* t = sema_.Types().New(TBaseType::DynArray, "array of " + element->name);
  t->element = element;
  dynTypes_.emplace_back(element, t);
  return t;
}

// STM takes over the managed value, so no FREE follows. The value register stays allocated;
// callers that loop reset top_ themselves.
void TCodeGenerator::StoreThrough(int ref, TExpr& expr, const TType* type) {
  TSlotKind kind = SlotKindOf(type);
  int value = Alloc();
  if (IsManaged(kind)) {
    Into(expr, value);
    Emit(TOpcode::STM, ref, value, 0, static_cast<int>(kind));
  } else {
    IntoStored(expr, value, type);
    Emit(TOpcode::ST, ref, value);
  }
}

void TCodeGenerator::AssignRegister(int reg, TExpr& expr, const TType* type) {
  TSlotKind kind = SlotKindOf(type);
  // A block read from a variable is copied by content, otherwise both variables would share one
  // block and a change to one would show in the other.
  if (kind == TSlotKind::Block && IsVariable(expr)) {
    Emit(TOpcode::CPYB, reg, BlockOf(expr));
    return;
  }
  if (IsManaged(kind)) {
    // The new value is finished in a temporary before ASG replaces the old one, so the expression
    // may still read the variable, as in s := s + 'x'. The single --top_ relies on Into leaving
    // top_ as it found it.
    int value = Alloc();
    Into(expr, value);
    Emit(TOpcode::ASG, reg, value, 0, static_cast<int>(kind));
    --top_;
    return;
  }
  IntoStored(expr, reg, type);
}

// The handler is picked by the function's number from a table expanded out of the standard
// function list. Host rows add a null entry to keep the later rows at their index. The assertion
// checks the table's length, not its order.
TRegValue TCodeGenerator::StdCall(TExpr& call, TStdFunction id, int dst) {
  using TGenerate = TRegValue (TCodeGenerator::*)(TExpr&, TStdFunction, int);
#define KV_PASCAL_GEN_OPCODES(name, call, least, most, args, analyse, generate) \
  &TCodeGenerator::Std##generate,
#define KV_PASCAL_GEN_HOST(name, heading) nullptr,
  static constexpr TGenerate kGenerate[] = {
      KV_PASCAL_STD_FUNCTIONS(KV_PASCAL_GEN_OPCODES, KV_PASCAL_GEN_HOST)};
#undef KV_PASCAL_GEN_OPCODES
#undef KV_PASCAL_GEN_HOST
  static_assert(std::size(kGenerate) == kStdFunctionCount);
  TGenerate generate = kGenerate[static_cast<size_t>(id)];
  if (!generate) Fail("Internal error: builtin.");
  return (this->*generate)(call, id, dst);
}

// A variable in a register is changed in place; any other is loaded, changed and stored through
// one reference, so its index expressions are evaluated once. The returned {0, false} means no
// value and nothing to free, as in the other procedures here.
TRegValue TCodeGenerator::StdIncDec(TExpr& call, TStdFunction id, int) {
  TExpr& variable = *call.args[0];
  TExpr* step = call.args.size() == 2 ? call.args[1].get() : nullptr;
  int64_t sign = id == TStdFunction::Inc ? 1 : -1;
  if (variable.kind == TExprKind::Name && IsRegisterVar(variable.symbol)) {
    int reg = variable.symbol->reg;
    IncBy(reg, step, sign);
    Narrow(reg, variable.type);
  } else {
    int ref = Ref(variable);
    int value = Alloc();
    Emit(TOpcode::LD, value, ref);
    IncBy(value, step, sign);
    Narrow(value, variable.type);
    Emit(TOpcode::ST, ref, value);
  }
  return {0, false};
}

// An ordinal is already held as an integer, so no instruction is needed beyond evaluating the
// argument.
TRegValue TCodeGenerator::StdOrd(TExpr& call, TStdFunction, int dst) {
  TRegValue value = Value(*call.args[0], dst);
  return {value.reg, false};
}

TRegValue TCodeGenerator::StdChr(TExpr& call, TStdFunction, int dst) {
  TRegValue code = Value(*call.args[0]);
  int result = ResultRegister(dst);
  // Only the low 8 bits remain: Chr(321) gives 65, the letter A.
  Emit(TOpcode::WRAP, result, code.reg, 0, static_cast<int>(TWrap::U8));
  return {result, false};
}

TRegValue TCodeGenerator::StdSuccPred(TExpr& call, TStdFunction id, int dst) {
  TRegValue value = Value(*call.args[0]);
  int result = ResultRegister(dst);
  int step = id == TStdFunction::Succ ? 1 : -1;
  // The step is a signed 16-bit immediate, so Pred stores -1 as 65535.
  Emit(TOpcode::ADDI, result, value.reg, static_cast<uint16_t>(static_cast<int16_t>(step)));
  return {result, false};
}

TRegValue TCodeGenerator::StdOdd(TExpr& call, TStdFunction, int dst) {
  TRegValue value = Value(*call.args[0]);
  int result = ResultRegister(dst);
  // AND takes registers only, so the 1 needs one of its own; using result could destroy the
  // operand if both are the same register. The test also holds for negatives: -3 and 1 gives 1.
  int one = Alloc();
  LoadInt(one, 1);
  Emit(TOpcode::AND, result, value.reg, one);
  return {result, false};
}

TRegValue TCodeGenerator::StdLengthHigh(TExpr& call, TStdFunction id, int dst) {
  TExpr& argument = *call.args[0];
  if (argument.type->base == TBaseType::String) {
    TRegValue text = Value(argument);
    int result = ResultRegister(dst);
    Emit(TOpcode::SLEN, result, text.reg);
    // The text may be a temporary, so it is released only after SLEN has read it.
    Free(text, argument.type);
    return {result, false};
  }
  int block = BlockOf(argument);
  int result = ResultRegister(dst);
  Emit(TOpcode::ALEN, result, block);
  // Indexes count from 0: three elements give 2 and an empty array gives -1.
  if (id == TStdFunction::High)
    Emit(TOpcode::ADDI, result, result, static_cast<uint16_t>(static_cast<int16_t>(-1)));
  return {result, false};
}

TRegValue TCodeGenerator::StdSetLength(TExpr& call, TStdFunction, int) {
  TExpr& variable = *call.args[0];
  // SetLength needs the reference, not the value, because the instruction changes what the
  // variable holds.
  int ref = Ref(variable);
  TRegValue length = Value(*call.args[1]);
  if (variable.type->base == TBaseType::String) {
    Emit(TOpcode::SSETLEN, ref, length.reg);
    return {0, false};
  }
  Emit(TOpcode::SETLEN, ref, length.reg, Layout(variable.type));
  return {0, false};
}

TRegValue TCodeGenerator::StdCopy(TExpr& call, TStdFunction, int dst) {
  // SCOPY names only the first of three consecutive registers: text, start and count. Only the
  // text is freed afterwards, as the other two are plain integers.
  int operands = Alloc(3);
  Into(*call.args[0], operands);
  Into(*call.args[1], operands + 1);
  Into(*call.args[2], operands + 2);
  int result = ResultRegister(dst);
  Emit(TOpcode::SCOPY, result, operands);
  Emit(TOpcode::FREE, operands, 0, 0, static_cast<int>(TSlotKind::Str));
  return {result, true};
}

TRegValue TCodeGenerator::StdDelete(TExpr& call, TStdFunction, int) {
  int ref = Ref(*call.args[0]);
  int operands = Alloc(2);
  Into(*call.args[1], operands);
  Into(*call.args[2], operands + 1);
  Emit(TOpcode::SDELETE, ref, operands);
  return {0, false};
}

TRegValue TCodeGenerator::StdInsert(TExpr& call, TStdFunction, int) {
  TRegValue text = Value(*call.args[0]);
  int ref = Ref(*call.args[1]);
  TRegValue at = Value(*call.args[2]);
  Emit(TOpcode::SINSERT, text.reg, ref, at.reg);
  Free(text, call.args[0]->type);
  return {0, false};
}

TRegValue TCodeGenerator::StdAbs(TExpr& call, TStdFunction, int dst) {
  TRegValue value = Value(*call.args[0]);
  int result = ResultRegister(dst);
  Emit(IsReal(call.args[0]->type) ? TOpcode::ABSR : TOpcode::ABS, result, value.reg);
  return {result, false};
}

TRegValue TCodeGenerator::StdSqr(TExpr& call, TStdFunction, int dst) {
  TRegValue value = Value(*call.args[0]);
  int result = ResultRegister(dst);
  // Both operands name the same register, so an argument with side effects is evaluated once.
  Emit(IsReal(call.args[0]->type) ? TOpcode::MULR : TOpcode::MUL, result, value.reg, value.reg);
  return {result, false};
}

TRegValue TCodeGenerator::StdTrunc(TExpr& call, TStdFunction, int dst) {
  TRegValue value = Value(*call.args[0]);
  int result = ResultRegister(dst);
  Emit(TOpcode::TRUNC, result, value.reg);
  return {result, false};
}

TRegValue TCodeGenerator::StdMinMax(TExpr& call, TStdFunction id, int dst) {
  TRegValue first = Value(*call.args[0]);
  TRegValue second = Value(*call.args[1]);
  int result = ResultRegister(dst);
  // The opcode follows the type of the call, so both arguments must already be of that kind.
  bool real = IsReal(call.type);
  TOpcode op = id == TStdFunction::Min ? (real ? TOpcode::MINR : TOpcode::MIN)
                                       : (real ? TOpcode::MAXR : TOpcode::MAX);
  Emit(op, result, first.reg, second.reg);
  return {result, false};
}

TRegValue TCodeGenerator::StdFormat(TExpr& call, TStdFunction, int dst) {
  TExpr& list = *call.args[1];
  int count = static_cast<int>(list.elements.size());
  int format = Alloc();
  Into(*call.args[0], format);
  // Each argument takes two registers, its kind and its value. For [s, 5] with first at 20,
  // registers 20 to 23 hold Str, s, Int and 5.
  int first = Alloc(2 * count);
  for (int i = 0; i < count; ++i) {
    TExpr& value = *list.elements[static_cast<size_t>(i)].low;
    LoadInt(first + 2 * i, static_cast<int>(ValueKind(value.type)));
    Into(value, first + 2 * i + 1);
  }
  int result = ResultRegister(dst);
  Emit(TOpcode::FORMAT, result, format, first, count);
  Emit(TOpcode::FREE, format, 0, 0, static_cast<int>(TSlotKind::Str));
  // Only string values own memory here; integers and reals need no release.
  for (int i = 0; i < count; ++i)
    if (ValueKind(list.elements[static_cast<size_t>(i)].low->type) == TValueKind::Str)
      Emit(TOpcode::FREE, first + 2 * i + 1, 0, 0, static_cast<int>(TSlotKind::Str));
  return {result, true};
}

// Works through a set of one element: Include of 3 into [1] is the union with [3], and Exclude is
// the difference.
TRegValue TCodeGenerator::StdIncludeExclude(TExpr& call, TStdFunction id, int) {
  int ref = Ref(*call.args[0]);
  int element = Alloc();
  int current = Alloc();
  Emit(TOpcode::SNEW, element);
  TRegValue value = Value(*call.args[1]);
  Emit(TOpcode::SINCL, element, value.reg);
  // Loaded after the element is evaluated, since that expression may itself change the variable.
  // STM then takes over result, so only element is freed here.
  Emit(TOpcode::LD, current, ref);  // borrowed
  int result = Alloc();
  Emit(id == TStdFunction::Include ? TOpcode::SUNION : TOpcode::SDIFF, result, current, element);
  Emit(TOpcode::FREE, element, 0, 0, static_cast<int>(TSlotKind::Set));
  Emit(TOpcode::STM, ref, result, 0, static_cast<int>(TSlotKind::Set));
  return {0, false};
}

// Needs an enclosing loop, as loops_.back() is read unchecked. The target is not known yet, so the
// jump is noted in the loop's breaks list for patching.
TRegValue TCodeGenerator::StdBreak(TExpr&, TStdFunction, int) {
  Jump(loops_.back().breaks, loops_.back().tryDepth);
  return {0, false};
}

TRegValue TCodeGenerator::StdContinue(TExpr&, TStdFunction, int) {
  Jump(loops_.back().continues, loops_.back().tryDepth);
  return {0, false};
}

TRegValue TCodeGenerator::StdExit(TExpr& call, TStdFunction, int) {
  // The result goes into register 0 before the try parts are left, so an exception raised while
  // computing it still meets their handlers.
  if (call.args.size() == 1) AssignRegister(0, *call.args[0], routine_->result);
  LeaveTries(0);
  Emit(TOpcode::RET);
  return {0, false};
}

// The sign is 1 or -1. With a step it selects ADD or SUB, so the step itself is never negated;
// fitting the sum to the variable's type is left to the caller.
void TCodeGenerator::IncBy(int reg, TExpr* by, int64_t sign) {
  if (!by) {
    Emit(TOpcode::ADDI, reg, reg, static_cast<uint16_t>(static_cast<int16_t>(sign)));
    return;
  }
  TRegValue value = Value(*by);
  Emit(sign > 0 ? TOpcode::ADD : TOpcode::SUB, reg, reg, value.reg);
}

}  // namespace kv::pascal
