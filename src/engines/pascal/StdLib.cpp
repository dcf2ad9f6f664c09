/*
 * Number and text conversion plus the host-callable functions of the script library.
 * FindLibraryFunction turns a script name into a table row and uses the row's id as an index into
 * kImplementations; the function found there reads its arguments by position from the THostCall
 * and stores its result in the same object. The conversions share the helpers at the top: ParseInt
 * and ParseFloat report bad text by returning false, and their callers choose between an error and
 * a default. Failures leave as an Exception thrown through Fail.
 */
#include "engines/pascal/StdLib.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "engines/pascal/StdFunctions.h"
#include "persist/Cp1251.h"

namespace kv::pascal {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw Exception(message); }

// Sine and cosine of an infinity are NaN, so such an argument ends here as an invalid operation.
long double CheckedReal(long double v) {
  if (std::isnan(v)) Fail("Invalid floating point operation.");
  if (std::isinf(v)) Fail("Floating point overflow.");
  return v;
}

// The unsigned cast matters: where char is signed, letters from code 128 up would be negative and
// count as blanks. Control characters are stripped along with spaces, and all-blank text gives an
// empty string.
AnsiString Trimmed(const AnsiString& s, bool left, bool right) {
  size_t b = 0, e = s.size();
  if (left)
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  if (right)
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Pascal's StrToInt: optional blanks, sign, decimal digits or $hex; nothing else.
bool ParseInt(const AnsiString& text, int64_t& value) {
  // value stays untouched when the text is rejected.
  AnsiString s = Trimmed(text, true, true);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits behind it, such as "-" or "$", is rejected.
  if (i >= s.size()) return false;
  uint64_t magnitude = 0;
  // An unsigned target makes from_chars refuse a second sign, and the end pointer test refuses
  // trailing characters, so "--5" and "12a" both fail.
  auto r = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, base);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (negative) {
    // The negative range reaches one further than the positive one: magnitude 2^63 is accepted and
    // becomes INT64_MIN. Subtracting in unsigned arithmetic avoids signed overflow.
    if (magnitude > static_cast<uint64_t>(INT64_MAX) + 1) return false;
    value = static_cast<int64_t>(0ULL - magnitude);
  } else {
    // Hex text may fill all 64 bits, so "$FFFFFFFFFFFFFFFF" gives -1, while decimal text stops at
    // INT64_MAX.
    if (base == 10 && magnitude > static_cast<uint64_t>(INT64_MAX)) return false;
    value = static_cast<int64_t>(magnitude);
  }
  return true;
}

// Parses with double precision although the result is a long double. The separator is '.' in every
// locale, and a number outside the range of double is rejected like malformed text.
bool ParseFloat(const AnsiString& text, long double& value) {
  AnsiString s = Trimmed(text, true, true);
  if (s.empty()) return false;
  double d = 0;
  const char* b = s.data();
  // from_chars accepts no leading plus, so it is stepped over.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, s.data() + s.size(), d, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = d;
  return true;
}

// Renders through double, so extra digits of a wider long double are lost.
AnsiString RealText(long double v, char conv, int precision) {
  switch (conv) {
    case 'f': return fmt::format("{:.{}f}", static_cast<double>(v), precision);
    case 'e': return fmt::format("{:.{}E}", static_cast<double>(v), precision < 0 ? 6 : precision);
    case 'n': {
      AnsiString digits = fmt::format("{:.{}f}", static_cast<double>(v), precision);
      size_t dot = digits.find('.');
      size_t intEnd = dot == AnsiString::npos ? digits.size() : dot;
      size_t start = digits[0] == '-' ? 1 : 0;
      AnsiString out = digits.substr(0, start);
      // A comma follows a digit when a multiple of three integer digits remains: in 1234567.89 six
      // remain after the 1 and three after the 4, giving 1,234,567.89.
      for (size_t i = start; i < intEnd; ++i) {
        out += digits[i];
        size_t rest = intEnd - i - 1;
        if (rest > 0 && rest % 3 == 0) out += ',';
      }
      return out + digits.substr(intEnd);
    }
    default: {  // 'g'
      if (precision <= 0) return FormatFloat(v);
      return fmt::format("{:.{}G}", static_cast<double>(v), precision);
    }
  }
}

}  // namespace

