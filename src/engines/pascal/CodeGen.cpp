#include "engines/pascal/CodeGen.h"

#include <algorithm>

#include <fmt/format.h>

namespace kv::pascal {
namespace {

using TKind = TConstValue::TKind;

struct TVal {
  int reg;
  bool owned;  // a managed value the holder must consume or free
};

class TGen {
 public:
  TGen(TSema& sema, TModule& m, TDebugInfo& d) : sema_(sema), m_(m), d_(d) {}

  void Program(TProgram& p) {
    auto& routines = sema_.Routines();
    m_.routines.resize(routines.size() + 1);
    d_.routineNames.resize(routines.size() + 1);
    d_.lines.resize(routines.size() + 1);
    for (TRoutineSym* r : routines) Routine(*r, r->decl->body->body.get(), r->decl->body->body->endLine);
    Routine(sema_.Main(), p.block.body.get(), p.endLine);
    for (const TNativeSym& n : sema_.Natives()) {
      TNativeDecl decl;
      decl.name = n.name;
      for (const TParamInfo& pi : n.routine->params) decl.params.push_back(ValueKind(pi.type));
      decl.result = n.routine->result ? ValueKind(n.routine->result) : TValueKind::None;
      m_.natives.push_back(std::move(decl));
    }
    const auto& globals = sema_.Globals();
    for (size_t i = 0; i < globals.size(); ++i) {
      TGlobalDecl g;
      g.base = globals[i]->type->base;
      g.reg = static_cast<uint16_t>(globals[i]->reg);
      g.listed = sema_.GlobalListed()[i];
      m_.globals.push_back(g);
      d_.globalNames.push_back(globals[i]->name);
    }
  }

 private:
  static TValueKind ValueKind(const TType* t) {
    if (IsReal(t)) return TValueKind::Real;
    if (t->base == TBaseType::String) return TValueKind::Str;
    return TValueKind::Int;
  }

  [[noreturn]] void Fail(const std::string& text) { throw ECompileError(line_, 1, text); }

  // ---- routine ----
  void Routine(TRoutineSym& r, TStmt* body, int endLine) {
    sym_ = &r;
    out_ = &m_.routines[static_cast<size_t>(r.index)];
    lines_ = &d_.lines[static_cast<size_t>(r.index)];
    d_.routineNames[static_cast<size_t>(r.index)] = r.name;
    top_ = maxTop_ = static_cast<int>(r.kinds.size());
    out_->kinds = r.kinds;
    out_->paramCount = static_cast<uint16_t>(r.params.size());
    out_->level = static_cast<uint8_t>(r.level);
    for (auto& [reg, type] : r.blocks)
      out_->blocks.emplace_back(static_cast<uint16_t>(reg), Layout(type));
    line_ = body->line;
    lineMark_ = kNoLine;
    lastTarget_ = -1;
    if (r.index == 0) Inits();
    Stmt(*body);
    line_ = endLine;
    lineMark_ = kNoLine;  // exit jumps arrive here
    EmitLine();
    Emit(TOpcode::RET);
    if (maxTop_ > kMaxRegisters) Fail("Too many registers needed; simplify the routine.");
    out_->regCount = static_cast<uint16_t>(maxTop_);
    if (out_->code.size() > kMaxRoutineCode) Fail(fmt::format("Routine '{}' is too large.", r.name));
  }

  void Inits() {
    for (const TInit& init : sema_.Inits()) {
      line_ = init.value->line;
      InitInto(*init.value, init.symbol->type, init.symbol->reg);
    }
  }

  static bool IsAggregate(const TExpr& e) {
    return (e.kind == TExprKind::SetCons && e.parenthesized) || e.kind == TExprKind::RecordCons;
  }

