// Calls: of declared routines and host functions (their arguments against the parameters) and
// type casts, which are written like calls of a type name.
#include <fmt/format.h>

#include "engines/pascal/SemaAnalyser.h"

namespace kv::pascal {

// Resolves the callee and branches on what it names: a type makes the call a cast, a builtin goes
// to StdCall, and a routine has its arguments checked here against its parameters. A symbol
// already stored in the callee is used without a new lookup.
void TAnalyser::Call(TExpr& call, bool statement) {
  TExpr& callee = *call.base;
  if (callee.kind != TExprKind::Name) Fail(call, "Routine name expected.");
  TSymbol* symbol = callee.symbol ? callee.symbol : Lookup(callee.key);
  if (!symbol) Fail(callee, fmt::format("Undeclared identifier: '{}'.", callee.text));
  callee.symbol = symbol;
  if (symbol->kind == TSymKind::Type) return Cast(call, symbol->type);
  if (symbol->kind == TSymKind::Builtin) return StdCall(call, symbol->builtin, statement);
  if (symbol->kind != TSymKind::Routine)
    Fail(callee, fmt::format("'{}' is not a routine.", callee.text));
  TRoutineSym& routine = *symbol->routine;
  call.symbol = symbol;
  // A native gets its index at its first call, not when it is declared. The first one called gets
  // 0; later calls find the index set and add nothing.
  if (routine.isNative && routine.native < 0) {
    routine.native = static_cast<int>(sema_.natives_.size());
    sema_.natives_.push_back({routine.name, &routine});
  }
  if (call.args.size() < routine.params.size()) Fail(call, "Not enough actual parameters.");
  if (call.args.size() > routine.params.size())
    Fail(*call.args[routine.params.size()], "Too many actual parameters.");
  for (size_t i = 0; i < routine.params.size(); ++i) {
    Argument(call.args[i], routine.params[i]);
    // A native takes and returns every real as an Extended value.
    if (routine.isNative && routine.params[i].mode != TParamMode::Var &&
        IsReal(routine.params[i].type))
      ToReal(call.args[i]);
  }
  if (!routine.result && !statement)
    Fail(call, fmt::format("'{}' is a procedure; it has no value.", routine.name));
  // A procedure call statement has no result, yet gets Integer so that call.type is not null.
  call.type = routine.result ? routine.result : types_.Integer;
  if (routine.isNative && IsReal(call.type)) call.type = types_.Extended;
}

void TAnalyser::Argument(std::unique_ptr<TExpr>& argument, const TParamInfo& param) {
  if (param.type->base == TBaseType::OpenArray) {
    if (argument->kind == TExprKind::SetCons && param.mode != TParamMode::Var) {
      // An array constructor: [a, b, c] for "array of T".
      for (auto& element : argument->elements) {
        if (element.high) Fail(*element.high, "Ranges are not allowed in an array constructor.");
        // Elements are converted one by one, so [1, 2] fits an array of Double. An empty [] skips
        // the loop and still takes the parameter's type.
        Expr(*element.low);
        Coerce(element.low, param.type->element);
      }
      argument->type = param.type;
      argument->isConst = false;
      return;
    }
    Expr(*argument);
    const TType* type = argument->type;
    // An existing array is passed without converting its elements, so the element types must be
    // the same: an array of Integer does not fit an array of Double.
    if ((type->base != TBaseType::StaticArray && type->base != TBaseType::DynArray &&
         type->base != TBaseType::OpenArray) ||
        !SameType(type->element, param.type->element))
      Incompatible(*argument, param.type, type);
    if (param.mode == TParamMode::Var) RequireWritable(*argument);
    return;
  }
  Expr(*argument);
  if (param.mode == TParamMode::Var) {
    // There is no Coerce for var, since the routine must write to the caller's variable and not to
    // a converted value. Besides identical types, two integer types with the same base pass.
    RequireWritable(*argument);
    const TType* type = argument->type;
    if (!SameType(type, param.type) &&
        !(IsInteger(type) && IsInteger(param.type) && type->base == param.type->base))
      Fail(*argument, fmt::format("Types of actual and formal var parameters must be identical "
                                  "('{}' and '{}').",
                                  type->name, param.type->name));
    return;
  }
  Coerce(argument, param.type);
}

void TAnalyser::Cast(TExpr& call, const TType* type) {
  if (call.args.size() != 1) Fail(call, "Type cast needs exactly one value.");
  Expr(*call.args[0]);
  const TType* from = call.args[0]->type;
  if (IsOrdinal(type) && IsOrdinal(from)) {
    auto value = std::move(call.args[0]);
    call.kind = TExprKind::Convert;
    call.conv = TConv::OrdCast;
    call.base = std::move(value);
    call.args.clear();
    call.type = type;
    if (call.base->isConst) SetConst(call, type, CutToType(call.base->value.i, type));
    return;
  }
  if (IsReal(type) && IsNumeric(from)) {
    auto value = std::move(call.args[0]);
    // Integers are widened first, so the conversion chosen below starts from a real value in both
    // cases.
    ToReal(value);
    call.kind = TExprKind::Convert;
    call.conv = type->base == TBaseType::Single   ? TConv::ToSingle
                : type->base == TBaseType::Double ? TConv::ToDouble
                                                  : TConv::Wrap;
    call.base = std::move(value);
    call.args.clear();
    call.type = type;
    call.isConst = false;
    return;
  }
  if (type->base == TBaseType::String && IsStringLike(from)) {
    auto value = std::move(call.args[0]);
    Coerce(value, type);
    // The local pointer owns the operand outside call.args, so overwriting call does not destroy
    // the source of the move. The cast leaves no node of its own.
    call = std::move(*value);
    return;
  }
  // A real cast to an ordinal type ends here, so Integer(2.5) is refused.
  Fail(call, fmt::format("Invalid type cast from '{}' to '{}'.", from->name, type->name));
}

void TAnalyser::ArgCount(TExpr& call, size_t least, size_t most) {
  if (call.args.size() < least) Fail(call, "Not enough actual parameters.");
  // The error points at the first surplus argument: with most = 2 and four arguments, that is
  // args[2], the third.
  if (call.args.size() > most) Fail(*call.args[most], "Too many actual parameters.");
}

}  // namespace kv::pascal
