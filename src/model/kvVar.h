// TkvVar: one value a script computed, under the name of the script's global variable. Its text
// (AsText) is what replaces the placeholder "$(name)" in a question.
//
// Bag record "kvVar":
//   "FMT"  1 (formats 0 and 1 are read; a newer one fails with resource string 65264)
//   "STR"  "Name"
//   "BYT"  "VarType"      0 string, 1 64-bit integer, 2 double
//   then the one value the type selects: "STR" "StringValue", "I64" "Int64Value" or
//   "DBL" "DoubleValue"
// Any other VarType fails writing and reading with "Unknown variable type %d.".
#pragma once

#include <cstdint>
#include <memory>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TkvVar : public TVersionedObjectEx, public IBagStorable {
  KV_CLASS(TkvVar, TVersionedObjectEx)

 public:
  static constexpr uint8_t kString = 0;
  static constexpr uint8_t kInt64 = 1;
  static constexpr uint8_t kDouble = 2;

  const AnsiString& Name() const { return name_; }
  // Changed only when the name differs.
  void SetName(const AnsiString& name);

  uint8_t VarType() const { return var_type_; }
  // The value of the type; the other two are empty or 0.
  const AnsiString& StringValue() const { return string_value_; }
  int64_t Int64Value() const { return int64_value_; }
  double DoubleValue() const { return double_value_; }

  // Each clears all three values, sets VarType and the one value, and raises Changed.
  void SetString(const AnsiString& value);
  void SetInt64(int64_t value);
  void SetDouble(double value);

  // The value as it is substituted: a string as it is; an integer in decimal with "-" when
  // negative; a double with at most three fraction digits, rounded, trailing zeros and a
  // trailing separator dropped, the separator being "," (2.5 -> "2,5", 3.0 -> "3",
  // 1.23456 -> "1,235").
  AnsiString AsText() const;

  // A variable of the same content (CloneObject).
  std::unique_ptr<TkvVar> Clone() const;

  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;

 private:
  void Clear(uint8_t type);

  AnsiString name_;
  uint8_t var_type_ = kString;
  AnsiString string_value_;
  int64_t int64_value_ = 0;
  double double_value_ = 0;
};

// The text of a real as the format pattern "0.###" (with `decimalDigits` #, clamped to 0 .. 20)
// writes it, as AsText does (with 3) and the script's FloatToString: the integer part in full
// up to 18 digits, rounded half away from zero on the value's 18 significant decimal digits
// (1,0005, stored as 1,000499999..., gives "1"), no trailing zeros, no "-0"; from 19 integer
// digits on the general form with 15 significant digits ("1E18", "1,5E20").
AnsiString FormatScriptReal(double value, int decimalDigits);

}  // namespace kv
