// The analyser behind TSema, shared by the files of semantic analysis (not for other stages):
//   Sema.cpp              scopes, the system unit and the units of the uses clause
//   SemaDeclarations.cpp  constants, variables, routines and their frames, typed constants
//   SemaTypes.cpp         type expressions, assignment compatibility and conversions
//   SemaExpressions.cpp   names, operators, indexes, fields, set constructors, constant folding
//   SemaCalls.cpp         calls of routines, their arguments and type casts
//   SemaStdCalls.cpp      calls of the inline standard functions (StdFunctions.h)
//   SemaStatements.cpp    statements
// Every check fails with an ECompileError at the offending node.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engines/pascal/Lexer.h"
#include "engines/pascal/Sema.h"

namespace kv::pascal {

class TAnalyser {
 public:
  TAnalyser(TSema& sema, TTypeTable& types, TUnitHook hook);

  // Analyses the whole program into the results of the owning TSema.
  void Program(TProgram& program);

 private:
  // ---- errors ----
  [[noreturn]] static void Fail(int line, int col, const std::string& text);
  [[noreturn]] static void Fail(const TExpr& at, const std::string& text);
  // "Incompatible types: 'wanted' and 'found'."
  [[noreturn]] static void Incompatible(const TExpr& at, const TType* wanted, const TType* found);

  // ---- scopes and units (Sema.cpp) ----
  TSymbol* NewSymbol(TSymKind kind, const AnsiString& name);
  // Declares in the innermost scope; fails on a name it already holds.
  void Declare(TSymbol* symbol, int line, int col);
  // The symbol of an upper-case key in the innermost scope that has it, or null.
  TSymbol* Lookup(const AnsiString& key) const;
  void DeclareSystem();
  // Declares a host or library function from its heading text in the system scope. A later
  // declaration of the same name replaces an earlier one (host functions shadow the library).
  void DeclareNative(const AnsiString& heading, int line, int col, bool replace);
  void ImportUnit(const AnsiString& name, int line, int col);

  // ---- declarations (SemaDeclarations.cpp) ----
  int AllocRegister(TRoutineSym& routine, const TType* type, TSlotKind kind);
  TSymbol* NewVariable(const AnsiString& name, const TType* type, int line, int col);
  // Fills the parameters and result of a routine from its declaration.
  void Heading(TRoutineDecl& decl, TRoutineSym& routine);
  static bool SameHeading(const TRoutineSym& first, const TRoutineSym& second);
  void RoutineDecl(TRoutineDecl& decl);
  void RoutineBody(TRoutineSym& routine, TBlock& body);
  void Block(TBlock& block);
  void ConstDecl(TDecl& decl);
  void InitValue(TSymbol* variable, std::unique_ptr<TExpr>& value);
  // A constant for a variable of the type: an aggregate "(a, b, ...)" for arrays, "(F: a; G: b)"
  // for records, else a constant expression assignable to it.
  void Aggregate(std::unique_ptr<TExpr>& value, const TType* type);

  // ---- types and conversions (SemaTypes.cpp) ----
  const TType* TypeOf(const TTypeExpr& written);
  static bool SameOrdinalFamily(const TType* first, const TType* second);
  bool Assignable(const TType* to, const TType* from) const;
  // Wraps the expression in a Convert node (folding a constant operand).
  void Convert(std::unique_ptr<TExpr>& expr, TConv conv, const TType* type);
  // Makes the expression a value of the type (inserting the conversions) or fails.
  void Coerce(std::unique_ptr<TExpr>& expr, const TType* type);
  void ToReal(std::unique_ptr<TExpr>& expr);
  // Integer, or Int64 when either operand is Int64 or Cardinal.
  const TType* IntResult(const TType* left, const TType* right) const;
  const TType* SetResult(const TExpr& at, const TType* left, const TType* right);
  // An ordinal value cut to the range of the type, as a cast does.
  static int64_t CutToType(int64_t value, const TType* type);

  // ---- expressions (SemaExpressions.cpp) ----
  TConstValue ConstOf(TExpr& expr);
  static void SetConst(TExpr& expr, const TType* type, int64_t value);
  static void SetConstReal(TExpr& expr, const TType* type, long double value);
  static void SetConstStr(TExpr& expr, const TType* type, AnsiString value);
  bool IsLValue(const TExpr& expr) const;
  bool IsWritable(const TExpr& expr) const;
  void RequireWritable(const TExpr& expr);
  void RequireBoolean(std::unique_ptr<TExpr>& expr);
  void Expr(TExpr& expr);
  void ExprInner(TExpr& expr);
  void Name(TExpr& expr);
  void Field(TExpr& expr);
  void Index(TExpr& expr);
  void IndexOne(TExpr& expr);
  void Unary(TExpr& expr);
  void Binary(TExpr& expr);
  void Compare(TExpr& expr);
  void SetCons(TExpr& expr);

  // ---- calls (SemaCalls.cpp) ----
  // A call node: call.base is the callee's name. `statement` tells a procedure call statement.
  void Call(TExpr& call, bool statement);
  void Argument(std::unique_ptr<TExpr>& argument, const TParamInfo& param);
  void Cast(TExpr& call, const TType* type);
  void ArgCount(TExpr& call, size_t least, size_t most);

  // ---- standard functions (SemaStdCalls.cpp) ----
  void StdCall(TExpr& call, TStdFunction id, bool statement);
  void StdArgument(TExpr& call, size_t index, TStdArg rule);
  // The analyse column of the table: result type, folding and the remaining checks.
  void StdNothing(TExpr& call, TStdFunction id);
  void StdOrd(TExpr& call, TStdFunction id);
  void StdChr(TExpr& call, TStdFunction id);
  void StdSuccPred(TExpr& call, TStdFunction id);
  void StdOdd(TExpr& call, TStdFunction id);
  void StdLowHigh(TExpr& call, TStdFunction id);
  void StdLength(TExpr& call, TStdFunction id);
  void StdStringValue(TExpr& call, TStdFunction id);
  void StdAbsSqr(TExpr& call, TStdFunction id);
  void StdTrunc(TExpr& call, TStdFunction id);
  void StdMinMax(TExpr& call, TStdFunction id);
  void StdFormat(TExpr& call, TStdFunction id);
  void StdPi(TExpr& call, TStdFunction id);
  void StdInLoop(TExpr& call, TStdFunction id);
  void StdExit(TExpr& call, TStdFunction id);
  void StdSetElement(TExpr& call, TStdFunction id);

  // ---- statements (SemaStatements.cpp) ----
  void Stmt(TStmt& stmt);
  void Assign(TStmt& stmt);
  void ProcedureCall(TStmt& stmt);
  void Case(TStmt& stmt);
  void For(TStmt& stmt);
  // The routine being analysed or one it is nested in: its result is visible by name.
  bool IsEnclosing(const TRoutineSym* function) const;

  TSema& sema_;
  TTypeTable& types_;
  TUnitHook hook_;
  std::deque<TSymbol> symbols_;
  std::deque<TRoutineSym> routineSyms_;
  std::vector<std::unique_ptr<TRoutineDecl>> hostDecls_;
  std::vector<std::unordered_map<AnsiString, TSymbol*>> scopes_;
  TRoutineSym* routine_ = nullptr;  // the routine whose body is being analysed
  int loopDepth_ = 0;
  int exprDepth_ = 0;
  int exceptDepth_ = 0;
};

}  // namespace kv::pascal
