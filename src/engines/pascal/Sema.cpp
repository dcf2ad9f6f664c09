/*
 * Sets up the names a program can see and starts its analysis. TSema holds the results and hands
 * the work to a TAnalyser, which fills the system scope with predefined types, constants and
 * standard functions, lets used units add host routines and type aliases to that same scope, then
 * opens the global scope and analyses the program block. Scopes form a stack searched from the
 * innermost outwards, so the order in which they are pushed decides which name wins. Symbols live
 * in deques owned by the analyser; the scopes only point to them.
 */
#include "engines/pascal/Sema.h"

#include <fmt/format.h>

#include "engines/pascal/Parser.h"
#include "engines/pascal/SemaAnalyser.h"

namespace kv::pascal {

using TKind = TConstValue::TKind;

TSema::TSema(TTypeTable& types, TUnitHook hook)
    : analyser_(std::make_unique<TAnalyser>(*this, types, std::move(hook))), types_(types) {}

// Defined here, where TAnalyser is a complete type, because the unique_ptr must be able to delete
// it; Sema.h only declares the class.
TSema::~TSema() = default;

void TSema::Analyse(TProgram& program) { analyser_->Program(program); }

TAnalyser::TAnalyser(TSema& sema, TTypeTable& types, TUnitHook hook)
    : sema_(sema), types_(types), hook_(std::move(hook)) {}

void TAnalyser::Program(TProgram& program) {
  DeclareSystem();
  routineSyms_.emplace_back();
  TRoutineSym* main = &routineSyms_.back();
  sema_.main_ = main;
  main->name = program.name.empty() ? "Main" : program.name;
  main->level = 0;
  main->index = 0;
  main->defined = true;
  routine_ = main;
  // The system unit first, then the units of the uses clause (each once).
  std::vector<AnsiString> imported{"SYSTEM"};
  ImportUnit("System", 1, 1);
  for (const TUsesEntry& unit : program.uses) {
    AnsiString key = UpperKey(unit.name);
    bool seen = false;
    // Names compare in upper case and the list already holds SYSTEM, so "uses Foo, FOO, System"
    // imports Foo once and skips the other two.
    for (const AnsiString& k : imported) seen = seen || k == key;
    if (seen) continue;
    imported.push_back(key);
    ImportUnit(unit.name, unit.line, unit.col);
  }
  // Globals get a scope of their own above the system one. Declare checks only the innermost
  // scope, so a program may reuse a name such as MaxInt without a redeclaration error.
  scopes_.emplace_back();
  // Register 0 of the main frame is unused (routines keep their result there).
  main->kinds.push_back(TSlotKind::Scalar);
  Block(program.block);
}

// ---- errors ----

void TAnalyser::Fail(int line, int col, const std::string& text) {
  throw ECompileError(line, col, text);
}

void TAnalyser::Fail(const TExpr& at, const std::string& text) { Fail(at.line, at.col, text); }

void TAnalyser::Incompatible(const TExpr& at, const TType* wanted, const TType* found) {
  Fail(at, fmt::format("Incompatible types: '{}' and '{}'.", wanted->name, found->name));
}

// ---- scopes ----

TSymbol* TAnalyser::NewSymbol(TSymKind kind, const AnsiString& name) {
  // A deque keeps its elements in place when it grows at the end, so the pointers held by scopes
  // stay valid.
  symbols_.emplace_back();
  TSymbol* symbol = &symbols_.back();
  symbol->kind = kind;
  symbol->name = name;
  return symbol;
}

void TAnalyser::Declare(TSymbol* symbol, int line, int col) {
  auto& scope = scopes_.back();
  AnsiString key = UpperKey(symbol->name);
  if (scope.count(key)) Fail(line, col, fmt::format("Identifier redeclared: '{}'.", symbol->name));
  scope[key] = symbol;
}

TSymbol* TAnalyser::Lookup(const AnsiString& key) const {
  for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
    auto found = scope->find(key);
    if (found != scope->end()) return found->second;
  }
  return nullptr;
}

// ---- the system unit ----

