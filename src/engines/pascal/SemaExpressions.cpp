// Expressions: names, indexes, fields, operators and set constructors get their types; the
// operations on constants are folded here with the results the VM computes at run time.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engines/pascal/Parser.h"
#include "engines/pascal/SemaAnalyser.h"

namespace kv::pascal {

using TKind = TConstValue::TKind;

namespace {

// Gives expression trees their types and folds constant operations in place. Expr is the recursive
// entry: ExprInner picks a handler by node kind, which types the operands first, then sets the
// node's own type and, when the operands are constant, its value. Conversions work on the owning
// pointer of an operand, so handlers read converted values back through expr.args. SetConst,
// SetConstReal and SetConstStr store folded results, while IsLValue and IsWritable are asked
// later, on nodes that already have types. An error goes to Fail, and the code after it relies on
// Fail not returning.
int64_t Wrapping(uint64_t value) { return static_cast<int64_t>(value); }

}  // namespace

// ---- constants ----

TConstValue TAnalyser::ConstOf(TExpr& expr) {
  // The expression is typed here, so callers pass it untyped and may read expr.type afterwards.
  Expr(expr);
  if (!expr.isConst) Fail(expr, "Constant expression expected.");
  return expr.value;
}

// Integers, characters and Booleans share this integer form, and only the type tells them apart.
// The value is replaced as a whole, so nothing of an earlier kind remains.
void TAnalyser::SetConst(TExpr& expr, const TType* type, int64_t value) {
  expr.isConst = true;
  expr.type = type;
  expr.value = TConstValue();
  expr.value.kind = TKind::Int;
  expr.value.i = value;
}

void TAnalyser::SetConstReal(TExpr& expr, const TType* type, long double value) {
  // Infinity and NaN are refused, so an overflow in a folded real operation becomes a compile-time
  // error instead of a constant.
  if (!std::isfinite(value)) Fail(expr, "Constant expression overflows.");
  expr.isConst = true;
  expr.type = type;
  expr.value = TConstValue();
  expr.value.kind = TKind::Real;
  expr.value.r = value;
}

void TAnalyser::SetConstStr(TExpr& expr, const TType* type, AnsiString value) {
  expr.isConst = true;
  expr.type = type;
  expr.value = TConstValue();
  expr.value.kind = TKind::Str;
  expr.value.s = std::move(value);
}

// ---- variables ----

bool TAnalyser::IsLValue(const TExpr& expr) const {
  switch (expr.kind) {
    case TExprKind::Name: return expr.symbol && expr.symbol->kind == TSymKind::Var;
    // An element of a dynamic or open array counts as a variable whatever the base is, even a
    // function result. For static arrays and strings the element is part of the base, so the base
    // itself must be a variable.
    case TExprKind::Index:
      return expr.base->type->base == TBaseType::DynArray ||
             expr.base->type->base == TBaseType::OpenArray || IsLValue(*expr.base);
    case TExprKind::Field: return IsLValue(*expr.base);
    default: return false;
  }
}

bool TAnalyser::IsWritable(const TExpr& expr) const {
  switch (expr.kind) {
    case TExprKind::Name:
      return expr.symbol && expr.symbol->kind == TSymKind::Var && !expr.symbol->readOnly;
    case TExprKind::Index:
      // A dynamic array's elements may be assigned even when the array variable is read-only, as
      // with a const parameter, so only IsLValue is asked of the base. Other bases, open arrays
      // included, pass their read-only state on to the elements.
      if (expr.base->type->base == TBaseType::DynArray) return IsLValue(*expr.base);
      return IsWritable(*expr.base);
    case TExprKind::Field: return IsWritable(*expr.base);
    default: return false;
  }
}

// The order of the tests picks the message: a literal gets "Variable required.", a const parameter
// the read-only one.
void TAnalyser::RequireWritable(const TExpr& expr) {
  if (!IsLValue(expr)) Fail(expr, "Variable required.");
  if (!IsWritable(expr)) Fail(expr, "Cannot assign to a read-only value.");
}

void TAnalyser::RequireBoolean(std::unique_ptr<TExpr>& expr) {
  Expr(*expr);
  if (expr->type->base != TBaseType::Boolean)
    Fail(*expr, fmt::format("Boolean expression expected, but '{}' found.", expr->type->name));
}

// ---- expressions ----

void TAnalyser::Expr(TExpr& expr) {
  // Bounds the recursion, so that deeply nested source ends in an error message and not in a stack
  // overflow.
  if (++exprDepth_ > kMaxNesting) Fail(expr, "Expression too complex.");
  ExprInner(expr);
  --exprDepth_;
}

void TAnalyser::ExprInner(TExpr& expr) {
  switch (expr.kind) {
    case TExprKind::IntLit:
      SetConst(
          expr,
          expr.intValue >= INT32_MIN && expr.intValue <= INT32_MAX ? types_.Integer : types_.Int64,
          expr.intValue);
      return;
    case TExprKind::RealLit: SetConstReal(expr, types_.Extended, expr.realValue); return;
    case TExprKind::StrLit:
      // A literal of one character is a Char and is turned into a string later where one is
      // needed. The unsigned cast keeps codes above 127 positive, so byte $C0 gives 192 and not
      // -64. An empty literal stays a String.
      if (expr.text.size() == 1)
        SetConst(expr, types_.Char, static_cast<unsigned char>(expr.text[0]));
      else
        SetConstStr(expr, types_.String, expr.text);
      return;
    case TExprKind::Nil:
      expr.type = types_.Nil;
      // Not being constant, nil is refused by ConstOf.
      expr.isConst = false;
      return;
    case TExprKind::Name: Name(expr); return;
    case TExprKind::Call: Call(expr, false); return;
    case TExprKind::Index: Index(expr); return;
    case TExprKind::Field: Field(expr); return;
    case TExprKind::Unary: Unary(expr); return;
    case TExprKind::Binary: Binary(expr); return;
    case TExprKind::SetCons: SetCons(expr); return;
    case TExprKind::RecordCons:
      Fail(expr, "'(...)' constants are allowed only for typed constants.");
    // Such a node comes from the analyser itself and got its type when it was made, so meeting it
    // again changes nothing.
    case TExprKind::Convert: return;
  }
}

void TAnalyser::Name(TExpr& expr) {
  TSymbol* symbol = Lookup(expr.key);
  if (!symbol) Fail(expr, fmt::format("Undeclared identifier: '{}'.", expr.text));
  expr.symbol = symbol;
  switch (symbol->kind) {
    case TSymKind::Const:
      expr.isConst = true;
      expr.type = symbol->type;
      expr.value = symbol->value;
      return;
    case TSymKind::Var: expr.type = symbol->type; return;
    case TSymKind::Type: Fail(expr, fmt::format("'{}' is a type, not a value.", expr.text));
    case TSymKind::Routine:
    case TSymKind::Builtin: {
      // A call without parentheses.
      auto callee = std::make_unique<TExpr>(TExprKind::Name, expr.line, expr.col);
      callee->text = expr.text;
      callee->key = expr.key;
      callee->symbol = symbol;
      expr.kind = TExprKind::Call;
      expr.base = std::move(callee);
      expr.symbol = nullptr;
      Call(expr, false);
      return;
    }
  }
}

void TAnalyser::Field(TExpr& expr) {
  Expr(*expr.base);
  const TType* record = expr.base->type;
  if (record->base != TBaseType::Record) Fail(expr, "Record type required.");
  for (size_t i = 0; i < record->fields.size(); ++i)
    if (record->fields[i].key == expr.key) {
      // The position in the record's field list is stored, so later use needs no search by name.
      expr.fieldIndex = static_cast<int>(i);
      expr.type = record->fields[i].type;
      return;
    }
  Fail(expr, fmt::format("Undeclared identifier: '{}'.", expr.text));
}

void TAnalyser::Index(TExpr& expr) {
  Expr(*expr.base);
  // a[i, j] is a[i][j]: split into nested index nodes.
  if (expr.args.size() > 1) {
    // For a[i, j, k] the first pass makes a[i] the new base and leaves [j, k], the second makes
    // a[i][j] the base and leaves [k]. The recursive call runs Expr over the nested nodes again,
    // so typing a node twice must give the same result.
    auto inner = std::make_unique<TExpr>(TExprKind::Index, expr.line, expr.col);
    inner->base = std::move(expr.base);
    inner->args.push_back(std::move(expr.args[0]));
    inner->type = nullptr;
    IndexOne(*inner);
    expr.base = std::move(inner);
    expr.args.erase(expr.args.begin());
    Index(expr);
    return;
  }
  IndexOne(expr);
}

void TAnalyser::IndexOne(TExpr& expr) {
  // Index has typed the base by now; this covers a base that arrives without a type.
  if (!expr.base->type) Expr(*expr.base);
  const TType* array = expr.base->type;
  TExpr& index = *expr.args[0];
  Expr(index);
  const TType* indexType = index.type;
  if (!IsOrdinal(indexType)) Fail(index, "Ordinal type required.");
  switch (array->base) {
    // The length of a string is not part of its type, so even a constant index gets no range check
    // here.
    case TBaseType::String:
      if (!IsInteger(indexType)) Incompatible(index, types_.Integer, indexType);
      expr.type = types_.Char;
      return;
    case TBaseType::StaticArray:
      if (!SameOrdinalFamily(array->index, indexType)) Incompatible(index, array->index, indexType);
      // The bounds belong to the type, so a constant index can be checked at once: with
      // array[1..3], a[4] is an error here.
      if (index.isConst && (index.value.i < array->low || index.value.i > array->high))
        Fail(index, fmt::format("Constant index {} is out of range {}..{}.", index.value.i,
                                array->low, array->high));
      expr.type = array->element;
      return;
    case TBaseType::DynArray:
    case TBaseType::OpenArray:
      if (!IsInteger(indexType)) Incompatible(index, types_.Integer, indexType);
      expr.type = array->element;
      return;
    default: Fail(expr, "Array type required.");
  }
}

// ---- operators ----

void TAnalyser::Unary(TExpr& expr) {
  Expr(*expr.args[0]);
  const TExpr& operand = *expr.args[0];
  const TType* type = operand.type;
  switch (expr.op) {
    case TOp::Not:
      // Booleans are flipped between 0 and 1 separately, because a bitwise not would turn 1 into
      // -2.
      if (type->base == TBaseType::Boolean) {
        expr.type = type;
        if (operand.isConst) SetConst(expr, type, operand.value.i ? 0 : 1);
        return;
      }
      if (IsInteger(type)) {
        expr.type = type;
        if (operand.isConst) SetConst(expr, type, ~operand.value.i);
        return;
      }
      break;
    case TOp::Neg:
    case TOp::Pos:
      if (IsInteger(type)) {
        // Negating a Cardinal can give a value below the Integer range, such as -4000000000, so
        // the result is Int64. As 2147483648 is an Int64 literal, -2147483648 is an Int64 too.
        expr.type = type->base == TBaseType::Int64 || type->base == TBaseType::Cardinal
                        ? types_.Int64
                        : types_.Integer;
        if (operand.isConst)
          SetConst(expr, expr.type,
                   expr.op == TOp::Neg ? Wrapping(0ULL - static_cast<uint64_t>(operand.value.i))
                                       : operand.value.i);
        return;
      }
      if (IsReal(type)) {
        ToReal(expr.args[0]);
        expr.type = types_.Extended;
        if (operand.isConst)
          SetConstReal(expr, expr.type, expr.op == TOp::Neg ? -operand.value.r : operand.value.r);
        return;
      }
      break;
    default: break;
  }
  Fail(expr, fmt::format("Operator not applicable to this operand type ('{}').", type->name));
}

void TAnalyser::Binary(TExpr& expr) {
  Expr(*expr.args[0]);
  Expr(*expr.args[1]);
  const TType* left = expr.args[0]->type;
  const TType* right = expr.args[1]->type;
  TExpr& lhs = *expr.args[0];
  TExpr& rhs = *expr.args[1];
  // Taken before any conversion. The branches below count on a converted constant still being a
  // constant, since they read its value afterwards.
  bool folded = lhs.isConst && rhs.isConst;
  auto notApplicable = [&]() {
    Fail(expr, fmt::format("Operator not applicable to these operand types ('{}' and '{}').",
                           left->name, right->name));
  };
  switch (expr.op) {
    case TOp::Add:
    case TOp::Sub:
    case TOp::Mul: {
      // Two integers stay integers; the real branch below is reached once at least one operand is
      // not an integer.
      if (IsInteger(left) && IsInteger(right)) {
        expr.type = IntResult(left, right);
        if (folded) {
          // Unsigned arithmetic wraps modulo 2^64, where signed overflow would be undefined
          // behaviour.
          uint64_t x = static_cast<uint64_t>(lhs.value.i), y = static_cast<uint64_t>(rhs.value.i);
          SetConst(expr, expr.type,
                   Wrapping(expr.op == TOp::Add   ? x + y
                            : expr.op == TOp::Sub ? x - y
                                                  : x * y));
        }
        return;
      }
      if (IsNumeric(left) && IsNumeric(right)) {
        ToReal(expr.args[0]);
        ToReal(expr.args[1]);
        expr.type = types_.Extended;
        if (folded) {
          // Read through expr.args and not through lhs and rhs, since ToReal may have replaced the
          // nodes those refer to.
          long double x = expr.args[0]->value.r, y = expr.args[1]->value.r;
          SetConstReal(expr, expr.type,
                       expr.op == TOp::Add   ? x + y
                       : expr.op == TOp::Sub ? x - y
                                             : x * y);
        }
        return;
      }
      if (expr.op == TOp::Add && IsStringLike(left) && IsStringLike(right)) {
        // Two characters also join to a string: 'a' + 'b' gives 'ab', not a sum of codes.
        if (left->base == TBaseType::Char) Convert(expr.args[0], TConv::CharToStr, types_.String);
        if (right->base == TBaseType::Char) Convert(expr.args[1], TConv::CharToStr, types_.String);
        expr.type = types_.String;
        if (folded) SetConstStr(expr, types_.String, expr.args[0]->value.s + expr.args[1]->value.s);
        return;
      }
      if (left->base == TBaseType::Set && right->base == TBaseType::Set) {
        expr.type = SetResult(expr, left, right);
        if (folded) {
          expr.isConst = true;
          expr.value.kind = TKind::Set;
          // Plus is union, minus is difference and times is intersection: [1, 2, 3] - [2] gives
          // [1, 3].
          expr.value.set = expr.op == TOp::Add   ? lhs.value.set | rhs.value.set
                           : expr.op == TOp::Sub ? lhs.value.set & ~rhs.value.set
                                                 : lhs.value.set & rhs.value.set;
        }
        return;
      }
      notApplicable();
      return;
    }
    case TOp::RDiv: {
      if (!IsNumeric(left) || !IsNumeric(right)) notApplicable();
      ToReal(expr.args[0]);
      ToReal(expr.args[1]);
      expr.type = types_.Extended;
      if (folded) {
        // Tested before dividing, because the quotient would be infinite or NaN and SetConstReal
        // would report an overflow instead.
        if (expr.args[1]->value.r == 0) Fail(rhs, "Division by zero.");
        SetConstReal(expr, expr.type, expr.args[0]->value.r / expr.args[1]->value.r);
      }
      return;
    }
    case TOp::IDiv:
    case TOp::Mod: {
      if (!IsInteger(left) || !IsInteger(right)) notApplicable();
      expr.type = IntResult(left, right);
      if (folded) {
        int64_t x = lhs.value.i, y = rhs.value.i;
        if (y == 0) Fail(rhs, "Division by zero.");
        int64_t value;
        if (expr.op == TOp::IDiv)
          value = (x == INT64_MIN && y == -1) ? x : x / y;
        else
          value = (y == -1) ? 0 : x % y;
        SetConst(expr, expr.type, value);
      }
      return;
    }
    case TOp::Shl:
    case TOp::Shr: {
      // A shift works on the width of its left operand: 64 bits for Int64, otherwise 32 bits
      // (smaller types widen to Integer first), so that "-8 shr 1" is $7FFFFFFC. The count is
      // taken modulo the width, as the machine does; folding gives what the VM computes.
      if (!IsInteger(left) || !IsInteger(right)) notApplicable();
      const bool wide = left->base == TBaseType::Int64;
      const bool unsignedResult = left->base == TBaseType::Cardinal;
      // Cardinal results live in Int64 like every other Cardinal arithmetic result.
      expr.type = wide || unsignedResult ? types_.Int64 : types_.Integer;
      if (folded) {
        int64_t x = lhs.value.i, y = rhs.value.i;
        int64_t value;
        if (wide) {
          uint64_t bits = static_cast<uint64_t>(x);
          // Shifting unsigned bits brings zeros in from the left for shr. The mask keeps the count
          // within 0..63, since a larger or negative count is undefined in C++; a count of 65
          // shifts by 1.
          value = Wrapping(expr.op == TOp::Shl ? bits << (y & 63) : bits >> (y & 63));
        } else {
          uint32_t bits = static_cast<uint32_t>(x);
          bits = expr.op == TOp::Shl ? bits << (y & 31) : bits >> (y & 31);
          // The same 32 bits are read according to the left type: 1 shl 31 is -2147483648 for an
          // Integer and 2147483648 for a Cardinal.
          value = unsignedResult ? static_cast<int64_t>(bits) : static_cast<int32_t>(bits);
        }
        SetConst(expr, expr.type, value);
      }
      return;
    }
    case TOp::And:
    case TOp::Or:
    case TOp::Xor: {
      if (left->base == TBaseType::Boolean && right->base == TBaseType::Boolean) {
        expr.type = types_.Boolean;
      } else if (IsInteger(left) && IsInteger(right)) {
        expr.type = IntResult(left, right);
      } else {
        notApplicable();
      }
      if (folded) {
        // Booleans are held as 0 or 1, so the bitwise operators also give the right logical
        // result.
        int64_t x = lhs.value.i, y = rhs.value.i;
        SetConst(expr, expr.type, expr.op == TOp::And ? x & y : expr.op == TOp::Or ? x | y : x ^ y);
      }
      return;
    }
    case TOp::Eq:
    case TOp::Ne:
    case TOp::Lt:
    case TOp::Gt:
    case TOp::Le:
    case TOp::Ge: Compare(expr); return;
    case TOp::In: {
      if (right->base != TBaseType::Set || !IsOrdinal(left)) notApplicable();
      // ByteSet is the type of integer sets and of the empty set, so the family check is skipped
      // for it and a Char may be tested against [].
      if (right != types_.ByteSet && !SameOrdinalFamily(left, right->element))
        Incompatible(lhs, right->element, left);
      expr.type = types_.Boolean;
      if (folded)
        SetConst(expr, types_.Boolean,
                 lhs.value.i >= 0 && lhs.value.i <= 255 &&
                     rhs.value.set.test(static_cast<size_t>(lhs.value.i)));
      return;
    }
    default: notApplicable(); return;
  }
}

// Tries ordinals, numbers, strings and sets in that order. The first three reduce the operands to
// a negative, zero or positive order, which holds turns into the answer for the operator; sets
// have no such order and are compared by inclusion.
void TAnalyser::Compare(TExpr& expr) {
  const TType* left = expr.args[0]->type;
  const TType* right = expr.args[1]->type;
  TExpr& lhs = *expr.args[0];
  TExpr& rhs = *expr.args[1];
  bool folded = lhs.isConst && rhs.isConst;
  expr.type = types_.Boolean;
  auto holds = [&](int order) {
    switch (expr.op) {
      case TOp::Eq: return order == 0;
      case TOp::Ne: return order != 0;
      case TOp::Lt: return order < 0;
      case TOp::Gt: return order > 0;
      case TOp::Le: return order <= 0;
      default: return order >= 0;
    }
  };
  // Two Chars are handled here by their codes, so the string branch sees a Char only beside a
  // String.
  if (IsOrdinal(left) && IsOrdinal(right) && SameOrdinalFamily(left, right)) {
    if (folded)
      SetConst(expr, types_.Boolean,
               holds(lhs.value.i < rhs.value.i ? -1 : lhs.value.i > rhs.value.i));
    return;
  }
  if (IsNumeric(left) && IsNumeric(right)) {
    ToReal(expr.args[0]);
    ToReal(expr.args[1]);
    if (folded) {
      long double x = expr.args[0]->value.r, y = expr.args[1]->value.r;
      SetConst(expr, types_.Boolean, holds(x < y ? -1 : x > y));
    }
    return;
  }
  if (IsStringLike(left) && IsStringLike(right)) {
    if (left->base == TBaseType::Char) Convert(expr.args[0], TConv::CharToStr, types_.String);
    if (right->base == TBaseType::Char) Convert(expr.args[1], TConv::CharToStr, types_.String);
    if (folded) {
      // Byte order, as the 1251 codes compare.
      const AnsiString& x = expr.args[0]->value.s;
      const AnsiString& y = expr.args[1]->value.s;
      int order = 0;
      size_t common = std::min(x.size(), y.size());
      for (size_t i = 0; i < common && order == 0; ++i)
        order = static_cast<unsigned char>(x[i]) - static_cast<unsigned char>(y[i]);
      // When one string is the start of the other, the shorter is less: 'ab' < 'abc'.
      if (order == 0) order = x.size() < y.size() ? -1 : x.size() > y.size();
      SetConst(expr, types_.Boolean, holds(order));
    }
    return;
  }
  if (left->base == TBaseType::Set && right->base == TBaseType::Set &&
      (expr.op == TOp::Eq || expr.op == TOp::Ne || expr.op == TOp::Le || expr.op == TOp::Ge)) {
    // Called for its check of the two set types; the returned type is dropped, as the result stays
    // Boolean.
    SetResult(expr, left, right);
    if (folded) {
      const auto& x = lhs.value.set;
      const auto& y = rhs.value.set;
      bool value = expr.op == TOp::Eq   ? x == y
                   : expr.op == TOp::Ne ? x != y
                   : expr.op == TOp::Le ? (x & ~y).none()
                                        : (y & ~x).none();
      SetConst(expr, types_.Boolean, value);
    }
    return;
  }
  Fail(expr, fmt::format("Operator not applicable to these operand types ('{}' and '{}').",
                         left->name, right->name));
}

void TAnalyser::SetCons(TExpr& expr) {
  // A parenthesized list needs a declared array type to be matched with, which Aggregate has and
  // an ordinary expression does not.
  if (expr.parenthesized) Fail(expr, "'(...)' constants are allowed only for typed constants.");
  const TType* elementType = nullptr;
  bool allConst = true;
  std::bitset<256> bits;
  for (auto& range : expr.elements) {
    for (TExpr* bound : {range.low.get(), range.high.get()}) {
      // A single element has no high bound.
      if (!bound) continue;
      Expr(*bound);
      if (!IsOrdinal(bound->type)) Fail(*bound, "Ordinal type required.");
      // The first bound fixes the family that later bounds must share, so [1, 'a'] is an error.
      if (!elementType)
        elementType = bound->type;
      else if (!SameOrdinalFamily(elementType, bound->type))
        Incompatible(*bound, elementType, bound->type);
      // The bit set below has 256 places, so this check must come before bits are set.
      if (bound->isConst && (bound->value.i < 0 || bound->value.i > 255))
        Fail(*bound, fmt::format("Set element {} is out of range 0..255.", bound->value.i));
      allConst = allConst && bound->isConst;
    }
    // Once a bound is not constant this stays false for the rest of the list, and the bits
    // gathered so far are not used.
    if (allConst) {
      int64_t low = range.low->value.i, high = range.high ? range.high->value.i : low;
      // 3..5 sets bits 3, 4 and 5; a reversed range such as 5..3 adds nothing.
      for (int64_t v = low; v <= high; ++v) bits.set(static_cast<size_t>(v));
    }
  }
  // An empty list has no element type and takes ByteSet too.
  if (!elementType || IsInteger(elementType)) {
    expr.type = types_.ByteSet;
  } else {
    // A new type object is made for each such constructor, so equal pointers cannot be expected of
    // matching set types.
    TType* set = types_.New(TBaseType::Set, "set of " + elementType->name);
    set->element = elementType;
    expr.type = set;
  }
  if (allConst) {
    expr.isConst = true;
    expr.value.kind = TKind::Set;
    expr.value.set = bits;
  }
}

}  // namespace kv::pascal
