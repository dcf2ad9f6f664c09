// The code generator behind GenerateCode, shared by its files (not for other stages):
//   CodeGen.cpp            routines, initial values of globals, emission, layouts, constants
//   CodeGenValues.cpp      variables and the values of expressions
//   CodeGenCalls.cpp       calls and the inline standard functions
//   CodeGenStatements.cpp  statements
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engines/pascal/Ast.h"
#include "engines/pascal/Chunk.h"
#include "engines/pascal/Opcodes.h"
#include "engines/pascal/Sema.h"

namespace kv::pascal {

// A value in a register.
struct TRegValue {
  int reg;
  bool owned;  // a managed value the holder must consume or free
};

class TCodeGenerator {
 public:
  TCodeGenerator(TSema& sema, TModule& module, TDebugInfo& debug, bool lineHooks)
      : sema_(sema), module_(module), debug_(debug), lineHooks_(lineHooks) {}

  // Generates every routine of the analysed program and fills the module and debug tables.
  void Program(TProgram& program);

 private:
  [[noreturn]] void Fail(const std::string& text) { throw ECompileError(line_, 1, text); }

  // ---- routines, initial values, emission, layouts and constants (CodeGen.cpp) ----
  static TValueKind ValueKind(const TType* type);
  void Routine(TRoutineSym& routine, TStmt* body, int endLine);
  void Inits();
  static bool IsAggregate(const TExpr& expr);
  // Stores a constant (or aggregate) into the register `reg` of the type; for an aggregate, reg
  // holds the array or record block.
  void InitInto(TExpr& value, const TType* type, int reg);
  // Stores a constant (or aggregate) into the element or field slot `ref` refers to.
  void InitThrough(int ref, TExpr& value, const TType* type);
  int Emit(TOpcode op, int a = 0, int b = 0, int c = 0, int x = 0);
  // The line hook runs once when control enters a source line. A statement on the line that the
  // hook has just run for, with no way in from elsewhere (a jump target, a loop head), needs no
  // LINE of its own; lineMark_ is that line at the current point of the code, or kNoLine.
  void EmitLine();
  void Patch(int at, int target);
  void PatchAll(const std::vector<int>& at, int target);
  int Alloc(int n = 1);
  int Layout(const TType* type);
  static bool IsBlockish(const TType* type);
  int IntConst(int64_t value);
  int RealConst(long double value);
  int StrConst(const AnsiString& text);
  void LoadInt(int dst, int64_t value);
  // The mark where two ways of reaching a point meet.
  static int Merge(int a, int b) { return a == b ? a : kNoLine; }
  int Here() const { return static_cast<int>(output_->code.size()); }
  static bool FitsI16(int64_t value) { return value >= -32768 && value <= 32767; }

  // ---- variables and values (CodeGenValues.cpp) ----
  // Where a variable symbol lives, seen from the routine being generated.
  bool IsRegisterVar(const TSymbol* symbol) const;
  // A register holding a reference to the variable's slot.
  int SymbolRef(const TSymbol* symbol);
  // A register holding a reference to the slot an lvalue designates.
  int Ref(TExpr& expr);
  // The 0-based index register for an element of an array of type `array`.
  int Index(const TType& array, TExpr& index);
  // A register holding the (borrowed) block pointer of an array or record value.
  int BlockOf(TExpr& expr);
  // A variable, element or field (not a constant or a call): BlockOf borrows its own block.
  static bool IsVariable(const TExpr& expr);
  // Whether computing the expression may call a routine (which could resize an array).
  static bool HasCall(const TExpr& expr);
  void Free(const TRegValue& value, const TType* type);
  // Puts an owned value of the expression into the dead register dst.
  void Into(TExpr& expr, int dst);
  TRegValue Const(const TExpr& expr, int dst);
  TRegValue Value(TExpr& expr, int dst = -1);
  TRegValue ValueInner(TExpr& expr, int dst);
  TRegValue Conversion(TExpr& expr, int dst);
  // Cuts an integer register to the range of an ordinal type.
  void Narrow(int reg, const TType* type);
  // Whether a value of the expression is already within the range of the type (no cut needed
  // on store).
  static bool Fits(const TExpr& expr, const TType* type);
  // Rounds an Extended register to a Double (R2D, or the Double form of the arithmetic before
  // it).
  void ToDouble(int reg);
  // Prepares a scalar register for storing into a variable of the type.
  void StoreConvert(int reg, const TExpr& expr, const TType* type);
  // Puts the value of a scalar expression into the dead register dst, ready to be stored into a
  // variable of the type (Into and StoreConvert, or the value computed in Double).
  void IntoStored(TExpr& expr, int dst, const TType* type);

