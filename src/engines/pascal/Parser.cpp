/*
 * Turns Pascal source into a syntax tree by recursive descent, with one method per grammar rule.
 * The two functions at the end tokenize the text and hand the tokens to a parser object, which
 * walks them with a single forward position and looks ahead without backing up. Each rule method
 * starts on the first token of its construct, stops on the first token after it and returns a node
 * that owns its children. Operator precedence comes from the call chain of the expression methods,
 * from relations down to factors. Names and types are not checked here. The first error throws
 * ECompileError with a line and column, and the unfinished tree is released as the stack unwinds.
 */
#include "engines/pascal/Parser.h"

#include <fmt/format.h>

namespace kv::pascal {
namespace {

// A parser serves for one parse: pos_ only moves forward and nothing resets it. The token list
// must not be empty and must end with an Eof token, because Cur reads without a bounds check and
// the rules rely on Eof to stop at the end of the text.
class TParser {
 public:
  explicit TParser(std::vector<TToken> tokens) : t_(std::move(tokens)) {}

  // program -> [PROGRAM ident ';'] [USES ident {',' ident} ';'] block '.'
  std::unique_ptr<TProgram> Program() {
    // The heading and the uses clause are both optional, and without them the name and the uses
    // list stay as the new TProgram has them. A heading is a plain name: after it a semicolon is
    // demanded, so a parameter list like `(input, output)` is an error here.
    auto program = std::make_unique<TProgram>();
    if (Accept(TTok::kwProgram)) {
      program->name = Expect(TTok::Ident).text;
      Expect(TTok::Semicolon);
    }
    if (Accept(TTok::kwUses)) {
      do {
        // The reference stays valid although Expect has already moved on, since it points into the
        // token vector and not at the current position. The position is stored with the unit name
        // so that a later complaint about the unit can point at it.
        const TToken& name = Expect(TTok::Ident);
        program->uses.push_back({name.text, name.line, name.col});
      } while (Accept(TTok::Comma));
      Expect(TTok::Semicolon);
    }
    Block(program->block);
    // Must be read before the dot is consumed: at this moment the current token is the final '.',
    // so endLine is the line where the program ends.
    program->endLine = Cur().line;
    Expect(TTok::Dot);
    // Expect has moved past the dot, so anything but Eof here is extra text. Without this check it
    // would be ignored silently.
    if (Cur().kind != TTok::Eof) Fail(Cur(), "Text after the final 'end.'.");
    return program;
  }

  // Parses a single routine heading such as `function F(x: Integer): Integer;` that has no body.
  // It shares RoutineHeading with the routines of a program, so both accept the same parameter
  // syntax. The closing semicolon may be left out, but nothing may follow it.
  std::unique_ptr<TRoutineDecl> HostDeclaration() {
    auto routine = RoutineHeading();
    routine->host = true;
    Accept(TTok::Semicolon);
    if (Cur().kind != TTok::Eof) ExpectedFail("end of declaration");
    return routine;
  }

 private:
  // ---- token helpers ----
  const TToken& Cur() const { return t_[pos_]; }
  // Looks ahead without consuming. Past the end it returns the last token, so with two tokens left
  // Peek(2) gives Eof and callers can compare kinds without checking the length first.
  const TToken& Peek(size_t n = 1) const {
    return t_[pos_ + n < t_.size() ? pos_ + n : t_.size() - 1];
  }
  bool Is(TTok kind) const { return Cur().kind == kind; }
  // Returns the token it steps over, not the new current one. On the last token the position stays
  // put, so repeated calls at the end keep returning Eof and Cur remains valid.
  const TToken& Next() {
    const TToken& t = t_[pos_];
    if (pos_ + 1 < t_.size()) ++pos_;
    return t;
  }
  // Consumes the token only on a match; on false nothing has moved. That lets callers try
  // alternatives one after the other and use it as the condition of list loops, where the
  // separator is eaten as part of the test.
  bool Accept(TTok kind) {
    if (!Is(kind)) return false;
    Next();
    return true;
  }

  // An identifier is shown with its spelling, as its kind alone would say little. Other tokens,
  // literals included, are described by their kind.
  static std::string Describe(const TToken& t) {
    if (t.kind == TTok::Ident) return fmt::format("identifier '{}'", t.text);
    return TokenName(t.kind);
  }

  // The single place where the parser raises an error. There is no recovery, so one call reports
  // one error at most.
  [[noreturn]] static void Fail(const TToken& at, const std::string& text) {
    throw ECompileError(at.line, at.col, text);
  }
  // Reports at the current token, so it must be called before the unexpected token is consumed.
  // Being noreturn, it also lets the default branches in Stmt and Factor end without a return
  // value.
  [[noreturn]] void ExpectedFail(const std::string& what) {
    Fail(Cur(), fmt::format("{} expected but {} found.", what, Describe(Cur())));
  }

