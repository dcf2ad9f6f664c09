#include "engines/pascal/Sema.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "engines/pascal/Parser.h"
#include "engines/pascal/StdLib.h"

namespace kv::pascal {

using TKind = TConstValue::TKind;

struct TSema::TImpl {
  TSema& owner;
  TTypeTable& types;
  TUnitHook hook;
  std::deque<TSymbol> symbols;
  std::deque<TRoutineSym> routineSyms;
  std::vector<std::unique_ptr<TRoutineDecl>> hostDecls;
  std::vector<std::unique_ptr<TExpr>> ownedExprs;
  std::vector<std::unordered_map<AnsiString, TSymbol*>> scopes;
  TRoutineSym* current = nullptr;
  int loopDepth = 0;
  int exprDepth = 0;

  TImpl(TSema& o, TTypeTable& t, TUnitHook h) : owner(o), types(t), hook(std::move(h)) {}

  // ---- errors ----
  [[noreturn]] static void Fail(int line, int col, const std::string& text) {
    throw ECompileError(line, col, text);
  }
  [[noreturn]] static void Fail(const TExpr& e, const std::string& text) {
    Fail(e.line, e.col, text);
  }
  [[noreturn]] static void Incompatible(const TExpr& e, const TType* a, const TType* b) {
    Fail(e, fmt::format("Incompatible types: '{}' and '{}'.", a->name, b->name));
  }

  // ---- scopes ----
  TSymbol* NewSymbol(TSymKind kind, const AnsiString& name) {
    symbols.emplace_back();
    TSymbol* s = &symbols.back();
    s->kind = kind;
    s->name = name;
    return s;
  }

  void Declare(TSymbol* s, int line, int col) {
    auto& scope = scopes.back();
    AnsiString key = UpperKey(s->name);
    if (scope.count(key)) Fail(line, col, fmt::format("Identifier redeclared: '{}'.", s->name));
    scope[key] = s;
  }

  TSymbol* Lookup(const AnsiString& key) const {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
      auto f = it->find(key);
      if (f != it->end()) return f->second;
    }
    return nullptr;
  }

  // ---- the system unit ----
  void DeclareSystem() {
    scopes.emplace_back();
    const char* typeNames[] = {"BYTE", "SHORTINT", "WORD", "SMALLINT", "CARDINAL", "LONGWORD",
                               "INTEGER", "LONGINT", "INT64", "SINGLE", "DOUBLE", "EXTENDED",
                               "BOOLEAN", "CHAR", "STRING", "ANSISTRING", "ANSICHAR"};
    for (const char* key : typeNames) {
      const TType* t = types.Predefined(key);
      TSymbol* s = NewSymbol(TSymKind::Type, key);
      s->type = t;
      scopes.back()[key] = s;
    }
    auto constant = [this](const char* key, const TType* t, int64_t v) {
      TSymbol* s = NewSymbol(TSymKind::Const, key);
      s->type = t;
      s->value.kind = TKind::Int;
      s->value.i = v;
      scopes.back()[key] = s;
    };
    constant("TRUE", types.Boolean, 1);
    constant("FALSE", types.Boolean, 0);
    constant("MAXINT", types.Integer, 2147483647);
    constant("MAXLONGINT", types.Integer, 2147483647);
    struct TB {
      const char* key;
      TBuiltin b;
    };
    const TB builtins[] = {
        {"INC", TBuiltin::Inc},       {"DEC", TBuiltin::Dec},
        {"ORD", TBuiltin::Ord},       {"CHR", TBuiltin::Chr},
        {"SUCC", TBuiltin::Succ},     {"PRED", TBuiltin::Pred},
        {"ODD", TBuiltin::Odd},       {"LOW", TBuiltin::Low},
        {"HIGH", TBuiltin::High},     {"LENGTH", TBuiltin::Length},
        {"SETLENGTH", TBuiltin::SetLength}, {"COPY", TBuiltin::Copy},
        {"DELETE", TBuiltin::Delete}, {"INSERT", TBuiltin::Insert},
        {"ABS", TBuiltin::Abs},       {"SQR", TBuiltin::Sqr},
        {"TRUNC", TBuiltin::Trunc},   {"MIN", TBuiltin::Min},
        {"MAX", TBuiltin::Max},       {"FORMAT", TBuiltin::Format},
        {"PI", TBuiltin::Pi},         {"BREAK", TBuiltin::Break},
        {"CONTINUE", TBuiltin::Continue}, {"EXIT", TBuiltin::Exit},
        {"INCLUDE", TBuiltin::Include}, {"EXCLUDE", TBuiltin::Exclude},
    };
    for (const TB& b : builtins) {
      TSymbol* s = NewSymbol(TSymKind::Builtin, b.key);
      s->builtin = b.b;
      scopes.back()[b.key] = s;
    }
    for (const TLibraryFunction& f : LibraryFunctions())
      DeclareNative(f.declaration, 0, 0, /*replace=*/true);
  }

  // Declares a host or library function from its heading text in the system scope. A later
  // declaration of the same name replaces an earlier one (host functions shadow the library).
  void DeclareNative(const AnsiString& text, int line, int col, bool replace) {
    std::unique_ptr<TRoutineDecl> decl;
    try {
      decl = ParseHostDeclaration(text);
    } catch (const ECompileError& e) {
      Fail(line, col, fmt::format("Invalid host declaration \"{}\": {}", text, e.Text()));
    }
    routineSyms.emplace_back();
    TRoutineSym* r = &routineSyms.back();
    r->name = decl->name;
    r->level = 1;
    Heading(*decl, *r);
    for (const TParamInfo& p : r->params) {
      if (p.mode == TParamMode::Var || !(IsOrdinal(p.type) || IsReal(p.type) ||
                                         p.type->base == TBaseType::String))
        Fail(line, col, fmt::format("Host function '{}': parameter '{}' must be an ordinal, "
                                    "real or string value.", r->name, p.name));
    }
    if (r->result && !(IsOrdinal(r->result) || IsReal(r->result) ||
                       r->result->base == TBaseType::String))
      Fail(line, col, fmt::format("Host function '{}': unsupported result type.", r->name));
    r->defined = true;
    r->isNative = true;
    TSymbol* s = NewSymbol(TSymKind::Routine, r->name);
    s->routine = r;
    AnsiString key = UpperKey(r->name);
    auto& scope = scopes.front();
    if (!replace && scope.count(key) && scope[key]->kind != TSymKind::Routine)
      Fail(line, col, fmt::format("Identifier redeclared: '{}'.", r->name));
    scope[key] = s;
    hostDecls.push_back(std::move(decl));
  }

  void ImportUnit(const AnsiString& name, int line, int col) {
    AnsiString key = UpperKey(name);
    TUnitImport import;
    bool found = false;
    if (hook) {
      try {
        found = hook(key, import);
      } catch (const ECompileError&) {
        throw;
      } catch (const Exception& e) {
        Fail(line, col, e.what());
      }
    } else {
      found = key == "SYSTEM";
    }
    if (!found) Fail(line, col, fmt::format("Unit \"{}\" not found.", key));
    for (const auto& [alias, target] : import.aliases) {
      TSymbol* t = Lookup(UpperKey(target));
      if (!t || t->kind != TSymKind::Type)
        Fail(line, col, fmt::format("Type alias '{}': unknown type '{}'.", alias, target));
      TSymbol* s = NewSymbol(TSymKind::Type, alias);
      s->type = t->type;
      scopes.front()[UpperKey(alias)] = s;
    }
    for (const AnsiString& d : import.declarations) DeclareNative(d, line, col, true);
  }

