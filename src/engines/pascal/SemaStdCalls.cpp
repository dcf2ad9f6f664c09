// Calls of the inline standard functions: the checks every row of the table states (procedure or
// function, how many arguments, the rule of each argument), then the row's own analyser routine
// for the result type and the folding of constant arguments.
#include <iterator>

#include <fmt/format.h>

#include "engines/pascal/SemaAnalyser.h"

namespace kv::pascal {

using TKind = TConstValue::TKind;

// The id must name an inline row: host rows have a null entry in kAnalyse, and calling through it
// is undefined. Arguments are checked before the row's routine runs, because most routines read
// the types that this check leaves on the arguments.
void TAnalyser::StdCall(TExpr& call, TStdFunction id, bool statement) {
  using TAnalyse = void (TAnalyser::*)(TExpr&, TStdFunction);
#define KV_PASCAL_SEMA_OPCODES(name, call, least, most, args, analyse, generate) \
  &TAnalyser::Std##analyse,
#define KV_PASCAL_SEMA_HOST(name, heading) nullptr,
  static constexpr TAnalyse kAnalyse[] = {
      KV_PASCAL_STD_FUNCTIONS(KV_PASCAL_SEMA_OPCODES, KV_PASCAL_SEMA_HOST)};
#undef KV_PASCAL_SEMA_OPCODES
#undef KV_PASCAL_SEMA_HOST
  // The table is indexed by id, so it needs exactly one entry per row, host rows included.
  static_assert(std::size(kAnalyse) == kStdFunctionCount);

  const TStdFunctionInfo& row = StdFunctionInfo(id);
  call.symbol = call.base->symbol;
  // Only a procedure used as a value is refused here; a function standing as a statement passes,
  // and its value goes unused.
  if (row.call == TStdCall::Procedure && !statement)
    Fail(call, fmt::format("'{}' is a procedure; it has no value.", call.base->text));
  size_t most = row.most;
  // With the limit at 0 in a routine without a result, StdExit can rely on routine_->result being
  // set whenever an argument is present.
  if (id == TStdFunction::Exit && !routine_->result) most = 0;  // a value only leaves a function
  ArgCount(call, row.least, most);
  // The count is checked first so that i stays within the rules the row states for its arguments.
  for (size_t i = 0; i < call.args.size(); ++i) StdArgument(call, i, row.args[i]);
  // Default for rows whose analyser sets no type, such as Inc with StdNothing; the other routines
  // overwrite it.
  call.type = types_.Integer;
  (this->*kAnalyse[static_cast<size_t>(id)])(call, id);
}

// Analyses one argument and applies its rule. The Var rules also demand a writable expression,
// since those procedures change their argument in place.
void TAnalyser::StdArgument(TExpr& call, size_t index, TStdArg rule) {
  // A reference to the owning slot, not to the node, because Coerce may put a conversion node in
  // its place.
  std::unique_ptr<TExpr>& argument = call.args[index];
  // Has to come before Expr: an Unchecked argument may be a type name or an array constructor,
  // which the row's own routine examines itself.
  if (rule == TStdArg::Unchecked) return;
  Expr(*argument);
  const TType* type = argument->type;
  switch (rule) {
    case TStdArg::Unchecked:
    case TStdArg::Any: return;
    case TStdArg::Ordinal:
      if (!IsOrdinal(type)) Fail(*argument, "Ordinal type required.");
      return;
    case TStdArg::Integer:
      if (!IsInteger(type)) Incompatible(*argument, types_.Integer, type);
      return;
    case TStdArg::Numeric:
      if (!IsNumeric(type)) Fail(*argument, "Numeric value required.");
      return;
    case TStdArg::String: Coerce(argument, types_.String); return;
    case TStdArg::VarOrdinal:
      if (!IsOrdinal(type)) Fail(*argument, "Ordinal type required.");
      RequireWritable(*argument);
      return;
    case TStdArg::VarString:
      RequireWritable(*argument);
      if (type->base != TBaseType::String) Fail(*argument, "String variable required.");
      return;
    case TStdArg::VarStringOrArray:
      RequireWritable(*argument);
      if (type->base != TBaseType::String && type->base != TBaseType::DynArray)
        Fail(*argument, "String or dynamic array variable required.");
      return;
    case TStdArg::VarSet:
      RequireWritable(*argument);
      if (type->base != TBaseType::Set) Fail(*argument, "Set variable required.");
      return;
  }
}

void TAnalyser::StdNothing(TExpr&, TStdFunction) {}

// Int64 keeps its width and every other ordinal gives Integer. Constant ordinals are held in
// value.i whatever their type, so Ord('A') folds to 65.
void TAnalyser::StdOrd(TExpr& call, TStdFunction) {
  const TExpr& value = *call.args[0];
  call.type = value.type->base == TBaseType::Int64 ? types_.Int64 : types_.Integer;
  if (value.isConst) SetConst(call, call.type, value.value.i);
}

void TAnalyser::StdChr(TExpr& call, TStdFunction) {
  const TExpr& code = *call.args[0];
  call.type = types_.Char;
  // Folding keeps the low eight bits of the code: Chr(321) becomes the character 65.
  if (code.isConst) SetConst(call, types_.Char, static_cast<uint8_t>(code.value.i));
}

void TAnalyser::StdSuccPred(TExpr& call, TStdFunction id) {
  const TExpr& value = *call.args[0];
  call.type = value.type;
  if (value.isConst) SetConst(call, call.type, value.value.i + (id == TStdFunction::Succ ? 1 : -1));
}

void TAnalyser::StdOdd(TExpr& call, TStdFunction) {
  const TExpr& value = *call.args[0];
  call.type = types_.Boolean;
  // The lowest bit also gives the right answer for negative numbers: -3 & 1 is 1.
  if (value.isConst) SetConst(call, call.type, value.value.i & 1);
}

// Low and High take a type name or a value: bounds of ordinals and static arrays are constants,
// High of a string or dynamic array is computed at run time.
void TAnalyser::StdLowHigh(TExpr& call, TStdFunction id) {
  TExpr& argument = *call.args[0];
  const bool low = id == TStdFunction::Low;
  const TType* type = nullptr;
  // A name is looked up as a type first and, if it is one, never goes through Expr. argument.type
  // then stays null, which is how a type name is told from a value further down.
  if (argument.kind == TExprKind::Name) {
    TSymbol* symbol = Lookup(argument.key);
    if (symbol && symbol->kind == TSymKind::Type) type = symbol->type;
  }
  if (!type) {
    Expr(argument);
    type = argument.type;
  }
  if (type->base == TBaseType::DynArray || type->base == TBaseType::OpenArray ||
      type->base == TBaseType::String) {
    // A type name such as String has no length to measure, so these types need an actual value.
    if (!argument.type) Fail(call, "Variable required.");
    call.type = types_.Integer;
    // Strings count from 1 and arrays of this group from 0, so Low is a constant even though the
    // length is not.
    if (low) SetConst(call, types_.Integer, type->base == TBaseType::String ? 1 : 0);
    return;
  }
  if (type->base == TBaseType::StaticArray) {
    // The result has the index type, not Integer: for array['a'..'c'] of Integer, Low is the
    // character 'a' and High is 'c'.
    SetConst(call, type->index, low ? type->low : type->high);
    return;
  }
  if (IsOrdinal(type)) {
    SetConst(call, type, low ? type->low : type->high);
    return;
  }
  Fail(call, "Ordinal or array type required.");
}

void TAnalyser::StdLength(TExpr& call, TStdFunction) {
  std::unique_ptr<TExpr>& argument = call.args[0];
  const TType* type = argument->type;
  // The argument becomes a one-character string. Convert folds constants, so for Length('x') the
  // test at the end sees a string constant and yields 1.
  if (type->base == TBaseType::Char)
    Convert(argument, TConv::CharToStr, types_.String);
  else if (type->base == TBaseType::StaticArray)
    SetConst(call, types_.Integer, type->high - type->low + 1);
  else if (type->base != TBaseType::String && type->base != TBaseType::DynArray &&
           type->base != TBaseType::OpenArray)
    Fail(*argument, "String or array required.");
  // Reads the argument through its slot again, so it sees the node Convert may have put there.
  if (argument->isConst && argument->value.kind == TKind::Str)
    SetConst(call, types_.Integer, static_cast<int64_t>(argument->value.s.size()));
}

void TAnalyser::StdStringValue(TExpr& call, TStdFunction) { call.type = types_.String; }

// Cardinal widens to Int64 because its upper half does not fit Integer, the same choice IntResult
// makes for two operands. Real arguments are brought to Extended first.
void TAnalyser::StdAbsSqr(TExpr& call, TStdFunction) {
  const TType* type = call.args[0]->type;
  if (IsInteger(type))
    call.type = type->base == TBaseType::Int64 || type->base == TBaseType::Cardinal
                    ? types_.Int64
                    : types_.Integer;
  else {
    ToReal(call.args[0]);
    call.type = types_.Extended;
  }
}

void TAnalyser::StdTrunc(TExpr& call, TStdFunction) {
  // Integers are converted too, so the argument reaches the next stage as a real whatever was
  // written.
  ToReal(call.args[0]);
  call.type = types_.Int64;
}

// The row's rule for both arguments is Any, so the numeric check is made here, on the pair. Two
// integers stay integers; one real among them turns both into Extended, so Min(1, 2.5) compares
// 1.0 with 2.5.
void TAnalyser::StdMinMax(TExpr& call, TStdFunction) {
  const TType* left = call.args[0]->type;
  const TType* right = call.args[1]->type;
  if (IsInteger(left) && IsInteger(right)) {
    call.type = IntResult(left, right);
  } else if (IsNumeric(left) && IsNumeric(right)) {
    ToReal(call.args[0]);
    ToReal(call.args[1]);
    call.type = types_.Extended;
  } else {
    Fail(call, "Numeric values required.");
  }
}

// Format(Text, [values]): the values must be written as an array constructor; each is passed
// with its kind.
void TAnalyser::StdFormat(TExpr& call, TStdFunction) {
  // The row leaves this argument Unchecked, so neither the constructor nor its elements have been
  // analysed yet; the loop below does it element by element.
  TExpr& values = *call.args[1];
  if (values.kind != TExprKind::SetCons)
    Fail(values, "An array constructor '[...]' of values is required.");
  for (auto& element : values.elements) {
    // The parser's set constructor node is reused for the array, and in it a filled high means a
    // range such as 1..5.
    if (element.high) Fail(*element.high, "Ranges are not allowed in an array constructor.");
    Expr(*element.low);
    const TType* type = element.low->type;
    if (!(IsOrdinal(type) || IsReal(type) || type->base == TBaseType::String))
      Fail(*element.low, fmt::format("Format cannot take a value of type '{}'.", type->name));
    // Reals are unified to Extended, while integers keep their own type.
    if (IsReal(type)) ToReal(element.low);
  }
  if (values.elements.size() > 255) Fail(values, "Too many values.");
  values.type = types_.Integer;
  call.type = types_.String;
}

void TAnalyser::StdPi(TExpr& call, TStdFunction) {
  SetConstReal(call, types_.Extended, 3.14159265358979323846264338327950288L);
}

void TAnalyser::StdInLoop(TExpr& call, TStdFunction) {
  // loopDepth_ is 0 when no loop encloses the statement, so Break and Continue have nothing to act
  // on.
  if (loopDepth_ == 0) Fail(call, fmt::format("'{}' outside a loop.", call.base->text));
}

void TAnalyser::StdExit(TExpr& call, TStdFunction) {
  if (call.args.size() == 1) {
    // The Unchecked rule skipped Expr, and Coerce needs the argument's type, so it is analysed
    // here first.
    Expr(*call.args[0]);
    Coerce(call.args[0], routine_->result);
  }
}

void TAnalyser::StdSetElement(TExpr& call, TStdFunction) {
  const TType* set = call.args[0]->type;
  const TType* element = call.args[1]->type;
  // The rules have already proved a set and an ordinal, which SameOrdinalFamily relies on. Only
  // the family is compared: an Integer variable is accepted for a set of 0..9, without a look at
  // its range.
  if (!SameOrdinalFamily(set->element, element)) Incompatible(*call.args[1], set->element, element);
}

}  // namespace kv::pascal