  // Stores a constant (or aggregate) into the register `reg` of type t; for an aggregate, reg
  // holds the array or record block.
  void InitInto(TExpr& value, const TType* t, int reg) {
    if (value.kind == TExprKind::SetCons && value.parenthesized) {
      for (size_t i = 0; i < value.elements.size(); ++i) {
        int mark = top_;
        int ref = Alloc();
        int idx = Alloc();
        LoadInt(idx, static_cast<int64_t>(i));
        Emit(TOpcode::REFEL, ref, reg, idx);
        InitThrough(ref, *value.elements[i].low, t->element);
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
    AssignRegister(reg, value, t);
  }

  // Stores a constant (or aggregate) into the element or field slot `ref` refers to.
  void InitThrough(int ref, TExpr& value, const TType* t) {
    if (!IsAggregate(value)) {
      StoreThrough(ref, value, t);
      return;
    }
    // A nested array or record is a block of its own, already created with its parent.
    int blk = Alloc();
    Emit(TOpcode::LD, blk, ref);
    InitInto(value, t, blk);
  }

  // ---- emission ----
  int Emit(TOpcode op, int a = 0, int b = 0, int c = 0, int x = 0) {
    TInstr in{op, static_cast<uint8_t>(x), static_cast<uint16_t>(a), static_cast<uint16_t>(b),
              static_cast<uint16_t>(c)};
    out_->code.push_back(in);
    lines_->push_back(line_);
    if (out_->code.size() > kMaxRoutineCode) Fail(fmt::format("Routine '{}' is too large.", sym_->name));
    return static_cast<int>(out_->code.size()) - 1;
  }
  // The line hook runs once when control enters a source line. A statement on the line that the
  // hook has just run for, with no way in from elsewhere (a jump target, a loop head), needs no
  // LINE of its own; lineMark_ is that line at the current point of the code, or kNoLine.
  void EmitLine() {
    if (lineMark_ == line_) return;
    Emit(TOpcode::LINE);
    lineMark_ = line_;
  }
  // The mark where two ways of reaching a point meet.
  static int Merge(int a, int b) { return a == b ? a : kNoLine; }

  int Here() const { return static_cast<int>(out_->code.size()); }
  void Patch(int at, int target) {
    out_->code[static_cast<size_t>(at)].c = static_cast<uint16_t>(target);
    lastTarget_ = std::max(lastTarget_, target);
  }
  void PatchAll(const std::vector<int>& at, int target) {
    for (int j : at) Patch(j, target);
  }

  int Alloc(int n = 1) {
    int r = top_;
    top_ += n;
    if (top_ > maxTop_) maxTop_ = top_;
    if (top_ > kMaxRegisters) Fail("Expression too complex.");
    return r;
  }

  int Layout(const TType* t) {
    if (t->layout >= 0) return t->layout;
    TLayout l;
    if (t->base == TBaseType::Record) {
      l.isArray = false;
      l.count = static_cast<uint32_t>(t->fields.size());
      for (const TField& f : t->fields) {
        l.kinds.push_back(SlotKindOf(f.type));
        l.sub.push_back(IsBlockish(f.type) ? Layout(f.type) : -1);
      }
    } else {
      l.isArray = true;
      l.count = t->base == TBaseType::StaticArray ? static_cast<uint32_t>(t->high - t->low + 1) : 0;
      l.kinds.push_back(SlotKindOf(t->element));
      l.sub.push_back(IsBlockish(t->element) ? Layout(t->element) : -1);
    }
    t->layout = static_cast<int>(m_.layouts.size());
    m_.layouts.push_back(std::move(l));
    return t->layout;
  }
  static bool IsBlockish(const TType* t) {
    return SlotKindOf(t) == TSlotKind::Block || SlotKindOf(t) == TSlotKind::Dyn;
  }

  int IntConst(int64_t v) {
    for (size_t i = 0; i < m_.ints.size(); ++i)
      if (m_.ints[i] == v) return static_cast<int>(i);
    if (m_.ints.size() >= 65535) Fail("Too many constants.");
    m_.ints.push_back(v);
    return static_cast<int>(m_.ints.size()) - 1;
  }
  int RealConst(long double v) {
    for (size_t i = 0; i < m_.reals.size(); ++i)
      if (m_.reals[i] == v && std::signbit(m_.reals[i]) == std::signbit(v)) return static_cast<int>(i);
    if (m_.reals.size() >= 65535) Fail("Too many constants.");
    m_.reals.push_back(v);
    return static_cast<int>(m_.reals.size()) - 1;
  }
  int StrConst(const AnsiString& s) {
    for (size_t i = 0; i < m_.strings.size(); ++i)
      if (m_.strings[i] == s) return static_cast<int>(i);
    if (m_.strings.size() >= 65535) Fail("Too many constants.");
    m_.strings.push_back(s);
    return static_cast<int>(m_.strings.size()) - 1;
  }

  static bool FitsI16(int64_t v) { return v >= -32768 && v <= 32767; }

  void LoadInt(int dst, int64_t v) {
    if (FitsI16(v)) Emit(TOpcode::LDI, dst, static_cast<uint16_t>(static_cast<int16_t>(v)));
    else Emit(TOpcode::LDK, dst, IntConst(v));
  }

  // ---- variables ----
  // Where a variable symbol lives, seen from the routine being generated.
  bool IsRegisterVar(const TSymbol* s) const {
    return !s->byRef && (s->level == sym_->level || (s->level == 0 && sym_->level == 0));
  }

  // A register holding a reference to the variable's slot.
  int SymbolRef(const TSymbol* s) {
    int t = Alloc();
    if (s->level == sym_->level || (s->level == 0 && sym_->level == 0)) {
      if (s->byRef) Emit(TOpcode::MOV, t, s->reg);
      else Emit(TOpcode::REFL, t, s->reg);
    } else if (s->level == 0) {
      Emit(TOpcode::REFG, t, s->reg);
      if (s->byRef) Emit(TOpcode::LD, t, t);
    } else {
      Emit(TOpcode::REFUP, t, sym_->level - s->level, s->reg);
      if (s->byRef) Emit(TOpcode::LD, t, t);
    }
    return t;
  }

  // A register holding a reference to the slot an lvalue designates.
  int Ref(TExpr& e) {
    switch (e.kind) {
      case TExprKind::Name: return SymbolRef(e.symbol);
      case TExprKind::Index: {
        int blk = BlockOf(*e.base);
        int idx = Index(*e.base->type, *e.args[0]);
        int t = Alloc();
        Emit(TOpcode::REFEL, t, blk, idx);
        return t;
      }
      case TExprKind::Field: {
        int blk = BlockOf(*e.base);
        int t = Alloc();
        Emit(TOpcode::REFFLD, t, blk, e.fieldIndex);
        return t;
      }
      default:
        Fail("Variable required.");
    }
  }

  // The 0-based index register for an element of an array of type `array`.
  int Index(const TType& array, TExpr& index) {
    int64_t low = array.base == TBaseType::StaticArray ? array.low : 0;
    TVal v = Value(index);
    if (low == 0) return v.reg;
    int t = Alloc();
    if (FitsI16(-low)) {
      Emit(TOpcode::ADDI, t, v.reg, static_cast<uint16_t>(static_cast<int16_t>(-low)));
    } else {
      int k = Alloc();
      LoadInt(k, low);
      Emit(TOpcode::SUB, t, v.reg, k);
    }
    return t;
  }

  // A register holding the (borrowed) block pointer of an array or record value.
  int BlockOf(TExpr& e) {
    if (e.kind == TExprKind::Name && e.symbol && e.symbol->kind == TSymKind::Var &&
        IsRegisterVar(e.symbol))
      return e.symbol->reg;
    if (e.kind == TExprKind::Name || e.kind == TExprKind::Index || e.kind == TExprKind::Field) {
      if (e.kind == TExprKind::Name && e.symbol && e.symbol->kind != TSymKind::Var) {
        TVal v = Value(e);
        return v.reg;
      }
      int r = Ref(e);
      Emit(TOpcode::LD, r, r);
      return r;
    }
    TVal v = Value(e);  // a function result: owned, lives until the statement ends
    return v.reg;
  }

  // ---- values ----
  TSlotKind KindOf(const TExpr& e) const { return SlotKindOf(e.type); }

  void Free(const TVal& v, const TType* t) {
    if (v.owned && IsManaged(SlotKindOf(t)))
      Emit(TOpcode::FREE, v.reg, 0, 0, static_cast<int>(SlotKindOf(t)));
  }

  // Puts an owned value of e into the dead register dst.
  void Into(TExpr& e, int dst) {
    TVal v = Value(e, dst);
    if (v.reg == dst) return;
    TSlotKind k = KindOf(e);
    if (!IsManaged(k) || v.owned) Emit(TOpcode::MOV, dst, v.reg);
    else Emit(TOpcode::COPY, dst, v.reg, 0, static_cast<int>(k));
  }

  TVal Const(const TExpr& e, int dst) {
    int r = dst >= 0 ? dst : Alloc();
    switch (e.value.kind) {
      case TKind::Int: LoadInt(r, e.value.i); return {r, false};
      case TKind::Real: Emit(TOpcode::LDF, r, RealConst(e.value.r)); return {r, false};
      case TKind::Str: Emit(TOpcode::LDS, r, StrConst(e.value.s)); return {r, true};
      case TKind::Set: {
        Emit(TOpcode::SNEW, r);
        int t = Alloc();
        for (int i = 0; i < 256; ++i) {
          if (!e.value.set.test(static_cast<size_t>(i))) continue;
          int j = i;
          while (j + 1 < 256 && e.value.set.test(static_cast<size_t>(j + 1))) ++j;
          if (j == i) {
            LoadInt(t, i);
            Emit(TOpcode::SINCL, r, t);
          } else {
            int u = Alloc();
            LoadInt(t, i);
            LoadInt(u, j);
            Emit(TOpcode::SINCLR, r, t, u);
            --top_;
          }
          i = j;
        }
        --top_;
        return {r, true};
      }
      case TKind::None: break;
    }
    Fail("Internal error: constant without a value.");
  }

  TVal Value(TExpr& e, int dst = -1) {
    int mark = top_;
    TVal v = ValueInner(e, dst);
    // Keep only the result register; temporaries above it are dead.
    if (v.reg >= mark && dst < 0) {
      if (v.reg != mark) {
        Emit(TOpcode::MOV, mark, v.reg);
        v.reg = mark;
      }
      top_ = mark + 1;
      if (top_ > maxTop_) maxTop_ = top_;
    } else {
      top_ = mark;
    }
    return v;
  }

  TVal Target(int dst) { return {dst >= 0 ? dst : Alloc(), true}; }

  TVal ValueInner(TExpr& e, int dst) {
    if (e.isConst && e.kind != TExprKind::SetCons) return Const(e, dst);
    if (e.isConst && e.value.kind == TKind::Set) return Const(e, dst);
    switch (e.kind) {
      case TExprKind::Name: {
        const TSymbol* s = e.symbol;
        if (IsRegisterVar(s)) return {s->reg, false};
        int r = dst >= 0 ? dst : Alloc();
        if (s->level == 0 && !s->byRef) {
          Emit(TOpcode::GETG, r, s->reg);
          return {r, false};
        }
        int p = SymbolRef(s);
        Emit(TOpcode::LD, r, p);
        return {r, false};
      }
      case TExprKind::Index: {
        if (e.base->type->base == TBaseType::String) {
          TVal s = Value(*e.base);
          TVal i = Value(*e.args[0]);
          int r = dst >= 0 ? dst : Alloc();
          Emit(TOpcode::SCHAR, r, s.reg, i.reg);
          Free(s, e.base->type);
          return {r, false};
        }
        int p = Ref(e);
        int r = dst >= 0 ? dst : Alloc();
        Emit(TOpcode::LD, r, p);
        return {r, false};
      }
      case TExprKind::Field: {
        int p = Ref(e);
        int r = dst >= 0 ? dst : Alloc();
        Emit(TOpcode::LD, r, p);
        return {r, false};
      }
      case TExprKind::Convert: return Conversion(e, dst);
      case TExprKind::Unary: return Unary(e, dst);
      case TExprKind::Binary: return Binary(e, dst);
      case TExprKind::Call: return Call(e, dst);
      case TExprKind::SetCons: return SetCons(e, dst);
      case TExprKind::Nil: {
        int r = dst >= 0 ? dst : Alloc();
        LoadInt(r, 0);
        return {r, true};
      }
      default: break;
    }
    Fail("Internal error: unexpected expression.");
  }

  TVal Conversion(TExpr& e, int dst) {
    switch (e.conv) {
      case TConv::IntToReal: {
        TVal v = Value(*e.base);
        int r = dst >= 0 ? dst : Alloc();
        Emit(TOpcode::I2R, r, v.reg);
        return {r, false};
      }
      case TConv::CharToStr: {
        TVal v = Value(*e.base);
        int r = dst >= 0 ? dst : Alloc();
        Emit(TOpcode::CHRSTR, r, v.reg);
        return {r, true};
      }
      case TConv::Wrap: {
        // Only a change of type: the value itself is cut where it is stored.
        TVal v = Value(*e.base, dst);
        if (dst < 0 || v.reg == dst) return {v.reg, false};
        Emit(TOpcode::MOV, dst, v.reg);
        return {dst, false};
      }
      case TConv::ToSingle:
      case TConv::ToDouble: {
        TVal v = Value(*e.base);
        int r = dst >= 0 ? dst : Alloc();
        if (e.conv == TConv::Wrap) Emit(TOpcode::MOV, r, v.reg);
        else Emit(e.conv == TConv::ToSingle ? TOpcode::TOSGL : TOpcode::TODBL, r, v.reg);
        return {r, false};
      }
      case TConv::OrdCast: {
        TVal v = Value(*e.base);
        int r = dst >= 0 ? dst : Alloc();
        Emit(TOpcode::MOV, r, v.reg);
        Narrow(r, e.type);
        return {r, false};
      }
    }
    Fail("Internal error: conversion.");
  }

  // Cuts an integer register to the range of an ordinal type.
  void Narrow(int reg, const TType* t) {
    int w = -1;
    switch (t->base) {
      case TBaseType::Byte: case TBaseType::Char: w = static_cast<int>(TWrap::U8); break;
      case TBaseType::ShortInt: w = static_cast<int>(TWrap::S8); break;
      case TBaseType::Word: w = static_cast<int>(TWrap::U16); break;
      case TBaseType::SmallInt: w = static_cast<int>(TWrap::S16); break;
      case TBaseType::Cardinal: w = static_cast<int>(TWrap::U32); break;
      case TBaseType::Integer: w = t->subrange ? -1 : static_cast<int>(TWrap::S32); break;
      default: break;
    }
    if (w < 0) return;
    // Integer arithmetic that has just computed reg is cut in the same instruction, unless a
    // jump lands between the two.
    if (w == static_cast<int>(TWrap::S32) && !out_->code.empty() && lastTarget_ < Here()) {
      TInstr& last = out_->code.back();
      if (last.a == reg) {
        switch (last.op) {
          case TOpcode::ADD: last.op = TOpcode::ADD32; return;
          case TOpcode::SUB: last.op = TOpcode::SUB32; return;
          case TOpcode::ADDI: last.op = TOpcode::ADDI32; return;
          default: break;
        }
      }
    }
    Emit(TOpcode::WRAP, reg, reg, 0, w);
  }

  // Whether a value of e is already within the range of t (no cut needed on store).
  static bool Fits(const TExpr& e, const TType* t) {
    if (e.isConst && e.value.kind == TKind::Int) return e.value.i >= t->low && e.value.i <= t->high;
    bool plain = e.kind == TExprKind::Name || e.kind == TExprKind::Index || e.kind == TExprKind::Field;
    // A script function's result was cut to its type when it was assigned, like a variable.
    if (e.kind == TExprKind::Call && e.base && e.base->symbol &&
        e.base->symbol->kind == TSymKind::Routine && !e.base->symbol->routine->isNative)
      plain = true;
    if (!plain) return false;
    const TType* s = e.type;
    if (IsReal(t)) return s->base == t->base || (t->base == TBaseType::Double && s->base == TBaseType::Single) ||
                          t->base == TBaseType::Extended;
    return IsOrdinal(s) && s->low >= t->low && s->high <= t->high;
  }

  // Prepares a scalar register for storing into a variable of type t.
  void StoreConvert(int reg, const TExpr& e, const TType* t) {
    if (Fits(e, t)) return;
    if (t->base == TBaseType::Single) Emit(TOpcode::TOSGL, reg, reg);
    else if (t->base == TBaseType::Double) Emit(TOpcode::TODBL, reg, reg);
    else if (IsOrdinal(t)) Narrow(reg, t);
  }

  TVal Unary(TExpr& e, int dst) {
    TVal v = Value(*e.args[0]);
    int r = dst >= 0 ? dst : Alloc();
    const TType* t = e.args[0]->type;
    switch (e.op) {
      case TOp::Not:
        Emit(t->base == TBaseType::Boolean ? TOpcode::LNOT : TOpcode::BNOT, r, v.reg);
        break;
      case TOp::Neg: Emit(IsReal(t) ? TOpcode::NEGR : TOpcode::NEG, r, v.reg); break;
      default: Emit(TOpcode::MOV, r, v.reg); break;
    }
    return {r, false};
  }

  static TCompare Relation(TOp op) {
    switch (op) {
      case TOp::Eq: return TCompare::Eq;
      case TOp::Ne: return TCompare::Ne;
      case TOp::Lt: return TCompare::Lt;
      case TOp::Le: return TCompare::Le;
      case TOp::Gt: return TCompare::Gt;
      default: return TCompare::Ge;
    }
  }

  TVal Binary(TExpr& e, int dst) {
    TExpr& a = *e.args[0];
    TExpr& b = *e.args[1];
    const TType* l = a.type;
    if (e.type->base == TBaseType::Boolean && (e.op == TOp::And || e.op == TOp::Or)) {
      // Short circuit: r := a; if r (or: not r) then skip b.
      int r = dst >= 0 ? dst : Alloc();
      Into(a, r);
      int j = Emit(e.op == TOp::And ? TOpcode::JF : TOpcode::JT, r);
      Into(b, r);
      Patch(j, Here());
      return {r, false};
    }
    // A scalar result without a destination goes into the left operand's temporary, when it
    // has one: it is read before it is written, and the value then needs no move down to where
    // the expression's registers began.
    const int mark = top_;
    auto scalarTarget = [&](const TVal& x) {
      if (dst >= 0) return dst;
      return x.reg >= mark ? x.reg : Alloc();
    };
    // Immediate forms for the common "x + 1", "x * 3", "x mod 7".
    if (IsInteger(e.type) && b.isConst && b.value.kind == TKind::Int && FitsI16(b.value.i) &&
        (e.op == TOp::Add || e.op == TOp::Sub || e.op == TOp::Mul ||
         ((e.op == TOp::IDiv || e.op == TOp::Mod) && b.value.i != 0))) {
      TVal x = Value(a);
      int r = scalarTarget(x);
      int64_t k = b.value.i;
      if (e.op == TOp::Sub && k != -32768) k = -k;
      TOpcode op = e.op == TOp::Add || e.op == TOp::Sub ? TOpcode::ADDI
                 : e.op == TOp::Mul ? TOpcode::MULI : e.op == TOp::IDiv ? TOpcode::DIVI : TOpcode::MODI;
      if (!(e.op == TOp::Sub && b.value.i == -32768)) {
        Emit(op, r, x.reg, static_cast<uint16_t>(static_cast<int16_t>(k)));
        return {r, false};
      }
    }
    TVal x = Value(a);
    TVal y = Value(b);
    const bool managed = l->base == TBaseType::String || l->base == TBaseType::Set ||
                         e.type->base == TBaseType::String || e.type->base == TBaseType::Set;
    int r = managed ? (dst >= 0 ? dst : Alloc()) : scalarTarget(x);
    // A destination that is also an operand must not be overwritten before both are read,
    // which every operation guarantees; only managed results need a fresh register.
    if (e.op == TOp::In) {
      Emit(TOpcode::SIN, r, x.reg, y.reg);
      Free(y, b.type);
      return {r, false};
    }
    bool cmp = e.op == TOp::Eq || e.op == TOp::Ne || e.op == TOp::Lt || e.op == TOp::Gt ||
               e.op == TOp::Le || e.op == TOp::Ge;
    if (cmp) {
      if (l->base == TBaseType::String) {
        int t = (x.owned || y.owned) && (r == x.reg || r == y.reg) ? Alloc() : r;
        Emit(TOpcode::SCMP, t, x.reg, y.reg, static_cast<int>(Relation(e.op)));
        Free(x, l);
        Free(y, b.type);
        if (t != r) Emit(TOpcode::MOV, r, t);
      } else if (l->base == TBaseType::Set) {
        int t = (x.owned || y.owned) && (r == x.reg || r == y.reg) ? Alloc() : r;
        Emit(TOpcode::SETCMP, t, x.reg, y.reg, static_cast<int>(Relation(e.op)));
        Free(x, l);
        Free(y, b.type);
        if (t != r) Emit(TOpcode::MOV, r, t);
      } else {
        bool real = IsReal(l);
        static const TOpcode ints[] = {TOpcode::EQ, TOpcode::NE, TOpcode::LT, TOpcode::LE, TOpcode::GT, TOpcode::GE};
        static const TOpcode reals[] = {TOpcode::EQR, TOpcode::NER, TOpcode::LTR, TOpcode::LER, TOpcode::GTR, TOpcode::GER};
        int k = static_cast<int>(Relation(e.op));
        Emit(real ? reals[k] : ints[k], r, x.reg, y.reg);
      }
      return {r, false};
    }
    if (e.type->base == TBaseType::String) {
      int t = (r == x.reg || r == y.reg) ? Alloc() : r;
      Emit(TOpcode::CONCAT, t, x.reg, y.reg);
      Free(x, l);
      Free(y, b.type);
      if (t != r) Emit(TOpcode::MOV, r, t);
      return {r, true};
    }
    if (e.type->base == TBaseType::Set) {
      int t = (r == x.reg || r == y.reg) ? Alloc() : r;
      TOpcode op = e.op == TOp::Add ? TOpcode::SUNION : e.op == TOp::Sub ? TOpcode::SDIFF : TOpcode::SINTER;
      Emit(op, t, x.reg, y.reg);
      Free(x, l);
      Free(y, b.type);
      if (t != r) Emit(TOpcode::MOV, r, t);
      return {r, true};
    }
    if (IsReal(e.type)) {
      TOpcode op = e.op == TOp::Add ? TOpcode::ADDR : e.op == TOp::Sub ? TOpcode::SUBR
                 : e.op == TOp::Mul ? TOpcode::MULR : TOpcode::DIVR;
      Emit(op, r, x.reg, y.reg);
      return {r, false};
    }
    TOpcode op;
    switch (e.op) {
      case TOp::Add: op = TOpcode::ADD; break;
      case TOp::Sub: op = TOpcode::SUB; break;
      case TOp::Mul: op = TOpcode::MUL; break;
      case TOp::IDiv: op = TOpcode::DIV; break;
      case TOp::Mod: op = TOpcode::MOD; break;
      case TOp::And: op = TOpcode::AND; break;
      case TOp::Or: op = TOpcode::OR; break;
      case TOp::Xor: op = TOpcode::XOR; break;
      case TOp::Shl: op = TOpcode::SHL; break;
      default: op = TOpcode::SHR; break;
    }
    if ((op == TOpcode::SHL || op == TOpcode::SHR) && l->base != TBaseType::Int64) {
      // Shifts of 32-bit and smaller operands work on 32 bits; a Cardinal stays unsigned.
      TWrap w = l->base == TBaseType::Cardinal ? TWrap::U32 : TWrap::S32;
      Emit(op == TOpcode::SHL ? TOpcode::SHL32 : TOpcode::SHR32, r, x.reg, y.reg, static_cast<int>(w));
      return {r, false};
    }
    Emit(op, r, x.reg, y.reg);
    return {r, false};
  }

  TVal SetCons(TExpr& e, int dst) {
    int r = dst >= 0 ? dst : Alloc();
    int target = r;
    Emit(TOpcode::SNEW, target);
    for (auto& el : e.elements) {
      int mark = top_;
      TVal lo = Value(*el.low);
      if (el.high) {
        TVal hi = Value(*el.high);
        Emit(TOpcode::SINCLR, target, lo.reg, hi.reg);
      } else {
        Emit(TOpcode::SINCL, target, lo.reg);
      }
      top_ = mark;
    }
    return {r, true};
  }

  // ---- calls ----
  TVal Call(TExpr& e, int dst) {
    TSymbol* s = e.base->symbol;
    if (s->kind == TSymKind::Builtin) return StdCall(e, s->builtin, dst);
    TRoutineSym& r = *s->routine;
    int base = Alloc(1 + static_cast<int>(r.params.size()));
    for (size_t i = 0; i < r.params.size(); ++i) {
      int slot = base + 1 + static_cast<int>(i);
      int mark = top_;
      TExpr& a = *e.args[i];
      const TParamInfo& p = r.params[i];
      if (p.type->base == TBaseType::OpenArray) {
        if (a.kind == TExprKind::SetCons) {
          ArrayConstructor(a, p.type->element, slot);
        } else {
          int blk = BlockOf(a);
          if (blk != slot) Emit(TOpcode::MOV, slot, blk);
        }
      } else if (p.mode == TParamMode::Var) {
        int ref = Ref(a);
        if (ref != slot) Emit(TOpcode::MOV, slot, ref);
      } else {
        Into(a, slot);
        if (!IsManaged(SlotKindOf(p.type))) StoreConvert(slot, a, p.type);
      }
      top_ = mark;
    }
    if (r.isNative) Emit(TOpcode::CALLN, base, r.native);
    else Emit(TOpcode::CALL, base, r.index);
    // Array constructors passed to open arrays were built into owned temporaries.
    for (size_t i = 0; i < r.params.size(); ++i)
      if (r.params[i].type->base == TBaseType::OpenArray && e.args[i]->kind == TExprKind::SetCons)
        Emit(TOpcode::FREE, base + 1 + static_cast<int>(i), 0, 0, static_cast<int>(TSlotKind::Dyn));
    top_ = base + 1;
    bool owned = r.result && IsManaged(SlotKindOf(r.result));
    if (dst >= 0 && dst != base) {
      Emit(TOpcode::MOV, dst, base);
      return {dst, owned};
    }
    return {base, owned};
  }

  // Builds [a, b, c] as a new dynamic array into the dead register dst.
  void ArrayConstructor(TExpr& a, const TType* element, int dst) {
    TType tmp;
    const TType* dyn = DynOf(element);
    int n = Alloc();
    LoadInt(n, static_cast<int64_t>(a.elements.size()));
    Emit(TOpcode::NEWARR, dst, n, Layout(dyn));
    for (size_t i = 0; i < a.elements.size(); ++i) {
      int mark = top_;
      int idx = Alloc();
      LoadInt(idx, static_cast<int64_t>(i));
      int ref = Alloc();
      Emit(TOpcode::REFEL, ref, dst, idx);
      StoreThrough(ref, *a.elements[i].low, element);
      top_ = mark;
    }
    (void)tmp;
  }

  const TType* DynOf(const TType* element) {
    for (auto& [el, t] : dynTypes_)
      if (el == element) return t;
    TType* t = sema_.Types().New(TBaseType::DynArray, "array of " + element->name);
    t->element = element;
    dynTypes_.emplace_back(element, t);
    return t;
  }

  // Stores the value of e through the reference register ref into a slot of type t.
  void StoreThrough(int ref, TExpr& e, const TType* t) {
    TSlotKind k = SlotKindOf(t);
    int v = Alloc();
    Into(e, v);
    if (IsManaged(k)) {
      Emit(TOpcode::STM, ref, v, 0, static_cast<int>(k));
    } else {
      StoreConvert(v, e, t);
      Emit(TOpcode::ST, ref, v);
    }
  }

  // Assigns e to the register variable reg of type t (frees what it held).
  void AssignRegister(int reg, TExpr& e, const TType* t) {
    TSlotKind k = SlotKindOf(t);
    if (IsManaged(k)) {
      int v = Alloc();
      Into(e, v);
      Emit(TOpcode::ASG, reg, v, 0, static_cast<int>(k));
      --top_;
      return;
    }
    Into(e, reg);
    StoreConvert(reg, e, t);
  }

  // ---- standard functions ----
  // The generate column of the standard function table: each routine emits one inline row
  // (constant calls never get here: Value loads their folded value).
  TVal StdCall(TExpr& call, TStdFunction id, int dst) {
    using TGenerate = TVal (TGen::*)(TExpr&, TStdFunction, int);
#define KV_PASCAL_GEN_OPCODES(name, call, least, most, args, analyse, generate) &TGen::Std##generate,
#define KV_PASCAL_GEN_HOST(name, heading) nullptr,
    static constexpr TGenerate kGenerate[] = {
        KV_PASCAL_STD_FUNCTIONS(KV_PASCAL_GEN_OPCODES, KV_PASCAL_GEN_HOST)};
#undef KV_PASCAL_GEN_OPCODES
#undef KV_PASCAL_GEN_HOST
    static_assert(std::size(kGenerate) == kStdFunctionCount);
    TGenerate generate = kGenerate[static_cast<size_t>(id)];
    if (!generate) Fail("Internal error: builtin.");
    return (this->*generate)(call, id, dst);
  }

  // The register for a result: dst, or a new temporary.
  int ResultRegister(int dst) { return dst >= 0 ? dst : Alloc(); }

  TVal StdIncDec(TExpr& call, TStdFunction id, int) {
    TExpr& variable = *call.args[0];
    TExpr* step = call.args.size() == 2 ? call.args[1].get() : nullptr;
    int64_t sign = id == TStdFunction::Inc ? 1 : -1;
    if (variable.kind == TExprKind::Name && IsRegisterVar(variable.symbol)) {
      int reg = variable.symbol->reg;
      IncBy(reg, step, sign);
      Narrow(reg, variable.type);
    } else {
      int ref = Ref(variable);
      int value = Alloc();
      Emit(TOpcode::LD, value, ref);
      IncBy(value, step, sign);
      Narrow(value, variable.type);
      Emit(TOpcode::ST, ref, value);
    }
    return {0, false};
  }

  TVal StdOrd(TExpr& call, TStdFunction, int dst) {
    TVal value = Value(*call.args[0], dst);
    return {value.reg, false};
  }

  TVal StdChr(TExpr& call, TStdFunction, int dst) {
    TVal code = Value(*call.args[0]);
    int result = ResultRegister(dst);
    Emit(TOpcode::WRAP, result, code.reg, 0, static_cast<int>(TWrap::U8));
    return {result, false};
  }

  TVal StdSuccPred(TExpr& call, TStdFunction id, int dst) {
    TVal value = Value(*call.args[0]);
    int result = ResultRegister(dst);
    int step = id == TStdFunction::Succ ? 1 : -1;
    Emit(TOpcode::ADDI, result, value.reg, static_cast<uint16_t>(static_cast<int16_t>(step)));
    return {result, false};
  }

  TVal StdOdd(TExpr& call, TStdFunction, int dst) {
    TVal value = Value(*call.args[0]);
    int result = ResultRegister(dst);
    int one = Alloc();
    LoadInt(one, 1);
    Emit(TOpcode::AND, result, value.reg, one);
    return {result, false};
  }

  // Length of a string or an array; High of an array is its length - 1.
  TVal StdLengthHigh(TExpr& call, TStdFunction id, int dst) {
    TExpr& argument = *call.args[0];
    if (argument.type->base == TBaseType::String) {
      TVal text = Value(argument);
      int result = ResultRegister(dst);
      Emit(TOpcode::SLEN, result, text.reg);
      Free(text, argument.type);
      return {result, false};
    }
    int block = BlockOf(argument);
    int result = ResultRegister(dst);
    Emit(TOpcode::ALEN, result, block);
    if (id == TStdFunction::High)
      Emit(TOpcode::ADDI, result, result, static_cast<uint16_t>(static_cast<int16_t>(-1)));
    return {result, false};
  }

  TVal StdSetLength(TExpr& call, TStdFunction, int) {
    TExpr& variable = *call.args[0];
    int ref = Ref(variable);
    TVal length = Value(*call.args[1]);
    if (variable.type->base == TBaseType::String) {
      Emit(TOpcode::SSETLEN, ref, length.reg);
      return {0, false};
    }
    Emit(TOpcode::SETLEN, ref, length.reg, Layout(variable.type));
    return {0, false};
  }

  TVal StdCopy(TExpr& call, TStdFunction, int dst) {
    int operands = Alloc(3);
    Into(*call.args[0], operands);
    Into(*call.args[1], operands + 1);
    Into(*call.args[2], operands + 2);
    int result = ResultRegister(dst);
    Emit(TOpcode::SCOPY, result, operands);
    Emit(TOpcode::FREE, operands, 0, 0, static_cast<int>(TSlotKind::Str));
    return {result, true};
  }

  TVal StdDelete(TExpr& call, TStdFunction, int) {
    int ref = Ref(*call.args[0]);
    int operands = Alloc(2);
    Into(*call.args[1], operands);
    Into(*call.args[2], operands + 1);
    Emit(TOpcode::SDELETE, ref, operands);
    return {0, false};
  }

  TVal StdInsert(TExpr& call, TStdFunction, int) {
    TVal text = Value(*call.args[0]);
    int ref = Ref(*call.args[1]);
    TVal at = Value(*call.args[2]);
    Emit(TOpcode::SINSERT, text.reg, ref, at.reg);
    Free(text, call.args[0]->type);
    return {0, false};
  }

  TVal StdAbs(TExpr& call, TStdFunction, int dst) {
    TVal value = Value(*call.args[0]);
    int result = ResultRegister(dst);
    Emit(IsReal(call.args[0]->type) ? TOpcode::ABSR : TOpcode::ABS, result, value.reg);
    return {result, false};
  }

  TVal StdSqr(TExpr& call, TStdFunction, int dst) {
    TVal value = Value(*call.args[0]);
    int result = ResultRegister(dst);
    Emit(IsReal(call.args[0]->type) ? TOpcode::MULR : TOpcode::MUL, result, value.reg, value.reg);
    return {result, false};
  }

  TVal StdTrunc(TExpr& call, TStdFunction, int dst) {
    TVal value = Value(*call.args[0]);
    int result = ResultRegister(dst);
    Emit(TOpcode::TRUNC, result, value.reg);
    return {result, false};
  }

  TVal StdMinMax(TExpr& call, TStdFunction id, int dst) {
    TVal first = Value(*call.args[0]);
    TVal second = Value(*call.args[1]);
    int result = ResultRegister(dst);
    bool real = IsReal(call.type);
    TOpcode op = id == TStdFunction::Min ? (real ? TOpcode::MINR : TOpcode::MIN)
                                         : (real ? TOpcode::MAXR : TOpcode::MAX);
    Emit(op, result, first.reg, second.reg);
    return {result, false};
  }

  // The values go as (kind, value) register pairs.
  TVal StdFormat(TExpr& call, TStdFunction, int dst) {
    TExpr& list = *call.args[1];
    int count = static_cast<int>(list.elements.size());
    int format = Alloc();
    Into(*call.args[0], format);
    int first = Alloc(2 * count);
    for (int i = 0; i < count; ++i) {
      TExpr& value = *list.elements[static_cast<size_t>(i)].low;
      LoadInt(first + 2 * i, static_cast<int>(ValueKind(value.type)));
      Into(value, first + 2 * i + 1);
    }
    int result = ResultRegister(dst);
    Emit(TOpcode::FORMAT, result, format, first, count);
    Emit(TOpcode::FREE, format, 0, 0, static_cast<int>(TSlotKind::Str));
    for (int i = 0; i < count; ++i)
      if (ValueKind(list.elements[static_cast<size_t>(i)].low->type) == TValueKind::Str)
        Emit(TOpcode::FREE, first + 2 * i + 1, 0, 0, static_cast<int>(TSlotKind::Str));
    return {result, true};
  }

  // The set variable gets a new set: its old value with or without the element.
  TVal StdIncludeExclude(TExpr& call, TStdFunction id, int) {
    int ref = Ref(*call.args[0]);
    int element = Alloc();
    int current = Alloc();
    Emit(TOpcode::SNEW, element);
    TVal value = Value(*call.args[1]);
    Emit(TOpcode::SINCL, element, value.reg);
    Emit(TOpcode::LD, current, ref);  // borrowed
    int result = Alloc();
    Emit(id == TStdFunction::Include ? TOpcode::SUNION : TOpcode::SDIFF, result, current, element);
    Emit(TOpcode::FREE, element, 0, 0, static_cast<int>(TSlotKind::Set));
    Emit(TOpcode::STM, ref, result, 0, static_cast<int>(TSlotKind::Set));
    return {0, false};
  }

  TVal StdBreak(TExpr&, TStdFunction, int) {
    Jump(loops_.back().breaks, loops_.back().tryDepth);
    return {0, false};
  }

  TVal StdContinue(TExpr&, TStdFunction, int) {
    Jump(loops_.back().continues, loops_.back().tryDepth);
    return {0, false};
  }

  TVal StdExit(TExpr& call, TStdFunction, int) {
    if (call.args.size() == 1) AssignRegister(0, *call.args[0], sym_->result);
    LeaveTries(0);
    Emit(TOpcode::RET);
    return {0, false};
  }

  // Rows whose calls the analyser always folds to a constant (Low, Pi).
  TVal StdFolded(TExpr&, TStdFunction, int) { Fail("Internal error: builtin."); }

  void IncBy(int reg, TExpr* by, int64_t sign) {
    if (!by) {
      Emit(TOpcode::ADDI, reg, reg, static_cast<uint16_t>(static_cast<int16_t>(sign)));
      return;
    }
    TVal v = Value(*by);
    Emit(sign > 0 ? TOpcode::ADD : TOpcode::SUB, reg, reg, v.reg);
  }

  // ---- statements ----
  struct TLoop {
    std::vector<int> breaks, continues;
    size_t tryDepth;
  };
  enum class TTryPart { ExceptBody, FinallyBody, ExceptPart, FinallyPart };
  struct TTry {
    TTryPart part;
    TStmt* stmt;
  };

  // Leaves the try regions above `depth` on a jump out of them (break, continue, exit):
  // handlers are popped, finally parts run, pending errors of handler parts are dropped.
  void LeaveTries(size_t depth) {
    std::vector<TTry> saved = tries_;
    for (size_t i = tries_.size(); i-- > depth;) {
      TTry t = saved[i];
      switch (t.part) {
        case TTryPart::ExceptBody: Emit(TOpcode::ENDTRY); break;
        case TTryPart::FinallyBody: {
          Emit(TOpcode::ENDTRY);
          Emit(TOpcode::PUSHOK);
          tries_.resize(i);
          tries_.push_back({TTryPart::FinallyPart, t.stmt});
          std::vector<TLoop> savedLoops = loops_;
          for (auto& x : t.stmt->other) Stmt(*x);
          loops_ = savedLoops;
          Emit(TOpcode::ENDFIN);
          tries_ = saved;
          break;
        }
        case TTryPart::ExceptPart:
        case TTryPart::FinallyPart: Emit(TOpcode::POPEXC); break;
      }
    }
    tries_ = saved;
  }

  void Jump(std::vector<int>& list, size_t depth) {
    LeaveTries(depth);
    list.push_back(Emit(TOpcode::JMP));
  }

  // Jumps to the patched targets when the condition is `when`.
  void CondJump(TExpr& e, bool when, std::vector<int>& jumps) {
    if (e.kind == TExprKind::Unary && e.op == TOp::Not && e.type->base == TBaseType::Boolean) {
      CondJump(*e.args[0], !when, jumps);
      return;
    }
    if (e.kind == TExprKind::Binary && e.type->base == TBaseType::Boolean && !e.isConst &&
        (e.op == TOp::And || e.op == TOp::Or)) {
      bool isAnd = e.op == TOp::And;
      if (isAnd != when) {
        // (a and b) false -> jump if a false or b false; (a or b) true similarly.
        CondJump(*e.args[0], when, jumps);
        CondJump(*e.args[1], when, jumps);
      } else {
        std::vector<int> skip;
        CondJump(*e.args[0], !when, skip);
        CondJump(*e.args[1], when, jumps);
        PatchAll(skip, Here());
      }
      return;
    }
    if (e.kind == TExprKind::Binary && !e.isConst && IsOrdinal(e.args[0]->type) &&
        IsOrdinal(e.args[1]->type)) {
      TOp op = e.op;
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
      TOpcode jop = TOpcode::NOP;
      switch (op) {
        case TOp::Eq: jop = TOpcode::JEQ; break;
        case TOp::Ne: jop = TOpcode::JNE; break;
        case TOp::Lt: jop = TOpcode::JLT; break;
        case TOp::Ge: jop = TOpcode::JGE; break;
        case TOp::Gt: jop = TOpcode::JGT; break;
        case TOp::Le: jop = TOpcode::JLE; break;
        default: break;
      }
      if (jop != TOpcode::NOP) {
        int mark = top_;
        TVal x = Value(*e.args[0]);
        TVal y = Value(*e.args[1]);
        jumps.push_back(Emit(jop, x.reg, y.reg));
        top_ = mark;
        return;
      }
    }
    int mark = top_;
    TVal v = Value(e);
    jumps.push_back(Emit(when ? TOpcode::JT : TOpcode::JF, v.reg));
    top_ = mark;
  }

  void Stmt(TStmt& s) {
    int mark = top_;
    line_ = s.line;
    switch (s.kind) {
      case TStmtKind::Empty: break;
      case TStmtKind::Compound:
        for (auto& x : s.body) Stmt(*x);
        break;
      case TStmtKind::Assign: EmitLine(); Assign(s); break;
      case TStmtKind::Call: {
        EmitLine();
        TVal v = Value(*s.target);
        if (s.target->symbol && s.target->symbol->kind == TSymKind::Routine &&
            s.target->symbol->routine->result)
          Free(v, s.target->type);
        break;
      }
      case TStmtKind::If: {
        EmitLine();
        const int atCondition = lineMark_;
        std::vector<int> toElse;
        CondJump(*s.value, false, toElse);
        Stmt(*s.body[0]);
        if (s.other.empty()) {
          PatchAll(toElse, Here());
          lineMark_ = Merge(lineMark_, atCondition);
        } else {
          int j = Emit(TOpcode::JMP);
          const int afterThen = lineMark_;
          PatchAll(toElse, Here());
          lineMark_ = atCondition;
          Stmt(*s.other[0]);
          Patch(j, Here());
          lineMark_ = Merge(lineMark_, afterThen);
        }
        break;
      }
      case TStmtKind::Case: Case(s); break;
      case TStmtKind::For: For(s); break;
      case TStmtKind::While: {
        int top = Here();
        lineMark_ = kNoLine;
        EmitLine();
        std::vector<int> exits;
        CondJump(*s.value, false, exits);
        loops_.push_back({{}, {}, tries_.size()});
        Stmt(*s.body[0]);
        TLoop loop = std::move(loops_.back());
        loops_.pop_back();
        int j = Emit(TOpcode::JMP);
        Patch(j, top);
        PatchAll(exits, Here());
        PatchAll(loop.breaks, Here());
        PatchAll(loop.continues, top);
        lineMark_ = kNoLine;
        break;
      }
      case TStmtKind::Repeat: {
        int top = Here();
        lineMark_ = kNoLine;
        loops_.push_back({{}, {}, tries_.size()});
        for (auto& x : s.body) Stmt(*x);
        TLoop loop = std::move(loops_.back());
        loops_.pop_back();
        int cond = Here();
        line_ = s.endLine;
        lineMark_ = kNoLine;  // continue jumps arrive here
        EmitLine();
        std::vector<int> back;
        CondJump(*s.value, false, back);
        PatchAll(back, top);
        PatchAll(loop.breaks, Here());
        PatchAll(loop.continues, cond);
        lineMark_ = kNoLine;
        break;
      }
      case TStmtKind::TryExcept: {
        int t = Emit(TOpcode::TRY);
        tries_.push_back({TTryPart::ExceptBody, &s});
        for (auto& x : s.body) Stmt(*x);
        tries_.back().part = TTryPart::ExceptPart;
        line_ = s.line;
        Emit(TOpcode::ENDTRY);
        int j = Emit(TOpcode::JMP);
        Patch(t, Here());
        lineMark_ = kNoLine;  // an error anywhere in the body arrives here
        for (auto& x : s.other) Stmt(*x);
        tries_.pop_back();
        Emit(TOpcode::POPEXC);
        Patch(j, Here());
        lineMark_ = kNoLine;
        break;
      }
      case TStmtKind::TryFinally: {
        int t = Emit(TOpcode::TRYF);
        tries_.push_back({TTryPart::FinallyBody, &s});
        for (auto& x : s.body) Stmt(*x);
        tries_.back().part = TTryPart::FinallyPart;
        line_ = s.line;
        Emit(TOpcode::ENDTRY);
        Emit(TOpcode::PUSHOK);
        Patch(t, Here());
        lineMark_ = kNoLine;
        for (auto& x : s.other) Stmt(*x);
        tries_.pop_back();
        Emit(TOpcode::ENDFIN);
        lineMark_ = kNoLine;
        break;
      }
      case TStmtKind::Raise: EmitLine(); Emit(TOpcode::RERAISE); break;
    }
    top_ = mark;
  }

  void Assign(TStmt& s) {
    TExpr& t = *s.target;
    TExpr& v = *s.value;
    // s[i] := c
    if (t.kind == TExprKind::Index && t.base->type->base == TBaseType::String) {
      int p = Ref(*t.base);
      TVal i = Value(*t.args[0]);
      TVal c = Value(v);
      Emit(TOpcode::SSETCH, p, i.reg, c.reg);
      return;
    }
    // s := s + x appends in place.
    if (t.type->base == TBaseType::String && v.kind == TExprKind::Binary && v.op == TOp::Add &&
        v.args[0]->kind == TExprKind::Name && t.kind == TExprKind::Name &&
        v.args[0]->symbol == t.symbol) {
      int p = Ref(t);
      TExpr& rhs = *v.args[1];
      if (rhs.kind == TExprKind::Convert && rhs.conv == TConv::CharToStr) {
        TVal c = Value(*rhs.base);
        Emit(TOpcode::APPENDC, p, c.reg);
      } else {
        TVal x = Value(rhs);
        Emit(TOpcode::APPEND, p, x.reg);
        Free(x, rhs.type);
      }
      return;
    }
    if (t.kind == TExprKind::Name && IsRegisterVar(t.symbol)) {
      AssignRegister(t.symbol->reg, v, t.type);
      return;
    }
    if (t.kind == TExprKind::Name && t.symbol->level == 0 && !t.symbol->byRef &&
        !IsManaged(SlotKindOf(t.type))) {
      int r = Alloc();
      Into(v, r);
      StoreConvert(r, v, t.type);
      Emit(TOpcode::SETG, t.symbol->reg, r);
      return;
    }
    // Evaluate the value before the reference: a call in it may resize an array.
    TSlotKind k = SlotKindOf(t.type);
    int r = Alloc();
    Into(v, r);
    if (!IsManaged(k)) StoreConvert(r, v, t.type);
    int p = Ref(t);
    if (IsManaged(k)) Emit(TOpcode::STM, p, r, 0, static_cast<int>(k));
    else Emit(TOpcode::ST, p, r);
  }

  void Case(TStmt& s) {
    EmitLine();
    const int atSelector = lineMark_;
    int sel = Alloc();
    Into(*s.value, sel);
    std::vector<int> ends;
    std::vector<std::vector<int>> toArm(s.arms.size());
    int k = Alloc();
    int k2 = Alloc();
    for (size_t a = 0; a < s.arms.size(); ++a) {
      for (auto& l : s.arms[a].labels) {
        LoadInt(k, l.low->value.i);
        if (!l.high) {
          toArm[a].push_back(Emit(TOpcode::JEQ, sel, k));
        } else {
          int skip = Emit(TOpcode::JLT, sel, k);
          LoadInt(k2, l.high->value.i);
          toArm[a].push_back(Emit(TOpcode::JLE, sel, k2));
          Patch(skip, Here());
        }
      }
    }
    for (auto& x : s.other) Stmt(*x);
    ends.push_back(Emit(TOpcode::JMP));
    for (size_t a = 0; a < s.arms.size(); ++a) {
      PatchAll(toArm[a], Here());
      lineMark_ = atSelector;
      Stmt(*s.arms[a].stmt);
      ends.push_back(Emit(TOpcode::JMP));
    }
    PatchAll(ends, Here());
    lineMark_ = kNoLine;
  }

  void For(TStmt& s) {
    EmitLine();
    TExpr& v = *s.target;
    const TSymbol* var = v.symbol;
    bool direct = IsRegisterVar(var);
    int counter = direct ? var->reg : Alloc();
    int limit = Alloc();
    Into(*s.value, counter);
    Into(*s.limit, limit);
    int skip = Emit(s.downto ? TOpcode::JLT : TOpcode::JGT, counter, limit);
    int body = Here();
    lineMark_ = kNoLine;  // the loop's back edge arrives here
    if (!direct) {
      if (var->level == 0) {
        Emit(TOpcode::SETG, var->reg, counter);
      } else {
        int mark = top_;
        int p = SymbolRef(var);
        Emit(TOpcode::ST, p, counter);
        top_ = mark;
      }
    }
    loops_.push_back({{}, {}, tries_.size()});
    Stmt(*s.body[0]);
    TLoop loop = std::move(loops_.back());
    loops_.pop_back();
    int next = Here();
    line_ = s.line;
    Emit(s.downto ? TOpcode::FORDEC : TOpcode::FORINC, counter, limit, body);
    PatchAll(loop.continues, next);
    Patch(skip, Here());
    PatchAll(loop.breaks, Here());
    lineMark_ = kNoLine;
  }

  TSema& sema_;
  TModule& m_;
  TDebugInfo& d_;
  TRoutineSym* sym_ = nullptr;
  TRoutine* out_ = nullptr;
  std::vector<int32_t>* lines_ = nullptr;
  int top_ = 0, maxTop_ = 0;
  int line_ = 0;
  static constexpr int kNoLine = -1;
  int lineMark_ = kNoLine;
  int lastTarget_ = -1;  // the highest jump target patched so far in the routine
  std::vector<TLoop> loops_;
  std::vector<TTry> tries_;
  std::vector<std::pair<const TType*, const TType*>> dynTypes_;
};

}  // namespace

void GenerateCode(TProgram& program, TSema& sema, TModule& module, TDebugInfo& debug) {
  TGen(sema, module, debug).Program(program);
}

}  // namespace kv::pascal