  // ---- types ----
  const TType* Type(const TTypeExpr& t) {
    switch (t.kind) {
      case TTypeExprKind::Named: {
        TSymbol* s = Lookup(UpperKey(t.name));
        if (!s) Fail(t.line, t.col, fmt::format("Undeclared identifier: '{}'.", t.name));
        if (s->kind != TSymKind::Type) Fail(t.line, t.col, fmt::format("'{}' is not a type.", t.name));
        return s->type;
      }
      case TTypeExprKind::Enum: {
        TType* e = types.New(TBaseType::Enum, "");
        e->low = 0;
        e->high = static_cast<int64_t>(t.names.size()) - 1;
        e->host = e;
        AnsiString name = "(";
        for (size_t i = 0; i < t.names.size(); ++i) {
          e->enumNames.push_back(t.names[i]);
          TSymbol* c = NewSymbol(TSymKind::Const, t.names[i]);
          c->type = e;
          c->value.kind = TKind::Int;
          c->value.i = static_cast<int64_t>(i);
          Declare(c, t.line, t.col);
          name += (i ? ", " : "") + t.names[i];
        }
        e->name = name + ")";
        return e;
      }
      case TTypeExprKind::Subrange: {
        const TConstValue lo = ConstOf(*t.low), hi = ConstOf(*t.high);
        const TType* lt = t.low->type;
        if (!IsOrdinal(lt) || lo.kind != TKind::Int || hi.kind != TKind::Int)
          Fail(t.line, t.col, "Ordinal type required.");
        if (!SameOrdinalFamily(lt, t.high->type)) Incompatible(*t.high, lt, t.high->type);
        if (lo.i > hi.i) Fail(t.line, t.col, "Low bound exceeds high bound.");
        TType* s = types.New(lt->base == TBaseType::Enum ? TBaseType::Enum : lt->base, "");
        if (IsInteger(lt)) s->base = lo.i >= INT32_MIN && hi.i <= INT32_MAX ? TBaseType::Integer
                                                                             : TBaseType::Int64;
        s->low = lo.i;
        s->high = hi.i;
        s->subrange = true;
        s->host = lt->host;
        s->name = fmt::format("{}..{}", lo.i, hi.i);
        return s;
      }
      case TTypeExprKind::Set: {
        const TType* el = Type(*t.element);
        if (!IsOrdinal(el) || el->low < 0 || el->high > 255)
          Fail(t.line, t.col, "Sets may have at most 256 elements (ordinal values 0..255).");
        TType* s = types.New(TBaseType::Set, "set of " + el->name);
        s->element = el;
        return s;
      }
      case TTypeExprKind::Array: {
        const TType* el = Type(*t.element);
        if (t.indexes.empty()) {
          TType* d = types.New(TBaseType::DynArray, "array of " + el->name);
          d->element = el;
          return d;
        }
        // array[a, b] of T is array[a] of array[b] of T.
        for (size_t i = t.indexes.size(); i-- > 0;) {
          const TType* ix = Type(*t.indexes[i]);
          if (!IsOrdinal(ix)) Fail(t.indexes[i]->line, t.indexes[i]->col, "Ordinal type required.");
          uint64_t count = static_cast<uint64_t>(ix->high) - static_cast<uint64_t>(ix->low) + 1;
          if (ix->high < ix->low || count > 16 * 1024 * 1024)
            Fail(t.line, t.col, "Array is too large.");
          TType* a = types.New(TBaseType::StaticArray,
                               fmt::format("array[{}..{}] of {}", ix->low, ix->high, el->name));
          a->element = el;
          a->index = ix;
          a->low = ix->low;
          a->high = ix->high;
          el = a;
        }
        return el;
      }
      case TTypeExprKind::Record: {
        TType* r = types.New(TBaseType::Record, "record");
        for (const auto& g : t.fields) {
          const TType* ft = Type(*g.type);
          for (const AnsiString& n : g.names) {
            AnsiString key = UpperKey(n);
            for (const TField& f : r->fields)
              if (f.key == key) Fail(g.line, g.col, fmt::format("Identifier redeclared: '{}'.", n));
            r->fields.push_back({n, key, ft});
          }
        }
        if (r->fields.empty()) Fail(t.line, t.col, "A record needs at least one field.");
        return r;
      }
    }
    Fail(t.line, t.col, "Type expected.");
  }

  static bool SameOrdinalFamily(const TType* a, const TType* b) {
    if (IsInteger(a) && IsInteger(b)) return true;
    if (a->base != b->base) return false;
    if (a->base == TBaseType::Enum) return a->host == b->host;
    return true;
  }

  // ---- declarations ----
  int AllocRegister(TRoutineSym& r, const TType* t, TSlotKind kind) {
    int reg = static_cast<int>(r.kinds.size());
    if (reg >= kMaxRegisters) Fail(r.line, r.col, "Too many variables.");
    r.kinds.push_back(kind);
    if (kind == TSlotKind::Block) r.blocks.emplace_back(reg, t);
    return reg;
  }

  TSymbol* NewVariable(const AnsiString& name, const TType* t, int line, int col) {
    TSymbol* s = NewSymbol(TSymKind::Var, name);
    s->type = t;
    s->level = current->level == 0 ? 0 : current->level;
    s->reg = AllocRegister(*current, t, SlotKindOf(t));
    Declare(s, line, col);
    return s;
  }

  void Heading(TRoutineDecl& d, TRoutineSym& r) {
    r.line = d.line;
    r.col = d.col;
    for (TParamGroup& g : d.params) {
      if (!g.type) Fail(g.line, g.col, "Untyped parameters are not supported.");
      const TType* t;
      if (g.type->kind == TTypeExprKind::Array && g.type->indexes.empty()) {
        const TType* el = Type(*g.type->element);
        TType* o = types.New(TBaseType::OpenArray, "array of " + el->name);
        o->element = el;
        t = o;
      } else {
        t = Type(*g.type);
      }
      for (const AnsiString& n : g.names) r.params.push_back({n, t, g.mode});
    }
    if (d.result) {
      r.result = Type(*d.result);
      if (r.result->base == TBaseType::OpenArray) Fail(d.line, d.col, "Invalid result type.");
    }
  }

  static bool SameHeading(const TRoutineSym& a, const TRoutineSym& b) {
    if (a.params.size() != b.params.size() || (a.result == nullptr) != (b.result == nullptr))
      return false;
    if (a.result && !SameType(a.result, b.result)) return false;
    for (size_t i = 0; i < a.params.size(); ++i)
      if (a.params[i].mode != b.params[i].mode || !SameType(a.params[i].type, b.params[i].type))
        return false;
    return true;
  }

  void RoutineDecl(TRoutineDecl& d) {
    AnsiString key = UpperKey(d.name);
    TRoutineSym* r = nullptr;
    auto& scope = scopes.back();
    auto found = scope.find(key);
    routineSyms.emplace_back();
    TRoutineSym* fresh = &routineSyms.back();
    fresh->name = d.name;
    fresh->level = current->level + 1;
    fresh->parent = current;
    Heading(d, *fresh);
    if (found != scope.end() && found->second->kind == TSymKind::Routine &&
        !found->second->routine->defined && !found->second->routine->isNative) {
      r = found->second->routine;
      if (d.forward) Fail(d.line, d.col, fmt::format("Identifier redeclared: '{}'.", d.name));
      // The defining declaration may repeat the heading or leave out the parameters.
      if (!(d.params.empty() && !d.result) && !SameHeading(*r, *fresh))
        Fail(d.line, d.col,
             fmt::format("Declaration of '{}' differs from its forward declaration.", d.name));
    } else {
      r = fresh;
      if (r->level > 30) Fail(d.line, d.col, "Routines are nested too deeply.");
      r->index = static_cast<int>(owner.routines_.size()) + 1;
      owner.routines_.push_back(r);
      TSymbol* s = NewSymbol(TSymKind::Routine, d.name);
      s->routine = r;
      Declare(s, d.line, d.col);
    }
    if (d.forward) return;
    r->decl = &d;
    r->defined = true;
    RoutineBody(*r, *d.body);
  }