  // On success the returned reference is to the consumed token, which is how callers get at its
  // text and position after the parser has moved on.
  const TToken& Expect(TTok kind) {
    if (!Is(kind)) ExpectedFail(TokenName(kind));
    return Next();
  }

  // A closer of a construct opened at `opener`: the message names the opener.
  void ExpectCloser(TTok kind, const TToken& opener) {
    if (Is(kind)) {
      Next();
      return;
    }
    // Example: for `(1 + 2;` the error stands at the semicolon, while the text names the '(' and
    // its line. The closing token is often missed far below its opener, so the current position
    // alone would not lead to the cause.
    Fail(Cur(), fmt::format("{} expected (to close {} at line {})", TokenName(kind),
                            TokenName(opener.kind), opener.line));
  }

  // Counts recursion depth for as long as the object lives, so each return path gives its level
  // back. Block, Type, Stmt, Expr, Factor and TypedConstAggregate each create one, which puts a
  // level on every recursive cycle of the grammar; a new rule that can reach itself again needs
  // one too, or deeply nested input could exhaust the stack. One pair of parentheses costs two
  // levels, one in Expr and one in Factor, so `((1))` reaches 6 levels by itself. Exactly
  // kMaxNesting levels are still accepted.
  struct TNest {
    explicit TNest(TParser& p) : p_(p) {
      // If this throws, the destructor does not run and the count stays one too high. That does no
      // harm, since the exception also ends the parse.
      if (++p_.depth_ > kMaxNesting) Fail(p_.Cur(), "Nesting too deep.");
    }
    ~TNest() { --p_.depth_; }
    TParser& p_;
  };

  // ---- declarations ----

  // block -> {CONST constDecl {constDecl} | TYPE typeDecl {typeDecl} | VAR varDecl {varDecl}
  //           | routineDecl} compoundStmt
  void Block(TBlock& block) {
    TNest nest(*this);
    // Sections may come in any order and more than once, and block.decls keeps them in source
    // order, so later stages can tell what was declared before what. The do loops demand at least
    // one declaration after CONST, TYPE or VAR, and go on while an identifier follows, since no
    // keyword separates the entries.
    for (;;) {
      if (Accept(TTok::kwConst)) {
        do ConstDecl(block);
        while (Is(TTok::Ident));
      } else if (Accept(TTok::kwType)) {
        do TypeDecl(block);
        while (Is(TTok::Ident));
      } else if (Accept(TTok::kwVar)) {
        do VarDecl(block);
        while (Is(TTok::Ident));
      } else if (Is(TTok::kwProcedure) || Is(TTok::kwFunction)) {
        // The keyword is only looked at, not consumed, because RoutineHeading needs it to tell a
        // function from a procedure.
        RoutineDecl(block);
      } else {
        break;
      }
    }
    if (!Is(TTok::kwBegin)) ExpectedFail(TokenName(TTok::kwBegin));
    block.body = Compound();
  }

  // constDecl -> ident [':' type] '=' expr ';'
  void ConstDecl(TBlock& block) {
    TDecl d(TDeclKind::Const);
    const TToken& name = Expect(TTok::Ident);
    d.line = name.line;
    d.col = name.col;
    d.names.push_back(name.text);
    d.positions.emplace_back(name.line, name.col);
    if (Accept(TTok::Colon)) d.type = Type();
    Expect(TTok::Eq);
    // Only a constant with a declared type can hold an aggregate. Without a type, the '(' opens an
    // ordinary expression, as in `const N = (2 + 3) * 4;`.
    d.value = d.type && Is(TTok::LParen) ? TypedConstAggregate() : Expr();
    Expect(TTok::Semicolon);
    block.decls.push_back(std::move(d));
  }

  // An aggregate typed constant "(1, 2, 3)" is written as a set constructor node whose
  // elements are the values; semantic analysis reads it against the declared array type.
  // aggregate -> '(' (recordAggregate | constValue {',' constValue}) ')'
  // constValue -> aggregate | expr
  std::unique_ptr<TExpr> TypedConstAggregate() {
    TNest nest(*this);
    // The current token is the '(' itself, so the two tokens after it decide: `(x: 1)` is a
    // record, `(x, 1)` is a list. Nothing has been consumed yet, and RecordAggregate reads the '('
    // itself.
    if (Peek(1).kind == TTok::Ident && Peek(2).kind == TTok::Colon) return RecordAggregate();
    const TToken& open = Expect(TTok::LParen);
    auto e = std::make_unique<TExpr>(TExprKind::SetCons, open.line, open.col);
    // Factor builds the same node kind for `[1, 2]`; the flag marks the form written with round
    // parentheses.
    e->parenthesized = true;
    do {
      TExpr::TRange r;
      // Only low is set, as an aggregate has no ranges. A nested aggregate such as `((1, 2), (3,
      // 4))` becomes two elements, each holding a node of two elements.
      r.low = ConstValue();
      e->elements.push_back(std::move(r));
    } while (Accept(TTok::Comma));
    ExpectCloser(TTok::RParen, open);
    return e;
  }

