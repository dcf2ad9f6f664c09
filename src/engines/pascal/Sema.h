// Semantic analysis: resolves every name, builds the types, evaluates constant expressions,
// checks types and annotates the syntax tree (each expression gets its type, each name its
// symbol, implicit conversions become Convert nodes). It also decides where every variable
// lives: registers of its routine's frame (globals in the main frame), so that code generation
// only has to walk the annotated tree.
//
// Every error is an ECompileError at the offending node, for example
// "Undeclared identifier: 'x'." or "Incompatible types: 'String' and 'Integer'.".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engines/pascal/Ast.h"
#include "engines/pascal/CompileError.h"
#include "engines/pascal/StdFunctions.h"
#include "engines/pascal/Types.h"

namespace kv::pascal {

// What a unit brings in: routine headings to declare as host functions and type aliases
// (alias name, existing type name), e.g. {"Real", "Double"}.
struct TUnitImport {
  std::vector<AnsiString> declarations;
  std::vector<std::pair<AnsiString, AnsiString>> aliases;
};

// Called once for the implicit system unit and once for every other unit a uses clause names,
// with the unit name in upper case ("SYSTEM"). Returns false when the unit does not exist
// (the compiler then reports "Unit "NAME" not found."); may instead throw a kv::Exception
// whose message becomes the compile error. A null hook accepts only the system unit.
using TUnitHook = std::function<bool(const AnsiString& unitName, TUnitImport& import)>;

struct TRoutineSym;

// Builtin: a standard function compiled inline (the host rows of the table are Routines).
enum class TSymKind : uint8_t { Const, Type, Var, Routine, Builtin };

struct TSymbol {
  TSymKind kind = TSymKind::Var;
  AnsiString name;
  const TType* type = nullptr;
  TConstValue value;               // Const
  int level = 0;                   // Var: static level of its frame (0: global)
  int reg = 0;                     // Var: register in that frame
  bool byRef = false;              // Var: the register holds a reference (var parameter)
  bool readOnly = false;           // const parameters and the for-loop variable
  TRoutineSym* routine = nullptr;  // Routine
  TStdFunction builtin = {};       // Builtin
};

struct TParamInfo {
  AnsiString name;
  const TType* type = nullptr;
  TParamMode mode = TParamMode::Value;
};

struct TRoutineSym {
  AnsiString name;
  TRoutineDecl* decl = nullptr;  // the declaration with the body (null until defined)
  std::vector<TParamInfo> params;
  const TType* result = nullptr;  // null for procedures
  int level = 1;                  // static level of its body
  int index = -1;                 // routine index in the module (user routines)
  int native = -1;                // native declaration index (host and library functions)
  bool defined = false;
  bool isNative = false;          // a host or library function (no body)
  TRoutineSym* parent = nullptr;  // the routine it is declared in (null: main program)
  int line = 0, col = 0;
  TSymbol* resultVar = nullptr;
  // Filled while its body is analysed:
  std::vector<TSlotKind> kinds;  // fixed registers: 0 result, then parameters, then locals
  std::vector<std::pair<int, const TType*>> blocks;  // block-kind registers and their types
};

// A declared native function: a host declaration of the unit hook or a library function.
struct TNativeSym {
  AnsiString name;
  TRoutineSym* routine = nullptr;
};

// A variable with an initial value (initialized variables and typed constants), set at the
// start of the main program.
struct TInit {
  TSymbol* symbol = nullptr;
  TExpr* value = nullptr;  // annotated constant expression (a SetCons for aggregates)
};

class TAnalyser;

class TSema {
 public:
  TSema(TTypeTable& types, TUnitHook hook);
  ~TSema();

  // Analyses the whole program; fails with ECompileError.
  void Analyse(TProgram& program);

  // Results for code generation.
  TRoutineSym& Main() { return *main_; }
  // User routines in module order (index 1...), each with its body.
  const std::vector<TRoutineSym*>& Routines() const { return routines_; }
  const std::vector<TNativeSym>& Natives() const { return natives_; }
  const std::vector<TInit>& Inits() const { return inits_; }
  // Globals in declaration order (variables and typed constants).
  const std::vector<TSymbol*>& Globals() const { return globals_; }
  const std::vector<bool>& GlobalListed() const { return globalListed_; }
  TTypeTable& Types() { return types_; }

 private:
  friend class TAnalyser;
  std::unique_ptr<TAnalyser> analyser_;
  TTypeTable& types_;
  TRoutineSym* main_ = nullptr;
  std::vector<TRoutineSym*> routines_;
  std::vector<TNativeSym> natives_;
  std::vector<TInit> inits_;
  std::vector<TSymbol*> globals_;
  std::vector<bool> globalListed_;
};

// The largest number of registers of one frame.
inline constexpr int kMaxRegisters = 65000;

}  // namespace kv::pascal