  void RoutineBody(TRoutineSym& r, TBlock& body) {
    TRoutineSym* outer = current;
    int outerLoops = loopDepth;
    current = &r;
    loopDepth = 0;
    scopes.emplace_back();
    r.kinds.clear();
    r.blocks.clear();
    // Register 0 is the result (unused by procedures), then the parameters.
    AllocRegister(r, r.result ? r.result : types.Integer,
                  r.result ? SlotKindOf(r.result) : TSlotKind::Scalar);
    if (r.result) {
      TSymbol* res = NewSymbol(TSymKind::Var, "Result");
      res->type = r.result;
      res->level = r.level;
      res->reg = 0;
      scopes.back()["RESULT"] = res;
      r.resultVar = res;
    }
    for (const TParamInfo& p : r.params) {
      TSymbol* s = NewSymbol(TSymKind::Var, p.name);
      s->type = p.type;
      s->level = r.level;
      bool ref = p.mode == TParamMode::Var || p.type->base == TBaseType::OpenArray;
      s->byRef = p.mode == TParamMode::Var;
      s->readOnly = p.mode == TParamMode::Const ||
                    (p.type->base == TBaseType::OpenArray && p.mode != TParamMode::Var);
      // Open arrays are passed as a borrowed array block (Ref), var parameters as a slot
      // reference; value and const parameters are the frame's own copies.
      TSlotKind kind = ref ? TSlotKind::Ref : SlotKindOf(p.type);
      s->reg = static_cast<int>(r.kinds.size());
      r.kinds.push_back(kind);
      Declare(s, r.line, r.col);
    }
    Block(body);
    scopes.pop_back();
    current = outer;
    loopDepth = outerLoops;
  }

  void Block(TBlock& block) {
    for (TDecl& d : block.decls) {
      switch (d.kind) {
        case TDeclKind::Const: ConstDecl(d); break;
        case TDeclKind::Type: {
          const TType* t = Type(*d.type);
          TSymbol* s = NewSymbol(TSymKind::Type, d.names[0]);
          s->type = t;
          if (t->name.empty() || t->base == TBaseType::Record) {
            TType* named = const_cast<TType*>(t);
            named->name = d.names[0];
          }
          Declare(s, d.line, d.col);
          break;
        }
        case TDeclKind::Var: {
          const TType* t = Type(*d.type);
          if (t->base == TBaseType::OpenArray) Fail(d.line, d.col, "Type expected.");
          for (size_t i = 0; i < d.names.size(); ++i) {
            TSymbol* s = NewVariable(d.names[i], t, d.positions[i].first, d.positions[i].second);
            if (current == owner.main_) {
              owner.globals_.push_back(s);
              owner.globalListed_.push_back(true);
            }
            if (d.value) {
              if (current != owner.main_)
                Fail(d.line, d.col, "Only global variables can be initialized.");
              InitValue(s, d.value);
            }
          }
          break;
        }
        case TDeclKind::Routine: RoutineDecl(*d.routine); break;
      }
    }
    for (const auto& [key, s] : scopes.back())
      if (s->kind == TSymKind::Routine && !s->routine->defined)
        Fail(s->routine->line, s->routine->col,
             fmt::format("Unsatisfied forward declaration: '{}'.", s->routine->name));
    Stmt(*block.body);
  }

  void ConstDecl(TDecl& d) {
    if (d.type) {
      // A typed constant: a variable with an initial value, kept in the main frame.
      const TType* t = Type(*d.type);
      TRoutineSym* saved = current;
      current = owner.main_;
      TSymbol* s = NewSymbol(TSymKind::Var, d.names[0]);
      s->type = t;
      s->level = 0;
      s->reg = AllocRegister(*current, t, SlotKindOf(t));
      current = saved;
      Declare(s, d.line, d.col);
      owner.globals_.push_back(s);
      owner.globalListed_.push_back(false);
      InitValue(s, d.value);
      return;
    }
    TConstValue v = ConstOf(*d.value);
    TSymbol* s = NewSymbol(TSymKind::Const, d.names[0]);
    s->type = d.value->type;
    s->value = v;
    Declare(s, d.line, d.col);
  }

  void InitValue(TSymbol* s, std::unique_ptr<TExpr>& value) {
    Aggregate(value, s->type);
    owner.inits_.push_back({s, value.get()});
  }

  // A constant for a variable of type t: an aggregate "(a, b, ...)" for arrays, "(F: a; G: b)"
  // for records, else a constant expression assignable to t.
  void Aggregate(std::unique_ptr<TExpr>& e, const TType* t) {
    if (e->kind == TExprKind::RecordCons) {
      if (t->base != TBaseType::Record) Fail(*e, "Record type required for '(Field: Value)' constants.");
      // Fields come in declaration order, each at most once; those left out keep their
      // default (zero, empty) values.
      int last = -1;
      for (size_t i = 0; i < e->args.size(); ++i) {
        TExpr& f = *e->args[i];
        auto at = std::find_if(t->fields.begin(), t->fields.end(),
                               [&](const TField& x) { return x.key == f.key; });
        if (at == t->fields.end()) Fail(f, fmt::format("Undeclared identifier: '{}'.", f.text));
        int index = static_cast<int>(at - t->fields.begin());
        if (index <= last)
          Fail(f, fmt::format("Field '{}' is out of order or given twice.", f.text));
        last = index;
        f.fieldIndex = index;
        f.type = at->type;
        Aggregate(e->elements[i].low, at->type);
      }
      e->type = t;
      e->isConst = true;
      return;
    }
    if (e->kind == TExprKind::SetCons && e->parenthesized) {
      if (t->base != TBaseType::StaticArray) Fail(*e, "Array type required for '(...)' constants.");
      uint64_t count = static_cast<uint64_t>(t->high - t->low) + 1;
      if (e->elements.size() != count)
        Fail(*e, fmt::format("Number of elements ({}) differs from the array size ({}).",
                             e->elements.size(), count));
      for (auto& el : e->elements) Aggregate(el.low, t->element);
      e->type = t;
      e->isConst = true;
      return;
    }
    ConstOf(*e);
    Coerce(e, t);
    if (!e->isConst) Fail(*e, "Constant expression expected.");
  }

  // ---- constants ----
  TConstValue ConstOf(TExpr& e) {
    Expr(e);
    if (!e.isConst) Fail(e, "Constant expression expected.");
    return e.value;
  }

  static void SetConst(TExpr& e, const TType* t, int64_t i) {
    e.isConst = true;
    e.type = t;
    e.value = TConstValue();
    e.value.kind = TKind::Int;
    e.value.i = i;
  }
  static void SetConstReal(TExpr& e, const TType* t, long double r) {
    if (!std::isfinite(r)) Fail(e, "Constant expression overflows.");
    e.isConst = true;
    e.type = t;
    e.value = TConstValue();
    e.value.kind = TKind::Real;
    e.value.r = r;
  }
  static void SetConstStr(TExpr& e, const TType* t, AnsiString s) {
    e.isConst = true;
    e.type = t;
    e.value = TConstValue();
    e.value.kind = TKind::Str;
    e.value.s = std::move(s);
  }

  // ---- conversions ----
  void Convert(std::unique_ptr<TExpr>& e, TConv conv, const TType* t) {
    auto c = std::make_unique<TExpr>(TExprKind::Convert, e->line, e->col);
    c->conv = conv;
    c->type = t;
    if (e->isConst) {
      c->isConst = true;
      c->value = e->value;
      if (conv == TConv::IntToReal) {
        c->value.kind = TKind::Real;
        c->value.r = static_cast<long double>(e->value.i);
      } else if (conv == TConv::CharToStr) {
        c->value.kind = TKind::Str;
        c->value.s = AnsiString(1, static_cast<char>(e->value.i));
      }
    }
    c->base = std::move(e);
    e = std::move(c);
  }

