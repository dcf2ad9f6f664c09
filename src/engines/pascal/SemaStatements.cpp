// Statements: assignments, procedure calls, the control structures and exception handling.
#include <fmt/format.h>

#include "engines/pascal/SemaAnalyser.h"

namespace kv::pascal {

// Checks statements by walking their tree, with Stmt calling itself for nested ones and passing
// the larger kinds to their own methods. Operands are typed by Expr first and then converted or
// tested, because Coerce and the ordinal checks need the type. loopDepth_ and exceptDepth_ count
// the enclosing loops and except parts, so a branch that raises one must lower it again. The
// read-only flag on a symbol guards the control variable of a running for loop, and
// RequireWritable enforces it on assignments.
void TAnalyser::Stmt(TStmt& stmt) {
  switch (stmt.kind) {
    case TStmtKind::Empty: return;
    case TStmtKind::Assign: Assign(stmt); return;
    case TStmtKind::Call: ProcedureCall(stmt); return;
    case TStmtKind::Compound:
      for (auto& inner : stmt.body) Stmt(*inner);
      return;
    case TStmtKind::If:
      RequireBoolean(stmt.value);
      Stmt(*stmt.body[0]);
      if (!stmt.other.empty()) Stmt(*stmt.other[0]);
      return;
    case TStmtKind::Case: Case(stmt); return;
    case TStmtKind::For: For(stmt); return;
    case TStmtKind::While:
      RequireBoolean(stmt.value);
      // The condition is checked outside the raised depth, here as in repeat, where it follows the
      // body.
      ++loopDepth_;
      Stmt(*stmt.body[0]);
      --loopDepth_;
      return;
    case TStmtKind::Repeat:
      ++loopDepth_;
      for (auto& inner : stmt.body) Stmt(*inner);
      --loopDepth_;
      RequireBoolean(stmt.value);
      return;
    case TStmtKind::TryExcept:
    case TStmtKind::TryFinally:
      for (auto& inner : stmt.body) Stmt(*inner);
      // Raised only for the handlers, not for the protected statements before them. It is a
      // counter because except parts can nest.
      if (stmt.kind == TStmtKind::TryExcept) ++exceptDepth_;
      for (auto& inner : stmt.other) Stmt(*inner);
      if (stmt.kind == TStmtKind::TryExcept) --exceptDepth_;
      return;
    case TStmtKind::Raise:
      if (exceptDepth_ == 0)
        Fail(stmt.line, stmt.col, "'raise' is allowed only inside an except part.");
      return;
  }
}

void TAnalyser::Assign(TStmt& stmt) {
  TExpr& target = *stmt.target;
  // Inside a function, its own name on the left is its result.
  TSymbol* symbol = target.kind == TExprKind::Name ? Lookup(target.key) : nullptr;
  if (symbol && symbol->kind == TSymKind::Routine) {
    TRoutineSym* function = symbol->routine;
    // A procedure has no result variable. A nested routine may set the result of a function around
    // it, which is why the whole chain of parents is searched.
    if (!function->resultVar || !IsEnclosing(function))
      Fail(target, fmt::format("Cannot assign to '{}'.", target.text));
    // Expr is skipped on this path, so the symbol and type that RequireWritable and Coerce read
    // are set by hand.
    target.symbol = function->resultVar;
    target.type = function->result;
  } else {
    Expr(target);
  }
  RequireWritable(target);
  Expr(*stmt.value);
  Coerce(stmt.value, target.type);
}

// A name alone is a call without parentheses; anything but a call is not a statement.
void TAnalyser::ProcedureCall(TStmt& stmt) {
  TExpr& call = *stmt.target;
  if (call.kind == TExprKind::Name) {
    TSymbol* symbol = Lookup(call.key);
    if (!symbol) Fail(call, fmt::format("Undeclared identifier: '{}'.", call.text));
    if (symbol->kind != TSymKind::Routine && symbol->kind != TSymKind::Builtin)
      Fail(call, "Statement expected, but expression found.");
    // The node becomes a call in place, as Name does for values, but here Call is told that the
    // call stands as a statement.
    auto callee = std::make_unique<TExpr>(TExprKind::Name, call.line, call.col);
    callee->text = call.text;
    callee->key = call.key;
    callee->symbol = symbol;
    call.kind = TExprKind::Call;
    call.base = std::move(callee);
  }
  if (call.kind != TExprKind::Call) Fail(call, "Statement expected, but expression found.");
  Call(call, true);
}

// Labels are constants of the selector's type; no value may appear under two labels.
void TAnalyser::Case(TStmt& stmt) {
  Expr(*stmt.value);
  const TType* type = stmt.value->type;
  if (!IsOrdinal(type)) Fail(*stmt.value, "Ordinal type required.");
  // Holds the label ranges of all arms so far, with a single value kept as low..low.
  std::vector<std::pair<int64_t, int64_t>> seen;
  for (auto& arm : stmt.arms) {
    for (auto& label : arm.labels) {
      int64_t low = ConstOf(*label.low).i;
      if (!IsOrdinal(label.low->type) || !SameOrdinalFamily(type, label.low->type))
        Incompatible(*label.low, type, label.low->type);
      int64_t high = low;
      if (label.high) {
        high = ConstOf(*label.high).i;
        if (!SameOrdinalFamily(type, label.high->type))
          Incompatible(*label.high, type, label.high->type);
        if (high < low) Fail(*label.high, "Low bound exceeds high bound.");
      }
      for (auto& [seenLow, seenHigh] : seen)
        if (low <= seenHigh && seenLow <= high) Fail(*label.low, "Duplicate case label.");
      seen.emplace_back(low, high);
    }
    Stmt(*arm.stmt);
  }
  for (auto& inner : stmt.other) Stmt(*inner);
}

// The control variable is a simple ordinal variable of this routine or a global; the body
// cannot assign it.
void TAnalyser::For(TStmt& stmt) {
  Expr(*stmt.target);
  TExpr& control = *stmt.target;
  if (control.kind != TExprKind::Name || !control.symbol || control.symbol->kind != TSymKind::Var ||
      control.symbol->byRef || !IsOrdinal(control.type))
    Fail(control, "For loop control variable must be a simple ordinal variable.");
  if (control.symbol->readOnly) Fail(control, "Cannot assign to a read-only value.");
  // A routine at level 2 may use its own variables or those at level 0, but not the locals of the
  // level 1 routine around it.
  if (control.symbol->level != routine_->level && control.symbol->level != 0)
    Fail(control, "For loop control variable must be a local or global variable.");
  Expr(*stmt.value);
  Coerce(stmt.value, control.type);
  Expr(*stmt.limit);
  Coerce(stmt.limit, control.type);
  // Set after both bounds are typed and held during the body, so an assignment there fails, as
  // does an inner for over the same variable.
  control.symbol->readOnly = true;
  ++loopDepth_;
  Stmt(*stmt.body[0]);
  --loopDepth_;
  // Clearing the flag restores the earlier state, since a variable that was already read-only was
  // refused above.
  control.symbol->readOnly = false;
}

// Follows parent links outwards from the current routine, which itself counts as enclosing; the
// walk ends at a null parent.
bool TAnalyser::IsEnclosing(const TRoutineSym* function) const {
  for (const TRoutineSym* routine = routine_; routine; routine = routine->parent)
    if (routine == function) return true;
  return false;
}

}  // namespace kv::pascal
