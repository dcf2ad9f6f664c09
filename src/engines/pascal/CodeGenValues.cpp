// Values: where variables live and how each kind of expression is computed into registers.
#include "engines/pascal/CodeGenerator.h"

namespace kv::pascal {

using TKind = TConstValue::TKind;

// True if the variable's value sits in a register of the routine being generated, so it can be
// used as an operand without a load. A by-reference symbol fails the test, since its register
// holds a reference and not the value.
bool TCodeGenerator::IsRegisterVar(const TSymbol* symbol) const {
  return !symbol->byRef &&
         (symbol->level == routine_->level || (symbol->level == 0 && routine_->level == 0));
}

// Puts a reference to the variable into a new temporary, whichever of three places it lives in:
// this routine's registers, the globals, or the frame of an enclosing routine.
int TCodeGenerator::SymbolRef(const TSymbol* symbol) {
  int temp = Alloc();
  if (symbol->level == routine_->level || (symbol->level == 0 && routine_->level == 0)) {
    // The register of a by-reference symbol holds a reference already, so it is copied; taking
    // REFL would give a reference to the reference.
    if (symbol->byRef)
      Emit(TOpcode::MOV, temp, symbol->reg);
    else
      Emit(TOpcode::REFL, temp, symbol->reg);
  } else if (symbol->level == 0) {
    Emit(TOpcode::REFG, temp, symbol->reg);
    // REFG points at the slot, and for a by-reference symbol the slot holds the wanted reference,
    // so one more load is needed.
    if (symbol->byRef) Emit(TOpcode::LD, temp, temp);
  } else {
    // The difference in levels is the number of frames to go up: from a routine at level 3 to a
    // variable of level 1 it is 2.
    Emit(TOpcode::REFUP, temp, routine_->level - symbol->level, symbol->reg);
    if (symbol->byRef) Emit(TOpcode::LD, temp, temp);
  }
  return temp;
}

// Gives a register with a reference to a variable, element or field, for stores and other uses
// that change it in place. For an element or field the enclosing block is found first. Any other
// kind of expression is an error.
int TCodeGenerator::Ref(TExpr& expr) {
  switch (expr.kind) {
    case TExprKind::Name: return SymbolRef(expr.symbol);
    case TExprKind::Index: {
      int block = BlockOf(*expr.base);
      int index = Index(*expr.base->type, *expr.args[0]);
      int temp = Alloc();
      Emit(TOpcode::REFEL, temp, block, index);
      return temp;
    }
    case TExprKind::Field: {
      int block = BlockOf(*expr.base);
      int temp = Alloc();
      Emit(TOpcode::REFFLD, temp, block, expr.fieldIndex);
      return temp;
    }
    default: Fail("Variable required.");
  }
}

// Returns a register with the index counted from zero. When nothing has to be added this can be a
// variable's own register, so the caller may read it but must not write it.
int TCodeGenerator::Index(const TType& array, TExpr& index) {
  int64_t low = array.base == TBaseType::StaticArray ? array.low : 0;
  // a[i + 1], a[i - 1]: the constant joins the lower bound in one ADDI (an index that wraps
  // and one that does not are both out of range).
  TExpr* inner = &index;
  int64_t offset = -low;
  if (index.kind == TExprKind::Binary && !index.isConst &&
      (index.op == TOp::Add || index.op == TOp::Sub) && IsInteger(index.args[0]->type) &&
      index.args[1]->isConst && index.args[1]->value.kind == TKind::Int &&
      FitsI16(index.args[1]->value.i) && FitsI16(low)) {
    // For an array that starts at 1, a[i + 1] gives -1 + 1 = 0 and i is used as it stands, while
    // a[i - 1] gives -2. A constant on the left, as in a[1 + i], is not folded in.
    offset += index.op == TOp::Add ? index.args[1]->value.i : -index.args[1]->value.i;
    inner = index.args[0].get();
  }
  TRegValue value = Value(*inner);
  if (offset == 0) return value.reg;
  int temp = Alloc();
  if (FitsI16(offset)) {
    // The operand is the low 16 bits of the offset, so -1 is passed as 65535.
    Emit(TOpcode::ADDI, temp, value.reg, static_cast<uint16_t>(static_cast<int16_t>(offset)));
  } else {
    // Two values that fit 16 bits can have a sum that does not: a lower bound of 30000 with i -
    // 30000 gives -60000. The register then gets 60000 and is subtracted.
    int lowReg = Alloc();
    LoadInt(lowReg, -offset);
    Emit(TOpcode::SUB, temp, value.reg, lowReg);
  }
  return temp;
}

// Returns a register with the block of an array or record, borrowed from its holder unless a call
// made it. A path is followed from its root: for r.list[2] the block of r is found first, then
// that of list is loaded from it, then the element's. A variable in a register costs no
// instruction.
int TCodeGenerator::BlockOf(TExpr& expr) {
  if (expr.kind == TExprKind::Name && expr.symbol && expr.symbol->kind == TSymKind::Var &&
      IsRegisterVar(expr.symbol))
    return expr.symbol->reg;
  if (expr.kind == TExprKind::Name || expr.kind == TExprKind::Index ||
      expr.kind == TExprKind::Field) {
    if (expr.kind == TExprKind::Name && expr.symbol && expr.symbol->kind != TSymKind::Var) {
      TRegValue value = Value(expr);
      return value.reg;
    }
    if (expr.kind == TExprKind::Index && expr.base->type->base != TBaseType::String) {
      int block = BlockOf(*expr.base);
      int index = Index(*expr.base->type, *expr.args[0]);
      int result = Alloc();
      Emit(TOpcode::LDEL, result, block, index);
      return result;
    }
    if (expr.kind == TExprKind::Field) {
      int block = BlockOf(*expr.base);
      int result = Alloc();
      Emit(TOpcode::LDFLD, result, block, expr.fieldIndex);
      return result;
    }
    // For a variable outside this routine's registers, the reference is replaced by the block it
    // leads to, in the same register.
    int result = Ref(expr);
    Emit(TOpcode::LD, result, result);
    return result;
  }
  TRegValue value = Value(expr);  // a function result: owned, lives until the statement ends
  return value.reg;
}

// True for a name that is a variable and for elements and fields reached from one, however deep. A
// field of a function's result is not: its block is a temporary.
bool TCodeGenerator::IsVariable(const TExpr& expr) {
  if (expr.isConst) return false;
  switch (expr.kind) {
    case TExprKind::Name: return expr.symbol && expr.symbol->kind == TSymKind::Var;
    case TExprKind::Index:
    case TExprKind::Field: return expr.base && IsVariable(*expr.base);
    default: return false;
  }
}

// Searches the whole tree, including indexes and the bounds of set elements. Assign needs the
// answer for a target whose index could run a routine while a source block is only borrowed.
bool TCodeGenerator::HasCall(const TExpr& expr) {
  if (expr.kind == TExprKind::Call) return true;
  if (expr.base && HasCall(*expr.base)) return true;
  for (const auto& arg : expr.args)
    if (arg && HasCall(*arg)) return true;
  for (const auto& range : expr.elements)
    if ((range.low && HasCall(*range.low)) || (range.high && HasCall(*range.high))) return true;
  return false;
}

// Can be called for any operand once it has been read: a borrowed or unmanaged value gives no
// instruction.
void TCodeGenerator::Free(const TRegValue& value, const TType* type) {
  if (value.owned && IsManaged(SlotKindOf(type)))
    Emit(TOpcode::FREE, value.reg, 0, 0, static_cast<int>(SlotKindOf(type)));
}

// Computes expr so that dst holds it and, for a string, set or block, owns it.
void TCodeGenerator::Into(TExpr& expr, int dst) {
  TRegValue value = Value(expr, dst);
  TSlotKind kind = KindOf(expr);
  // A variable, element or field loaded straight into dst is borrowed (LD copies the pointer):
  // it still needs its own copy, or the two holders would share one string, set or block.
  if (IsManaged(kind) && !value.owned) {
    Emit(TOpcode::COPY, dst, value.reg, 0, static_cast<int>(kind));
    return;
  }
  // Value treats dst as a wish and may answer with another register, such as a variable's own. For
  // an owned value the move hands over the ownership, so the old register must not be freed
  // afterwards.
  if (value.reg != dst) Emit(TOpcode::MOV, dst, value.reg);
}

TRegValue TCodeGenerator::Const(const TExpr& expr, int dst) {
  int result = dst >= 0 ? dst : Alloc();
  switch (expr.value.kind) {
    case TKind::Int: LoadInt(result, expr.value.i); return {result, false};
    case TKind::Real: Emit(TOpcode::LDF, result, RealConst(expr.value.r)); return {result, false};
    // Strings and sets are returned as owned, so whoever asked must store or free them.
    case TKind::Str: Emit(TOpcode::LDS, result, StrConst(expr.value.s)); return {result, true};
    case TKind::Set: {
      Emit(TOpcode::SNEW, result);
      int temp = Alloc();
      // Members that follow one another are added as one range. For ['_', 'a'..'z'], codes 95 and
      // 97 to 122, this gives a SINCL of 95 and a SINCLR from 97 to 122.
      for (int i = 0; i < 256; ++i) {
        if (!expr.value.set.test(static_cast<size_t>(i))) continue;
        int jump = i;
        while (jump + 1 < 256 && expr.value.set.test(static_cast<size_t>(jump + 1))) ++jump;
        if (jump == i) {
          LoadInt(temp, i);
          Emit(TOpcode::SINCL, result, temp);
        } else {
          int high = Alloc();
          LoadInt(temp, i);
          LoadInt(high, jump);
          Emit(TOpcode::SINCLR, result, temp, high);
          // Gives back high, which is the topmost register; temp below it stays in use for the
          // next run.
          --top_;
        }
        // The loop goes on at jump + 1, which is known to be no member or past 255.
        i = jump;
      }
      --top_;
      return {result, true};
    }
    case TKind::None: break;
  }
  Fail("Internal error: constant without a value.");
}

// Registers are used as a stack, and this keeps it tight: without a destination, a temporary
// result ends up in the register that was free on entry, and all others above it are released.
// Operands computed one after the other thus lie side by side.
TRegValue TCodeGenerator::Value(TExpr& expr, int dst) {
  int mark = top_;
  TRegValue value = ValueInner(expr, dst);
  // Keep only the result register; temporaries above it are dead.
  if (value.reg >= mark && dst < 0) {
    // If 10 was the first free register and the result came out in 12, it is moved to 10 and top_
    // becomes 11.
    if (value.reg != mark) {
      Emit(TOpcode::MOV, mark, value.reg);
      value.reg = mark;
    }
    top_ = mark + 1;
    if (top_ > maxTop_) maxTop_ = top_;
  } else {
    // The result is in the destination or in a variable's register, so no temporary has to stay.
    top_ = mark;
  }
  return value;
}

// A negative dst lets the code choose the register. Even with a dst the result may be elsewhere,
// so callers must use the register returned. The owned flag tells them whether they have to free
// or take over the value.
TRegValue TCodeGenerator::ValueInner(TExpr& expr, int dst) {
  if (expr.isConst && expr.kind != TExprKind::SetCons) return Const(expr, dst);
  // A constant set constructor is built from its folded value if it has one, and element by
  // element in SetCons otherwise.
  if (expr.isConst && expr.value.kind == TKind::Set) return Const(expr, dst);
  switch (expr.kind) {
    case TExprKind::Name: {
      const TSymbol* symbol = expr.symbol;
      // No instruction at all: the variable's own register is the result, whatever dst says. The
      // caller must not change it.
      if (IsRegisterVar(symbol)) return {symbol->reg, false};
      int result = dst >= 0 ? dst : Alloc();
      if (symbol->level == 0 && !symbol->byRef) {
        Emit(TOpcode::GETG, result, symbol->reg);
        return {result, false};
      }
      int ref = SymbolRef(symbol);
      Emit(TOpcode::LD, result, ref);
      return {result, false};
    }
    case TExprKind::Index: {
      if (expr.base->type->base == TBaseType::String) {
        TRegValue text = Value(*expr.base);
        TRegValue index = Value(*expr.args[0]);
        int result = dst >= 0 ? dst : Alloc();
        Emit(TOpcode::SCHAR, result, text.reg, index.reg);
        // The text may be a temporary, such as a function's result, and can go once the character
        // has been read.
        Free(text, expr.base->type);
        return {result, false};
      }
      // The result register first: it is then the lowest one, and needs no move.
      int result = dst >= 0 ? dst : Alloc();
      int block = BlockOf(*expr.base);
      int index = Index(*expr.base->type, *expr.args[0]);
      Emit(TOpcode::LDEL, result, block, index);
      return {result, false};
    }
    case TExprKind::Field: {
      int result = dst >= 0 ? dst : Alloc();
      int block = BlockOf(*expr.base);
      Emit(TOpcode::LDFLD, result, block, expr.fieldIndex);
      return {result, false};
    }
    case TExprKind::Convert: return Conversion(expr, dst);
    case TExprKind::Unary: return Unary(expr, dst);
    case TExprKind::Binary: return Binary(expr, dst);
    case TExprKind::Call: return Call(expr, dst);
    case TExprKind::SetCons: return SetCons(expr, dst);
    case TExprKind::Nil: {
      int result = dst >= 0 ? dst : Alloc();
      LoadInt(result, 0);
      // Marked as owned so that Into moves the zero as it is and emits no COPY for it.
      return {result, true};
    }
    default: break;
  }
  Fail("Internal error: unexpected expression.");
}

TRegValue TCodeGenerator::Conversion(TExpr& expr, int dst) {
  switch (expr.conv) {
    case TConv::IntToReal: {
      TRegValue value = Value(*expr.base);
      int result = dst >= 0 ? dst : Alloc();
      Emit(TOpcode::I2R, result, value.reg);
      return {result, false};
    }
    case TConv::FromDouble: {
      TRegValue value = Value(*expr.base);
      int result = dst >= 0 ? dst : Alloc();
      Emit(TOpcode::D2R, result, value.reg);
      return {result, false};
    }
    case TConv::CharToStr: {
      TRegValue value = Value(*expr.base);
      int result = dst >= 0 ? dst : Alloc();
      Emit(TOpcode::CHRSTR, result, value.reg);
      // CHRSTR makes a new string, which the receiver owns.
      return {result, true};
    }
    case TConv::Wrap: {
      // Only a change of type: the value itself is cut where it is stored.
      TRegValue value = Value(*expr.base, dst);
      // Without a destination the operand's register is passed on, possibly a variable's own, so
      // no cut may be made on it here.
      if (dst < 0 || value.reg == dst) return {value.reg, false};
      Emit(TOpcode::MOV, dst, value.reg);
      return {dst, false};
    }
    case TConv::ToSingle:
    case TConv::ToDouble: {
      // An operand that can be computed in Double throughout is rounded at each step, and no R2D
      // is needed at the end.
      if (expr.conv == TConv::ToDouble && InDouble(*expr.base)) return DoubleValue(*expr.base, dst);
      TRegValue value = Value(*expr.base);
      int result = dst >= 0 ? dst : Alloc();
      Emit(expr.conv == TConv::ToSingle ? TOpcode::TOSGL : TOpcode::R2D, result, value.reg);
      return {result, false};
    }
    case TConv::OrdCast: {
      TRegValue value = Value(*expr.base);
      int result = dst >= 0 ? dst : Alloc();
      // Narrow works in place, and value.reg may be a variable's own register. Without this copy,
      // Byte(i) would cut i itself.
      Emit(TOpcode::MOV, result, value.reg);
      Narrow(result, expr.type);
      return {result, false};
    }
  }
  Fail("Internal error: conversion.");
}

// Cuts reg in place to the width of the type: 300 becomes 44 for a Byte, and 200 becomes -56 for a
// ShortInt. Types not listed keep the value as it is.
void TCodeGenerator::Narrow(int reg, const TType* type) {
  int width = -1;
  switch (type->base) {
    case TBaseType::Byte:
    case TBaseType::Char: width = static_cast<int>(TWrap::U8); break;
    case TBaseType::ShortInt: width = static_cast<int>(TWrap::S8); break;
    case TBaseType::Word: width = static_cast<int>(TWrap::U16); break;
    case TBaseType::SmallInt: width = static_cast<int>(TWrap::S16); break;
    case TBaseType::Cardinal: width = static_cast<int>(TWrap::U32); break;
    case TBaseType::Integer: width = type->subrange ? -1 : static_cast<int>(TWrap::S32); break;
    default: break;
  }
  if (width < 0) return;
  // Integer arithmetic that has just computed reg is cut in the same instruction, unless a
  // jump lands between the two.
  if (width == static_cast<int>(TWrap::S32) && !output_->code.empty() && lastTarget_ < Here()) {
    TInstr& last = output_->code.back();
    // The last instruction may have written some other register, and then it has nothing to do
    // with this value.
    if (last.a == reg) {
      switch (last.op) {
        case TOpcode::ADD: last.op = TOpcode::ADD32; return;
        case TOpcode::SUB: last.op = TOpcode::SUB32; return;
        case TOpcode::ADDI: last.op = TOpcode::ADDI32; return;
        default: break;
      }
    }
  }
  Emit(TOpcode::WRAP, reg, reg, 0, width);
}

// Tells StoreConvert that a value can be stored in the type unchanged. A false answer only costs
// an instruction, while a wrong true would leave a variable holding a value outside its type.
bool TCodeGenerator::Fits(const TExpr& expr, const TType* type) {
  // A real value of the variable's own type is rounded to it already (a Double one is held as
  // a Double); an Extended takes any real as it is.
  if (IsReal(type)) return expr.type->base == type->base || type->base == TBaseType::Extended;
  // 200 goes into a Byte as it is, 300 has to be cut.
  if (expr.isConst && expr.value.kind == TKind::Int)
    return expr.value.i >= type->low && expr.value.i <= type->high;
  bool plain = expr.kind == TExprKind::Name || expr.kind == TExprKind::Index ||
               expr.kind == TExprKind::Field;
  // A script function's result was cut to its type when it was assigned, like a variable.
  if (expr.kind == TExprKind::Call && expr.base && expr.base->symbol &&
      expr.base->symbol->kind == TSymKind::Routine && !expr.base->symbol->routine->isNative)
    plain = true;
  // Arithmetic can leave the range of its own type until it is stored, so the type of its result
  // proves nothing. A Wrap conversion is refused here too, which is how its delayed cut comes
  // about.
  if (!plain) return false;
  const TType* source = expr.type;
  // A Byte variable fits a Word, as 0..255 lies within 0..65535; the other way round it must be
  // cut.
  return IsOrdinal(source) && source->low >= type->low && source->high <= type->high;
}

void TCodeGenerator::ToDouble(int reg) {
  // Real arithmetic that has just computed reg rounds its own result (when nothing jumps to the
  // R2D, which is then never needed on its own).
  if (!output_->code.empty() && lastTarget_ < Here()) {
    // Changes the instruction already emitted, so this works only straight after the arithmetic.
    // With a MOV in between, the separate R2D is used.
    TInstr& last = output_->code.back();
    if (last.a == reg) {
      switch (last.op) {
        case TOpcode::ADDR: last.op = TOpcode::ADDRD; return;
        case TOpcode::SUBR: last.op = TOpcode::SUBRD; return;
        case TOpcode::MULR: last.op = TOpcode::MULRD; return;
        case TOpcode::DIVR: last.op = TOpcode::DIVRD; return;
        default: break;
      }
    }
  }
  Emit(TOpcode::R2D, reg, reg);
}

// Called when the value is already in reg and before it is stored; reg is changed in place, so it
// must not be the register of some other variable. Strings, sets and blocks pass through
// untouched.
void TCodeGenerator::StoreConvert(int reg, const TExpr& expr, const TType* type) {
  if (Fits(expr, type)) return;
  if (type->base == TBaseType::Single)
    Emit(TOpcode::TOSGL, reg, reg);
  else if (type->base == TBaseType::Double)
    ToDouble(reg);
  else if (IsOrdinal(type))
    Narrow(reg, type);
}

TRegValue TCodeGenerator::Unary(TExpr& expr, int dst) {
  TRegValue value = Value(*expr.args[0]);
  int result = dst >= 0 ? dst : Alloc();
  const TType* type = expr.args[0]->type;
  switch (expr.op) {
    case TOp::Not:
      // On a Boolean not gives the other truth value, on an integer it flips all bits, so not 0 is
      // -1.
      Emit(type->base == TBaseType::Boolean ? TOpcode::LNOT : TOpcode::BNOT, result, value.reg);
      break;
    case TOp::Neg: Emit(IsReal(type) ? TOpcode::NEGR : TOpcode::NEG, result, value.reg); break;
    default: Emit(TOpcode::MOV, result, value.reg); break;
  }
  return {result, false};
}

// Anything that is not one of the first five counts as Ge, so callers have to make sure that op is
// a comparison.
TCompare TCodeGenerator::Relation(TOp op) {
  switch (op) {
    case TOp::Eq: return TCompare::Eq;
    case TOp::Ne: return TCompare::Ne;
    case TOp::Lt: return TCompare::Lt;
    case TOp::Le: return TCompare::Le;
    case TOp::Gt: return TCompare::Gt;
    default: return TCompare::Ge;
  }
}

// The special forms come first, as they avoid computing both operands into registers; the general
// code below evaluates left, then right, and picks the instruction by type.
TRegValue TCodeGenerator::Binary(TExpr& expr, int dst) {
  TExpr& lhs = *expr.args[0];
  TExpr& rhs = *expr.args[1];
  const TType* leftType = lhs.type;
  if (expr.type->base == TBaseType::Boolean && (expr.op == TOp::And || expr.op == TOp::Or)) {
    // Short circuit: result := lhs; if result (or: not result) then skip rhs.
    int result = dst >= 0 ? dst : Alloc();
    Into(lhs, result);
    // For "a and b" with a false, result holds False already when the JF skips b, so the skipped
    // path needs no further instruction.
    int jump = Emit(expr.op == TOp::And ? TOpcode::JF : TOpcode::JT, result);
    Into(rhs, result);
    Patch(jump, Here());
    return {result, false};
  }
  // A scalar result without a destination goes into the left operand's temporary, when it
  // has one: it is read before it is written, and the value then needs no move down to where
  // the expression's registers began.
  const int mark = top_;
  auto scalarTarget = [&](const TRegValue& operand) {
    if (dst >= 0) return dst;
    // A register below mark belongs to a variable or to an outer expression and must not be
    // overwritten, so a new one is taken.
    return operand.reg >= mark ? operand.reg : Alloc();
  };
  // Immediate forms for the common "x + 1", "x * 3", "x mod 7".
  if (IsInteger(expr.type) && rhs.isConst && rhs.value.kind == TKind::Int && FitsI16(rhs.value.i) &&
      (expr.op == TOp::Add || expr.op == TOp::Sub || expr.op == TOp::Mul ||
       ((expr.op == TOp::IDiv || expr.op == TOp::Mod) && rhs.value.i != 0))) {
    // A constant divisor of zero does not come this way; it is left to DIV and MOD below.
    TRegValue left = Value(lhs);
    int result = scalarTarget(left);
    int64_t immediate = rhs.value.i;
    // There is no immediate subtraction here: x - 5 is emitted as ADDI with -5.
    if (expr.op == TOp::Sub && immediate != -32768) immediate = -immediate;
    TOpcode op = expr.op == TOp::Add || expr.op == TOp::Sub ? TOpcode::ADDI
                 : expr.op == TOp::Mul                      ? TOpcode::MULI
                 : expr.op == TOp::IDiv                     ? TOpcode::DIVI
                                                            : TOpcode::MODI;
    if (!(expr.op == TOp::Sub && rhs.value.i == -32768)) {
      Emit(op, result, left.reg, static_cast<uint16_t>(static_cast<int16_t>(immediate)));
      return {result, false};
    }
  }
  // Real arithmetic with a constant operand reads the constant from the table: "x * 0.5",
  // "1.0 + x" (the operands swapped where the order does not matter), "1 - x".
  auto realConst = [](const TExpr& e) {
    return e.isConst && IsReal(e.type) &&
           (e.value.kind == TKind::Real || e.value.kind == TKind::Int);
  };
  auto realValue = [](const TExpr& e) {
    // A constant typed as real may still be stored as an integer, so it is widened before it goes
    // into the table.
    return e.value.kind == TKind::Real ? e.value.r : static_cast<long double>(e.value.i);
  };
  const bool realArithmetic = IsReal(expr.type) && (expr.op == TOp::Add || expr.op == TOp::Sub ||
                                                    expr.op == TOp::Mul || expr.op == TOp::RDiv);
  // A constant on the left of a division is left out, so "1 / x" loads the 1 into a register and
  // uses DIVR.
  if (realArithmetic && (realConst(rhs) || (realConst(lhs) && expr.op != TOp::RDiv))) {
    const bool constRight = realConst(rhs);
    TExpr& operand = constRight ? lhs : rhs;
    const int k = RealConst(realValue(constRight ? rhs : lhs));
    TRegValue value = Value(operand);
    int result = scalarTarget(value);
    // The opcodes take the register first and the constant second. For "1 - x" the register holds
    // x, so RSUBRK is needed to subtract it from the 1.
    TOpcode op = expr.op == TOp::Add   ? TOpcode::ADDRK
                 : expr.op == TOp::Mul ? TOpcode::MULRK
                 : expr.op == TOp::Sub ? (constRight ? TOpcode::SUBRK : TOpcode::RSUBRK)
                                       : TOpcode::DIVRK;
    Emit(op, result, value.reg, k);
    return {result, false};
  }
  if (DoubleComparison(expr) && expr.type->base == TBaseType::Boolean) {
    // Both sides are held as Doubles here, so the general code, which computes reals as Extended,
    // must not see this comparison.
    TRegValue left = DoubleValue(lhs);
    TRegValue right = DoubleValue(rhs);
    int result = scalarTarget(left);
    // Indexed by TCompare, so the order Eq, Ne, Lt, Le, Gt, Ge has to match Relation's results,
    // here and in the two tables below.
    static const TOpcode doubles[] = {TOpcode::EQD, TOpcode::NED, TOpcode::LTD,
                                      TOpcode::LED, TOpcode::GTD, TOpcode::GED};
    Emit(doubles[static_cast<int>(Relation(expr.op))], result, left.reg, right.reg);
    return {result, false};
  }
  TRegValue left = Value(lhs);
  TRegValue right = Value(rhs);
  const bool managed = leftType->base == TBaseType::String || leftType->base == TBaseType::Set ||
                       expr.type->base == TBaseType::String || expr.type->base == TBaseType::Set;
  // A managed operand is still needed after the operation, to be freed, so its temporary is not
  // reused for the result.
  int result = managed ? (dst >= 0 ? dst : Alloc()) : scalarTarget(left);
  // A destination that is also an operand must not be overwritten before both are read,
  // which every operation guarantees; only managed results need a fresh register.
  if (expr.op == TOp::In) {
    Emit(TOpcode::SIN, result, left.reg, right.reg);
    Free(right, rhs.type);
    return {result, false};
  }
  bool cmp = expr.op == TOp::Eq || expr.op == TOp::Ne || expr.op == TOp::Lt || expr.op == TOp::Gt ||
             expr.op == TOp::Le || expr.op == TOp::Ge;
  if (cmp) {
    if (leftType->base == TBaseType::String) {
      // If the answer went into the register of an owned string, the FREE after it would be given
      // a Boolean instead of the string. With both operands borrowed no FREE follows and the
      // register can be used directly.
      int fresh = (left.owned || right.owned) && (result == left.reg || result == right.reg)
                      ? Alloc()
                      : result;
      Emit(TOpcode::SCMP, fresh, left.reg, right.reg, static_cast<int>(Relation(expr.op)));
      Free(left, leftType);
      Free(right, rhs.type);
      if (fresh != result) Emit(TOpcode::MOV, result, fresh);
    } else if (leftType->base == TBaseType::Set) {
      int fresh = (left.owned || right.owned) && (result == left.reg || result == right.reg)
                      ? Alloc()
                      : result;
      Emit(TOpcode::SETCMP, fresh, left.reg, right.reg, static_cast<int>(Relation(expr.op)));
      Free(left, leftType);
      Free(right, rhs.type);
      if (fresh != result) Emit(TOpcode::MOV, result, fresh);
    } else {
      bool real = IsReal(leftType);
      static const TOpcode ints[] = {TOpcode::EQ, TOpcode::NE, TOpcode::LT,
                                     TOpcode::LE, TOpcode::GT, TOpcode::GE};
      static const TOpcode reals[] = {TOpcode::EQR, TOpcode::NER, TOpcode::LTR,
                                      TOpcode::LER, TOpcode::GTR, TOpcode::GER};
      int relation = static_cast<int>(Relation(expr.op));
      Emit(real ? reals[relation] : ints[relation], result, left.reg, right.reg);
    }
    return {result, false};
  }
  if (expr.type->base == TBaseType::String) {
    // The new string is kept apart from both operands until the owned ones are freed, and only
    // then moved to where it was wanted.
    int fresh = (result == left.reg || result == right.reg) ? Alloc() : result;
    Emit(TOpcode::CONCAT, fresh, left.reg, right.reg);
    Free(left, leftType);
    Free(right, rhs.type);
    if (fresh != result) Emit(TOpcode::MOV, result, fresh);
    return {result, true};
  }
  if (expr.type->base == TBaseType::Set) {
    int fresh = (result == left.reg || result == right.reg) ? Alloc() : result;
    // On sets, plus is union, minus is difference and times is intersection.
    TOpcode op = expr.op == TOp::Add   ? TOpcode::SUNION
                 : expr.op == TOp::Sub ? TOpcode::SDIFF
                                       : TOpcode::SINTER;
    Emit(op, fresh, left.reg, right.reg);
    Free(left, leftType);
    Free(right, rhs.type);
    if (fresh != result) Emit(TOpcode::MOV, result, fresh);
    return {result, true};
  }
  if (IsReal(expr.type)) {
    TOpcode op = expr.op == TOp::Add   ? TOpcode::ADDR
                 : expr.op == TOp::Sub ? TOpcode::SUBR
                 : expr.op == TOp::Mul ? TOpcode::MULR
                                       : TOpcode::DIVR;
    Emit(op, result, left.reg, right.reg);
    return {result, false};
  }
  TOpcode op;
  switch (expr.op) {
    case TOp::Add: op = TOpcode::ADD; break;
    case TOp::Sub: op = TOpcode::SUB; break;
    case TOp::Mul: op = TOpcode::MUL; break;
    case TOp::IDiv: op = TOpcode::DIV; break;
    case TOp::Mod: op = TOpcode::MOD; break;
    // Only the bitwise forms arrive here, as Boolean and and or have returned above with their
    // short circuit. Xor has no short circuit and comes here for Booleans too.
    case TOp::And: op = TOpcode::AND; break;
    case TOp::Or: op = TOpcode::OR; break;
    case TOp::Xor: op = TOpcode::XOR; break;
    case TOp::Shl: op = TOpcode::SHL; break;
    default: op = TOpcode::SHR; break;
  }
  if ((op == TOpcode::SHL || op == TOpcode::SHR) && leftType->base != TBaseType::Int64) {
    // Shifts of 32-bit and smaller operands work on 32 bits; a Cardinal stays unsigned.
    TWrap width = leftType->base == TBaseType::Cardinal ? TWrap::U32 : TWrap::S32;
    // The left operand alone sets the width. 1 shl 31 gives -2147483648 for an Integer and
    // 2147483648 for a Cardinal.
    Emit(op == TOpcode::SHL ? TOpcode::SHL32 : TOpcode::SHR32, result, left.reg, right.reg,
         static_cast<int>(width));
    return {result, false};
  }
  // The result is not cut to the expression's type here. That is left to Narrow at the store,
  // which can then turn this ADD or SUB into its 32-bit form.
  Emit(op, result, left.reg, right.reg);
  return {result, false};
}

// Builds the set at run time, starting from an empty one and adding each element or range in
// source order. The result is a new set that the caller owns.
TRegValue TCodeGenerator::SetCons(TExpr& expr, int dst) {
  int result = dst >= 0 ? dst : Alloc();
  int target = result;
  Emit(TOpcode::SNEW, target);
  for (auto& el : expr.elements) {
    int mark = top_;
    TRegValue low = Value(*el.low);
    if (el.high) {
      TRegValue high = Value(*el.high);
      Emit(TOpcode::SINCLR, target, low.reg, high.reg);
    } else {
      Emit(TOpcode::SINCL, target, low.reg);
    }
    // The registers of one element are free again for the next, so a long list needs no more of
    // them than its most demanding element.
    top_ = mark;
  }
  return {result, true};
}

}  // namespace kv::pascal