  bool Assignable(const TType* to, const TType* from) const {
    if (SameType(to, from)) return true;
    if (IsInteger(to) && IsInteger(from)) return true;
    if (IsReal(to) && (IsReal(from) || IsInteger(from))) return true;
    if (to->base == TBaseType::String && IsStringLike(from)) return true;
    if (to->base == TBaseType::Char && from->base == TBaseType::Char) return true;
    if (to->base == TBaseType::Boolean && from->base == TBaseType::Boolean) return true;
    if (to->base == TBaseType::Enum && from->base == TBaseType::Enum) return to->host == from->host;
    if (to->base == TBaseType::Set && from->base == TBaseType::Set)
      return from == types.ByteSet || SameType(to, from) ||
             SameOrdinalFamily(to->element, from->element);
    if (to->base == TBaseType::DynArray && from->base == TBaseType::Nil) return true;
    return false;
  }

  // Makes e a value of type t (inserting the conversions) or fails.
  void Coerce(std::unique_ptr<TExpr>& e, const TType* t) {
    const TType* from = e->type;
    if (!Assignable(t, from)) Incompatible(*e, t, from);
    if (IsReal(t) && IsInteger(from)) Convert(e, TConv::IntToReal, types.Extended);
    else if (t->base == TBaseType::String && from->base == TBaseType::Char)
      Convert(e, TConv::CharToStr, types.String);
    else if (t->base == TBaseType::Set && from == types.ByteSet)
      e->type = t;
    if (e->isConst && IsOrdinal(t) && e->value.kind == TKind::Int &&
        (e->value.i < t->low || e->value.i > t->high) && t->base != TBaseType::Int64)
      Fail(*e, fmt::format("Constant expression violates subrange bounds ({} is not in {}..{}).",
                           e->value.i, t->low, t->high));
  }

  // ---- expressions ----
  bool IsLValue(const TExpr& e) const {
    switch (e.kind) {
      case TExprKind::Name: return e.symbol && e.symbol->kind == TSymKind::Var;
      case TExprKind::Index:
        return e.base->type->base == TBaseType::DynArray ||
               e.base->type->base == TBaseType::OpenArray || IsLValue(*e.base);
      case TExprKind::Field: return IsLValue(*e.base);
      default: return false;
    }
  }

  bool IsWritable(const TExpr& e) const {
    switch (e.kind) {
      case TExprKind::Name: return e.symbol && e.symbol->kind == TSymKind::Var && !e.symbol->readOnly;
      case TExprKind::Index:
        if (e.base->type->base == TBaseType::DynArray) return IsLValue(*e.base);
        return IsWritable(*e.base);
      case TExprKind::Field: return IsWritable(*e.base);
      default: return false;
    }
  }

  void RequireWritable(const TExpr& e) {
    if (!IsLValue(e)) Fail(e, "Variable required.");
    if (!IsWritable(e)) Fail(e, "Cannot assign to a read-only value.");
  }

  void RequireBoolean(std::unique_ptr<TExpr>& e) {
    Expr(*e);
    if (e->type->base != TBaseType::Boolean)
      Fail(*e, fmt::format("Boolean expression expected, but '{}' found.", e->type->name));
  }

  void Expr(TExpr& e) {
    if (++exprDepth > kMaxNesting) Fail(e, "Expression too complex.");
    ExprInner(e);
    --exprDepth;
  }

  void ExprInner(TExpr& e) {
    switch (e.kind) {
      case TExprKind::IntLit:
        SetConst(e, e.intValue >= INT32_MIN && e.intValue <= INT32_MAX ? types.Integer : types.Int64,
                 e.intValue);
        return;
      case TExprKind::RealLit: SetConstReal(e, types.Extended, e.realValue); return;
      case TExprKind::StrLit:
        if (e.text.size() == 1) SetConst(e, types.Char, static_cast<unsigned char>(e.text[0]));
        else SetConstStr(e, types.String, e.text);
        return;
      case TExprKind::Nil: e.type = types.Nil; e.isConst = false; return;
      case TExprKind::Name: Name(e); return;
      case TExprKind::Call: Call(e, false); return;
      case TExprKind::Index: Index(e); return;
      case TExprKind::Field: Field(e); return;
      case TExprKind::Unary: Unary(e); return;
      case TExprKind::Binary: Binary(e); return;
      case TExprKind::SetCons: SetCons(e); return;
      case TExprKind::RecordCons: Fail(e, "'(...)' constants are allowed only for typed constants.");
      case TExprKind::Convert: return;
    }
  }

  void Name(TExpr& e) {
    TSymbol* s = Lookup(e.key);
    if (!s) Fail(e, fmt::format("Undeclared identifier: '{}'.", e.text));
    e.symbol = s;
    switch (s->kind) {
      case TSymKind::Const:
        e.isConst = true;
        e.type = s->type;
        e.value = s->value;
        return;
      case TSymKind::Var: e.type = s->type; return;
      case TSymKind::Type: Fail(e, fmt::format("'{}' is a type, not a value.", e.text));
      case TSymKind::Routine:
      case TSymKind::Builtin: {
        // A call without parentheses.
        auto callee = std::make_unique<TExpr>(TExprKind::Name, e.line, e.col);
        callee->text = e.text;
        callee->key = e.key;
        callee->symbol = s;
        e.kind = TExprKind::Call;
        e.base = std::move(callee);
        e.symbol = nullptr;
        Call(e, false);
        return;
      }
    }
  }

  void Field(TExpr& e) {
    Expr(*e.base);
    const TType* t = e.base->type;
    if (t->base != TBaseType::Record) Fail(e, "Record type required.");
    for (size_t i = 0; i < t->fields.size(); ++i)
      if (t->fields[i].key == e.key) {
        e.fieldIndex = static_cast<int>(i);
        e.type = t->fields[i].type;
        return;
      }
    Fail(e, fmt::format("Undeclared identifier: '{}'.", e.text));
  }

  void Index(TExpr& e) {
    Expr(*e.base);
    // a[i, j] is a[i][j]: split into nested index nodes.
    if (e.args.size() > 1) {
      auto inner = std::make_unique<TExpr>(TExprKind::Index, e.line, e.col);
      inner->base = std::move(e.base);
      inner->args.push_back(std::move(e.args[0]));
      inner->type = nullptr;
      IndexOne(*inner);
      e.base = std::move(inner);
      e.args.erase(e.args.begin());
      Index(e);
      return;
    }
    IndexOne(e);
  }

  void IndexOne(TExpr& e) {
    if (!e.base->type) Expr(*e.base);
    const TType* t = e.base->type;
    Expr(*e.args[0]);
    const TType* it = e.args[0]->type;
    if (!IsOrdinal(it)) Fail(*e.args[0], "Ordinal type required.");
    switch (t->base) {
      case TBaseType::String:
        if (!IsInteger(it)) Incompatible(*e.args[0], types.Integer, it);
        e.type = types.Char;
        return;
      case TBaseType::StaticArray:
        if (!SameOrdinalFamily(t->index, it)) Incompatible(*e.args[0], t->index, it);
        if (e.args[0]->isConst && (e.args[0]->value.i < t->low || e.args[0]->value.i > t->high))
          Fail(*e.args[0], fmt::format("Constant index {} is out of range {}..{}.",
                                       e.args[0]->value.i, t->low, t->high));
        e.type = t->element;
        return;
      case TBaseType::DynArray:
      case TBaseType::OpenArray:
        if (!IsInteger(it)) Incompatible(*e.args[0], types.Integer, it);
        e.type = t->element;
        return;
      default:
        Fail(e, "Array type required.");
    }
  }

