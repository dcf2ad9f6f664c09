/*
 * Classifies type descriptors, decides when two of them are interchangeable, and builds the set of
 * predefined types. The classification helpers look only at a descriptor's base, so a subrange is
 * treated like the base type it carries. TTypeTable creates its descriptors through New and keeps
 * ownership, so the raw pointers handed out are valid only as long as the table lives.
 */
#include "engines/pascal/Types.h"

namespace kv::pascal {

bool IsOrdinal(const TType* t) {
  switch (t->base) {
    case TBaseType::Byte:
    case TBaseType::ShortInt:
    case TBaseType::Word:
    case TBaseType::SmallInt:
    case TBaseType::Cardinal:
    case TBaseType::Integer:
    case TBaseType::Int64:
    case TBaseType::Boolean:
    case TBaseType::Char:
    case TBaseType::Enum: return true;
    default: return false;
  }
}

bool IsInteger(const TType* t) {
  return IsOrdinal(t) && t->base != TBaseType::Boolean && t->base != TBaseType::Char &&
         t->base != TBaseType::Enum;
}

bool IsReal(const TType* t) {
  return t->base == TBaseType::Single || t->base == TBaseType::Double ||
         t->base == TBaseType::Extended;
}

bool IsNumeric(const TType* t) { return IsInteger(t) || IsReal(t); }

bool IsStringLike(const TType* t) {
  return t->base == TBaseType::String || t->base == TBaseType::Char;
}

// An open array is only a reference and so is not managed: a frame that receives one does not free
// it. Everything not listed, including nil, counts as a scalar.
TSlotKind SlotKindOf(const TType* t) {
  switch (t->base) {
    case TBaseType::String: return TSlotKind::Str;
    case TBaseType::Set: return TSlotKind::Set;
    case TBaseType::StaticArray:
    case TBaseType::Record: return TSlotKind::Block;
    case TBaseType::DynArray: return TSlotKind::Dyn;
    case TBaseType::OpenArray: return TSlotKind::Ref;
    default: return TSlotKind::Scalar;
  }
}

// Compares structure by recursion, except for records, which match only as the same descriptor
// even if their fields agree.
bool SameType(const TType* a, const TType* b) {
  if (a == b) return true;
  if (a->base != b->base) return false;
  switch (a->base) {
    case TBaseType::StaticArray:
      // Only bounds and elements count, not the index type, so an array indexed by Boolean matches
      // one indexed by 0..1.
      return a->low == b->low && a->high == b->high && SameType(a->element, b->element);
    case TBaseType::DynArray:
    case TBaseType::OpenArray: return SameType(a->element, b->element);
    case TBaseType::Set:
      // Element subranges of one base are compatible, such as a set of 'a'..'z' with a set of
      // Char. Enumerations share one base without being the same type, so they must pass SameType.
      return SameType(a->element, b->element) ||
             (a->element->base == b->element->base && a->element->base != TBaseType::Enum);
    // A subrange is replaced by its host, so it equals its enumeration and other subranges of it.
    case TBaseType::Enum: return (a->host ? a->host : a) == (b->host ? b->host : b);
    case TBaseType::Record: return false;
    default: return true;
  }
}

TType* TTypeTable::New(TBaseType base, const AnsiString& name) {
  // Each descriptor has its own allocation, so earlier pointers survive growth of the vector.
  types_.push_back(std::make_unique<TType>());
  TType* t = types_.back().get();
  t->base = base;
  t->name = name;
  return t;
}

TTypeTable::TTypeTable() {
  auto ordinal = [this](TBaseType base, const char* name, int64_t low, int64_t high) {
    TType* t = New(base, name);
    t->low = low;
    t->high = high;
    return t;
  };
  Byte = ordinal(TBaseType::Byte, "Byte", 0, 255);
  ShortInt = ordinal(TBaseType::ShortInt, "ShortInt", -128, 127);
  Word = ordinal(TBaseType::Word, "Word", 0, 65535);
  SmallInt = ordinal(TBaseType::SmallInt, "SmallInt", -32768, 32767);
  Cardinal = ordinal(TBaseType::Cardinal, "Cardinal", 0, 4294967295LL);
  Integer = ordinal(TBaseType::Integer, "Integer", -2147483648LL, 2147483647LL);
  Int64 = ordinal(TBaseType::Int64, "Int64", INT64_MIN, INT64_MAX);
  Boolean = ordinal(TBaseType::Boolean, "Boolean", 0, 1);
  Char = ordinal(TBaseType::Char, "Char", 0, 255);
  Single = New(TBaseType::Single, "Single");
  Double = New(TBaseType::Double, "Double");
  Extended = New(TBaseType::Extended, "Extended");
  String = New(TBaseType::String, "String");
  Nil = New(TBaseType::Nil, "nil");
  // The element is set through a local pointer because ByteSet points to const.
  TType* set = New(TBaseType::Set, "set of Byte");
  set->element = Byte;
  ByteSet = set;
}

// The comparison is exact, so the key must already be in upper case. Aliases such as LONGINT
// return the same descriptor as INTEGER, not a second type.
const TType* TTypeTable::Predefined(const AnsiString& key) const {
  struct TEntry {
    const char* key;
    const TType* type;
  };
  const TEntry entries[] = {
      {"BYTE", Byte},         {"SHORTINT", ShortInt}, {"WORD", Word},       {"SMALLINT", SmallInt},
      {"CARDINAL", Cardinal}, {"LONGWORD", Cardinal}, {"INTEGER", Integer}, {"LONGINT", Integer},
      {"INT64", Int64},       {"SINGLE", Single},     {"DOUBLE", Double},   {"EXTENDED", Extended},
      {"BOOLEAN", Boolean},   {"CHAR", Char},         {"STRING", String},   {"ANSISTRING", String},
      {"ANSICHAR", Char},
  };
  for (const TEntry& e : entries)
    if (key == e.key) return e.type;
  return nullptr;
}

}  // namespace kv::pascal
