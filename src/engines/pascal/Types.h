// The type system of the script language: type descriptors, the predefined types, and the
// classification helpers that semantic analysis and code generation share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persist/AnsiString.h"

namespace kv::pascal {

// The base type of a value as the executor reports it for globals.
enum class TBaseType : uint8_t {
  Byte,
  ShortInt,
  Word,
  SmallInt,
  Cardinal,
  Integer,
  Int64,
  Single,
  Double,
  Extended,
  Boolean,
  Char,
  String,
  Enum,
  Set,
  StaticArray,
  DynArray,
  Record,
  OpenArray,  // only for parameters
  Nil,        // the type of the nil constant
};

// How a value is held in a VM slot. Scalars (every ordinal and real) sit in the slot itself;
// the others are pointers to heap objects the slot owns (Str, Set, Block), shares (Dyn) or only
// refers to (Ref: var parameters and borrowed open arrays).
enum class TSlotKind : uint8_t { Scalar, Str, Set, Block, Dyn, Ref };
inline constexpr int kSlotKindCount = 6;
inline bool IsManaged(TSlotKind k) {
  return k == TSlotKind::Str || k == TSlotKind::Set || k == TSlotKind::Block || k == TSlotKind::Dyn;
}

struct TType;

struct TField {
  AnsiString name;
  AnsiString key;
  const TType* type = nullptr;
};

struct TType {
  TBaseType base = TBaseType::Integer;
  AnsiString name;                    // for messages: "Integer", "array of Char", ...
  int64_t low = 0, high = 0;          // ordinal bounds (ordinals, subranges, array index)
  const TType* element = nullptr;     // arrays, sets: element type
  const TType* index = nullptr;       // static arrays: the index type
  const TType* host = nullptr;        // subranges and enumerations: the type the names belong to
  std::vector<TField> fields;         // records
  std::vector<AnsiString> enumNames;  // enumerations (shared by their subranges through host)
  bool subrange = false;
  mutable int layout = -1;  // code generation: layout index of Block and Dyn types
};

bool IsOrdinal(const TType* t);
bool IsInteger(const TType* t);  // the integer kinds (not Char, Boolean, enumerations)
bool IsReal(const TType* t);
bool IsNumeric(const TType* t);
bool IsStringLike(const TType* t);  // String or Char
TSlotKind SlotKindOf(const TType* t);
// Two types are the same for assignment of structured values: identical, or both arrays of the
// same shape and element, or ordinals of the same base.
bool SameType(const TType* a, const TType* b);

// Owns every type of one compilation and holds the predefined ones.
class TTypeTable {
 public:
  TTypeTable();
  TType* New(TBaseType base, const AnsiString& name);

  const TType* Byte;
  const TType* ShortInt;
  const TType* Word;
  const TType* SmallInt;
  const TType* Cardinal;
  const TType* Integer;
  const TType* Int64;
  const TType* Single;
  const TType* Double;
  const TType* Extended;
  const TType* Boolean;
  const TType* Char;
  const TType* String;
  const TType* Nil;
  const TType* ByteSet;  // the type of an untyped set constructor

  // The predefined type of a name key ("INTEGER", "LONGINT", ...), or null.
  const TType* Predefined(const AnsiString& key) const;

 private:
  std::vector<std::unique_ptr<TType>> types_;
};

}  // namespace kv::pascal