void TAnalyser::DeclareSystem() {
  scopes_.emplace_back();
  const char* typeNames[] = {"BYTE",    "SHORTINT", "WORD",   "SMALLINT",   "CARDINAL", "LONGWORD",
                             "INTEGER", "LONGINT",  "INT64",  "SINGLE",     "DOUBLE",   "EXTENDED",
                             "BOOLEAN", "CHAR",     "STRING", "ANSISTRING", "ANSICHAR"};
  for (const char* key : typeNames) {
    TSymbol* symbol = NewSymbol(TSymKind::Type, key);
    symbol->type = types_.Predefined(key);
    scopes_.back()[key] = symbol;
  }
  auto constant = [this](const char* key, const TType* type, int64_t value) {
    TSymbol* symbol = NewSymbol(TSymKind::Const, key);
    symbol->type = type;
    symbol->value.kind = TKind::Int;
    symbol->value.i = value;
    scopes_.back()[key] = symbol;
  };
  constant("TRUE", types_.Boolean, 1);
  constant("FALSE", types_.Boolean, 0);
  constant("MAXINT", types_.Integer, 2147483647);
  constant("MAXLONGINT", types_.Integer, 2147483647);
  // The inline standard functions first, then the host routines of the library.
  for (const TStdFunctionInfo& row : StdFunctions()) {
    if (row.call == TStdCall::Host) continue;
    TSymbol* symbol = NewSymbol(TSymKind::Builtin, row.name);
    symbol->builtin = row.id;
    scopes_.back()[UpperKey(row.name)] = symbol;
  }
  for (const TStdFunctionInfo& row : StdFunctions())
    if (row.call == TStdCall::Host) DeclareNative(row.heading, 0, 0, /*replace=*/true);
}

void TAnalyser::DeclareNative(const AnsiString& heading, int line, int col, bool replace) {
  std::unique_ptr<TRoutineDecl> decl;
  try {
    decl = ParseHostDeclaration(heading);
  } catch (const ECompileError& e) {
    // Positions in the caught error count within the heading text, so the failure is raised again
    // at the caller's position, with the heading quoted.
    Fail(line, col, fmt::format("Invalid host declaration \"{}\": {}", heading, e.Text()));
  }
  routineSyms_.emplace_back();
  TRoutineSym* native = &routineSyms_.back();
  native->name = decl->name;
  native->level = 1;
  Heading(*decl, *native);
  auto isHostValue = [](const TType* type) {
    return IsOrdinal(type) || IsReal(type) || type->base == TBaseType::String;
  };
  // Host functions exchange plain values only: a var parameter, an array, a record or a set is
  // refused.
  for (const TParamInfo& param : native->params) {
    if (param.mode == TParamMode::Var || !isHostValue(param.type))
      Fail(line, col,
           fmt::format("Host function '{}': parameter '{}' must be an ordinal, "
                       "real or string value.",
                       native->name, param.name));
  }
  if (native->result && !isHostValue(native->result))
    Fail(line, col, fmt::format("Host function '{}': unsupported result type.", native->name));
  native->defined = true;
  native->isNative = true;
  TSymbol* symbol = NewSymbol(TSymKind::Routine, native->name);
  symbol->routine = native;
  AnsiString key = UpperKey(native->name);
  auto& scope = scopes_.front();
  if (!replace && scope.count(key) && scope[key]->kind != TSymKind::Routine)
    Fail(line, col, fmt::format("Identifier redeclared: '{}'.", native->name));
  // Overwrites the map entry, so a unit's routine takes over from a library one, and of two units
  // the later in the uses clause wins.
  scope[key] = symbol;
  hostDecls_.push_back(std::move(decl));
}

void TAnalyser::ImportUnit(const AnsiString& name, int line, int col) {
  AnsiString key = UpperKey(name);
  TUnitImport import;
  bool found = false;
  if (hook_) {
    try {
      found = hook_(key, import);
    } catch (const ECompileError&) {
      // This error already carries a position, so it passes unchanged; the handler below gives
      // other exceptions the position of the unit name.
      throw;
    } catch (const Exception& e) {
      Fail(line, col, e.what());
    }
  } else {
    found = key == "SYSTEM";
  }
  if (!found) Fail(line, col, fmt::format("Unit \"{}\" not found.", key));
  // Aliases go in before the headings so that those can use them: with {"Real", "Double"}, a
  // heading may say "X: Real". The lookup runs per entry, so a target may also be an alias added
  // earlier.
  for (const auto& [alias, target] : import.aliases) {
    TSymbol* existing = Lookup(UpperKey(target));
    if (!existing || existing->kind != TSymKind::Type)
      Fail(line, col, fmt::format("Type alias '{}': unknown type '{}'.", alias, target));
    TSymbol* symbol = NewSymbol(TSymKind::Type, alias);
    symbol->type = existing->type;
    scopes_.front()[UpperKey(alias)] = symbol;
  }
  for (const AnsiString& heading : import.declarations) DeclareNative(heading, line, col, true);
}

}  // namespace kv::pascal
