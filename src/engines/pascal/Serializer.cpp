/*
 * Turns a compiled module or its debug information into a byte string and back. TWriter collects
 * the payload and puts the header in front at the end; TReader checks the header first and then
 * hands out values in the order they were written. No field carries a tag, so each write function
 * and its read function must list the same fields in the same order and change together. Whatever
 * the reader refuses ends in EBadBytecode.
 */
#include "engines/pascal/Serializer.h"

#include <cmath>
#include <cstring>

namespace kv::pascal {
namespace {

constexpr uint16_t kVersion = 2;  // 2: Double values held as Doubles
// Magic, version, payload length and hash: 18 bytes, which must match what Finish writes.
constexpr size_t kHeaderSize = 4 + 2 + 4 + 8;

uint64_t Fnv1a(const char* data, size_t size) {
  uint64_t h = 14695981039346656037ULL;
  for (size_t i = 0; i < size; ++i) {
    // The cast keeps bytes from 0x80 up from being sign-extended, which would alter the upper bits
    // of the hash where char is signed.
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ULL;
  }
  return h;
}

[[noreturn]] void Damaged(const char* what) {
  throw EBadBytecode(std::string("Bytecode is damaged: ") + what + ".");
}

// out_ holds the payload alone; the header can only be made in Finish, when length and hash are
// known.
class TWriter {
 public:
  void U8(uint8_t v) { out_ += static_cast<char>(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void I32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
  void U64(uint64_t v) { Le(v, 8); }
  void I64(int64_t v) { Le(static_cast<uint64_t>(v), 8); }
  void Count(size_t n) { U32(static_cast<uint32_t>(n)); }
  void Str(const AnsiString& s) {
    Count(s.size());
    out_ += s;
  }
  // Stores sign, mantissa and exponent separately, independent of how the platform lays out long
  // double. frexp gives a mantissa from 0.5 up to but not including 1, which times 2^64 fits a
  // u64: 1.0 is 0.5 * 2^1 and is written as 2^63 with exponent 1.
  void Real(long double v) {
    // signbit instead of a comparison with 0 keeps the sign of negative zero.
    U8(std::signbit(v) ? 1 : 0);
    int e = 0;
    long double m = std::frexp(std::fabs(v), &e);
    U64(static_cast<uint64_t>(std::ldexp(m, 64)));
    I32(e);
  }
  std::string Finish(const char* magic) {
    std::string head(magic, 4);
    // A second writer encodes the header fields, so they get the same byte order as the payload.
    TWriter h;
    h.U16(kVersion);
    h.U32(static_cast<uint32_t>(out_.size()));
    h.U64(Fnv1a(out_.data(), out_.size()));
    return head + h.out_ + out_;
  }

 private:
  // Shifting out the low byte first makes the result independent of the host's byte order: 0x1234
  // in two bytes becomes 34 12.
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  std::string out_;
};

// Keeps a reference to the bytes, so the string must outlive the reader. pos_ never passes the end
// of the data, which keeps the unsigned subtractions in Need and Count from wrapping.
class TReader {
 public:
  TReader(const std::string& bytes, const char* magic) : bytes_(bytes) {
    // The size test comes first: it guarantees the four bytes memcmp reads and keeps the length
    // subtraction below from wrapping.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), magic, 4) != 0)
      Damaged("unknown header");
    pos_ = 4;
    if (U16() != kVersion) Damaged("unknown format version");
    uint32_t size = U32();
    uint64_t hash = U64();
    // Must precede the hash, which runs over size bytes and would otherwise read past the end.
    if (size != bytes.size() - kHeaderSize) Damaged("wrong length");
    if (hash != Fnv1a(bytes.data() + kHeaderSize, size)) Damaged("checksum mismatch");
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Le(4))); }
  uint64_t U64() { return Le(8); }
  int64_t I64() { return static_cast<int64_t>(Le(8)); }
  // An element count, at most what the rest could hold at `minSize` bytes per element.
  size_t Count(size_t minSize) {
    uint32_t n = U32();
    // Stops a damaged count before a table is resized to it. With 20 bytes left and 8 per element,
    // 2 is the highest count accepted. Dividing the rest avoids a product that could overflow.
    if (minSize > 0 && n > (bytes_.size() - pos_) / minSize) Damaged("count beyond the data");
    return n;
  }
  AnsiString Str() {
    size_t n = Count(1);
    // Count(1) has already checked that n bytes are there.
    AnsiString s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  long double Real() {
    uint8_t sign = U8();
    uint64_t m = U64();
    int32_t e = I32();
    // The exponent limits leave room for every Extended value and keep e - 64 from overflowing.
    if (sign > 1 || e < -20000 || e > 20000) Damaged("bad real constant");
    // Undoes the scaling of the writer: 2^63 with exponent 1 gives 2^63 * 2^-63 = 1.0.
    long double v = std::ldexp(static_cast<long double>(m), e - 64);
    return sign ? -v : v;
  }
  template <typename E>
  E Enum(uint8_t count) {
    uint8_t v = U8();
    if (v >= count) Damaged("bad enumeration value");
    return static_cast<E>(v);
  }
  void End() const {
    if (pos_ != bytes_.size()) Damaged("unexpected data at the end");
  }

 private:
  void Need(size_t n) const {
    if (bytes_.size() - pos_ < n) Damaged("unexpected end of data");
  }
  uint64_t Le(int n) {
    Need(static_cast<size_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= uint64_t{static_cast<unsigned char>(bytes_[pos_++])} << (8 * i);
    return v;
  }
  const std::string& bytes_;
  size_t pos_ = 0;
};

// These two counts rely on Nil and Str being the last enumerators; a value added after them would
// be rejected on reading.
constexpr uint8_t kBaseTypeCount = static_cast<uint8_t>(TBaseType::Nil) + 1;
constexpr uint8_t kValueKindCount = static_cast<uint8_t>(TValueKind::Str) + 1;

}  // namespace

std::string WriteModule(const TModule& m) {
  TWriter w;
  w.Count(m.ints.size());
  for (int64_t v : m.ints) w.I64(v);
  w.Count(m.reals.size());
  for (long double v : m.reals) w.Real(v);
  w.Count(m.strings.size());
  for (const AnsiString& s : m.strings) w.Str(s);
  w.Count(m.layouts.size());
  for (const TLayout& l : m.layouts) {
    w.U8(l.isArray ? 1 : 0);
    w.U32(l.count);
    w.Count(l.kinds.size());
    // kinds and sub run in parallel, so one count serves both and sub needs an entry for each
    // kind.
    for (size_t i = 0; i < l.kinds.size(); ++i) {
      w.U8(static_cast<uint8_t>(l.kinds[i]));
      w.I32(l.sub[i]);
    }
  }
  w.Count(m.natives.size());
  for (const TNativeDecl& n : m.natives) {
    w.Str(n.name);
    w.Count(n.params.size());
    for (TValueKind k : n.params) w.U8(static_cast<uint8_t>(k));
    w.U8(static_cast<uint8_t>(n.result));
  }
  w.Count(m.routines.size());
  for (const TRoutine& r : m.routines) {
    w.U16(r.regCount);
    w.U16(r.paramCount);
    w.U8(r.level);
    w.Count(r.kinds.size());
    for (TSlotKind k : r.kinds) w.U8(static_cast<uint8_t>(k));
    w.Count(r.blocks.size());
    for (const auto& [reg, layout] : r.blocks) {
      w.U16(reg);
      w.I32(layout);
    }
    w.Count(r.code.size());
    for (const TInstr& in : r.code) {
      w.U8(static_cast<uint8_t>(in.op));
      w.U8(in.x);
      w.U16(in.a);
      w.U16(in.b);
      w.U16(in.c);
    }
  }
  w.Count(m.globals.size());
  for (const TGlobalDecl& g : m.globals) {
    w.U8(static_cast<uint8_t>(g.base));
    w.U16(g.reg);
    w.U8(g.listed ? 1 : 0);
  }
  return w.Finish("KVPB");
}

// The number given to Count for each table is the smallest size one element can take in the
// payload, with strings and inner tables empty. It has to follow changes of the element's layout:
// if too large, it would refuse valid data.
TModule ReadModule(const std::string& bytes) {
  TReader r(bytes, "KVPB");
  TModule m;
  m.ints.resize(r.Count(8));
  for (int64_t& v : m.ints) v = r.I64();
  // 13 is the sign byte, 8 bytes of mantissa and 4 of exponent.
  m.reals.resize(r.Count(13));
  for (long double& v : m.reals) v = r.Real();
  m.strings.resize(r.Count(4));
  for (AnsiString& s : m.strings) s = r.Str();
  m.layouts.resize(r.Count(9));
  for (TLayout& l : m.layouts) {
    l.isArray = r.Enum<uint8_t>(2) != 0;
    l.count = r.U32();
    size_t n = r.Count(5);
    for (size_t i = 0; i < n; ++i) {
      l.kinds.push_back(r.Enum<TSlotKind>(kSlotKindCount));
      l.sub.push_back(r.I32());
    }
  }
  m.natives.resize(r.Count(9));
  for (TNativeDecl& n : m.natives) {
    n.name = r.Str();
    size_t count = r.Count(1);
    for (size_t i = 0; i < count; ++i) n.params.push_back(r.Enum<TValueKind>(kValueKindCount));
    n.result = r.Enum<TValueKind>(kValueKindCount);
  }
  // 17 is 2 + 2 + 1 for the fixed fields and 4 for each of the three inner counts.
  m.routines.resize(r.Count(17));
  for (TRoutine& x : m.routines) {
    x.regCount = r.U16();
    x.paramCount = r.U16();
    x.level = r.U8();
    size_t kinds = r.Count(1);
    for (size_t i = 0; i < kinds; ++i) x.kinds.push_back(r.Enum<TSlotKind>(kSlotKindCount));
    size_t blocks = r.Count(6);
    for (size_t i = 0; i < blocks; ++i) {
      // Read in a statement of its own because the order in which function arguments are evaluated
      // is unspecified, and the register must be taken before the layout.
      uint16_t reg = r.U16();
      x.blocks.emplace_back(reg, r.I32());
    }
    x.code.resize(r.Count(8));
    for (TInstr& in : x.code) {
      in.op = r.Enum<TOpcode>(static_cast<uint8_t>(kOpcodeCount));
      in.x = r.U8();
      in.a = r.U16();
      in.b = r.U16();
      in.c = r.U16();
    }
  }
  m.globals.resize(r.Count(4));
  for (TGlobalDecl& g : m.globals) {
    g.base = r.Enum<TBaseType>(kBaseTypeCount);
    g.reg = r.U16();
    g.listed = r.Enum<uint8_t>(2) != 0;
  }
  // Leftover bytes mean that reader and data disagree about the layout, even though the hash
  // matched.
  r.End();
  return m;
}

std::string WriteDebugInfo(const TDebugInfo& d) {
  TWriter w;
  w.Count(d.routineNames.size());
  for (const AnsiString& s : d.routineNames) w.Str(s);
  w.Count(d.lines.size());
  for (const auto& lines : d.lines) {
    w.Count(lines.size());
    for (int32_t l : lines) w.I32(l);
  }
  w.Count(d.globalNames.size());
  for (const AnsiString& s : d.globalNames) w.Str(s);
  return w.Finish("KVPD");
}

TDebugInfo ReadDebugInfo(const std::string& bytes) {
  TReader r(bytes, "KVPD");
  TDebugInfo d;
  d.routineNames.resize(r.Count(4));
  for (AnsiString& s : d.routineNames) s = r.Str();
  d.lines.resize(r.Count(4));
  for (auto& lines : d.lines) {
    // Each inner list has its own count, so an empty one still takes the 4 bytes the outer Count
    // assumes.
    lines.resize(r.Count(4));
    for (int32_t& l : lines) l = r.I32();
  }
  d.globalNames.resize(r.Count(4));
  for (AnsiString& s : d.globalNames) s = r.Str();
  r.End();
  return d;
}

}  // namespace kv::pascal
