#include "model/kvVar.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/ObjectStreaming.h"
#include "persist/PersistStrings.h"
#include "persist/TextUtils.h"

namespace kv {

namespace {

[[noreturn]] void RaiseUnknownType(uint8_t type) {
  throw Exception(fmt::sprintf("Unknown variable type %d.", type));
}

}  // namespace

AnsiString FormatScriptReal(double value, int decimalDigits) {
  const AnsiString separator = ResStrAnsi(PersistStr::DecimalSeparator);
  // FormatNumber drops trailing zeros and a trailing separator itself, and keeps an exponent
  // form only for numbers too large for fixed notation.
  const char decimal = separator.empty() ? ',' : separator[0];
  return FormatNumber(value, std::clamp(decimalDigits, 0, 20), decimal);
}

void TkvVar::SetName(const AnsiString& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TkvVar::Clear(uint8_t type) {
  var_type_ = type;
  string_value_.clear();
  int64_value_ = 0;
  double_value_ = 0;
}

void TkvVar::SetString(const AnsiString& value) {
  Clear(kString);
  string_value_ = value;
  Changed();
}

void TkvVar::SetInt64(int64_t value) {
  Clear(kInt64);
  int64_value_ = value;
  Changed();
}

void TkvVar::SetDouble(double value) {
  Clear(kDouble);
  double_value_ = value;
  Changed();
}

AnsiString TkvVar::AsText() const {
  switch (var_type_) {
    case kString: return string_value_;
    case kInt64: return fmt::format("{}", int64_value_);
    case kDouble: return FormatScriptReal(double_value_, 3);
    default: RaiseUnknownType(var_type_);
  }
}

std::unique_ptr<TkvVar> TkvVar::Clone() const { return kv::Clone(*this); }

void TkvVar::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteString(name_, "Name");
  writer.WriteByte(var_type_, "VarType");
  switch (var_type_) {
    case kString: writer.WriteString(string_value_, "StringValue"); break;
    case kInt64: writer.WriteInt64(int64_value_, "Int64Value"); break;
    case kDouble: writer.WriteDouble(double_value_, "DoubleValue"); break;
    default: RaiseUnknownType(var_type_);
  }
}

void TkvVar::Load(TBagReader& reader) {
  LoadInModifyBracket([&] {
    CheckFormat(reader.ReadFormat() <= 1);
    SetName(reader.ReadString());
    const uint8_t type = reader.ReadByte();
    switch (type) {
      case kString: SetString(reader.ReadString()); break;
      case kInt64: SetInt64(reader.ReadInt64()); break;
      case kDouble: SetDouble(reader.ReadDouble()); break;
      default: RaiseUnknownType(type);
    }
  });
}

}  // namespace kv
