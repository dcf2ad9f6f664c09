/*
 * Expands the standard function macro into one constant array and answers lookups by id or by name
 * from it. The array is built and checked at compile time, so a row out of step with its id stops
 * the build.
 */
#include "engines/pascal/StdFunctions.h"

#include "persist/Cp1251.h"

namespace kv::pascal {
namespace {

// Strips the parentheses around a row's rules, which keep their commas from splitting the macro
// argument.
#define KV_PASCAL_STD_UNPAREN(...) __VA_ARGS__

// The lambda confines the using enum, so names such as String and Integer stay out of the
// namespace.
constexpr auto kTable = [] {
  using enum TStdArg;
  return std::array<TStdFunctionInfo, kStdFunctionCount>{{
#define KV_PASCAL_STD_INFO_OPCODES(name, call, least, most, args, analyse, generate) \
  {#name, TStdFunction::name, TStdCall::call, least, most, {KV_PASCAL_STD_UNPAREN args}, nullptr},
#define KV_PASCAL_STD_INFO_HOST(name, heading) \
  {#name, TStdFunction::name, TStdCall::Host, 0, 0, {}, heading},
      KV_PASCAL_STD_FUNCTIONS(KV_PASCAL_STD_INFO_OPCODES, KV_PASCAL_STD_INFO_HOST)
#undef KV_PASCAL_STD_INFO_OPCODES
#undef KV_PASCAL_STD_INFO_HOST
  }};
}();

#undef KV_PASCAL_STD_UNPAREN

constexpr bool RowsAreConsistent() {
  for (size_t i = 0; i < kTable.size(); ++i) {
    const TStdFunctionInfo& row = kTable[i];
    // StdFunctionInfo indexes by id without searching, so this must hold.
    if (static_cast<size_t>(row.id) != i) return false;
    if (row.call == TStdCall::Host) continue;
    if (row.least > row.most || row.most > kMaxStdArgs) return false;
  }
  return true;
}
static_assert(RowsAreConsistent(), "ids follow the table; inline rows take at most kMaxStdArgs");

}  // namespace

std::span<const TStdFunctionInfo> StdFunctions() { return kTable; }

const TStdFunctionInfo& StdFunctionInfo(TStdFunction id) { return kTable[static_cast<size_t>(id)]; }

const TStdFunctionInfo* FindStdFunction(const AnsiString& name) {
  for (const TStdFunctionInfo& row : kTable)
    if (Cp1251::SameText(row.name, name)) return &row;
  return nullptr;
}

}  // namespace kv::pascal