  // recordAggregate -> '(' ident ':' constValue {';' ident ':' constValue} [';'] ')'
  std::unique_ptr<TExpr> RecordAggregate() {
    const TToken& open = Expect(TTok::LParen);
    auto e = std::make_unique<TExpr>(TExprKind::RecordCons, open.line, open.col);
    // Names and values go into two lists of equal length: for `(x: 1; y: 2)` args holds the fields
    // x and y, and elements holds 1 and 2 in low. Both must be pushed in the same pass, since the
    // index is the only link between them.
    do {
      const TToken& name = Expect(TTok::Ident);
      auto field = std::make_unique<TExpr>(TExprKind::Field, name.line, name.col);
      field->text = name.text;
      field->key = name.key;
      Expect(TTok::Colon);
      TExpr::TRange r;
      r.low = ConstValue();
      e->args.push_back(std::move(field));
      e->elements.push_back(std::move(r));
    } while (Accept(TTok::Semicolon) && !Is(TTok::RParen));
    ExpectCloser(TTok::RParen, open);
    return e;
  }

  // Lets aggregates nest to fit arrays of arrays or of records. A value that starts with '(' is
  // read as an aggregate here, not as a parenthesized expression.
  std::unique_ptr<TExpr> ConstValue() { return Is(TTok::LParen) ? TypedConstAggregate() : Expr(); }

  // typeDecl -> ident '=' type ';'
  void TypeDecl(TBlock& block) {
    TDecl d(TDeclKind::Type);
    const TToken& name = Expect(TTok::Ident);
    d.line = name.line;
    d.col = name.col;
    d.names.push_back(name.text);
    d.positions.emplace_back(name.line, name.col);
    Expect(TTok::Eq);
    d.type = Type();
    Expect(TTok::Semicolon);
    block.decls.push_back(std::move(d));
  }

  // varDecl -> ident {',' ident} ':' type ['=' expr] ';'
  void VarDecl(TBlock& block) {
    TDecl d(TDeclKind::Var);
    d.line = Cur().line;
    d.col = Cur().col;
    // All names of one line share a single TDecl, so `a, b: Integer` gives two names and one type
    // node. positions runs parallel to names, so an error about b can point at b and not at the
    // start of the line.
    do {
      const TToken& name = Expect(TTok::Ident);
      d.names.push_back(name.text);
      d.positions.emplace_back(name.line, name.col);
    } while (Accept(TTok::Comma));
    Expect(TTok::Colon);
    d.type = Type();
    if (Accept(TTok::Eq)) {
      // Checked before the value is parsed, so the error stands on the first token after '='. The
      // value is a plain expression; the aggregate form of ConstDecl is not offered for variables.
      if (d.names.size() != 1) Fail(Cur(), "Only one variable can be initialized at a time.");
      d.value = Expr();
    }
    Expect(TTok::Semicolon);
    block.decls.push_back(std::move(d));
  }

  // routineDecl -> heading ';' (FORWARD ';' | block ';')
  void RoutineDecl(TBlock& block) {
    TDecl d(TDeclKind::Routine);
    d.line = Cur().line;
    d.col = Cur().col;
    d.routine = RoutineHeading();
    Expect(TTok::Semicolon);
    // After FORWARD the body pointer stays empty and the flag is set. Otherwise a whole block
    // follows, which may declare routines of its own; that recursion is bounded by the TNest in
    // Block.
    if (Accept(TTok::kwForward)) {
      d.routine->forward = true;
    } else {
      d.routine->body = std::make_unique<TBlock>();
      Block(*d.routine->body);
    }
    Expect(TTok::Semicolon);
    block.decls.push_back(std::move(d));
  }