AnsiString FormatFloat(long double value) {
  double d = static_cast<double>(value);
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d < 0 ? "-INF" : "INF";
  // Negative zero also ends here and prints without a sign.
  if (d == 0) return "0";
  // 15 significant digits, d.dddddddddddddde±x, then the trailing zeros dropped.
  constexpr int kDigits = 15;
  // Formatting the absolute value fixes the layout, with one digit, the point at index 1 and then
  // the decimals, so the digits can be cut out by position.
  std::string text = fmt::format("{:.{}e}", std::fabs(d), kDigits - 1);
  size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  // The exponent is read after rounding: 999999999999999.9 becomes 1.00000000000000e+15 and so
  // prints as 1E15.
  int exponent = std::stoi(text.substr(e + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  AnsiString out = d < 0 ? "-" : "";
  // The general format: fixed while the integer part has at most 15 digits and the value is at
  // least 0.0001 (after rounding), the exponent form otherwise.
  if (exponent >= kDigits || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(exponent);
  }
  // For 0.05 the digits are "5" and the exponent is -2, so one zero follows the point.
  if (exponent < 0)
    return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  // With exponent 2 the digits "15" are padded to 150; with exponent 1 the digits "125" split into
  // 12.5.
  auto integer = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= integer) return out + digits + std::string(integer - digits.size(), '0');
  return out + digits.substr(0, integer) + "." + digits.substr(integer);
}

// Directives take the arguments strictly in order, and surplus arguments are ignored.
AnsiString FormatText(const AnsiString& format, const std::vector<THostValue>& args) {
  AnsiString out;
  size_t next = 0;
  auto invalid = [&]() -> void {
    Fail(fmt::format("Format '{}' invalid or incompatible with argument.", Cp1251::ToUtf8(format)));
  };
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (++i >= format.size()) invalid();
    if (format[i] == '%') {
      out += '%';
      continue;
    }
    bool left = false;
    if (format[i] == '-') {
      left = true;
      ++i;
    }
    // A precision of -1 means none was given, which differs from an explicit zero. The caps of
    // 1000 and 100 keep long digit runs from overflowing int.
    int width = 0, precision = -1;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9')
      width = std::min(width * 10 + (format[i++] - '0'), 1000);
    if (i < format.size() && format[i] == '.') {
      precision = 0;
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9')
        precision = std::min(precision * 10 + (format[i++] - '0'), 100);
    }
    if (i >= format.size() || next >= args.size()) invalid();
    // Setting bit 0x20 turns an upper case letter into lower case, so %D works like %d.
    char conv = static_cast<char>(format[i] | 0x20);
    const THostValue& a = args[next++];
    AnsiString text;
    switch (conv) {
      case 'd':
      case 'u':
        if (a.kind != TValueKind::Int) invalid();
        // %u keeps the low 32 bits only, so -1 prints as 4294967295.
        text =
            fmt::format("{}", conv == 'u' ? static_cast<int64_t>(static_cast<uint32_t>(a.i)) : a.i);
        // The zeros go between sign and digits: -5 with "%.3d" gives -005.
        if (precision > 0) {
          bool neg = text[0] == '-';
          AnsiString digits = neg ? text.substr(1) : text;
          if (static_cast<int>(digits.size()) < precision)
            digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
          text = (neg ? "-" : "") + digits;
        }
        break;
      case 'x':
        if (a.kind != TValueKind::Int) invalid();
        // A negative value prints as its 64-bit two's complement, sixteen digits long.
        text = fmt::format("{:X}", static_cast<uint64_t>(a.i) &
                                       (a.i >= 0 && a.i <= 0xFFFFFFFFLL ? 0xFFFFFFFFULL : ~0ULL));
        if (precision > 0 && static_cast<int>(text.size()) < precision)
          text.insert(0, static_cast<size_t>(precision) - text.size(), '0');
        break;
      case 's':
        if (a.kind == TValueKind::Str)
          text = a.s;
        else
          invalid();
        // For strings the precision is a maximum length.
        if (precision >= 0 && static_cast<size_t>(precision) < text.size())
          text.resize(static_cast<size_t>(precision));
        break;
      case 'f':
      case 'e':
      case 'g':
      case 'n':
      case 'm': {
        // An integer argument is not converted; these directives need a Real.
        if (a.kind != TValueKind::Real) invalid();  // throws
        const long double v = a.r;
        if (conv == 'm') conv = 'f';
        text = RealText(v, conv, precision < 0 ? (conv == 'g' ? 15 : 2) : precision);
        break;
      }
      default: invalid();
    }
    // Width is a minimum: longer text is never cut.
    if (static_cast<int>(text.size()) < width) {
      AnsiString pad(static_cast<size_t>(width) - text.size(), ' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

namespace {
// One function per host row of the standard function table, named after it.
namespace library {

void Sqrt(THostCall& c) {
  if (c.Real(0) < 0) Fail("Invalid floating point operation.");
  c.ReturnReal(std::sqrt(c.Real(0)));
}

void Sin(THostCall& c) { c.ReturnReal(CheckedReal(std::sin(c.Real(0)))); }

void Cos(THostCall& c) { c.ReturnReal(CheckedReal(std::cos(c.Real(0)))); }

void ArcTan(THostCall& c) { c.ReturnReal(std::atan(c.Real(0))); }

void Int(THostCall& c) { c.ReturnReal(std::trunc(c.Real(0))); }

// Truncation goes towards zero, so the fraction keeps the sign: -2.75 gives -0.75.
void Frac(THostCall& c) { c.ReturnReal(c.Real(0) - std::trunc(c.Real(0))); }

// Banker's rounding, as the library's Round does; a host may bind its own "Round".
void Round(THostCall& c) {
  // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  long double r = std::nearbyint(c.Real(0));
  // NaN fails both comparisons, so the negated test rejects it together with values too large for
  // Int64.
  if (!(r >= -9.2233720368547758e18L && r < 9.2233720368547758e18L))
    Fail("Invalid floating point operation.");
  c.ReturnInt(static_cast<int64_t>(r));
}

void Pos(THostCall& c) {
  const AnsiString& sub = c.Str(0);
  // find would report an empty substring at the start, so the zero result needs its own test.
  // Otherwise positions count from 1.
  if (sub.empty()) return c.ReturnInt(0);
  size_t at = c.Str(1).find(sub);
  c.ReturnInt(at == AnsiString::npos ? 0 : static_cast<int64_t>(at) + 1);
}

void UpperCase(THostCall& c) { c.ReturnStr(Cp1251::UpperCase(c.Str(0))); }

void LowerCase(THostCall& c) { c.ReturnStr(Cp1251::LowerCase(c.Str(0))); }

void Trim(THostCall& c) { c.ReturnStr(Trimmed(c.Str(0), true, true)); }

void TrimLeft(THostCall& c) { c.ReturnStr(Trimmed(c.Str(0), true, false)); }

void TrimRight(THostCall& c) { c.ReturnStr(Trimmed(c.Str(0), false, true)); }

void IntToStr(THostCall& c) { c.ReturnStr(fmt::format("{}", c.Int(0))); }

void StrToInt(THostCall& c) {
  int64_t v = 0;
  if (!ParseInt(c.Str(0), v))
    Fail(fmt::format("'{}' is not a valid integer value.", Cp1251::ToUtf8(c.Str(0))));
  c.ReturnInt(v);
}

void StrToIntDef(THostCall& c) {
  int64_t v = 0;
  c.ReturnInt(ParseInt(c.Str(0), v) ? v : c.Int(1));
}

void FloatToStr(THostCall& c) { c.ReturnStr(FormatFloat(c.Real(0))); }

void StrToFloat(THostCall& c) {
  long double v = 0;
  if (!ParseFloat(c.Str(0), v))
    Fail(fmt::format("'{}' is not a valid floating point value.", Cp1251::ToUtf8(c.Str(0))));
  c.ReturnReal(v);
}

void StringOfChar(THostCall& c) {
  // The count is the second argument, the character code the first. The limit is tested before the
  // allocation, and a count of zero or less gives an empty string.
  int64_t n = c.Int(1);
  if (n > 64 * 1024 * 1024) Fail("Out of memory for strings and arrays.");
  c.ReturnStr(AnsiString(n > 0 ? static_cast<size_t>(n) : 0, static_cast<char>(c.Int(0))));
}

}  // namespace library

// Opcode rows still yield a null entry, which keeps the later entries lined up with their ids. A
// host row needs a function of exactly its name in the library namespace, or the table does not
// compile.
#define KV_PASCAL_LIBRARY_OPCODES(name, call, least, most, args, analyse, generate) nullptr,
#define KV_PASCAL_LIBRARY_HOST(name, heading) &library::name,
// The implementation of each row, by id (null for the inline rows).
constexpr TLibraryFunction kImplementations[] = {
    KV_PASCAL_STD_FUNCTIONS(KV_PASCAL_LIBRARY_OPCODES, KV_PASCAL_LIBRARY_HOST)};
#undef KV_PASCAL_LIBRARY_OPCODES
#undef KV_PASCAL_LIBRARY_HOST
static_assert(std::size(kImplementations) == kStdFunctionCount);

}  // namespace

// Null has two causes here: an unknown name, or a row that is compiled to opcodes.
TLibraryFunction FindLibraryFunction(const AnsiString& name) {
  const TStdFunctionInfo* row = FindStdFunction(name);
  return row ? kImplementations[static_cast<size_t>(row->id)] : nullptr;
}

}  // namespace kv::pascal
