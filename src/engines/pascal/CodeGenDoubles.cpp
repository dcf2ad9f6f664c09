// Real arithmetic in Double. The analyser types every real operation Extended; an expression
// whose operands are all Doubles, integers or constants a Double holds exactly, and whose value
// goes into a Double (or is compared), is computed in Double instead: each operation rounded to
// Double, as 64-bit code computes it. Such code never touches an 80-bit value. An Extended or
// Single operand anywhere, or a constant that only an Extended holds (0.1), keeps the whole
// expression in Extended.
#include <cmath>

#include "engines/pascal/CodeGenerator.h"

namespace kv::pascal {
namespace {

using TKind = TConstValue::TKind;

long double ConstantOf(const TExpr& expr) {
  return expr.value.kind == TKind::Real ? expr.value.r : static_cast<long double>(expr.value.i);
}

bool IsArithmetic(TOp op) {
  return op == TOp::Add || op == TOp::Sub || op == TOp::Mul || op == TOp::RDiv;
}

}  // namespace

bool TCodeGenerator::InDouble(const TExpr& expr) {
  if (expr.isConst) {
    if (expr.value.kind != TKind::Real && expr.value.kind != TKind::Int) return false;
    long double value = ConstantOf(expr);
    double d = static_cast<double>(value);
    return std::isfinite(d) && static_cast<long double>(d) == value;
  }
  switch (expr.kind) {
    case TExprKind::Convert: return expr.conv == TConv::FromDouble || expr.conv == TConv::IntToReal;
    case TExprKind::Unary:
      return (expr.op == TOp::Neg || expr.op == TOp::Pos) && IsReal(expr.type) &&
             InDouble(*expr.args[0]);
    case TExprKind::Binary:
      return IsReal(expr.type) && IsArithmetic(expr.op) && InDouble(*expr.args[0]) &&
             InDouble(*expr.args[1]);
    default: return false;
  }
}

TRegValue TCodeGenerator::DoubleValue(TExpr& expr, int dst) {
  if (expr.isConst) {
    int result = ResultRegister(dst);
    Emit(TOpcode::LDFD, result, RealConst(ConstantOf(expr)));
    return {result, false};
  }
  // A result without a destination goes into the operand's temporary, when it has one (as
  // Binary does it for Extended).
  const int mark = top_;
  auto target = [&](const TRegValue& operand) {
    if (dst >= 0) return dst;
    return operand.reg >= mark ? operand.reg : Alloc();
  };
  if (expr.kind == TExprKind::Convert) {
    if (expr.conv == TConv::FromDouble) return Value(*expr.base, dst);
    TRegValue value = Value(*expr.base);
    int result = target(value);
    Emit(TOpcode::I2D, result, value.reg);
    return {result, false};
  }
  if (expr.kind == TExprKind::Unary) {
    TRegValue value = DoubleValue(*expr.args[0]);
    int result = target(value);
    if (expr.op == TOp::Neg)
      Emit(TOpcode::NEGD, result, value.reg);
    else if (result != value.reg)
      Emit(TOpcode::MOV, result, value.reg);
    return {result, false};
  }
  TExpr& lhs = *expr.args[0];
  TExpr& rhs = *expr.args[1];
  // A constant operand is read from the table: "x * 0.5", "1.0 + x" (the operands swapped
  // where the order does not matter), "1 - x".
  if (rhs.isConst || (lhs.isConst && expr.op != TOp::RDiv)) {
    const bool constRight = rhs.isConst;
    TExpr& operand = constRight ? lhs : rhs;
    // An integer with a constant, "i + 0.5", "i - 1.5", "2.5 * i", in one instruction (x - c
    // is x + (-c) exactly).
    if (operand.kind == TExprKind::Convert && operand.conv == TConv::IntToReal &&
        (expr.op == TOp::Add || expr.op == TOp::Mul || (expr.op == TOp::Sub && constRight))) {
      long double c = ConstantOf(constRight ? rhs : lhs);
      TRegValue value = Value(*operand.base);
      int result = target(value);
      Emit(expr.op == TOp::Mul ? TOpcode::MULIDK : TOpcode::ADDIDK, result, value.reg,
           RealConst(expr.op == TOp::Sub ? -c : c));
      return {result, false};
    }
    const int k = RealConst(ConstantOf(constRight ? rhs : lhs));
    TRegValue value = DoubleValue(operand);
    int result = target(value);
    TOpcode op = expr.op == TOp::Add   ? TOpcode::ADDDK
                 : expr.op == TOp::Mul ? TOpcode::MULDK
                 : expr.op == TOp::Sub ? (constRight ? TOpcode::SUBDK : TOpcode::RSUBDK)
                                       : TOpcode::DIVDK;
    Emit(op, result, value.reg, k);
    return {result, false};
  }
  TRegValue left = DoubleValue(lhs);
  TRegValue right = DoubleValue(rhs);
  int result = target(left);
  TOpcode op = expr.op == TOp::Add   ? TOpcode::ADDD
               : expr.op == TOp::Sub ? TOpcode::SUBD
               : expr.op == TOp::Mul ? TOpcode::MULD
                                     : TOpcode::DIVD;
  Emit(op, result, left.reg, right.reg);
  return {result, false};
}

bool TCodeGenerator::DoubleComparison(const TExpr& expr) {
  if (expr.kind != TExprKind::Binary || expr.isConst) return false;
  if (expr.op != TOp::Eq && expr.op != TOp::Ne && expr.op != TOp::Lt && expr.op != TOp::Le &&
      expr.op != TOp::Gt && expr.op != TOp::Ge)
    return false;
  const TExpr& lhs = *expr.args[0];
  const TExpr& rhs = *expr.args[1];
  return IsReal(lhs.type) && IsReal(rhs.type) && InDouble(lhs) && InDouble(rhs);
}

void TCodeGenerator::IntoStored(TExpr& expr, int dst, const TType* type) {
  if (type->base == TBaseType::Double && InDouble(expr)) {
    TRegValue value = DoubleValue(expr, dst);
    if (value.reg != dst) Emit(TOpcode::MOV, dst, value.reg);
    return;
  }
  Into(expr, dst);
  StoreConvert(dst, expr, type);
}

}  // namespace kv::pascal