  // heading -> (PROCEDURE | FUNCTION) ident ['(' paramGroup {';' paramGroup} ')'] [':' type]
  std::unique_ptr<TRoutineDecl> RoutineHeading() {
    auto r = std::make_unique<TRoutineDecl>();
    // Has to be taken before Next, while the keyword is still the current token.
    r->isFunction = Is(TTok::kwFunction);
    if (!Is(TTok::kwFunction) && !Is(TTok::kwProcedure)) ExpectedFail("'procedure' or 'function'");
    Next();
    const TToken& name = Expect(TTok::Ident);
    r->name = name.text;
    r->line = name.line;
    r->col = name.col;
    if (Is(TTok::LParen)) {
      const TToken& open = Next();
      // Empty parentheses are accepted and leave params empty, the same result as no parentheses
      // at all.
      if (!Is(TTok::RParen)) {
        do r->params.push_back(ParamGroup());
        while (Accept(TTok::Semicolon));
      }
      ExpectCloser(TTok::RParen, open);
    }
    // The result type is demanded from every function heading, also from one whose body follows an
    // earlier FORWARD. For a procedure a ':' is not consumed, so the caller's check for a
    // semicolon reports it.
    if (r->isFunction) {
      Expect(TTok::Colon);
      r->result = Type();
    }
    return r;
  }

  // paramGroup -> [VAR | CONST] ident {',' ident} [':' type]
  TParamGroup ParamGroup() {
    TParamGroup g;
    g.line = Cur().line;
    g.col = Cur().col;
    if (Accept(TTok::kwVar))
      g.mode = TParamMode::Var;
    else if (Accept(TTok::kwConst))
      g.mode = TParamMode::Const;
    do g.names.push_back(Expect(TTok::Ident).text);
    while (Accept(TTok::Comma));
    // The type may be missing in any mode; g.type is then null, and code that reads a parameter
    // group must be ready for that.
    if (Accept(TTok::Colon)) g.type = Type();
    return g;
  }

  // type -> ident | '(' ident {',' ident} ')' | constExpr '..' constExpr
  //       | SET OF type | ARRAY ['[' indexType {',' indexType} ']'] OF type
  //       | RECORD fieldGroup {';' fieldGroup} [';'] END
  std::unique_ptr<TTypeExpr> Type() {
    TNest nest(*this);
    auto t = std::make_unique<TTypeExpr>();
    t->line = Cur().line;
    t->col = Cur().col;
    // An identifier is a type name unless '..' comes right after it: `Integer` is a name, `Lo..Hi`
    // starts a subrange with a constant as its lower bound.
    if (Is(TTok::Ident) && Peek().kind != TTok::DotDot) {
      t->kind = TTypeExprKind::Named;
      t->name = Next().text;
      return t;
    }
    if (Is(TTok::LParen)) {
      const TToken& open = Next();
      t->kind = TTypeExprKind::Enum;
      do t->names.push_back(Expect(TTok::Ident).text);
      while (Accept(TTok::Comma));
      ExpectCloser(TTok::RParen, open);
      return t;
    }
    if (Accept(TTok::kwSet)) {
      t->kind = TTypeExprKind::Set;
      Expect(TTok::kwOf);
      t->element = Type();
      return t;
    }
    if (Accept(TTok::kwArray)) {
      t->kind = TTypeExprKind::Array;
      // Without brackets indexes stays empty, which marks an array declared without bounds.
      // `array[1..3, 0..1] of T` gives one node with two entries in indexes; `array[1..3] of
      // array[0..1] of T` gives two nested nodes.
      if (Is(TTok::LBracket)) {
        const TToken& open = Next();
        do t->indexes.push_back(Type());
        while (Accept(TTok::Comma));
        ExpectCloser(TTok::RBracket, open);
      }
      Expect(TTok::kwOf);
      t->element = Type();
      return t;
    }
    if (Is(TTok::kwRecord)) {
      const TToken& open = Next();
      t->kind = TTypeExprKind::Record;
      // A record without fields passes, as the loop may run zero times. The semicolon is a
      // separator that may also stand after the last group; if it is missing, the loop stops and
      // the closer check decides whether that was the end.
      while (Is(TTok::Ident)) {
        TTypeExpr::TFieldGroup g;
        g.line = Cur().line;
        g.col = Cur().col;
        do g.names.push_back(Expect(TTok::Ident).text);
        while (Accept(TTok::Comma));
        Expect(TTok::Colon);
        g.type = Type();
        t->fields.push_back(std::move(g));
        if (!Accept(TTok::Semicolon)) break;
      }
      ExpectCloser(TTok::kwEnd, open);
      return t;
    }
    t->kind = TTypeExprKind::Subrange;
    // The bounds are read with SimpleExpr, not Expr, because Expr would take a following '=' as a
    // comparison. In `const X: 1..5 = 3;` the upper bound must stop at 5 so that ConstDecl still
    // finds its '='.
    t->low = SimpleExpr();
    Expect(TTok::DotDot);
    t->high = SimpleExpr();
    return t;
  }

