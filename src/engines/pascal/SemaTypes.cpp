// Types: the type a type expression denotes, which types take values of which others, and the
// conversions that make them fit.
#include <fmt/format.h>

#include "engines/pascal/SemaAnalyser.h"

namespace kv::pascal {

using TKind = TConstValue::TKind;

// Resolves a written type recursively. A name gives the very type object it was declared with,
// while each written-out enumeration, subrange, set, array or record creates a new one, so
// identity matters when types are compared. Errors leave through Fail.
const TType* TAnalyser::TypeOf(const TTypeExpr& written) {
  switch (written.kind) {
    case TTypeExprKind::Named: {
      TSymbol* symbol = Lookup(UpperKey(written.name));
      if (!symbol)
        Fail(written.line, written.col, fmt::format("Undeclared identifier: '{}'.", written.name));
      if (symbol->kind != TSymKind::Type)
        Fail(written.line, written.col, fmt::format("'{}' is not a type.", written.name));
      return symbol->type;
    }
    case TTypeExprKind::Enum: {
      TType* enumeration = types_.New(TBaseType::Enum, "");
      enumeration->low = 0;
      enumeration->high = static_cast<int64_t>(written.names.size()) - 1;
      // An enumeration is its own host and its subranges copy that pointer, so comparing hosts
      // tells whether two ordinals stem from the same declaration.
      enumeration->host = enumeration;
      AnsiString name = "(";
      for (size_t i = 0; i < written.names.size(); ++i) {
        enumeration->enumNames.push_back(written.names[i]);
        // Every name also becomes a constant in its own right: (Red, Green, Blue) declares Red =
        // 0, Green = 1 and Blue = 2, with bounds 0..2.
        TSymbol* constant = NewSymbol(TSymKind::Const, written.names[i]);
        constant->type = enumeration;
        constant->value.kind = TKind::Int;
        constant->value.i = static_cast<int64_t>(i);
        Declare(constant, written.line, written.col);
        name += (i ? ", " : "") + written.names[i];
      }
      enumeration->name = name + ")";
      return enumeration;
    }
    case TTypeExprKind::Subrange: {
      const TConstValue low = ConstOf(*written.low), high = ConstOf(*written.high);
      // Read only after ConstOf has evaluated the bounds, since the types come from that analysis.
      const TType* lowType = written.low->type;
      if (!IsOrdinal(lowType) || low.kind != TKind::Int || high.kind != TKind::Int)
        Fail(written.line, written.col, "Ordinal type required.");
      if (!SameOrdinalFamily(lowType, written.high->type))
        Incompatible(*written.high, lowType, written.high->type);
      if (low.i > high.i) Fail(written.line, written.col, "Low bound exceeds high bound.");
      TType* subrange =
          types_.New(lowType->base == TBaseType::Enum ? TBaseType::Enum : lowType->base, "");
      // The base of an integer subrange follows from its bounds, not from the type of the
      // literals: 1..10 is held as Integer, while 0..3000000000 exceeds INT32_MAX and becomes
      // Int64. Other ordinals keep the base of their bounds.
      if (IsInteger(lowType))
        subrange->base =
            low.i >= INT32_MIN && high.i <= INT32_MAX ? TBaseType::Integer : TBaseType::Int64;
      subrange->low = low.i;
      subrange->high = high.i;
      subrange->subrange = true;
      // Keeps a subrange of an enumeration compatible with the whole enumeration.
      subrange->host = lowType->host;
      subrange->name = fmt::format("{}..{}", low.i, high.i);
      return subrange;
    }
    case TTypeExprKind::Set: {
      const TType* element = TypeOf(*written.element);
      // Both bounds of the element type count, not just their distance: 300..310 has eleven values
      // and is still refused.
      if (!IsOrdinal(element) || element->low < 0 || element->high > 255)
        Fail(written.line, written.col,
             "Sets may have at most 256 elements (ordinal values 0..255).");
      TType* set = types_.New(TBaseType::Set, "set of " + element->name);
      set->element = element;
      return set;
    }
    case TTypeExprKind::Array: {
      const TType* element = TypeOf(*written.element);
      if (written.indexes.empty()) {
        TType* dynamic = types_.New(TBaseType::DynArray, "array of " + element->name);
        dynamic->element = element;
        return dynamic;
      }
      // array[a, b] of T is array[a] of array[b] of T.
      for (size_t i = written.indexes.size(); i-- > 0;) {
        const TTypeExpr& indexWritten = *written.indexes[i];
        const TType* index = TypeOf(indexWritten);
        if (!IsOrdinal(index)) Fail(indexWritten.line, indexWritten.col, "Ordinal type required.");
        uint64_t count = static_cast<uint64_t>(index->high) - static_cast<uint64_t>(index->low) + 1;
        if (index->high < index->low || count > 16 * 1024 * 1024)
          Fail(written.line, written.col, "Array is too large.");
        TType* array =
            types_.New(TBaseType::StaticArray,
                       fmt::format("array[{}..{}] of {}", index->low, index->high, element->name));
        array->element = element;
        array->index = index;
        array->low = index->low;
        array->high = index->high;
        // The array just built is the element type of the next dimension out, and after the last
        // pass it is the whole type.
        element = array;
      }
      return element;
    }
    case TTypeExprKind::Record: {
      TType* record = types_.New(TBaseType::Record, "record");
      for (const auto& group : written.fields) {
        const TType* fieldType = TypeOf(*group.type);
        for (const AnsiString& name : group.names) {
          // Fields are compared by upper-case key, so Name and NAME in one record clash, also
          // across groups.
          AnsiString key = UpperKey(name);
          for (const TField& field : record->fields)
            if (field.key == key)
              Fail(group.line, group.col, fmt::format("Identifier redeclared: '{}'.", name));
          record->fields.push_back({name, key, fieldType});
        }
      }
      if (record->fields.empty())
        Fail(written.line, written.col, "A record needs at least one field.");
      return record;
    }
  }
  Fail(written.line, written.col, "Type expected.");
}

// Tells whether two ordinals may be mixed: integers of any width, the same enumeration including
// its subranges, or otherwise the same base. Both types must be ordinal, because two records, for
// example, would pass on their equal base.
bool TAnalyser::SameOrdinalFamily(const TType* first, const TType* second) {
  if (IsInteger(first) && IsInteger(second)) return true;
  if (first->base != second->base) return false;
  if (first->base == TBaseType::Enum) return first->host == second->host;
  return true;
}

// Compares types only. Whether a constant lies within the target's bounds is checked by Coerce,
// and any integer type takes any other here, even a narrower one. Reals take integers, but
// integers do not take reals.
bool TAnalyser::Assignable(const TType* to, const TType* from) const {
  if (SameType(to, from)) return true;
  if (IsInteger(to) && IsInteger(from)) return true;
  if (IsReal(to) && (IsReal(from) || IsInteger(from))) return true;
  if (to->base == TBaseType::String && IsStringLike(from)) return true;
  if (to->base == TBaseType::Char && from->base == TBaseType::Char) return true;
  if (to->base == TBaseType::Boolean && from->base == TBaseType::Boolean) return true;
  if (to->base == TBaseType::Enum && from->base == TBaseType::Enum) return to->host == from->host;
  // ByteSet as a source fits every set type; Coerce then gives the expression the target's type.
  if (to->base == TBaseType::Set && from->base == TBaseType::Set)
    return from == types_.ByteSet || SameType(to, from) ||
           SameOrdinalFamily(to->element, from->element);
  if (to->base == TBaseType::DynArray && from->base == TBaseType::Nil) return true;
  return false;
}

// Wraps the expression in a conversion node that takes its place in the owner's slot and owns the
// old node as base. References to the old node stay valid, but the slot now leads to the new one.
void TAnalyser::Convert(std::unique_ptr<TExpr>& expr, TConv conv, const TType* type) {
  auto converted = std::make_unique<TExpr>(TExprKind::Convert, expr->line, expr->col);
  converted->conv = conv;
  converted->type = type;
  // Constants are folded along with the wrapping so that later folding still works: 3 becomes 3.0
  // and the character 'a' the string 'a'. Other conversions keep the value as it is.
  if (expr->isConst) {
    converted->isConst = true;
    converted->value = expr->value;
    if (conv == TConv::IntToReal) {
      converted->value.kind = TKind::Real;
      converted->value.r = static_cast<long double>(expr->value.i);
    } else if (conv == TConv::CharToStr) {
      converted->value.kind = TKind::Str;
      converted->value.s = AnsiString(1, static_cast<char>(expr->value.i));
    }
  }
  // Position and constant value have to be read before this line, since the move leaves expr
  // empty.
  converted->base = std::move(expr);
  expr = std::move(converted);
}

// Fits an expression to a target type, or fails. The expression must have been analysed, as its
// type is read at once.
void TAnalyser::Coerce(std::unique_ptr<TExpr>& expr, const TType* type) {
  const TType* from = expr->type;
  if (!Assignable(type, from)) Incompatible(*expr, type, from);
  if (IsReal(type) && IsInteger(from))
    Convert(expr, TConv::IntToReal, types_.Extended);
  else if (IsReal(type) && type->base != TBaseType::Double && from->base == TBaseType::Double)
    Convert(expr, TConv::FromDouble, types_.Extended);
  else if (type->base == TBaseType::String && from->base == TBaseType::Char)
    Convert(expr, TConv::CharToStr, types_.String);
  else if (type->base == TBaseType::Set && from == types_.ByteSet)
    expr->type = type;
  // Runs after the conversions and looks at integer-valued constants only: 11 given to a 1..10
  // subrange fails here, while a variable holding 11 passes this stage.
  if (expr->isConst && IsOrdinal(type) && expr->value.kind == TKind::Int &&
      (expr->value.i < type->low || expr->value.i > type->high) && type->base != TBaseType::Int64)
    Fail(*expr, fmt::format("Constant expression violates subrange bounds ({} is not in {}..{}).",
                            expr->value.i, type->low, type->high));
}

// Brings integers and Doubles to Extended and leaves anything else untouched, so callers must have
// made sure that the value is numeric.
void TAnalyser::ToReal(std::unique_ptr<TExpr>& expr) {
  if (IsInteger(expr->type))
    Convert(expr, TConv::IntToReal, types_.Extended);
  else if (expr->type->base == TBaseType::Double)
    Convert(expr, TConv::FromDouble, types_.Extended);
}

// Cardinal counts as wide because values above 2147483647 do not fit Integer, so Cardinal with
// Integer is computed in Int64.
const TType* TAnalyser::IntResult(const TType* left, const TType* right) const {
  auto wide = [](const TType* type) {
    return type->base == TBaseType::Int64 || type->base == TBaseType::Cardinal;
  };
  return wide(left) || wide(right) ? types_.Int64 : types_.Integer;
}

// ByteSet gives way to the other operand's type. With two specific sets of one family the left
// type wins, even if the right one has wider bounds.
const TType* TAnalyser::SetResult(const TExpr& at, const TType* left, const TType* right) {
  if (left == types_.ByteSet) return right;
  if (right == types_.ByteSet) return left;
  if (!SameOrdinalFamily(left->element, right->element)) Incompatible(at, left, right);
  return left;
}

// Wraps a value to the width of the type's base, as storing it in that many bits would: 300 as
// Byte gives 44, and 40000 as SmallInt gives -25536. The bounds of a subrange play no part, and
// Int64 and enumerations pass unchanged.
int64_t TAnalyser::CutToType(int64_t value, const TType* type) {
  switch (type->base) {
    case TBaseType::Byte:
    case TBaseType::Char: return static_cast<uint8_t>(value);
    case TBaseType::ShortInt: return static_cast<int8_t>(value);
    case TBaseType::Word: return static_cast<uint16_t>(value);
    case TBaseType::SmallInt: return static_cast<int16_t>(value);
    case TBaseType::Cardinal: return static_cast<uint32_t>(value);
    case TBaseType::Integer: return static_cast<int32_t>(value);
    case TBaseType::Boolean: return value != 0;
    default: return value;
  }
}

}  // namespace kv::pascal
