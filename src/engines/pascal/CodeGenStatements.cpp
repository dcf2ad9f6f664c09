// Statements: assignments, the control structures with their jumps, and try regions.
#include "engines/pascal/CodeGenerator.h"

namespace kv::pascal {

// Emits the code that leaves each open try region, from the innermost out to the one at index
// depth, for a jump that crosses them. With three regions open and a depth of 1, regions 2 and 1
// are left and region 0 stays. It describes one path out only: the statements generated next are
// still inside all the regions, so tries_ ends as it began.
void TCodeGenerator::LeaveTries(size_t depth) {
  std::vector<TTry> saved = tries_;
  for (size_t i = tries_.size(); i-- > depth;) {
    TTry region = saved[i];
    switch (region.part) {
      case TTryPart::ExceptBody: Emit(TOpcode::ENDTRY); break;
      case TTryPart::FinallyBody: {
        Emit(TOpcode::ENDTRY);
        Emit(TOpcode::PUSHOK);
        // While the finally statements are copied in here, the stack holds just the regions
        // outside this one plus this one as FinallyPart. A jump out of those statements then meets
        // the FinallyPart case and does not copy the same statements again without end.
        tries_.resize(i);
        tries_.push_back({TTryPart::FinallyPart, region.stmt});
        std::vector<TLoop> savedLoops = loops_;
        for (auto& x : region.stmt->other) Stmt(*x);
        loops_ = savedLoops;
        Emit(TOpcode::ENDFIN);
        tries_ = saved;
        break;
      }
      // The body is over in these parts, so no ENDTRY is due. Leaving needs a POPEXC, the same one
      // TryExcept emits at the normal end of its handler.
      case TTryPart::ExceptPart:
      case TTryPart::FinallyPart: Emit(TOpcode::POPEXC); break;
    }
  }
  tries_ = saved;
}

// The depth is the number of regions open at the destination, as a TLoop records it. The regions
// are left first, since nothing after the JMP runs on this path. The target is not known yet: the
// instruction's position goes into the list, and PatchAll fills it in later.
void TCodeGenerator::Jump(std::vector<int>& list, size_t depth) {
  LeaveTries(depth);
  list.push_back(Emit(TOpcode::JMP));
}

// Emits code that jumps when expr equals when and falls through otherwise, adding each jump to the
// list for the caller to patch. Not, and, or and comparisons become jumps directly, without a
// Boolean put into a register first.
void TCodeGenerator::CondJump(TExpr& expr, bool when, std::vector<int>& jumps) {
  if (expr.kind == TExprKind::Unary && expr.op == TOp::Not &&
      expr.type->base == TBaseType::Boolean) {
    // Only a Boolean not can be turned into the opposite jump; on an integer it flips bits.
    CondJump(*expr.args[0], !when, jumps);
    return;
  }
  if (expr.kind == TExprKind::Binary && expr.type->base == TBaseType::Boolean && !expr.isConst &&
      (expr.op == TOp::And || expr.op == TOp::Or)) {
    bool isAnd = expr.op == TOp::And;
    if (isAnd != when) {
      // (a and b) false -> jump if a false or b false; (a or b) true similarly.
      CondJump(*expr.args[0], when, jumps);
      CondJump(*expr.args[1], when, jumps);
    } else {
      // Here both operands must agree before the jump is taken: for "a and b" jumping on true, a
      // false a skips the test of b and lands just behind it. The skip list is local because its
      // target is known as soon as b's test is out.
      std::vector<int> skip;
      CondJump(*expr.args[0], !when, skip);
      CondJump(*expr.args[1], when, jumps);
      PatchAll(skip, Here());
    }
    return;
  }
  const bool ordinals = expr.kind == TExprKind::Binary && !expr.isConst &&
                        IsOrdinal(expr.args[0]->type) && IsOrdinal(expr.args[1]->type);
  // Reals are never NaN here (every operation that would make one fails), so the negation of
  // a comparison is the opposite comparison for them too.
  const bool reals = expr.kind == TExprKind::Binary && !expr.isConst &&
                     IsReal(expr.args[0]->type) && IsReal(expr.args[1]->type);
  if (ordinals || reals) {
    TOp op = expr.op;
    // "while i < 10" asks for a jump on false, so Lt becomes Ge and one JGE leaves the loop.
    if (!when) {
      switch (op) {
        case TOp::Eq: op = TOp::Ne; break;
        case TOp::Ne: op = TOp::Eq; break;
        case TOp::Lt: op = TOp::Ge; break;
        case TOp::Ge: op = TOp::Lt; break;
        case TOp::Gt: op = TOp::Le; break;
        case TOp::Le: op = TOp::Gt; break;
        default: op = TOp::None; break;
      }
    }
    // Asked of the expression itself, not of the negated op, as the choice depends on the
    // operands. It must agree with the way they are computed below: the D jumps go with
    // DoubleValue, the R jumps with Value.
    const bool doubles = reals && DoubleComparison(expr);
    TOpcode jop = TOpcode::NOP;
    switch (op) {
      case TOp::Eq: jop = doubles ? TOpcode::JEQD : reals ? TOpcode::JEQR : TOpcode::JEQ; break;
      case TOp::Ne: jop = doubles ? TOpcode::JNED : reals ? TOpcode::JNER : TOpcode::JNE; break;
      case TOp::Lt: jop = doubles ? TOpcode::JLTD : reals ? TOpcode::JLTR : TOpcode::JLT; break;
      case TOp::Ge: jop = doubles ? TOpcode::JGED : reals ? TOpcode::JGER : TOpcode::JGE; break;
      case TOp::Gt: jop = doubles ? TOpcode::JGTD : reals ? TOpcode::JGTR : TOpcode::JGT; break;
      case TOp::Le: jop = doubles ? TOpcode::JLED : reals ? TOpcode::JLER : TOpcode::JLE; break;
      default: break;
    }
    // An operator that is no comparison, such as xor on two ordinals, leaves jop at NOP and is
    // computed as a value below.
    if (jop != TOpcode::NOP) {
      int mark = top_;
      TRegValue left = doubles ? DoubleValue(*expr.args[0]) : Value(*expr.args[0]);
      TRegValue right = doubles ? DoubleValue(*expr.args[1]) : Value(*expr.args[1]);
      jumps.push_back(Emit(jop, left.reg, right.reg));
      // The jump has read both operands, so their registers are free on either path.
      top_ = mark;
      return;
    }
  }
  int mark = top_;
  TRegValue value = Value(expr);
  jumps.push_back(Emit(when ? TOpcode::JT : TOpcode::JF, value.reg));
  top_ = mark;
}

void TCodeGenerator::Stmt(TStmt& stmt) {
  int mark = top_;
  line_ = stmt.line;
  switch (stmt.kind) {
    case TStmtKind::Empty: break;
    case TStmtKind::Compound:
      for (auto& x : stmt.body) Stmt(*x);
      break;
    case TStmtKind::Assign:
      EmitLine();
      Assign(stmt);
      break;
    case TStmtKind::Call: {
      EmitLine();
      TRegValue value = Value(*stmt.target);
      // A function called as a statement leaves a result that nobody takes. If it is an owned
      // string, set or block it is freed here; a routine without a result has nothing to free.
      if (stmt.target->symbol && stmt.target->symbol->kind == TSymKind::Routine &&
          stmt.target->symbol->routine->result)
        Free(value, stmt.target->type);
      break;
    }
    case TStmtKind::If: {
      EmitLine();
      const int atCondition = lineMark_;
      std::vector<int> toElse;
      CondJump(*stmt.value, false, toElse);
      Stmt(*stmt.body[0]);
      if (stmt.other.empty()) {
        PatchAll(toElse, Here());
        // The end is reached from the then branch and straight from the condition, so the line
        // mark must suit both.
        lineMark_ = Merge(lineMark_, atCondition);
      } else {
        int jump = Emit(TOpcode::JMP);
        const int afterThen = lineMark_;
        PatchAll(toElse, Here());
        // The else branch is entered from the condition, so what the then branch did to the line
        // mark does not count here.
        lineMark_ = atCondition;
        Stmt(*stmt.other[0]);
        Patch(jump, Here());
        lineMark_ = Merge(lineMark_, afterThen);
      }
      break;
    }
    case TStmtKind::Case: Case(stmt); break;
    case TStmtKind::For: For(stmt); break;
    case TStmtKind::While: {
      int top = Here();
      lineMark_ = kNoLine;
      EmitLine();
      std::vector<int> exits;
      CondJump(*stmt.value, false, exits);
      // The number of open regions is stored with the loop, so that a jump out of a try inside the
      // body leaves those regions and not the ones around the loop.
      loops_.push_back({{}, {}, tries_.size()});
      Stmt(*stmt.body[0]);
      TLoop loop = std::move(loops_.back());
      loops_.pop_back();
      int jump = Emit(TOpcode::JMP);
      Patch(jump, top);
      PatchAll(exits, Here());
      PatchAll(loop.breaks, Here());
      // A continue goes back to the condition, which is computed again for each round; a break
      // lands behind the backward jump.
      PatchAll(loop.continues, top);
      lineMark_ = kNoLine;
      break;
    }
    case TStmtKind::Repeat: {
      int top = Here();
      lineMark_ = kNoLine;
      loops_.push_back({{}, {}, tries_.size()});
      for (auto& x : stmt.body) Stmt(*x);
      TLoop loop = std::move(loops_.back());
      loops_.pop_back();
      int cond = Here();
      line_ = stmt.endLine;
      lineMark_ = kNoLine;  // continue jumps arrive here
      EmitLine();
      std::vector<int> back;
      // Repeat goes round again while the condition is false and falls out of the loop when it is
      // true.
      CondJump(*stmt.value, false, back);
      PatchAll(back, top);
      PatchAll(loop.breaks, Here());
      // A continue must still test the condition, so it goes to cond and not to the top of the
      // body.
      PatchAll(loop.continues, cond);
      lineMark_ = kNoLine;
      break;
    }
    case TStmtKind::TryExcept: {
      int handler = Emit(TOpcode::TRY);
      tries_.push_back({TTryPart::ExceptBody, &stmt});
      for (auto& x : stmt.body) Stmt(*x);
      // From here on a jump out of the handler must emit POPEXC instead of ENDTRY. The region
      // itself stays on the stack until the handler has been generated.
      tries_.back().part = TTryPart::ExceptPart;
      line_ = stmt.line;
      Emit(TOpcode::ENDTRY);
      // Without an error the handler is jumped over together with its POPEXC, which belongs to the
      // error path alone.
      int jump = Emit(TOpcode::JMP);
      Patch(handler, Here());
      lineMark_ = kNoLine;  // an error anywhere in the body arrives here
      for (auto& x : stmt.other) Stmt(*x);
      tries_.pop_back();
      Emit(TOpcode::POPEXC);
      Patch(jump, Here());
      lineMark_ = kNoLine;
      break;
    }
    case TStmtKind::TryFinally: {
      int handler = Emit(TOpcode::TRYF);
      tries_.push_back({TTryPart::FinallyBody, &stmt});
      for (auto& x : stmt.body) Stmt(*x);
      tries_.back().part = TTryPart::FinallyPart;
      line_ = stmt.line;
      Emit(TOpcode::ENDTRY);
      Emit(TOpcode::PUSHOK);
      // The error path arrives behind the PUSHOK that the normal path runs, and both then share
      // one copy of the finally statements up to ENDFIN. Jumps out of the body get copies of their
      // own from LeaveTries.
      Patch(handler, Here());
      lineMark_ = kNoLine;
      for (auto& x : stmt.other) Stmt(*x);
      tries_.pop_back();
      Emit(TOpcode::ENDFIN);
      lineMark_ = kNoLine;
      break;
    }
    case TStmtKind::Raise:
      EmitLine();
      Emit(TOpcode::RERAISE);
      break;
  }
  top_ = mark;
}

// Tries the special forms first and returns from each; what is left over is stored through a
// reference at the end.
void TCodeGenerator::Assign(TStmt& stmt) {
  TExpr& target = *stmt.target;
  TExpr& value = *stmt.value;
  // stmt[i] := c
  if (target.kind == TExprKind::Index && target.base->type->base == TBaseType::String) {
    int ref = Ref(*target.base);
    // A string index is passed on as it is, while an array index goes through Index, which takes
    // off the lower bound.
    TRegValue index = Value(*target.args[0]);
    TRegValue character = Value(value);
    Emit(TOpcode::SSETCH, ref, index.reg, character.reg);
    return;
  }
  // stmt := stmt + x appends in place.
  if (target.type->base == TBaseType::String && value.kind == TExprKind::Binary &&
      value.op == TOp::Add && value.args[0]->kind == TExprKind::Name &&
      target.kind == TExprKind::Name && value.args[0]->symbol == target.symbol) {
    int ref = Ref(target);
    // Only the direct form matches: "s := s + a + b" is (s + a) + b, whose left operand is no
    // plain name, so it takes the general path.
    TExpr& rhs = *value.args[1];
    if (rhs.kind == TExprKind::Convert && rhs.conv == TConv::CharToStr) {
      // The character is appended without making a temporary string of it.
      TRegValue character = Value(*rhs.base);
      Emit(TOpcode::APPENDC, ref, character.reg);
    } else {
      TRegValue left = Value(rhs);
      Emit(TOpcode::APPEND, ref, left.reg);
      Free(left, rhs.type);
    }
    return;
  }
  if (target.kind == TExprKind::Name && IsRegisterVar(target.symbol)) {
    AssignRegister(target.symbol->reg, value, target.type);
    return;
  }
  // Plain globals seen from inside a routine are written by slot number. Managed ones and those
  // held by reference go on to the store through a reference.
  if (target.kind == TExprKind::Name && target.symbol->level == 0 && !target.symbol->byRef &&
      !IsManaged(SlotKindOf(target.type))) {
    int result = Alloc();
    IntoStored(value, result, target.type);
    Emit(TOpcode::SETG, target.symbol->reg, result);
    return;
  }
  // Evaluate the value before the reference: a call in it may resize an array.
  TSlotKind kind = SlotKindOf(target.type);
  if (kind == TSlotKind::Block && IsVariable(value) && !HasCall(target)) {
    // A static array or record is copied into the target's block in place: the source block
    // stays valid while the target is found, as finding it calls nothing.
    int from = BlockOf(value);
    int to = BlockOf(target);
    Emit(TOpcode::CPYB, to, from);
    return;
  }
  if (!IsManaged(kind) && (target.kind == TExprKind::Index || target.kind == TExprKind::Field) &&
      target.base->type->base != TBaseType::String) {
    // STFLD and STEL are given no type, so the value has to be rounded or cut to the target's type
    // before them.
    int result = Alloc();
    IntoStored(value, result, target.type);
    int block = BlockOf(*target.base);
    if (target.kind == TExprKind::Field) {
      Emit(TOpcode::STFLD, block, target.fieldIndex, result);
    } else {
      int index = Index(*target.base->type, *target.args[0]);
      Emit(TOpcode::STEL, block, index, result);
    }
    return;
  }
  int result = Alloc();
  // Into leaves result with a value of its own, copying a borrowed one, so the target never shares
  // a string, set or block with the source. STM also gets the kind, which a plain ST does not
  // need.
  if (IsManaged(kind))
    Into(value, result);
  else
    IntoStored(value, result, target.type);
  int ref = Ref(target);
  if (IsManaged(kind))
    Emit(TOpcode::STM, ref, result, 0, static_cast<int>(kind));
  else
    Emit(TOpcode::ST, ref, result);
}

// The selector is computed once, then all labels are tested in source order, then comes the else
// part, then the arms. An else part thus needs no jump to reach it: it is where a selector that
// matches nothing ends up.
void TCodeGenerator::Case(TStmt& stmt) {
  EmitLine();
  const int atSelector = lineMark_;
  int selector = Alloc();
  Into(*stmt.value, selector);
  std::vector<int> ends;
  std::vector<std::vector<int>> toArm(stmt.arms.size());
  int low = Alloc();
  int high = Alloc();
  for (size_t arm = 0; arm < stmt.arms.size(); ++arm) {
    for (auto& label : stmt.arms[arm].labels) {
      LoadInt(low, label.low->value.i);
      if (!label.high) {
        toArm[arm].push_back(Emit(TOpcode::JEQ, selector, low));
      } else {
        // A range takes two tests. For 3..5 a selector of 2 leaves at the JLT, 4 is taken by the
        // JLE, and 7 passes both and goes on to the next label.
        int skip = Emit(TOpcode::JLT, selector, low);
        LoadInt(high, label.high->value.i);
        toArm[arm].push_back(Emit(TOpcode::JLE, selector, high));
        Patch(skip, Here());
      }
    }
  }
  for (auto& x : stmt.other) Stmt(*x);
  // Keeps the else path, even an empty one, from running into the first arm.
  ends.push_back(Emit(TOpcode::JMP));
  for (size_t arm = 0; arm < stmt.arms.size(); ++arm) {
    PatchAll(toArm[arm], Here());
    lineMark_ = atSelector;
    Stmt(*stmt.arms[arm].stmt);
    ends.push_back(Emit(TOpcode::JMP));
  }
  PatchAll(ends, Here());
  lineMark_ = kNoLine;
}

// The limit is computed once, before the first round. Counter and limit keep their registers for
// the whole loop, because each statement in the body puts top_ back only to where it found it.
void TCodeGenerator::For(TStmt& stmt) {
  EmitLine();
  TExpr& control = *stmt.target;
  const TSymbol* variable = control.symbol;
  // A variable in a register of this routine is itself the counter. Any other is counted in a
  // temporary and written from it at the start of each round.
  bool direct = IsRegisterVar(variable);
  int counter = direct ? variable->reg : Alloc();
  int limit = Alloc();
  Into(*stmt.value, counter);
  Into(*stmt.limit, limit);
  // "for i := 5 to 1" runs no round: 5 is greater than 1 and the JGT is taken.
  int skip = Emit(stmt.downto ? TOpcode::JLT : TOpcode::JGT, counter, limit);
  // Set before the store to the variable, so that the jump back from FORINC or FORDEC repeats that
  // store with the new count.
  int body = Here();
  lineMark_ = kNoLine;  // the loop'stmt back edge arrives here
  if (!direct) {
    if (variable->level == 0) {
      Emit(TOpcode::SETG, variable->reg, counter);
    } else {
      int mark = top_;
      int ref = SymbolRef(variable);
      Emit(TOpcode::ST, ref, counter);
      top_ = mark;
    }
  }
  loops_.push_back({{}, {}, tries_.size()});
  Stmt(*stmt.body[0]);
  TLoop loop = std::move(loops_.back());
  loops_.pop_back();
  int next = Here();
  line_ = stmt.line;
  Emit(stmt.downto ? TOpcode::FORDEC : TOpcode::FORINC, counter, limit, body);
  // A continue must still step the counter, so it goes to the FORINC or FORDEC and not to the
  // body.
  PatchAll(loop.continues, next);
  Patch(skip, Here());
  PatchAll(loop.breaks, Here());
  lineMark_ = kNoLine;
}

}  // namespace kv::pascal