  // ---- statements ----

  // compoundStmt -> BEGIN stmtList END
  std::unique_ptr<TStmt> Compound() {
    const TToken& open = Expect(TTok::kwBegin);
    auto s = std::make_unique<TStmt>(TStmtKind::Compound, open.line, open.col);
    StmtList(s->body, open, TTok::kwEnd);
    // Taken while 'end' is still the current token; after ExpectCloser the line could be that of
    // the next statement.
    s->endLine = Cur().line;
    ExpectCloser(TTok::kwEnd, open);
    return s;
  }

  // stmtList -> stmt {';' stmt}   (ends before `closer`, or before EXCEPT/FINALLY in a TRY)
  void StmtList(std::vector<std::unique_ptr<TStmt>>& list, const TToken& opener, TTok closer) {
    for (;;) {
      // A statement is read before any closer is looked for, so the list gets at least one entry:
      // `begin end` yields one Empty node, and `begin a; end` yields a and an Empty one. Stmt may
      // return without consuming anything, yet the loop cannot hang, because it goes round only
      // after eating a semicolon.
      list.push_back(Stmt());
      if (Accept(TTok::Semicolon)) continue;
      if (Is(closer) || (opener.kind == TTok::kwTry && (Is(TTok::kwExcept) || Is(TTok::kwFinally))))
        return;
      // Here the closer differs from the current token, so this call throws and names the opener.
      // In other cases the likelier mistake is a missing semicolon between two statements, which
      // the next line reports.
      if (Is(TTok::Eof) || Is(TTok::Dot)) ExpectCloser(closer, opener);
      ExpectedFail(fmt::format("';' or {}", TokenName(closer)));
    }
  }

  // stmt -> [assignment | call | compoundStmt | ifStmt | caseStmt | forStmt | whileStmt
  //          | repeatStmt | tryStmt | RAISE]
  std::unique_ptr<TStmt> Stmt() {
    TNest nest(*this);
    const TToken& t = Cur();
    switch (t.kind) {
      case TTok::kwBegin: return Compound();
      case TTok::kwIf: return If();
      case TTok::kwCase: return Case();
      case TTok::kwFor: return For();
      case TTok::kwWhile: return While();
      case TTok::kwRepeat: return Repeat();
      case TTok::kwTry: return Try();
      // Only the bare form is read. An expression after RAISE is left in place, and the enclosing
      // rule reports it.
      case TTok::kwRaise: {
        Next();
        return std::make_unique<TStmt>(TStmtKind::Raise, t.line, t.col);
      }
      case TTok::Ident: return Simple();
      // These tokens may follow a statement, so an empty one is returned and the token is left for
      // the caller. That covers `if a then else b` as well as `while a do ;`.
      case TTok::Semicolon:
      case TTok::kwEnd:
      case TTok::kwUntil:
      case TTok::kwElse:
      case TTok::kwExcept:
      case TTok::kwFinally:
      case TTok::Dot:  // a missing 'end': the list reports it, naming the opener
      case TTok::Eof: return std::make_unique<TStmt>(TStmtKind::Empty, t.line, t.col);
      default: ExpectedFail("statement");
    }
  }

  // assignment -> designator ':=' expr ; call -> designator
  std::unique_ptr<TStmt> Simple() {
    // Saved before the designator is parsed, so an assignment is reported at its target and not at
    // the ':='.
    int line = Cur().line, col = Cur().col;
    auto target = Designator();
    if (Is(TTok::Assign)) {
      auto s = std::make_unique<TStmt>(TStmtKind::Assign, Cur().line, Cur().col);
      Next();
      s->line = line;
      s->col = col;
      s->target = std::move(target);
      s->value = Expr();
      return s;
    }
    // Catches `x = 5` written as a statement. Without it the '=' would reach the statement list
    // and be reported as a missing semicolon.
    if (Is(TTok::Eq)) Fail(Cur(), "':=' expected but '=' found.");
    // A designator by itself counts as a call, with or without parentheses: `P` gives a Name as
    // target, `P(1)` a Call node. Whether the target can be called at all is not checked here.
    auto s = std::make_unique<TStmt>(TStmtKind::Call, line, col);
    s->target = std::move(target);
    return s;
  }

  // ifStmt -> IF expr THEN stmt [ELSE stmt]
  std::unique_ptr<TStmt> If() {
    const TToken& t = Next();
    auto s = std::make_unique<TStmt>(TStmtKind::If, t.line, t.col);
    s->value = Expr();
    Expect(TTok::kwThen);
    s->body.push_back(Stmt());
    // An ELSE goes to the nearest IF, because the inner call sees it first: in `if a then if b
    // then c else d` the d belongs to b. Without ELSE, other stays empty.
    if (Accept(TTok::kwElse)) s->other.push_back(Stmt());
    return s;
  }