  void Unary(TExpr& e) {
    Expr(*e.args[0]);
    const TType* t = e.args[0]->type;
    const TExpr& a = *e.args[0];
    switch (e.op) {
      case TOp::Not:
        if (t->base == TBaseType::Boolean) {
          e.type = t;
          if (a.isConst) SetConst(e, t, a.value.i ? 0 : 1);
          return;
        }
        if (IsInteger(t)) {
          e.type = t;
          if (a.isConst) SetConst(e, t, ~a.value.i);
          return;
        }
        break;
      case TOp::Neg:
      case TOp::Pos:
        if (IsInteger(t)) {
          e.type = t->base == TBaseType::Int64 || t->base == TBaseType::Cardinal ? types.Int64
                                                                                 : types.Integer;
          if (a.isConst)
            SetConst(e, e.type, e.op == TOp::Neg ? static_cast<int64_t>(0ULL - static_cast<uint64_t>(a.value.i))
                                                 : a.value.i);
          return;
        }
        if (IsReal(t)) {
          e.type = types.Extended;
          if (a.isConst) SetConstReal(e, e.type, e.op == TOp::Neg ? -a.value.r : a.value.r);
          return;
        }
        break;
      default:
        break;
    }
    Fail(e, fmt::format("Operator not applicable to this operand type ('{}').", t->name));
  }

  static int64_t Wrapping(uint64_t v) { return static_cast<int64_t>(v); }

  void Binary(TExpr& e) {
    Expr(*e.args[0]);
    Expr(*e.args[1]);
    const TType* l = e.args[0]->type;
    const TType* r = e.args[1]->type;
    TExpr& a = *e.args[0];
    TExpr& b = *e.args[1];
    bool folded = a.isConst && b.isConst;
    auto notApplicable = [&]() {
      Fail(e, fmt::format("Operator not applicable to these operand types ('{}' and '{}').",
                          l->name, r->name));
    };
    switch (e.op) {
      case TOp::Add: case TOp::Sub: case TOp::Mul: {
        if (IsInteger(l) && IsInteger(r)) {
          e.type = IntResult(l, r);
          if (folded) {
            uint64_t x = static_cast<uint64_t>(a.value.i), y = static_cast<uint64_t>(b.value.i);
            SetConst(e, e.type, Wrapping(e.op == TOp::Add ? x + y : e.op == TOp::Sub ? x - y : x * y));
          }
          return;
        }
        if (IsNumeric(l) && IsNumeric(r)) {
          ToReal(e.args[0]);
          ToReal(e.args[1]);
          e.type = types.Extended;
          if (folded) {
            long double x = e.args[0]->value.r, y = e.args[1]->value.r;
            SetConstReal(e, e.type, e.op == TOp::Add ? x + y : e.op == TOp::Sub ? x - y : x * y);
          }
          return;
        }
        if (e.op == TOp::Add && IsStringLike(l) && IsStringLike(r)) {
          if (l->base == TBaseType::Char) Convert(e.args[0], TConv::CharToStr, types.String);
          if (r->base == TBaseType::Char) Convert(e.args[1], TConv::CharToStr, types.String);
          e.type = types.String;
          if (folded) SetConstStr(e, types.String, e.args[0]->value.s + e.args[1]->value.s);
          return;
        }
        if (l->base == TBaseType::Set && r->base == TBaseType::Set) {
          e.type = SetResult(e, l, r);
          if (folded) {
            e.isConst = true;
            e.value.kind = TKind::Set;
            e.value.set = e.op == TOp::Add ? a.value.set | b.value.set
                        : e.op == TOp::Sub ? a.value.set & ~b.value.set
                                           : a.value.set & b.value.set;
          }
          return;
        }
        notApplicable();
        return;
      }
      case TOp::RDiv: {
        if (!IsNumeric(l) || !IsNumeric(r)) notApplicable();
        ToReal(e.args[0]);
        ToReal(e.args[1]);
        e.type = types.Extended;
        if (folded) {
          if (e.args[1]->value.r == 0) Fail(b, "Division by zero.");
          SetConstReal(e, e.type, e.args[0]->value.r / e.args[1]->value.r);
        }
        return;
      }
      case TOp::IDiv: case TOp::Mod: {
        if (!IsInteger(l) || !IsInteger(r)) notApplicable();
        e.type = IntResult(l, r);
        if (folded) {
          int64_t x = a.value.i, y = b.value.i;
          if (y == 0) Fail(b, "Division by zero.");
          int64_t v;
          if (e.op == TOp::IDiv) v = (x == INT64_MIN && y == -1) ? x : x / y;
          else v = (y == -1) ? 0 : x % y;
          SetConst(e, e.type, v);
        }
        return;
      }
      case TOp::Shl: case TOp::Shr: {
        // A shift works on the width of its left operand: 64 bits for Int64, otherwise 32 bits
        // (smaller types widen to Integer first), so that "-8 shr 1" is $7FFFFFFC. The count is
        // taken modulo the width, as the machine does; folding gives what the VM computes.
        if (!IsInteger(l) || !IsInteger(r)) notApplicable();
        const bool wide = l->base == TBaseType::Int64;
        const bool unsignedResult = l->base == TBaseType::Cardinal;
        // Cardinal results live in Int64 like every other Cardinal arithmetic result.
        e.type = wide || unsignedResult ? types.Int64 : types.Integer;
        if (folded) {
          int64_t x = a.value.i, y = b.value.i;
          int64_t v;
          if (wide) {
            uint64_t u = static_cast<uint64_t>(x);
            v = Wrapping(e.op == TOp::Shl ? u << (y & 63) : u >> (y & 63));
          } else {
            uint32_t u = static_cast<uint32_t>(x);
            u = e.op == TOp::Shl ? u << (y & 31) : u >> (y & 31);
            v = unsignedResult ? static_cast<int64_t>(u) : static_cast<int32_t>(u);
          }
          SetConst(e, e.type, v);
        }
        return;
      }
      case TOp::And: case TOp::Or: case TOp::Xor: {
        if (l->base == TBaseType::Boolean && r->base == TBaseType::Boolean) {
          e.type = types.Boolean;
        } else if (IsInteger(l) && IsInteger(r)) {
          e.type = IntResult(l, r);
        } else {
          notApplicable();
        }
        if (folded) {
          int64_t x = a.value.i, y = b.value.i;
          SetConst(e, e.type, e.op == TOp::And ? x & y : e.op == TOp::Or ? x | y : x ^ y);
        }
        return;
      }
      case TOp::Eq: case TOp::Ne: case TOp::Lt: case TOp::Gt: case TOp::Le: case TOp::Ge:
        Compare(e);
        return;
      case TOp::In: {
        if (r->base != TBaseType::Set || !IsOrdinal(l)) notApplicable();
        if (r != types.ByteSet && !SameOrdinalFamily(l, r->element)) Incompatible(a, r->element, l);
        e.type = types.Boolean;
        if (folded)
          SetConst(e, types.Boolean,
                   a.value.i >= 0 && a.value.i <= 255 && b.value.set.test(static_cast<size_t>(a.value.i)));
        return;
      }
      default:
        notApplicable();
        return;
    }
  }

  const TType* IntResult(const TType* l, const TType* r) const {
    auto wide = [](const TType* t) {
      return t->base == TBaseType::Int64 || t->base == TBaseType::Cardinal;
    };
    return wide(l) || wide(r) ? types.Int64 : types.Integer;
  }

  const TType* SetResult(const TExpr& e, const TType* l, const TType* r) {
    if (l == types.ByteSet) return r;
    if (r == types.ByteSet) return l;
    if (!SameOrdinalFamily(l->element, r->element)) Incompatible(e, l, r);
    return l;
  }

  void ToReal(std::unique_ptr<TExpr>& e) {
    if (IsInteger(e->type)) Convert(e, TConv::IntToReal, types.Extended);
  }

