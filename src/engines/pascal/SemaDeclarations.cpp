// Declarations: constants, types, variables, routines with their frames (which register holds
// what), typed constants and initialized variables.
#include <algorithm>

#include <fmt/format.h>

#include "engines/pascal/SemaAnalyser.h"

namespace kv::pascal {

// Checks declarations and lays out the register frame of the routine being compiled. Block takes
// the declarations in source order and then the statements. RoutineDecl pairs a routine with its
// forward declaration and passes the body to RoutineBody, which makes it the current routine_
// until the body is done. A new register's number is the size of kinds before the push, so
// numbering starts at 0, and Block slots are also listed in blocks with their type. Variables join
// the current frame, typed constants the main frame, and initial values are queued in inits_ once
// Aggregate has matched them to the declared type.
int TAnalyser::AllocRegister(TRoutineSym& routine, const TType* type, TSlotKind kind) {
  int reg = static_cast<int>(routine.kinds.size());
  if (reg >= kMaxRegisters) Fail(routine.line, routine.col, "Too many variables.");
  routine.kinds.push_back(kind);
  if (kind == TSlotKind::Block) routine.blocks.emplace_back(reg, type);
  return reg;
}

// The level and register together locate the variable, and both come from routine_, so routine_
// must already be the routine that owns the variable.
TSymbol* TAnalyser::NewVariable(const AnsiString& name, const TType* type, int line, int col) {
  TSymbol* variable = NewSymbol(TSymKind::Var, name);
  variable->type = type;
  variable->level = routine_->level;
  variable->reg = AllocRegister(*routine_, type, SlotKindOf(type));
  Declare(variable, line, col);
  return variable;
}

// Fills in the parameters and the result type but allocates no registers, which waits for
// RoutineBody. That lets a forward declaration and its definition be compared before any frame
// exists. A procedure leaves result null.
void TAnalyser::Heading(TRoutineDecl& decl, TRoutineSym& routine) {
  routine.line = decl.line;
  routine.col = decl.col;
  for (TParamGroup& group : decl.params) {
    if (!group.type) Fail(group.line, group.col, "Untyped parameters are not supported.");
    const TType* type;
    // An array without index ranges is an open array here. Its type is built by hand for this
    // group, so two headings hold different type objects even when they read the same.
    if (group.type->kind == TTypeExprKind::Array && group.type->indexes.empty()) {
      const TType* element = TypeOf(*group.type->element);
      TType* open = types_.New(TBaseType::OpenArray, "array of " + element->name);
      open->element = element;
      type = open;
    } else {
      type = TypeOf(*group.type);
    }
    for (const AnsiString& name : group.names) routine.params.push_back({name, type, group.mode});
  }
  if (decl.result) {
    routine.result = TypeOf(*decl.result);
    if (routine.result->base == TBaseType::OpenArray)
      Fail(decl.line, decl.col, "Invalid result type.");
  }
}

// Modes and types must agree position by position, and both headings must be functions or both
// procedures. Types go through SameType because open array types are created anew for each
// heading, so their pointers differ. Parameter names are not compared.
bool TAnalyser::SameHeading(const TRoutineSym& first, const TRoutineSym& second) {
  if (first.params.size() != second.params.size() ||
      (first.result == nullptr) != (second.result == nullptr))
    return false;
  if (first.result && !SameType(first.result, second.result)) return false;
  for (size_t i = 0; i < first.params.size(); ++i)
    if (first.params[i].mode != second.params[i].mode ||
        !SameType(first.params[i].type, second.params[i].type))
      return false;
  return true;
}

void TAnalyser::RoutineDecl(TRoutineDecl& decl) {
  AnsiString key = UpperKey(decl.name);
  TRoutineSym* routine = nullptr;
  auto& scope = scopes_.back();
  auto found = scope.find(key);
  // Pointers to this entry are kept in symbols, in routines_ and as parent links, so the container
  // must not move its elements when it grows.
  routineSyms_.emplace_back();
  TRoutineSym* fresh = &routineSyms_.back();
  fresh->name = decl.name;
  fresh->level = routine_->level + 1;
  fresh->parent = routine_;
  Heading(decl, *fresh);
  // A match needs an earlier routine in this same scope that has no body yet and is not native.
  // Otherwise the name is declared as new, and Declare deals with a clash.
  if (found != scope.end() && found->second->kind == TSymKind::Routine &&
      !found->second->routine->defined && !found->second->routine->isNative) {
    routine = found->second->routine;
    if (decl.forward)
      Fail(decl.line, decl.col, fmt::format("Identifier redeclared: '{}'.", decl.name));
    // The defining declaration may repeat the heading or leave out the parameters.
    if (!(decl.params.empty() && !decl.result) && !SameHeading(*routine, *fresh))
      Fail(decl.line, decl.col,
           fmt::format("Declaration of '{}' differs from its forward declaration.", decl.name));
  } else {
    routine = fresh;
    if (routine->level > 30) Fail(decl.line, decl.col, "Routines are nested too deeply.");
    // The index is fixed at the first declaration, so calls analysed before the body exists refer
    // to the same routine as later ones. The first entry gets 1.
    routine->index = static_cast<int>(sema_.routines_.size()) + 1;
    sema_.routines_.push_back(routine);
    TSymbol* symbol = NewSymbol(TSymKind::Routine, decl.name);
    symbol->routine = routine;
    Declare(symbol, decl.line, decl.col);
  }
  if (decl.forward) return;
  // From here on routine may be the forward entry rather than fresh, so the body is analysed with
  // the parameters and the index stored by the first heading.
  routine->decl = &decl;
  routine->defined = true;
  RoutineBody(*routine, *decl.body);
}

// Saves routine_ and loopDepth_ and puts them back at the end, since routines nest. The loop depth
// restarts at 0 because a loop around the outer code does not enclose this body.
void TAnalyser::RoutineBody(TRoutineSym& routine, TBlock& body) {
  TRoutineSym* outer = routine_;
  int outerLoops = loopDepth_;
  routine_ = &routine;
  loopDepth_ = 0;
  scopes_.emplace_back();
  routine.kinds.clear();
  routine.blocks.clear();
  // Register 0 is the result (unused by procedures), then the parameters.
  AllocRegister(routine, routine.result ? routine.result : types_.Integer,
                routine.result ? SlotKindOf(routine.result) : TSlotKind::Scalar);
  if (routine.result) {
    TSymbol* result = NewSymbol(TSymKind::Var, "Result");
    result->type = routine.result;
    result->level = routine.level;
    result->reg = 0;
    // Entered straight into the new, still empty scope under its upper-case key. Assign also uses
    // this symbol when the function's own name stands on the left.
    scopes_.back()["RESULT"] = result;
    routine.resultVar = result;
  }
  for (const TParamInfo& param : routine.params) {
    TSymbol* symbol = NewSymbol(TSymKind::Var, param.name);
    symbol->type = param.type;
    symbol->level = routine.level;
    bool openArray = param.type->base == TBaseType::OpenArray;
    bool ref = param.mode == TParamMode::Var || openArray;
    symbol->byRef = param.mode == TParamMode::Var;
    symbol->readOnly =
        param.mode == TParamMode::Const || (openArray && param.mode != TParamMode::Var);
    // Open arrays are passed as a borrowed array block (Ref), var parameters as a slot
    // reference; value and const parameters are the frame's own copies.
    TSlotKind kind = ref ? TSlotKind::Ref : SlotKindOf(param.type);
    symbol->reg = static_cast<int>(routine.kinds.size());
    // Pushed directly instead of through AllocRegister, because a Ref slot differs from what
    // SlotKindOf would give. With a result and two parameters, the parameters get registers 1 and
    // 2.
    routine.kinds.push_back(kind);
    Declare(symbol, routine.line, routine.col);
  }
  Block(body);
  scopes_.pop_back();
  routine_ = outer;
  loopDepth_ = outerLoops;
}

void TAnalyser::Block(TBlock& block) {
  for (TDecl& decl : block.decls) {
    switch (decl.kind) {
      case TDeclKind::Const: ConstDecl(decl); break;
      case TDeclKind::Type: {
        const TType* type = TypeOf(*decl.type);
        TSymbol* symbol = NewSymbol(TSymKind::Type, decl.names[0]);
        symbol->type = type;
        // An anonymous type takes the declared name, so that messages can show it.
        if (type->name.empty() || type->base == TBaseType::Record) {
          TType* named = const_cast<TType*>(type);
          named->name = decl.names[0];
        }
        Declare(symbol, decl.line, decl.col);
        break;
      }
      case TDeclKind::Var: {
        const TType* type = TypeOf(*decl.type);
        if (type->base == TBaseType::OpenArray) Fail(decl.line, decl.col, "Type expected.");
        for (size_t i = 0; i < decl.names.size(); ++i) {
          TSymbol* variable =
              NewVariable(decl.names[i], type, decl.positions[i].first, decl.positions[i].second);
          // globals_ and globalListed_ are parallel lists and must grow together; ConstDecl adds
          // to both as well, with false.
          if (routine_ == sema_.main_) {
            sema_.globals_.push_back(variable);
            sema_.globalListed_.push_back(true);
          }
          if (decl.value) {
            if (routine_ != sema_.main_)
              Fail(decl.line, decl.col, "Only global variables can be initialized.");
            InitValue(variable, decl.value);
          }
        }
        break;
      }
      case TDeclKind::Routine: RoutineDecl(*decl.routine); break;
    }
  }
  // Checked after the last declaration, because a forward routine may be defined anywhere later in
  // the same block.
  for (const auto& [key, symbol] : scopes_.back())
    if (symbol->kind == TSymKind::Routine && !symbol->routine->defined)
      Fail(symbol->routine->line, symbol->routine->col,
           fmt::format("Unsatisfied forward declaration: '{}'.", symbol->routine->name));
  Stmt(*block.body);
}

void TAnalyser::ConstDecl(TDecl& decl) {
  if (decl.type) {
    // A typed constant: a variable with an initial value, kept in the main frame.
    const TType* type = TypeOf(*decl.type);
    TSymbol* variable = NewSymbol(TSymKind::Var, decl.names[0]);
    variable->type = type;
    // Level 0 and a main frame register hold even inside a routine. The name is visible in the
    // current scope only, but the storage does not belong to the routine's own frame.
    variable->level = 0;
    variable->reg = AllocRegister(*sema_.main_, type, SlotKindOf(type));
    Declare(variable, decl.line, decl.col);
    sema_.globals_.push_back(variable);
    sema_.globalListed_.push_back(false);
    InitValue(variable, decl.value);
    return;
  }
  TConstValue value = ConstOf(*decl.value);
  TSymbol* constant = NewSymbol(TSymKind::Const, decl.names[0]);
  // Read after ConstOf, which is what gives the expression its type.
  constant->type = decl.value->type;
  constant->value = value;
  Declare(constant, decl.line, decl.col);
}

void TAnalyser::InitValue(TSymbol* variable, std::unique_ptr<TExpr>& value) {
  Aggregate(value, variable->type);
  // The raw pointer is taken after Aggregate, since Coerce may put another node into value. The
  // declaration tree keeps ownership, so it must outlive inits_.
  sema_.inits_.push_back({variable, value.get()});
}

// Descends through the constant and the type side by side, so nested records and arrays are
// matched level by level. Record and array nodes are only marked constant; their data stays in the
// child elements.
void TAnalyser::Aggregate(std::unique_ptr<TExpr>& value, const TType* type) {
  if (value->kind == TExprKind::RecordCons) {
    if (type->base != TBaseType::Record)
      Fail(*value, "Record type required for '(Field: Value)' constants.");
    // Fields come in declaration order, each at most once; those left out keep their
    // default (zero, empty) values.
    int last = -1;
    for (size_t i = 0; i < value->args.size(); ++i) {
      TExpr& field = *value->args[i];
      auto at = std::find_if(type->fields.begin(), type->fields.end(),
                             [&](const TField& f) { return f.key == field.key; });
      if (at == type->fields.end())
        Fail(field, fmt::format("Undeclared identifier: '{}'.", field.text));
      int index = static_cast<int>(at - type->fields.begin());
      // With fields X, Y, Z, the constant (X: 1; Z: 3) moves last from -1 to 0 to 2. A following Y
      // has index 1, which is not above 2, and is refused.
      if (index <= last)
        Fail(field, fmt::format("Field '{}' is out of order or given twice.", field.text));
      last = index;
      field.fieldIndex = index;
      field.type = at->type;
      Aggregate(value->elements[i].low, at->type);
    }
    value->type = type;
    value->isConst = true;
    return;
  }
  if (value->kind == TExprKind::SetCons && value->parenthesized) {
    if (type->base != TBaseType::StaticArray)
      Fail(*value, "Array type required for '(...)' constants.");
    // For array[1..3] this is 3 - 1 + 1 = 3, and the constant must have exactly that many
    // elements.
    uint64_t count = static_cast<uint64_t>(type->high - type->low) + 1;
    if (value->elements.size() != count)
      Fail(*value, fmt::format("Number of elements ({}) differs from the array size ({}).",
                               value->elements.size(), count));
    for (auto& element : value->elements) Aggregate(element.low, type->element);
    value->type = type;
    value->isConst = true;
    return;
  }
  ConstOf(*value);
  Coerce(value, type);
  // Checked again because the conversion to the declared type may yield a node that is no longer
  // constant.
  if (!value->isConst) Fail(*value, "Constant expression expected.");
}

}  // namespace kv::pascal