  // caseStmt -> CASE expr OF arm {';' arm} [';'] [ELSE stmtList] END
  // arm -> label {',' label} ':' stmt ; label -> constExpr ['..' constExpr]
  std::unique_ptr<TStmt> Case() {
    const TToken& open = Next();
    auto s = std::make_unique<TStmt>(TStmtKind::Case, open.line, open.col);
    s->value = Expr();
    Expect(TTok::kwOf);
    while (!Is(TTok::kwElse) && !Is(TTok::kwEnd)) {
      TStmt::TCaseArm arm;
      do {
        TExpr::TRange r;
        r.low = Expr();
        // high stays null for a single label, so `1, 3..5` gives one entry without and one with an
        // upper bound.
        if (Accept(TTok::DotDot)) r.high = Expr();
        arm.labels.push_back(std::move(r));
      } while (Accept(TTok::Comma));
      Expect(TTok::Colon);
      arm.stmt = Stmt();
      s->arms.push_back(std::move(arm));
      // A semicolon is needed between arms and optional after the last one. If the arm ends in an
      // IF, the semicolon also decides who gets a following ELSE: without it the IF has already
      // taken it, with it the ELSE belongs to the CASE.
      if (!Accept(TTok::Semicolon)) break;
    }
    if (Is(TTok::kwElse)) {
      const TToken& e = Next();
      // Reads several statements without BEGIN. `else end` leaves other empty, just as a CASE
      // without ELSE does.
      while (!Is(TTok::kwEnd)) {
        s->other.push_back(Stmt());
        if (!Accept(TTok::Semicolon)) break;
      }
      (void)e;
    }
    ExpectCloser(TTok::kwEnd, open);
    return s;
  }

  // forStmt -> FOR ident ':=' expr (TO | DOWNTO) expr DO stmt
  std::unique_ptr<TStmt> For() {
    const TToken& t = Next();
    auto s = std::make_unique<TStmt>(TStmtKind::For, t.line, t.col);
    const TToken& name = Expect(TTok::Ident);
    // The loop variable has to be a plain name, so the node is built here and not by Designator,
    // which would also accept `a[i]` or `r.x`.
    s->target = std::make_unique<TExpr>(TExprKind::Name, name.line, name.col);
    s->target->text = name.text;
    s->target->key = name.key;
    Expect(TTok::Assign);
    s->value = Expr();
    if (Accept(TTok::kwDownto))
      s->downto = true;
    else if (!Accept(TTok::kwTo))
      ExpectedFail("'to' or 'downto'");
    s->limit = Expr();
    Expect(TTok::kwDo);
    s->body.push_back(Stmt());
    return s;
  }

  // whileStmt -> WHILE expr DO stmt
  std::unique_ptr<TStmt> While() {
    const TToken& t = Next();
    auto s = std::make_unique<TStmt>(TStmtKind::While, t.line, t.col);
    s->value = Expr();
    Expect(TTok::kwDo);
    s->body.push_back(Stmt());
    return s;
  }

  // repeatStmt -> REPEAT stmtList UNTIL expr
  std::unique_ptr<TStmt> Repeat() {
    const TToken& open = Next();
    auto s = std::make_unique<TStmt>(TStmtKind::Repeat, open.line, open.col);
    // The list takes any number of statements without BEGIN and END, as UNTIL closes it.
    StmtList(s->body, open, TTok::kwUntil);
    s->endLine = Cur().line;
    ExpectCloser(TTok::kwUntil, open);
    s->value = Expr();
    return s;
  }

  // tryStmt -> TRY stmtList (EXCEPT stmtList | FINALLY stmtList) END
  std::unique_ptr<TStmt> Try() {
    const TToken& open = Next();
    auto s = std::make_unique<TStmt>(TStmtKind::TryExcept, open.line, open.col);
    // StmtList stops at EXCEPT or FINALLY because the opener is a TRY. It also stops at END, and
    // the check below then rejects a TRY that has no handler part.
    StmtList(s->body, open, TTok::kwEnd);
    if (Accept(TTok::kwFinally)) {
      s->kind = TStmtKind::TryFinally;
    } else if (!Accept(TTok::kwExcept)) {
      ExpectedFail("'except' or 'finally'");
    }
    // A copy, since the parser's tokens are const; it keeps the line of the TRY. The changed kind
    // makes StmtList treat a second EXCEPT or FINALLY as an error instead of an end of the list.
    TToken inner = open;
    inner.kind = TTok::kwBegin;  // the handler part is a plain statement list up to 'end'
    StmtList(s->other, inner, TTok::kwEnd);
    s->endLine = Cur().line;
    ExpectCloser(TTok::kwEnd, open);
    return s;
  }

