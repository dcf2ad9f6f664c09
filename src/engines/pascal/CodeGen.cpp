/*
 * Fills the module and its debug information from the analysed program. Program sizes the routine
 * tables once; Routine then points output_ and lines_ at one entry and emits into it up to the
 * closing RET, so it must run before any other helper emits. Initializers become code at the start
 * of the main program. Emit keeps code and line numbers in step, Alloc hands out temporaries, and
 * the constant and layout helpers return indexes into the module's pools.
 */
#include "engines/pascal/CodeGen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engines/pascal/CodeGenerator.h"

namespace kv::pascal {

void TCodeGenerator::Program(TProgram& program) {
  auto& routines = sema_.Routines();
  // One entry more than sema_.Routines(), as index 0 is the main program. The size is fixed before
  // any code is made because output_ and lines_ point into these vectors.
  module_.routines.resize(routines.size() + 1);
  debug_.routineNames.resize(routines.size() + 1);
  debug_.lines.resize(routines.size() + 1);
  for (TRoutineSym* routine : routines)
    Routine(*routine, routine->decl->body->body.get(), routine->decl->body->body->endLine);
  Routine(sema_.Main(), program.block.body.get(), program.endLine);
  for (const TNativeSym& native : sema_.Natives()) {
    TNativeDecl decl;
    decl.name = native.name;
    for (const TParamInfo& param : native.routine->params)
      decl.params.push_back(ValueKind(param.type));
    decl.result = native.routine->result ? ValueKind(native.routine->result) : TValueKind::None;
    module_.natives.push_back(std::move(decl));
  }
  const auto& globals = sema_.Globals();
  for (size_t i = 0; i < globals.size(); ++i) {
    TGlobalDecl global;
    global.base = globals[i]->type->base;
    global.reg = static_cast<uint16_t>(globals[i]->reg);
    global.listed = sema_.GlobalListed()[i];
    module_.globals.push_back(global);
    debug_.globalNames.push_back(globals[i]->name);
  }
}

TValueKind TCodeGenerator::ValueKind(const TType* type) {
  if (IsReal(type)) return TValueKind::Real;
  if (type->base == TBaseType::String) return TValueKind::Str;
  return TValueKind::Int;
}

void TCodeGenerator::Routine(TRoutineSym& routine, TStmt* body, int endLine) {
  routine_ = &routine;
  output_ = &module_.routines[static_cast<size_t>(routine.index)];
  lines_ = &debug_.lines[static_cast<size_t>(routine.index)];
  debug_.routineNames[static_cast<size_t>(routine.index)] = routine.name;
  // Temporaries start right above the fixed registers: with 4 fixed ones the first Alloc returns
  // 4.
  top_ = maxTop_ = static_cast<int>(routine.kinds.size());
  output_->kinds = routine.kinds;
  output_->paramCount = static_cast<uint16_t>(routine.params.size());
  output_->level = static_cast<uint8_t>(routine.level);
  for (auto& [reg, type] : routine.blocks)
    output_->blocks.emplace_back(static_cast<uint16_t>(reg), Layout(type));
  line_ = body->line;
  lineMark_ = kNoLine;
  lastTarget_ = -1;
  if (routine.index == 0) Inits();
  Stmt(*body);
  line_ = endLine;
  lineMark_ = kNoLine;  // exit jumps arrive here
  EmitLine();
  // With line hooks a LINE stands before this RET, so a jump to the routine's end targets that
  // LINE and stays a jump. Folding replaces instructions in place, which keeps jump targets and
  // the line table valid.
  Emit(TOpcode::RET);
  // A jump straight to a return (the end of a then part that ends the routine) returns itself.
  for (TInstr& in : output_->code)
    if (in.op == TOpcode::JMP && in.c < output_->code.size() &&
        output_->code[in.c].op == TOpcode::RET)
      in = TInstr{TOpcode::RET, 0, 0, 0, 0};
  if (maxTop_ > kMaxRegisters) Fail("Too many registers needed; simplify the routine.");
  output_->regCount = static_cast<uint16_t>(maxTop_);
  if (output_->code.size() > kMaxRoutineCode)
    Fail(fmt::format("Routine '{}' is too large.", routine.name));
}

void TCodeGenerator::Inits() {
  for (const TInit& init : sema_.Inits()) {
    line_ = init.value->line;
    InitInto(*init.value, init.symbol->type, init.symbol->reg);
  }
}

// A parenthesized SetCons is an array constant such as (1, 2, 3); without the mark it is a set,
// assigned as one value.
bool TCodeGenerator::IsAggregate(const TExpr& expr) {
  return (expr.kind == TExprKind::SetCons && expr.parenthesized) ||
         expr.kind == TExprKind::RecordCons;
}

void TCodeGenerator::InitInto(TExpr& value, const TType* type, int reg) {
  if (value.kind == TExprKind::SetCons && value.parenthesized) {
    // Elements are addressed by position from 0, whatever the declared bounds. Resetting top_
    // after each one lets a long list reuse the same few registers.
    for (size_t i = 0; i < value.elements.size(); ++i) {
      int mark = top_;
      int ref = Alloc();
      int index = Alloc();
      LoadInt(index, static_cast<int64_t>(i));
      Emit(TOpcode::REFEL, ref, reg, index);
      InitThrough(ref, *value.elements[i].low, type->element);
      top_ = mark;
    }
    return;
  }
  if (value.kind == TExprKind::RecordCons) {
    for (size_t i = 0; i < value.elements.size(); ++i) {
      int mark = top_;
      int ref = Alloc();
      Emit(TOpcode::REFFLD, ref, reg, value.args[i]->fieldIndex);
      InitThrough(ref, *value.elements[i].low, value.args[i]->type);
      top_ = mark;
    }
    return;
  }
  AssignRegister(reg, value, type);
}

// Leaves its temporaries allocated; InitInto takes them back by resetting top_.
void TCodeGenerator::InitThrough(int ref, TExpr& value, const TType* type) {
  if (!IsAggregate(value)) {
    StoreThrough(ref, value, type);
    return;
  }
  // A nested array or record is a block of its own, already created with its parent.
  int block = Alloc();
  Emit(TOpcode::LD, block, ref);
  InitInto(value, type, block);
}

// Returns the instruction's index, which Patch needs for jumps. Operands a, b and c are stored in
// 16 bits and x in 8, so callers must pass values that fit.
int TCodeGenerator::Emit(TOpcode op, int a, int b, int c, int x) {
  TInstr in{op, static_cast<uint8_t>(x), static_cast<uint16_t>(a), static_cast<uint16_t>(b),
            static_cast<uint16_t>(c)};
  output_->code.push_back(in);
  lines_->push_back(line_);
  if (output_->code.size() > kMaxRoutineCode)
    Fail(fmt::format("Routine '{}' is too large.", routine_->name));
  return static_cast<int>(output_->code.size()) - 1;
}

// Emits one LINE per run of code on the same line. Setting lineMark_ to kNoLine forces the next
// one, needed where jumps arrive.
void TCodeGenerator::EmitLine() {
  if (!lineHooks_ || lineMark_ == line_) return;
  Emit(TOpcode::LINE);
  lineMark_ = line_;
}

void TCodeGenerator::Patch(int at, int target) {
  output_->code[static_cast<size_t>(at)].c = static_cast<uint16_t>(target);
  lastTarget_ = std::max(lastTarget_, target);
}

void TCodeGenerator::PatchAll(const std::vector<int>& at, int target) {
  for (int j : at) Patch(j, target);
}

int TCodeGenerator::Alloc(int n) {
  int result = top_;
  top_ += n;
  if (top_ > maxTop_) maxTop_ = top_;
  if (top_ > kMaxRegisters) Fail("Expression too complex.");
  return result;
}

// The index is cached on the type and holds for this module only. Nested layouts are added first,
// so the own index is taken after the recursion: for an array of records the record may get 0 and
// the array 1.
int TCodeGenerator::Layout(const TType* type) {
  if (type->layout >= 0) return type->layout;
  TLayout layout;
  if (type->base == TBaseType::Record) {
    layout.isArray = false;
    layout.count = static_cast<uint32_t>(type->fields.size());
    for (const TField& field : type->fields) {
      layout.kinds.push_back(SlotKindOf(field.type));
      layout.sub.push_back(IsBlockish(field.type) ? Layout(field.type) : -1);
    }
  } else {
    layout.isArray = true;
    layout.count = type->base == TBaseType::StaticArray
                       ? static_cast<uint32_t>(type->high - type->low + 1)
                       : 0;
    layout.kinds.push_back(SlotKindOf(type->element));
    layout.sub.push_back(IsBlockish(type->element) ? Layout(type->element) : -1);
  }
  type->layout = static_cast<int>(module_.layouts.size());
  module_.layouts.push_back(std::move(layout));
  return type->layout;
}

bool TCodeGenerator::IsBlockish(const TType* type) {
  return SlotKindOf(type) == TSlotKind::Block || SlotKindOf(type) == TSlotKind::Dyn;
}

int TCodeGenerator::IntConst(int64_t value) {
  for (size_t i = 0; i < module_.ints.size(); ++i)
    if (module_.ints[i] == value) return static_cast<int>(i);
  if (module_.ints.size() >= 65535) Fail("Too many constants.");
  module_.ints.push_back(value);
  return static_cast<int>(module_.ints.size()) - 1;
}

// The sign is compared too, because 0.0 == -0.0 would otherwise merge the two constants.
int TCodeGenerator::RealConst(long double value) {
  for (size_t i = 0; i < module_.reals.size(); ++i)
    if (module_.reals[i] == value && std::signbit(module_.reals[i]) == std::signbit(value))
      return static_cast<int>(i);
  if (module_.reals.size() >= 65535) Fail("Too many constants.");
  module_.reals.push_back(value);
  return static_cast<int>(module_.reals.size()) - 1;
}

int TCodeGenerator::StrConst(const AnsiString& text) {
  for (size_t i = 0; i < module_.strings.size(); ++i)
    if (module_.strings[i] == text) return static_cast<int>(i);
  if (module_.strings.size() >= 65535) Fail("Too many constants.");
  module_.strings.push_back(text);
  return static_cast<int>(module_.strings.size()) - 1;
}

// Values that fit 16 signed bits travel inside the instruction: -5 is stored as 65531. A larger
// one such as 40000 goes through the constant pool.
void TCodeGenerator::LoadInt(int dst, int64_t value) {
  if (FitsI16(value))
    Emit(TOpcode::LDI, dst, static_cast<uint16_t>(static_cast<int16_t>(value)));
  else
    Emit(TOpcode::LDK, dst, IntConst(value));
}

// Routine code, natives and globals are appended, so module and debug must come in empty.
void GenerateCode(TProgram& program, TSema& sema, TModule& module, TDebugInfo& debug,
                  bool lineHooks) {
  TCodeGenerator(sema, module, debug, lineHooks).Program(program);
}

}  // namespace kv::pascal