  void Compare(TExpr& e) {
    const TType* l = e.args[0]->type;
    const TType* r = e.args[1]->type;
    TExpr& a = *e.args[0];
    TExpr& b = *e.args[1];
    bool folded = a.isConst && b.isConst;
    e.type = types.Boolean;
    auto result = [&](int cmp) {
      switch (e.op) {
        case TOp::Eq: return cmp == 0;
        case TOp::Ne: return cmp != 0;
        case TOp::Lt: return cmp < 0;
        case TOp::Gt: return cmp > 0;
        case TOp::Le: return cmp <= 0;
        default: return cmp >= 0;
      }
    };
    if (IsOrdinal(l) && IsOrdinal(r) && SameOrdinalFamily(l, r)) {
      if (folded) SetConst(e, types.Boolean, result(a.value.i < b.value.i ? -1 : a.value.i > b.value.i));
      return;
    }
    if (IsNumeric(l) && IsNumeric(r)) {
      ToReal(e.args[0]);
      ToReal(e.args[1]);
      if (folded) {
        long double x = e.args[0]->value.r, y = e.args[1]->value.r;
        SetConst(e, types.Boolean, result(x < y ? -1 : x > y));
      }
      return;
    }
    if (IsStringLike(l) && IsStringLike(r)) {
      if (l->base == TBaseType::Char) Convert(e.args[0], TConv::CharToStr, types.String);
      if (r->base == TBaseType::Char) Convert(e.args[1], TConv::CharToStr, types.String);
      if (folded) {
        int c = e.args[0]->value.s.compare(e.args[1]->value.s);
        // Byte order, as the 1251 codes compare.
        int cmp = 0;
        const AnsiString& x = e.args[0]->value.s;
        const AnsiString& y = e.args[1]->value.s;
        size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n && cmp == 0; ++i)
          cmp = static_cast<unsigned char>(x[i]) - static_cast<unsigned char>(y[i]);
        if (cmp == 0) cmp = x.size() < y.size() ? -1 : x.size() > y.size();
        (void)c;
        SetConst(e, types.Boolean, result(cmp));
      }
      return;
    }
    if (l->base == TBaseType::Set && r->base == TBaseType::Set &&
        (e.op == TOp::Eq || e.op == TOp::Ne || e.op == TOp::Le || e.op == TOp::Ge)) {
      SetResult(e, l, r);
      if (folded) {
        const auto& x = a.value.set;
        const auto& y = b.value.set;
        bool v = e.op == TOp::Eq ? x == y : e.op == TOp::Ne ? x != y
               : e.op == TOp::Le ? (x & ~y).none() : (y & ~x).none();
        SetConst(e, types.Boolean, v);
      }
      return;
    }
    Fail(e, fmt::format("Operator not applicable to these operand types ('{}' and '{}').",
                        l->name, r->name));
  }

  void SetCons(TExpr& e) {
    if (e.parenthesized) Fail(e, "'(...)' constants are allowed only for typed constants.");
    const TType* el = nullptr;
    bool allConst = true;
    std::bitset<256> bits;
    for (auto& r : e.elements) {
      for (TExpr* x : {r.low.get(), r.high.get()}) {
        if (!x) continue;
        Expr(*x);
        if (!IsOrdinal(x->type)) Fail(*x, "Ordinal type required.");
        if (!el) el = x->type;
        else if (!SameOrdinalFamily(el, x->type)) Incompatible(*x, el, x->type);
        if (x->isConst && (x->value.i < 0 || x->value.i > 255))
          Fail(*x, fmt::format("Set element {} is out of range 0..255.", x->value.i));
        allConst = allConst && x->isConst;
      }
      if (allConst) {
        int64_t lo = r.low->value.i, hi = r.high ? r.high->value.i : lo;
        for (int64_t v = lo; v <= hi; ++v) bits.set(static_cast<size_t>(v));
      }
    }
    if (!el || IsInteger(el)) {
      e.type = types.ByteSet;
    } else {
      TType* s = types.New(TBaseType::Set, "set of " + el->name);
      s->element = el;
      e.type = s;
    }
    if (allConst) {
      e.isConst = true;
      e.value.kind = TKind::Set;
      e.value.set = bits;
    }
  }

  // ---- calls ----
  // A call node: e.base is the callee's name. `statement` tells a procedure call statement.
  void Call(TExpr& e, bool statement) {
    TExpr& callee = *e.base;
    if (callee.kind != TExprKind::Name) Fail(e, "Routine name expected.");
    TSymbol* s = callee.symbol ? callee.symbol : Lookup(callee.key);
    if (!s) Fail(callee, fmt::format("Undeclared identifier: '{}'.", callee.text));
    callee.symbol = s;
    if (s->kind == TSymKind::Type) return Cast(e, s->type);
    if (s->kind == TSymKind::Builtin) return Builtin(e, s->builtin, statement);
    if (s->kind != TSymKind::Routine) Fail(callee, fmt::format("'{}' is not a routine.", callee.text));
    TRoutineSym& r = *s->routine;
    e.symbol = s;
    if (r.isNative && r.native < 0) {
      r.native = static_cast<int>(owner.natives_.size());
      owner.natives_.push_back({r.name, &r});
    }
    if (e.args.size() < r.params.size()) Fail(e, "Not enough actual parameters.");
    if (e.args.size() > r.params.size()) Fail(*e.args[r.params.size()], "Too many actual parameters.");
    for (size_t i = 0; i < r.params.size(); ++i) Argument(e.args[i], r.params[i]);
    if (!r.result && !statement) Fail(e, fmt::format("'{}' is a procedure; it has no value.", r.name));
    e.type = r.result ? r.result : types.Integer;
  }

  void Argument(std::unique_ptr<TExpr>& a, const TParamInfo& p) {
    if (p.type->base == TBaseType::OpenArray) {
      if (a->kind == TExprKind::SetCons && p.mode != TParamMode::Var) {
        // An array constructor: [a, b, c] for "array of T".
        for (auto& el : a->elements) {
          if (el.high) Fail(*el.high, "Ranges are not allowed in an array constructor.");
          Expr(*el.low);
          Coerce(el.low, p.type->element);
        }
        a->type = p.type;
        a->isConst = false;
        return;
      }
      Expr(*a);
      const TType* t = a->type;
      if ((t->base != TBaseType::StaticArray && t->base != TBaseType::DynArray &&
           t->base != TBaseType::OpenArray) || !SameType(t->element, p.type->element))
        Incompatible(*a, p.type, t);
      if (p.mode == TParamMode::Var) RequireWritable(*a);
      return;
    }
    Expr(*a);
    if (p.mode == TParamMode::Var) {
      RequireWritable(*a);
      if (!SameType(a->type, p.type) &&
          !(IsInteger(a->type) && IsInteger(p.type) && a->type->base == p.type->base))
        Fail(*a, fmt::format("Types of actual and formal var parameters must be identical "
                             "('{}' and '{}').", a->type->name, p.type->name));
      return;
    }
    Coerce(a, p.type);
  }

  void Cast(TExpr& e, const TType* t) {
    if (e.args.size() != 1) Fail(e, "Type cast needs exactly one value.");
    Expr(*e.args[0]);
    const TType* from = e.args[0]->type;
    if (IsOrdinal(t) && IsOrdinal(from)) {
      auto c = std::move(e.args[0]);
      e.kind = TExprKind::Convert;
      e.conv = TConv::OrdCast;
      e.base = std::move(c);
      e.args.clear();
      e.type = t;
      if (e.base->isConst) SetConst(e, t, CutToType(e.base->value.i, t));
      return;
    }
    if (IsReal(t) && IsNumeric(from)) {
      auto c = std::move(e.args[0]);
      ToReal(c);
      e.kind = TExprKind::Convert;
      e.conv = t->base == TBaseType::Single ? TConv::ToSingle
             : t->base == TBaseType::Double ? TConv::ToDouble : TConv::Wrap;
      e.base = std::move(c);
      e.args.clear();
      e.type = t;
      e.isConst = false;
      return;
    }
    if (t->base == TBaseType::String && IsStringLike(from)) {
      auto c = std::move(e.args[0]);
      Coerce(c, t);
      e = std::move(*c);
      return;
    }
    Fail(e, fmt::format("Invalid type cast from '{}' to '{}'.", from->name, t->name));
  }

  static int64_t CutToType(int64_t v, const TType* t) {
    switch (t->base) {
      case TBaseType::Byte: case TBaseType::Char: return static_cast<uint8_t>(v);
      case TBaseType::ShortInt: return static_cast<int8_t>(v);
      case TBaseType::Word: return static_cast<uint16_t>(v);
      case TBaseType::SmallInt: return static_cast<int16_t>(v);
      case TBaseType::Cardinal: return static_cast<uint32_t>(v);
      case TBaseType::Integer: return static_cast<int32_t>(v);
      case TBaseType::Boolean: return v != 0;
      default: return v;
    }
  }

  void ArgCount(TExpr& e, size_t low, size_t high) {
    if (e.args.size() < low) Fail(e, "Not enough actual parameters.");
    if (e.args.size() > high) Fail(*e.args[high], "Too many actual parameters.");
  }

  void Builtin(TExpr& e, TBuiltin b, bool statement) {
    e.symbol = e.base->symbol;
    bool procedure = b == TBuiltin::Inc || b == TBuiltin::Dec || b == TBuiltin::SetLength ||
                     b == TBuiltin::Delete || b == TBuiltin::Insert || b == TBuiltin::Break ||
                     b == TBuiltin::Continue || b == TBuiltin::Exit || b == TBuiltin::Include ||
                     b == TBuiltin::Exclude;
    if (procedure && !statement)
      Fail(e, fmt::format("'{}' is a procedure; it has no value.", e.base->text));
    auto& args = e.args;
    auto ordinalArg = [&](size_t i) {
      Expr(*args[i]);
      if (!IsOrdinal(args[i]->type)) Fail(*args[i], "Ordinal type required.");
    };
    auto intArg = [&](size_t i) {
      Expr(*args[i]);
      if (!IsInteger(args[i]->type)) Incompatible(*args[i], types.Integer, args[i]->type);
    };
    auto strArg = [&](size_t i) {
      Expr(*args[i]);
      Coerce(args[i], types.String);
    };
    e.type = types.Integer;
    switch (b) {
      case TBuiltin::Inc: case TBuiltin::Dec:
        ArgCount(e, 1, 2);
        ordinalArg(0);
        RequireWritable(*args[0]);
        if (args.size() == 2) intArg(1);
        return;
      case TBuiltin::Ord:
        ArgCount(e, 1, 1);
        ordinalArg(0);
        e.type = args[0]->type->base == TBaseType::Int64 ? types.Int64 : types.Integer;
        if (args[0]->isConst) SetConst(e, e.type, args[0]->value.i);
        return;
      case TBuiltin::Chr:
        ArgCount(e, 1, 1);
        intArg(0);
        e.type = types.Char;
        if (args[0]->isConst) SetConst(e, types.Char, static_cast<uint8_t>(args[0]->value.i));
        return;
      case TBuiltin::Succ: case TBuiltin::Pred:
        ArgCount(e, 1, 1);
        ordinalArg(0);
        e.type = args[0]->type;
        if (args[0]->isConst) SetConst(e, e.type, args[0]->value.i + (b == TBuiltin::Succ ? 1 : -1));
        return;
      case TBuiltin::Odd:
        ArgCount(e, 1, 1);
        intArg(0);
        e.type = types.Boolean;
        if (args[0]->isConst) SetConst(e, e.type, args[0]->value.i & 1);
        return;
      case TBuiltin::Low: case TBuiltin::High: {
        ArgCount(e, 1, 1);
        const TType* t = nullptr;
        if (args[0]->kind == TExprKind::Name) {
          TSymbol* s = Lookup(args[0]->key);
          if (s && s->kind == TSymKind::Type) t = s->type;
        }
        if (!t) {
          Expr(*args[0]);
          t = args[0]->type;
        }
        if (t->base == TBaseType::DynArray || t->base == TBaseType::OpenArray ||
            t->base == TBaseType::String) {
          if (!args[0]->type) Fail(e, "Variable required.");
          e.type = types.Integer;
          if (b == TBuiltin::Low) SetConst(e, types.Integer, t->base == TBaseType::String ? 1 : 0);
          return;
        }
        if (t->base == TBaseType::StaticArray) {
          SetConst(e, t->index, b == TBuiltin::Low ? t->low : t->high);
          return;
        }
        if (IsOrdinal(t)) {
          SetConst(e, t, b == TBuiltin::Low ? t->low : t->high);
          return;
        }
        Fail(e, "Ordinal or array type required.");
      }
      case TBuiltin::Length: {
        ArgCount(e, 1, 1);
        Expr(*args[0]);
        const TType* t = args[0]->type;
        if (t->base == TBaseType::Char) Convert(args[0], TConv::CharToStr, types.String);
        else if (t->base == TBaseType::StaticArray) SetConst(e, types.Integer, t->high - t->low + 1);
        else if (t->base != TBaseType::String && t->base != TBaseType::DynArray &&
                 t->base != TBaseType::OpenArray)
          Fail(*args[0], "String or array required.");
        if (args[0]->isConst && args[0]->value.kind == TKind::Str)
          SetConst(e, types.Integer, static_cast<int64_t>(args[0]->value.s.size()));
        return;
      }
      case TBuiltin::SetLength:
        ArgCount(e, 2, 2);
        Expr(*args[0]);
        RequireWritable(*args[0]);
        if (args[0]->type->base != TBaseType::String && args[0]->type->base != TBaseType::DynArray)
          Fail(*args[0], "String or dynamic array variable required.");
        intArg(1);
        return;
      case TBuiltin::Copy:
        ArgCount(e, 3, 3);
        strArg(0);
        intArg(1);
        intArg(2);
        e.type = types.String;
        return;
      case TBuiltin::Delete:
        ArgCount(e, 3, 3);
        Expr(*args[0]);
        RequireWritable(*args[0]);
        if (args[0]->type->base != TBaseType::String) Fail(*args[0], "String variable required.");
        intArg(1);
        intArg(2);
        return;
      case TBuiltin::Insert:
        ArgCount(e, 3, 3);
        strArg(0);
        Expr(*args[1]);
        RequireWritable(*args[1]);
        if (args[1]->type->base != TBaseType::String) Fail(*args[1], "String variable required.");
        intArg(2);
        return;
      case TBuiltin::Abs: case TBuiltin::Sqr: {
        ArgCount(e, 1, 1);
        Expr(*args[0]);
        const TType* t = args[0]->type;
        if (IsInteger(t)) e.type = t->base == TBaseType::Int64 || t->base == TBaseType::Cardinal
                                       ? types.Int64 : types.Integer;
        else if (IsReal(t)) e.type = types.Extended;
        else Fail(*args[0], "Numeric value required.");
        return;
      }
      case TBuiltin::Trunc:
        ArgCount(e, 1, 1);
        Expr(*args[0]);
        if (!IsNumeric(args[0]->type)) Fail(*args[0], "Numeric value required.");
        ToReal(args[0]);
        e.type = types.Int64;
        return;
      case TBuiltin::Min: case TBuiltin::Max: {
        ArgCount(e, 2, 2);
        Expr(*args[0]);
        Expr(*args[1]);
        const TType* l = args[0]->type;
        const TType* r = args[1]->type;
        if (IsInteger(l) && IsInteger(r)) {
          e.type = IntResult(l, r);
        } else if (IsNumeric(l) && IsNumeric(r)) {
          ToReal(args[0]);
          ToReal(args[1]);
          e.type = types.Extended;
        } else {
          Fail(e, "Numeric values required.");
        }
        return;
      }
      case TBuiltin::Format: {
        ArgCount(e, 2, 2);
        strArg(0);
        if (args[1]->kind != TExprKind::SetCons)
          Fail(*args[1], "An array constructor '[...]' of values is required.");
        for (auto& el : args[1]->elements) {
          if (el.high) Fail(*el.high, "Ranges are not allowed in an array constructor.");
          Expr(*el.low);
          const TType* t = el.low->type;
          if (!(IsOrdinal(t) || IsReal(t) || t->base == TBaseType::String))
            Fail(*el.low, fmt::format("Format cannot take a value of type '{}'.", t->name));
        }
        if (args[1]->elements.size() > 255) Fail(*args[1], "Too many values.");
        args[1]->type = types.Integer;
        e.type = types.String;
        return;
      }
      case TBuiltin::Pi:
        ArgCount(e, 0, 0);
        SetConstReal(e, types.Extended, 3.14159265358979323846264338327950288L);
        return;
      case TBuiltin::Break: case TBuiltin::Continue:
        ArgCount(e, 0, 0);
        if (loopDepth == 0) Fail(e, fmt::format("'{}' outside a loop.", e.base->text));
        return;
      case TBuiltin::Exit:
        if (current->result) {
          ArgCount(e, 0, 1);
          if (args.size() == 1) {
            Expr(*args[0]);
            Coerce(args[0], current->result);
          }
        } else {
          ArgCount(e, 0, 0);
        }
        return;
      case TBuiltin::Include: case TBuiltin::Exclude: {
        ArgCount(e, 2, 2);
        Expr(*args[0]);
        RequireWritable(*args[0]);
        if (args[0]->type->base != TBaseType::Set) Fail(*args[0], "Set variable required.");
        ordinalArg(1);
        if (!SameOrdinalFamily(args[0]->type->element, args[1]->type))
          Incompatible(*args[1], args[0]->type->element, args[1]->type);
        return;
      }
      case TBuiltin::None:
        break;
    }
    Fail(e, "Unknown routine.");
  }

  // ---- statements ----
  void Stmt(TStmt& s) {
    switch (s.kind) {
      case TStmtKind::Empty: return;
      case TStmtKind::Assign: {
        TExpr& t = *s.target;
        // Inside a function, its own name on the left is its result.
        if (t.kind == TExprKind::Name) {
          TSymbol* sym = Lookup(t.key);
          if (sym && sym->kind == TSymKind::Routine) {
            TRoutineSym* f = sym->routine;
            if (!f->resultVar || !IsEnclosing(f))
              Fail(t, fmt::format("Cannot assign to '{}'.", t.text));
            t.symbol = f->resultVar;
            t.type = f->result;
          } else {
            Expr(t);
          }
        } else {
          Expr(t);
        }
        RequireWritable(t);
        Expr(*s.value);
        Coerce(s.value, t.type);
        return;
      }
      case TStmtKind::Call: {
        TExpr& c = *s.target;
        if (c.kind == TExprKind::Name) {
          TSymbol* sym = Lookup(c.key);
          if (!sym) Fail(c, fmt::format("Undeclared identifier: '{}'.", c.text));
          if (sym->kind != TSymKind::Routine && sym->kind != TSymKind::Builtin)
            Fail(c, "Statement expected, but expression found.");
          auto callee = std::make_unique<TExpr>(TExprKind::Name, c.line, c.col);
          callee->text = c.text;
          callee->key = c.key;
          callee->symbol = sym;
          c.kind = TExprKind::Call;
          c.base = std::move(callee);
        }
        if (c.kind != TExprKind::Call) Fail(c, "Statement expected, but expression found.");
        Call(c, true);
        return;
      }
      case TStmtKind::Compound:
        for (auto& x : s.body) Stmt(*x);
        return;
      case TStmtKind::If:
        RequireBoolean(s.value);
        Stmt(*s.body[0]);
        if (!s.other.empty()) Stmt(*s.other[0]);
        return;
      case TStmtKind::Case: {
        Expr(*s.value);
        const TType* t = s.value->type;
        if (!IsOrdinal(t)) Fail(*s.value, "Ordinal type required.");
        std::vector<std::pair<int64_t, int64_t>> seen;
        for (auto& arm : s.arms) {
          for (auto& l : arm.labels) {
            int64_t lo = ConstOf(*l.low).i;
            if (!IsOrdinal(l.low->type) || !SameOrdinalFamily(t, l.low->type))
              Incompatible(*l.low, t, l.low->type);
            int64_t hi = lo;
            if (l.high) {
              hi = ConstOf(*l.high).i;
              if (!SameOrdinalFamily(t, l.high->type)) Incompatible(*l.high, t, l.high->type);
              if (hi < lo) Fail(*l.high, "Low bound exceeds high bound.");
            }
            for (auto& [a, b] : seen)
              if (lo <= b && a <= hi) Fail(*l.low, "Duplicate case label.");
            seen.emplace_back(lo, hi);
          }
          Stmt(*arm.stmt);
        }
        for (auto& x : s.other) Stmt(*x);
        return;
      }
      case TStmtKind::For: {
        Expr(*s.target);
        TExpr& v = *s.target;
        if (v.kind != TExprKind::Name || !v.symbol || v.symbol->kind != TSymKind::Var ||
            v.symbol->byRef || !IsOrdinal(v.type))
          Fail(v, "For loop control variable must be a simple ordinal variable.");
        if (v.symbol->readOnly) Fail(v, "Cannot assign to a read-only value.");
        if (v.symbol->level != current->level && v.symbol->level != 0)
          Fail(v, "For loop control variable must be a local or global variable.");
        Expr(*s.value);
        Coerce(s.value, v.type);
        Expr(*s.limit);
        Coerce(s.limit, v.type);
        v.symbol->readOnly = true;
        ++loopDepth;
        Stmt(*s.body[0]);
        --loopDepth;
        v.symbol->readOnly = false;
        return;
      }
      case TStmtKind::While:
        RequireBoolean(s.value);
        ++loopDepth;
        Stmt(*s.body[0]);
        --loopDepth;
        return;
      case TStmtKind::Repeat:
        ++loopDepth;
        for (auto& x : s.body) Stmt(*x);
        --loopDepth;
        RequireBoolean(s.value);
        return;
      case TStmtKind::TryExcept:
      case TStmtKind::TryFinally:
        for (auto& x : s.body) Stmt(*x);
        if (s.kind == TStmtKind::TryExcept) ++exceptDepth;
        for (auto& x : s.other) Stmt(*x);
        if (s.kind == TStmtKind::TryExcept) --exceptDepth;
        return;
      case TStmtKind::Raise:
        if (exceptDepth == 0) Fail(s.line, s.col, "'raise' is allowed only inside an except part.");
        return;
    }
  }
  int exceptDepth = 0;

  bool IsEnclosing(const TRoutineSym* f) const {
    // The routine being analysed or one it is nested in: its result is visible by name.
    for (const TRoutineSym* r = current; r; r = r->parent)
      if (r == f) return true;
    return false;
  }
};

TSema::TSema(TTypeTable& types, TUnitHook hook)
    : impl_(std::make_unique<TImpl>(*this, types, std::move(hook))), types_(types) {}

TSema::~TSema() = default;

void TSema::Analyse(TProgram& program) {
  TImpl& m = *impl_;
  m.DeclareSystem();
  m.routineSyms.emplace_back();
  main_ = &m.routineSyms.back();
  main_->name = program.name.empty() ? "Main" : program.name;
  main_->level = 0;
  main_->index = 0;
  main_->defined = true;
  m.current = main_;
  // The system unit first, then the units of the uses clause (each once).
  std::vector<AnsiString> imported{"SYSTEM"};
  m.ImportUnit("System", 1, 1);
  for (const TUsesEntry& u : program.uses) {
    AnsiString key = UpperKey(u.name);
    bool seen = false;
    for (const AnsiString& k : imported) seen = seen || k == key;
    if (seen) continue;
    imported.push_back(key);
    m.ImportUnit(u.name, u.line, u.col);
  }
  m.scopes.emplace_back();
  // Register 0 of the main frame is unused (routines keep their result there).
  main_->kinds.push_back(TSlotKind::Scalar);
  m.Block(program.block);
}

}  // namespace kv::pascal
