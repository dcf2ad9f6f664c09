#include "model/kvVar.h"

#include <algorithm>
#include <cmath>
#include <string>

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

namespace {

// A decimal magnitude: significant digits (no leading zeros; none for zero) and the power of
// ten of the first digit, so 0.0125 is {"125", -2}.
struct TDecimal {
  std::string digits;
  int exponent = 0;
};

// The first `count` significant digits of a finite magnitude, correctly rounded.
TDecimal DecimalOf(double magnitude, int count) {
  TDecimal d;
  if (magnitude == 0) return d;
  const std::string text = fmt::format("{:.{}e}", magnitude, count - 1);  // d.ddde±x
  const size_t e = text.find('e');
  d.digits = text.substr(0, 1) + text.substr(2, e > 2 ? e - 2 : 0);
  d.exponent = std::stoi(text.substr(e + 1));
  return d;
}

void DropTrailingZeros(TDecimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

// Keeps the digits down to the power of ten 10^-decimals, rounding half away from zero on the
// digits themselves (not on the binary value they came from).
void RoundToDecimals(TDecimal& d, int decimals) {
  const int keep = d.exponent + 1 + decimals;
  if (keep >= static_cast<int>(d.digits.size())) {
    DropTrailingZeros(d);
    return;
  }
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
      d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  DropTrailingZeros(d);
}

// 1,5E20: one digit, the separator and the others, E and the exponent without a plus sign.
AnsiString ExponentText(const TDecimal& d, char separator) {
  AnsiString text(1, d.digits[0]);
  if (d.digits.size() > 1) {
    text += separator;
    text.append(d.digits, 1);
  }
  return text + "E" + std::to_string(d.exponent);
}

AnsiString FixedText(const TDecimal& d, char separator) {
  if (d.digits.empty()) return "0";
  const int integerDigits = d.exponent + 1;
  AnsiString text;
  if (integerDigits <= 0) {
    text = "0";
    text += separator;
    text.append(static_cast<size_t>(-integerDigits), '0');
    return text + d.digits;
  }
  const auto n = static_cast<size_t>(integerDigits);
  if (d.digits.size() <= n) return d.digits + AnsiString(n - d.digits.size(), '0');
  return d.digits.substr(0, n) + separator + d.digits.substr(n);
}

// Significant digits of the decimal expansion that the "0.###" pattern rounds (those of an
// Extended in the language's own formatting), and the longest integer part written in full.
constexpr int kPatternDigits = 18;
// Significant digits of the general (exponent) form.
constexpr int kGeneralDigits = 15;

}  // namespace

AnsiString FormatScriptReal(double value, int decimalDigits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const AnsiString separator = ResStrAnsi(PersistStr::DecimalSeparator);
  const char decimal = separator.empty() ? ',' : separator[0];
  const double magnitude = std::fabs(value);
  TDecimal d = DecimalOf(magnitude, kPatternDigits);
  RoundToDecimals(d, std::clamp(decimalDigits, 0, 20));
  if (d.digits.empty()) return "0";  // also what rounds to zero: never "-0"
  const AnsiString sign = value < 0 ? "-" : "";
  if (d.exponent >= kPatternDigits) {
    TDecimal general = DecimalOf(magnitude, kGeneralDigits);
    DropTrailingZeros(general);
    return sign + ExponentText(general, decimal);
  }
  return sign + FixedText(d, decimal);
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