  // ---- expressions ----

  // expr -> simpleExpr [('=' | '<>' | '<' | '>' | '<=' | '>=' | IN) simpleExpr]
  std::unique_ptr<TExpr> Expr() {
    TNest nest(*this);
    auto left = SimpleExpr();
    TOp op = TOp::None;
    // At most one relation is taken. In `a < b < c` the second '<' is left to the caller, which
    // rejects it. AND binds tighter than relations, so `a < b and c < d` first groups `b and c`;
    // the comparisons need parentheses.
    switch (Cur().kind) {
      case TTok::Eq: op = TOp::Eq; break;
      case TTok::Ne: op = TOp::Ne; break;
      case TTok::Lt: op = TOp::Lt; break;
      case TTok::Gt: op = TOp::Gt; break;
      case TTok::Le: op = TOp::Le; break;
      case TTok::Ge: op = TOp::Ge; break;
      case TTok::kwIn: op = TOp::In; break;
      default: return left;
    }
    return Binary(op, std::move(left), [this] { return SimpleExpr(); });
  }

  // The right operand is passed as a function so that it is parsed after the operator has been
  // consumed; a ready node would have been parsed too early. The current token must be the
  // operator that op stands for, and the node takes its position, so errors point at the operator.
  template <typename F>
  std::unique_ptr<TExpr> Binary(TOp op, std::unique_ptr<TExpr> left, F right) {
    const TToken& t = Next();
    auto e = std::make_unique<TExpr>(TExprKind::Binary, t.line, t.col);
    e->op = op;
    e->args.push_back(std::move(left));
    e->args.push_back(right());
    return e;
  }

  // simpleExpr -> term {('+' | '-' | OR | XOR) term}
  std::unique_ptr<TExpr> SimpleExpr() {
    auto left = Term();
    for (;;) {
      TOp op = TOp::None;
      switch (Cur().kind) {
        case TTok::Plus: op = TOp::Add; break;
        case TTok::Minus: op = TOp::Sub; break;
        case TTok::kwOr: op = TOp::Or; break;
        case TTok::kwXor: op = TOp::Xor; break;
        default: return left;
      }
      // The result becomes the left operand of the next round, which groups from the left: `8 - 3
      // - 2` is (8 - 3) - 2 = 3 and not 7. The right side is a whole term, so `1 + 2 * 3`
      // multiplies first.
      left = Binary(op, std::move(left), [this] { return Term(); });
    }
  }

  // term -> factor {('*' | '/' | DIV | MOD | AND | SHL | SHR) factor}
  std::unique_ptr<TExpr> Term() {
    auto left = Factor();
    for (;;) {
      TOp op = TOp::None;
      switch (Cur().kind) {
        case TTok::Star: op = TOp::Mul; break;
        case TTok::Slash: op = TOp::RDiv; break;
        case TTok::kwDiv: op = TOp::IDiv; break;
        case TTok::kwMod: op = TOp::Mod; break;
        case TTok::kwAnd: op = TOp::And; break;
        case TTok::kwShl: op = TOp::Shl; break;
        case TTok::kwShr: op = TOp::Shr; break;
        default: return left;
      }
      // The operand is a Factor, which takes a sign or NOT with it: `-a * b` is (-a) * b, and `not
      // a and b` is (not a) and b.
      left = Binary(op, std::move(left), [this] { return Factor(); });
    }
  }

