// The syntax tree the parser builds and semantic analysis annotates. Nodes own their children;
// the fields after "set by semantic analysis" are empty until TSema has run, after which every
// expression has a type and every name its symbol.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "persist/AnsiString.h"

namespace kv::pascal {

struct TType;
struct TSymbol;

// A constant value of the compile-time evaluator.
struct TConstValue {
  enum class TKind : uint8_t { None, Int, Real, Str, Set } kind = TKind::None;
  int64_t i = 0;
  long double r = 0;
  AnsiString s;
  std::bitset<256> set;
};

// ---- types as written ----

enum class TTypeExprKind : uint8_t { Named, Subrange, Enum, Set, Array, Record };

struct TExpr;

struct TTypeExpr {
  TTypeExprKind kind = TTypeExprKind::Named;
  int line = 0, col = 0;
  AnsiString name;                                  // Named
  std::unique_ptr<TExpr> low, high;                 // Subrange
  std::vector<AnsiString> names;                    // Enum: the constants
  std::vector<std::unique_ptr<TTypeExpr>> indexes;  // Array: index types (none: dynamic)
  std::unique_ptr<TTypeExpr> element;               // Array element, Set base
  struct TFieldGroup {
    std::vector<AnsiString> names;
    std::unique_ptr<TTypeExpr> type;
    int line = 0, col = 0;
  };
  std::vector<TFieldGroup> fields;  // Record
};

// ---- expressions ----

enum class TExprKind : uint8_t {
  IntLit,
  RealLit,
  StrLit,
  Name,
  Call,
  Index,
  Field,
  Unary,
  Binary,
  SetCons,
  Nil,
  // a record typed constant "(X: 1; Y: 2)": args are the field names (Field nodes without a
  // base), elements[i].low the value of args[i]
  RecordCons,
  // inserted by semantic analysis
  Convert,
};

// Operators keep the token kinds' meaning; TOp is its own small enum to keep the tree free of
// the lexer.
enum class TOp : uint8_t {
  None,
  Add,
  Sub,
  Mul,
  RDiv,
  IDiv,
  Mod,
  And,
  Or,
  Xor,
  Shl,
  Shr,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  In,
  Not,
  Neg,
  Pos,
};

// Conversions that semantic analysis makes explicit.
enum class TConv : uint8_t {
  IntToReal,
  FromDouble,  // a Double value (held as a Double) taken into real arithmetic
  CharToStr,
  ToSingle,
  ToDouble,
  Wrap,
  OrdCast,
};

struct TExpr {
  TExprKind kind;
  int line = 0, col = 0;
  int64_t intValue = 0;
  long double realValue = 0;
  AnsiString text;  // literal text, name as written, field name
  AnsiString key;   // upper-case name
  TOp op = TOp::None;
  std::vector<std::unique_ptr<TExpr>> args;  // operands, call arguments, indexes
  std::unique_ptr<TExpr> base;               // Call callee, Index/Field base, Convert operand
  struct TRange {
    std::unique_ptr<TExpr> low, high;  // high null: a single element
  };
  std::vector<TRange> elements;  // SetCons
  bool parenthesized = false;    // Call written with "()"

  // set by semantic analysis
  const TType* type = nullptr;
  TSymbol* symbol = nullptr;
  bool isConst = false;
  TConstValue value;
  TConv conv = TConv::IntToReal;
  int fieldIndex = -1;

  TExpr(TExprKind k, int l, int c) : kind(k), line(l), col(c) {}
};

// ---- statements ----

enum class TStmtKind : uint8_t {
  Empty,
  Assign,
  Call,
  Compound,
  If,
  Case,
  For,
  While,
  Repeat,
  TryExcept,
  TryFinally,
  Raise,
};

struct TStmt {
  TStmtKind kind;
  int line = 0, col = 0;
  std::unique_ptr<TExpr> target;  // Assign target, For variable, Call expression
  std::unique_ptr<TExpr>
      value;  // Assign value, If/While/Repeat condition, Case selector, For start
  std::unique_ptr<TExpr> limit;  // For end value
  bool downto = false;
  std::vector<std::unique_ptr<TStmt>> body;   // Compound, Repeat, Try body; If: then (1 entry)
  std::vector<std::unique_ptr<TStmt>> other;  // If else, Case else, except/finally part
  struct TCaseArm {
    std::vector<TExpr::TRange> labels;
    std::unique_ptr<TStmt> stmt;
  };
  std::vector<TCaseArm> arms;
  int endLine = 0;  // line of the closing 'end' / 'until'

  TStmt(TStmtKind k, int l, int c) : kind(k), line(l), col(c) {}
};

// ---- declarations ----

enum class TParamMode : uint8_t { Value, Var, Const };

struct TParamGroup {
  TParamMode mode = TParamMode::Value;
  std::vector<AnsiString> names;
  std::unique_ptr<TTypeExpr> type;  // null: an untyped parameter (not supported, reported)
  int line = 0, col = 0;
};

struct TBlock;

struct TRoutineDecl {
  bool isFunction = false;
  AnsiString name;
  int line = 0, col = 0;
  std::vector<TParamGroup> params;
  std::unique_ptr<TTypeExpr> result;
  bool forward = false;
  bool host = false;             // declared by the unit hook; no body
  std::unique_ptr<TBlock> body;  // null for forward and host declarations
};

enum class TDeclKind : uint8_t { Const, Type, Var, Routine };

struct TDecl {
  TDeclKind kind;
  int line = 0, col = 0;
  std::vector<AnsiString> names;               // Var: the names of the group; Const/Type: one name
  std::vector<std::pair<int, int>> positions;  // line and column of each name
  std::unique_ptr<TTypeExpr> type;             // Var type, typed constant type, Type definition
  std::unique_ptr<TExpr> value;                // Const value or variable initializer
  std::unique_ptr<TRoutineDecl> routine;
  explicit TDecl(TDeclKind k) : kind(k) {}
};

struct TBlock {
  std::vector<TDecl> decls;
  std::unique_ptr<TStmt> body;  // a Compound statement
};

struct TUsesEntry {
  AnsiString name;
  int line = 0, col = 0;
};

struct TProgram {
  AnsiString name;
  std::vector<TUsesEntry> uses;
  TBlock block;
  int endLine = 0;  // line of the final "end."
};

}  // namespace kv::pascal