  // ---- real arithmetic in Double (CodeGenDoubles.cpp) ----
  // Whether a real expression can be computed in Double: Double values, integers and exact
  // constants under + - * / and negation.
  static bool InDouble(const TExpr& expr);
  // The value of such an expression, held as a Double.
  TRegValue DoubleValue(TExpr& expr, int dst = -1);
  // A comparison of two reals that both can be computed in Double (and compare alike there).
  static bool DoubleComparison(const TExpr& expr);
  TRegValue Unary(TExpr& expr, int dst);
  static TCompare Relation(TOp op);
  TRegValue Binary(TExpr& expr, int dst);
  TRegValue SetCons(TExpr& expr, int dst);
  TSlotKind KindOf(const TExpr& expr) const { return SlotKindOf(expr.type); }
  TRegValue Target(int dst) { return {dst >= 0 ? dst : Alloc(), true}; }

  // ---- calls and standard functions (CodeGenCalls.cpp) ----
  TRegValue Call(TExpr& expr, int dst);
  // Builds [a, b, c] as a new dynamic array into the dead register dst.
  void ArrayConstructor(TExpr& constructor, const TType* element, int dst);
  const TType* DynOf(const TType* element);
  // Stores the value of the expression through the reference register ref into a slot of the
  // type.
  void StoreThrough(int ref, TExpr& expr, const TType* type);
  // Assigns the expression to the register variable reg of the type (frees what it held).
  void AssignRegister(int reg, TExpr& expr, const TType* type);
  // The generate column of the standard function table: each routine emits one inline row
  // (constant calls never get here: Value loads their folded value).
  TRegValue StdCall(TExpr& call, TStdFunction id, int dst);
  TRegValue StdIncDec(TExpr& call, TStdFunction id, int);
  TRegValue StdOrd(TExpr& call, TStdFunction, int dst);
  TRegValue StdChr(TExpr& call, TStdFunction, int dst);
  TRegValue StdSuccPred(TExpr& call, TStdFunction id, int dst);
  TRegValue StdOdd(TExpr& call, TStdFunction, int dst);
  // Length of a string or an array; High of an array is its length - 1.
  TRegValue StdLengthHigh(TExpr& call, TStdFunction id, int dst);
  TRegValue StdSetLength(TExpr& call, TStdFunction, int);
  TRegValue StdCopy(TExpr& call, TStdFunction, int dst);
  TRegValue StdDelete(TExpr& call, TStdFunction, int);
  TRegValue StdInsert(TExpr& call, TStdFunction, int);
  TRegValue StdAbs(TExpr& call, TStdFunction, int dst);
  TRegValue StdSqr(TExpr& call, TStdFunction, int dst);
  TRegValue StdTrunc(TExpr& call, TStdFunction, int dst);
  TRegValue StdMinMax(TExpr& call, TStdFunction id, int dst);
  // The values go as (kind, value) register pairs.
  TRegValue StdFormat(TExpr& call, TStdFunction, int dst);
  // The set variable gets a new set: its old value with or without the element.
  TRegValue StdIncludeExclude(TExpr& call, TStdFunction id, int);
  TRegValue StdBreak(TExpr&, TStdFunction, int);
  TRegValue StdContinue(TExpr&, TStdFunction, int);
  TRegValue StdExit(TExpr& call, TStdFunction, int);
  void IncBy(int reg, TExpr* by, int64_t sign);
  // The register for a result: dst, or a new temporary.
  int ResultRegister(int dst) { return dst >= 0 ? dst : Alloc(); }
  // Rows whose calls the analyser always folds to a constant (Low, Pi).
  TRegValue StdFolded(TExpr&, TStdFunction, int) { Fail("Internal error: builtin."); }

  // ---- statements (CodeGenStatements.cpp) ----
  // Leaves the try regions above `depth` on a jump out of them (break, continue, exit):
  // handlers are popped, finally parts run, pending errors of handler parts are dropped.
  void LeaveTries(size_t depth);
  void Jump(std::vector<int>& list, size_t depth);
  // Jumps to the patched targets when the condition is `when`.
  void CondJump(TExpr& expr, bool when, std::vector<int>& jumps);
  void Stmt(TStmt& stmt);
  void Assign(TStmt& stmt);
  void Case(TStmt& stmt);
  void For(TStmt& stmt);
  struct TLoop {
    std::vector<int> breaks, continues;
    size_t tryDepth;
  };
  enum class TTryPart { ExceptBody, FinallyBody, ExceptPart, FinallyPart };
  struct TTry {
    TTryPart part;
    TStmt* stmt;
  };

  TSema& sema_;
  TModule& module_;
  TDebugInfo& debug_;
  bool lineHooks_;
  TRoutineSym* routine_ = nullptr;
  TRoutine* output_ = nullptr;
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

}  // namespace kv::pascal