  // factor -> intLit | realLit | strLit | NIL | designator | '(' expr ')' | NOT factor
  //         | ('+' | '-') factor | '[' [setElem {',' setElem}] ']'
  // setElem -> expr ['..' expr]
  std::unique_ptr<TExpr> Factor() {
    TNest nest(*this);
    const TToken& t = Cur();
    switch (t.kind) {
      case TTok::IntLit: {
        Next();
        // An integer literal marked as too big becomes a real literal instead of an error, so
        // later stages see a RealLit where the source shows plain digits.
        if (t.intTooBig) {
          auto e = std::make_unique<TExpr>(TExprKind::RealLit, t.line, t.col);
          e->realValue = t.realValue;
          return e;
        }
        auto e = std::make_unique<TExpr>(TExprKind::IntLit, t.line, t.col);
        e->intValue = t.intValue;
        return e;
      }
      case TTok::RealLit: {
        Next();
        auto e = std::make_unique<TExpr>(TExprKind::RealLit, t.line, t.col);
        e->realValue = t.realValue;
        return e;
      }
      case TTok::StrLit: {
        Next();
        auto e = std::make_unique<TExpr>(TExprKind::StrLit, t.line, t.col);
        e->text = t.text;
        return e;
      }
      case TTok::kwNil: {
        Next();
        return std::make_unique<TExpr>(TExprKind::Nil, t.line, t.col);
      }
      case TTok::Ident: return Designator();
      case TTok::LParen: {
        const TToken& open = Next();
        auto e = Expr();
        ExpectCloser(TTok::RParen, open);
        // There is no node for the parentheses; the inner node is flagged instead. Postfix then
        // allows a suffix on the group, as in `(p)[1]`.
        e->parenthesized = true;
        return Postfix(std::move(e));
      }
      case TTok::kwNot:
      case TTok::Minus:
      case TTok::Plus: {
        Next();
        auto e = std::make_unique<TExpr>(TExprKind::Unary, t.line, t.col);
        e->op = t.kind == TTok::kwNot ? TOp::Not : t.kind == TTok::Minus ? TOp::Neg : TOp::Pos;
        // Recurses into Factor and not Term, so the sign applies to the next factor alone. Chains
        // such as `not not a` nest one node per operator.
        e->args.push_back(Factor());
        return e;
      }
      case TTok::LBracket: {
        const TToken& open = Next();
        auto e = std::make_unique<TExpr>(TExprKind::SetCons, open.line, open.col);
        // `[]` gives a node without elements. Otherwise each element has low, and high only for a
        // range: `[1, 3..5]` makes two elements.
        if (!Is(TTok::RBracket)) {
          do {
            TExpr::TRange r;
            r.low = Expr();
            if (Accept(TTok::DotDot)) r.high = Expr();
            e->elements.push_back(std::move(r));
          } while (Accept(TTok::Comma));
        }
        ExpectCloser(TTok::RBracket, open);
        return e;
      }
      default: ExpectedFail("expression");
    }
  }

  // designator -> ident {'[' expr {',' expr} ']' | '.' ident | '(' [expr {',' expr}] ')'}
  std::unique_ptr<TExpr> Designator() {
    const TToken& name = Expect(TTok::Ident);
    auto e = std::make_unique<TExpr>(TExprKind::Name, name.line, name.col);
    e->text = name.text;
    e->key = name.key;
    return Postfix(std::move(e));
  }

  // Wraps the node once per suffix, so the last suffix ends up as the root: `a[1].b(2)` is a Call
  // whose base is a Field whose base is an Index on a. `m[1, 2]` is one Index with two args, while
  // `m[1][2]` is two nested ones. It loops instead of recursing, so a long chain costs no nesting
  // levels.
  std::unique_ptr<TExpr> Postfix(std::unique_ptr<TExpr> e) {
    for (;;) {
      if (Is(TTok::LBracket)) {
        const TToken& open = Next();
        auto x = std::make_unique<TExpr>(TExprKind::Index, open.line, open.col);
        x->base = std::move(e);
        do x->args.push_back(Expr());
        while (Accept(TTok::Comma));
        ExpectCloser(TTok::RBracket, open);
        e = std::move(x);
      } else if (Is(TTok::Dot) && Peek().kind == TTok::Ident) {
        Next();
        const TToken& field = Next();
        auto x = std::make_unique<TExpr>(TExprKind::Field, field.line, field.col);
        x->text = field.text;
        x->key = field.key;
        x->base = std::move(e);
        e = std::move(x);
      } else if (Is(TTok::LParen)) {
        const TToken& open = Next();
        // The position is copied from e before e is moved into base on the next line; in the other
        // order this would read through a null pointer.
        auto x = std::make_unique<TExpr>(TExprKind::Call, e->line, e->col);
        x->base = std::move(e);
        x->parenthesized = true;
        if (!Is(TTok::RParen)) {
          do x->args.push_back(Expr());
          while (Accept(TTok::Comma));
        }
        ExpectCloser(TTok::RParen, open);
        e = std::move(x);
      } else {
        return e;
      }
    }
  }

  // Not changed after construction. The rules hold references to tokens while they parse on, and
  // any insertion or removal here could leave those dangling.
  std::vector<TToken> t_;
  size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

// The parser and its tokens live until the end of the full expression, then go away; only the tree
// is handed to the caller. A null result does not occur, as a failed parse leaves by exception.
std::unique_ptr<TProgram> ParseProgram(const AnsiString& source) {
  return TParser(Tokenize(source)).Program();
}

// Meant for one heading per call: a second declaration in the same text is rejected.
std::unique_ptr<TRoutineDecl> ParseHostDeclaration(const AnsiString& text) {
  return TParser(Tokenize(text)).HostDeclaration();
}

}  // namespace kv::pascal
