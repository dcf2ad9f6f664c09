// The instruction set of the VM, written once. Every instruction is 8 bytes: an opcode, a small
// operand x, and three 16-bit operands a, b, c. R[n] is register n of the running frame; *R[n]
// is the slot register n refers to. Operand kinds (checked when bytecode is loaded):
//   R register of the frame    G global index        K integer constant   F real constant
//   S string constant          J jump target (index into the routine's code)
//   P routine index            N native index        L layout index       I signed immediate
//   U unsigned immediate       _ unused (must be 0)
// Ops that produce a managed value (string, set, block) write into a register that holds
// nothing owned; only the ASG/ST ops free what the destination held before.
#pragma once

#include <cstdint>

namespace kv::pascal {

// clang-format off
//  name      a  b  c  x   meaning
#define KV_PASCAL_OPCODES(X)                                                              \
  X(NOP,      _, _, _, _, "nothing")                                                      \
  X(LINE,     _, _, _, _, "call the line hook with this instruction's source line")      \
  X(MOV,      R, R, _, _, "R[a] := R[b] (scalar)")                                        \
  X(LDI,      R, I, _, _, "R[a].i := b")                                                  \
  X(LDK,      R, K, _, _, "R[a].i := Ints[b]")                                            \
  X(LDF,      R, F, _, _, "R[a].r := Reals[b]")                                           \
  X(LDS,      R, S, _, _, "R[a] := new string Strings[b]")                                \
  X(GETG,     R, G, _, _, "R[a] := Globals[b] (scalar)")                                  \
  X(SETG,     G, R, _, _, "Globals[a] := R[b] (scalar)")                                  \
  X(REFL,     R, R, _, _, "R[a].ref := &R[b]")                                            \
  X(REFG,     R, G, _, _, "R[a].ref := &Globals[b]")                                      \
  X(REFUP,    R, U, U, _, "R[a].ref := &register c of the frame b static levels up")      \
  X(REFEL,    R, R, R, _, "R[a].ref := &element R[c] (from 0) of the array block R[b]")        \
  X(REFFLD,   R, R, U, _, "R[a].ref := &field c of the record block R[b]")                     \
  X(LD,       R, R, _, _, "R[a] := *R[b] (scalar)")                                       \
  X(ST,       R, R, _, _, "*R[a] := R[b] (scalar)")                                       \
  X(COPY,     R, R, _, M, "R[a] := a copy of R[b], of slot kind x")                       \
  X(ASG,      R, R, _, M, "free R[a]; R[a] := R[b] (taken over), slot kind x")            \
  X(LDM,      R, R, _, M, "R[a] := a copy of *R[b], slot kind x")                         \
  X(STM,      R, R, _, M, "free *R[a]; *R[a] := R[b] (taken over), slot kind x")          \
  X(FREE,     R, _, _, M, "free R[a] of slot kind x")                                     \
  X(ADD,      R, R, R, _, "R[a] := R[b] + R[c] (integers, 64-bit wrap)")                  \
  X(SUB,      R, R, R, _, "R[a] := R[b] - R[c]")                                          \
  X(MUL,      R, R, R, _, "R[a] := R[b] * R[c]")                                          \
  X(DIV,      R, R, R, _, "R[a] := R[b] div R[c] (fails on 0)")                           \
  X(MOD,      R, R, R, _, "R[a] := R[b] mod R[c] (fails on 0)")                           \
  X(ADDI,     R, R, I, _, "R[a] := R[b] + c")                                             \
  X(MULI,     R, R, I, _, "R[a] := R[b] * c")                                             \
  X(DIVI,     R, R, I, _, "R[a] := R[b] div c (c <> 0)")                                  \
  X(MODI,     R, R, I, _, "R[a] := R[b] mod c (c <> 0)")                                  \
  X(AND,      R, R, R, _, "R[a] := R[b] and R[c] (bitwise)")                              \
  X(OR,       R, R, R, _, "R[a] := R[b] or R[c]")                                         \
  X(XOR,      R, R, R, _, "R[a] := R[b] xor R[c]")                                        \
  X(SHL,      R, R, R, _, "R[a] := R[b] shl (R[c] and 63) (64-bit)")                      \
  X(SHR,      R, R, R, _, "R[a] := R[b] shr (R[c] and 63) (64-bit)")                      \
  X(NEG,      R, R, _, _, "R[a] := -R[b]")                                                \
  X(BNOT,     R, R, _, _, "R[a] := not R[b] (bitwise)")                                   \
  X(LNOT,     R, R, _, _, "R[a] := not R[b] (Boolean)")                                   \
  X(WRAP,     R, R, _, W, "R[a] := R[b] cut to the integer width x (see TWrap)")          \
  X(EQ,       R, R, R, _, "R[a] := R[b] = R[c] (integers)")                               \
  X(NE,       R, R, R, _, "R[a] := R[b] <> R[c]")                                         \
  X(LT,       R, R, R, _, "R[a] := R[b] < R[c]")                                          \
  X(LE,       R, R, R, _, "R[a] := R[b] <= R[c]")                                         \
  X(GT,       R, R, R, _, "R[a] := R[b] > R[c]")                                          \
  X(GE,       R, R, R, _, "R[a] := R[b] >= R[c]")                                         \
  X(ABS,      R, R, _, _, "R[a] := |R[b]| (integer)")                                     \
  X(MIN,      R, R, R, _, "R[a] := min(R[b], R[c])")                                      \
  X(MAX,      R, R, R, _, "R[a] := max(R[b], R[c])")                                      \
  X(ADDR,     R, R, R, _, "R[a] := R[b] + R[c] (reals; fails on overflow)")               \
  X(SUBR,     R, R, R, _, "R[a] := R[b] - R[c]")                                          \
  X(MULR,     R, R, R, _, "R[a] := R[b] * R[c]")                                          \
  X(DIVR,     R, R, R, _, "R[a] := R[b] / R[c] (fails on 0)")                             \
  X(NEGR,     R, R, _, _, "R[a] := -R[b]")                                                \
  X(ABSR,     R, R, _, _, "R[a] := |R[b]|")                                               \
  X(MINR,     R, R, R, _, "R[a] := min(R[b], R[c])")                                      \
  X(MAXR,     R, R, R, _, "R[a] := max(R[b], R[c])")                                      \
  X(EQR,      R, R, R, _, "R[a] := R[b] = R[c] (reals)")                                  \
  X(NER,      R, R, R, _, "R[a] := R[b] <> R[c]")                                         \
  X(LTR,      R, R, R, _, "R[a] := R[b] < R[c]")                                          \
  X(LER,      R, R, R, _, "R[a] := R[b] <= R[c]")                                         \
  X(GTR,      R, R, R, _, "R[a] := R[b] > R[c]")                                          \
  X(GER,      R, R, R, _, "R[a] := R[b] >= R[c]")                                         \
  X(I2R,      R, R, _, _, "R[a].r := R[b].i")                                             \
  X(TRUNC,    R, R, _, _, "R[a].i := trunc(R[b].r) (fails outside Int64)")                \
  X(TOSGL,    R, R, _, _, "R[a].r := R[b].r rounded to Single (fails on overflow)")       \
  X(TODBL,    R, R, _, _, "R[a].r := R[b].r rounded to Double (fails on overflow)")       \
  X(CONCAT,   R, R, R, _, "R[a] := R[b] + R[c] (new string)")                             \
  X(CHRSTR,   R, R, _, _, "R[a] := the one-character string R[b]")                        \
  X(APPEND,   R, R, _, _, "*R[a] := *R[a] + R[b] (in place)")                             \
  X(APPENDC,  R, R, _, _, "*R[a] := *R[a] + character R[b] (in place)")                   \
  X(SLEN,     R, R, _, _, "R[a].i := Length(R[b])")                                       \
  X(SCHAR,    R, R, R, _, "R[a].i := R[b][R[c]] (from 1, checked)")                       \
  X(SSETCH,   R, R, R, _, "(*R[a])[R[b]] := character R[c] (from 1, checked)")            \
  X(SCMP,     R, R, R, C, "R[a] := R[b] x R[c] for strings, x a TCompare")                \
  X(SNEW,     R, _, _, _, "R[a] := []")                                                   \
  X(SINCL,    R, R, _, _, "include R[b] in the set R[a] (0..255, checked)")               \
  X(SINCLR,   R, R, R, _, "include R[b]..R[c] in the set R[a]")                           \
  X(SUNION,   R, R, R, _, "R[a] := R[b] + R[c] (sets, new)")                              \
  X(SDIFF,    R, R, R, _, "R[a] := R[b] - R[c]")                                          \
  X(SINTER,   R, R, R, _, "R[a] := R[b] * R[c]")                                          \
  X(SIN,      R, R, R, _, "R[a] := R[b] in R[c]")                                         \
  X(SETCMP,   R, R, R, C, "R[a] := R[b] x R[c] for sets (Eq, Ne, Le subset, Ge superset)") \
  X(NEWBLK,   R, L, _, _, "R[a] := a new block of layout b")                              \
  X(NEWARR,   R, R, L, _, "R[a] := a new dynamic array of R[b] elements, layout c")       \
  X(SETLEN,   R, R, L, _, "SetLength(*R[a], R[b]) of the dynamic array with layout c")    \
  X(ALEN,     R, R, _, _, "R[a].i := element count of the array R[b] (nil: 0)")          \
  X(JMP,      _, _, J, _, "goto c")                                                       \
  X(JT,       R, _, J, _, "if R[a] then goto c")                                          \
  X(JF,       R, _, J, _, "if not R[a] then goto c")                                      \
  X(JLT,      R, R, J, _, "if R[a] < R[b] then goto c (integers)")                        \
  X(JLE,      R, R, J, _, "if R[a] <= R[b] then goto c")                                  \
  X(JGT,      R, R, J, _, "if R[a] > R[b] then goto c")                                   \
  X(JGE,      R, R, J, _, "if R[a] >= R[b] then goto c")                                  \
  X(JEQ,      R, R, J, _, "if R[a] = R[b] then goto c")                                   \
  X(JNE,      R, R, J, _, "if R[a] <> R[b] then goto c")                                  \
  X(FORINC,   R, R, J, _, "R[a] += 1; if R[a] <= R[b] then goto c")                       \
  X(FORDEC,   R, R, J, _, "R[a] -= 1; if R[a] >= R[b] then goto c")                       \
  X(CALL,     R, P, _, _, "call routine b; its frame starts at R[a] (result), args after") \
  X(CALLN,    R, N, _, _, "call native b with the args from R[a+1]; result in R[a]")      \
  X(RET,      _, _, _, _, "return from the routine")                                      \
  X(TRY,      _, _, J, _, "push an except handler at c")                                  \
  X(TRYF,     _, _, J, _, "push a finally handler at c")                                  \
  X(ENDTRY,   _, _, _, _, "pop the innermost handler")                                    \
  X(PUSHOK,   _, _, _, _, "enter a finally part without an error")                        \
  X(ENDFIN,   _, _, _, _, "leave a finally part: raise its error again, if any")          \
  X(POPEXC,   _, _, _, _, "leave an except part: forget its error")                       \
  X(RERAISE,  _, _, _, _, "raise the error of the innermost except part again")          \
  X(FORMAT,   R, R, R, U, "R[a] := Format(R[b], x args as (kind, value) pairs from R[c])") \
  X(SCOPY,    R, R, _, _, "R[a] := Copy(R[b], R[b+1], R[b+2])")                           \
  X(SDELETE,  R, R, _, _, "Delete(*R[a], R[b], R[b+1])")                                  \
  X(SINSERT,  R, R, R, _, "Insert(R[a], *R[b], R[c])")                                   \
  X(ADD32,    R, R, R, _, "R[a] := R[b] + R[c] cut to 32 bits, signed (ADD, WRAP S32)")  \
  X(SUB32,    R, R, R, _, "R[a] := R[b] - R[c] cut to 32 bits, signed")                   \
  X(ADDI32,   R, R, I, _, "R[a] := R[b] + c cut to 32 bits, signed")                      \
  X(SHL32,    R, R, R, W, "R[a] := R[b] shl (R[c] and 31) on 32 bits, cut to width x")  \
  X(SHR32,    R, R, R, W, "R[a] := R[b] shr (R[c] and 31) on 32 bits, cut to width x")  \
  X(SSETLEN,  R, R, _, _, "SetLength(*R[a], R[b]) of a string: cut, or pad with #0")            \
  X(LDEL,     R, R, R, _, "R[a] := element R[c] (from 0, checked) of the array block R[b]")   \
  X(STEL,     R, R, R, _, "element R[b] (from 0, checked) of the array block R[a] := R[c]")   \
  X(LDFLD,    R, R, U, _, "R[a] := field c of the record block R[b]")                         \
  X(STFLD,    R, U, R, _, "field b of the record block R[a] := R[c] (scalar)")                \
  X(CPYB,     R, R, _, _, "copy the block R[b] into the block R[a] (same layout; null R[a]: a new copy)") \
  X(ADDRD,    R, R, R, _, "R[a].d := R[b] + R[c] rounded to Double (ADDR, R2D)")              \
  X(SUBRD,    R, R, R, _, "R[a].d := R[b] - R[c] rounded to Double (SUBR, R2D)")              \
  X(MULRD,    R, R, R, _, "R[a].d := R[b] * R[c] rounded to Double (MULR, R2D)")              \
  X(DIVRD,    R, R, R, _, "R[a].d := R[b] / R[c] rounded to Double (DIVR, R2D)")              \
  X(JLTR,     R, R, J, _, "if R[a] < R[b] then goto c (reals)")                                \
  X(JLER,     R, R, J, _, "if R[a] <= R[b] then goto c")                                       \
  X(JGTR,     R, R, J, _, "if R[a] > R[b] then goto c")                                        \
  X(JGER,     R, R, J, _, "if R[a] >= R[b] then goto c")                                       \
  X(JEQR,     R, R, J, _, "if R[a] = R[b] then goto c")                                        \
  X(JNER,     R, R, J, _, "if R[a] <> R[b] then goto c")                                       \
  X(ADDRK,    R, R, F, _, "R[a] := R[b] + Reals[c]")                                           \
  X(SUBRK,    R, R, F, _, "R[a] := R[b] - Reals[c]")                                           \
  X(RSUBRK,   R, R, F, _, "R[a] := Reals[c] - R[b]")                                           \
  X(MULRK,    R, R, F, _, "R[a] := R[b] * Reals[c]")                                           \
  X(DIVRK,    R, R, F, _, "R[a] := R[b] / Reals[c] (fails on 0)")                             \
  X(R2D,      R, R, _, _, "R[a].d := R[b].r rounded to Double (fails on overflow)")            \
  X(D2R,      R, R, _, _, "R[a].r := R[b].d")                                                  \
  X(I2D,      R, R, _, _, "R[a].d := R[b].i")                                                  \
  X(LDFD,     R, F, _, _, "R[a].d := Reals[b] (a constant a Double holds)")                    \
  X(ADDD,     R, R, R, _, "R[a].d := R[b].d + R[c].d (fails on overflow)")                     \
  X(SUBD,     R, R, R, _, "R[a].d := R[b].d - R[c].d")                                         \
  X(MULD,     R, R, R, _, "R[a].d := R[b].d * R[c].d")                                         \
  X(DIVD,     R, R, R, _, "R[a].d := R[b].d / R[c].d (fails on 0)")                            \
  X(ADDDK,    R, R, F, _, "R[a].d := R[b].d + Reals[c]")                                       \
  X(SUBDK,    R, R, F, _, "R[a].d := R[b].d - Reals[c]")                                       \
  X(RSUBDK,   R, R, F, _, "R[a].d := Reals[c] - R[b].d")                                       \
  X(MULDK,    R, R, F, _, "R[a].d := R[b].d * Reals[c]")                                       \
  X(DIVDK,    R, R, F, _, "R[a].d := R[b].d / Reals[c] (fails on 0)")                          \
  X(NEGD,     R, R, _, _, "R[a].d := -R[b].d")                                                 \
  X(EQD,      R, R, R, _, "R[a] := R[b].d = R[c].d")                                           \
  X(NED,      R, R, R, _, "R[a] := R[b].d <> R[c].d")                                          \
  X(LTD,      R, R, R, _, "R[a] := R[b].d < R[c].d")                                           \
  X(LED,      R, R, R, _, "R[a] := R[b].d <= R[c].d")                                          \
  X(GTD,      R, R, R, _, "R[a] := R[b].d > R[c].d")                                           \
  X(GED,      R, R, R, _, "R[a] := R[b].d >= R[c].d")                                          \
  X(JLTD,     R, R, J, _, "if R[a].d < R[b].d then goto c")                                    \
  X(JLED,     R, R, J, _, "if R[a].d <= R[b].d then goto c")                                   \
  X(JGTD,     R, R, J, _, "if R[a].d > R[b].d then goto c")                                    \
  X(JGED,     R, R, J, _, "if R[a].d >= R[b].d then goto c")                                   \
  X(JEQD,     R, R, J, _, "if R[a].d = R[b].d then goto c")                                    \
  X(JNED,     R, R, J, _, "if R[a].d <> R[b].d then goto c")                                   \
  X(ADDIDK,   R, R, F, _, "R[a].d := R[b].i + Reals[c] (I2D, ADDDK)")                          \
  X(MULIDK,   R, R, F, _, "R[a].d := R[b].i * Reals[c] (I2D, MULDK)")
// clang-format on

enum class TOpcode : uint8_t {
// Keeps the name of each row and drops the other five columns, so operand letters such as R or J
// need not be declared at this point. The numbers come from the order of the rows: NOP is 0, LINE
// is 1, MOV is 2. A row put in the middle renumbers all rows after it, and bytecode built with the
// old numbers would then decode as other instructions; a row added at the end leaves the existing
// numbers alone.
#define KV_PASCAL_ENUM(name, a, b, c, x, doc) name,
  // Expands to `NOP, LINE, MOV, ...`; the comma left after the last name is legal in an enum. The
  // enum is scoped, so short names such as ABS, MIN or EQ have to be written as TOpcode::MIN and
  // do not clash with functions or constants of the same name in the namespace.
  KV_PASCAL_OPCODES(KV_PASCAL_ENUM)
#undef KV_PASCAL_ENUM
};

// Turns every row into `+1` and ignores all its columns. The macro takes the same six parameters
// as a row has columns, so a column added to the table must be added here and in KV_PASCAL_ENUM as
// well, or the expansion no longer compiles.
#define KV_PASCAL_COUNT(name, a, b, c, x, doc) +1
// The sum reads `0 +1 +1 ...`, one step per row, and the leading 0 keeps it a valid expression
// even for an empty table. Since numbering starts at 0, the opcodes run from 0 to kOpcodeCount -
// 1, here 0 to 164. A byte from 165 to 255 still fits the enum's type but names no row, so a raw
// byte has to be compared with this count before it is used as an opcode or as an index into a
// table of this size.
inline constexpr int kOpcodeCount = 0 KV_PASCAL_OPCODES(KV_PASCAL_COUNT);
#undef KV_PASCAL_COUNT
// The count is derived from the table, so this check adds no information of its own; it stops the
// build whenever a row is added or removed. That is the moment to look at everything that handles
// opcodes one by one, since nothing in this header can tell whether such code knows the new row.
// Change the number last, after those places are done.
static_assert(kOpcodeCount == 165, "update the opcode count when the table changes");
// TOpcode and TInstr::op hold one byte, which gives the values 0 to 255 and so 256 rows at most.
// With 165 rows there is room for 91 more. Going past that means a wider op field, which would
// also break the 8-byte size checked at the end of this header.
static_assert(kOpcodeCount <= 256, "opcodes are one byte");

// Operand kinds of the table.
enum class TOperand : uint8_t { _, R, G, K, F, S, J, P, N, L, I, U, M, W, C };

// One row of the table as data that can be read at run time, for example to check or print an
// instruction without a switch over all opcodes. The fields stand in the same order as the columns
// (name, a, b, c, x, doc), so a row can be expanded directly into a braced initializer; reordering
// the fields would put values under the wrong names, and for the four operand kinds the compiler
// would not notice, as they share a type.
struct TOpcodeInfo {
  // A plain pointer, like doc below: the struct owns no text and frees none, and a copy of it
  // shares the same characters. Whatever text is put here must outlive every use of the struct, as
  // a string literal does.
  const char* name;
  // Tells how to read the number in the field of the same name in TInstr. The same 5 is register 5
  // under R, Ints[5] under K and instruction 5 of the routine under J. The x column has three
  // kinds of its own: M for a slot kind, W for a TWrap and C for a TCompare; FORMAT uses U there
  // for its argument count. The kind `_` is enumerator 0, so a zeroed row reads as one without
  // operands.
  TOperand a, b, c, x;
  // The meaning column, in terms of R[a], R[b] and so on. Some rules are stated just there.
  // FORINC, for one, adds before it compares: with R[a] = 3 and R[b] = 3 the register becomes 4
  // and the jump is not taken. The test for an empty range therefore has to come before the loop
  // body, as FORINC itself runs after it.
  const char* doc;
};
// Returns a reference, so a caller reads the row in place and must not free it. Pass an opcode
// that is known to lie below kOpcodeCount: a TOpcode made by casting an unchecked byte can hold a
// number that has no row.
const TOpcodeInfo& OpcodeInfo(TOpcode op);

// Integer widths of WRAP.
enum class TWrap : uint8_t { S8, U8, S16, U16, S32, U32, Count };
// Relations of SCMP and SETCMP.
enum class TCompare : uint8_t { Eq, Ne, Lt, Le, Gt, Ge, Count };

// One instruction as it lies in memory: op at byte 0, x at byte 1, then a, b and c at bytes 2, 4
// and 6. The two single bytes come first so that the 16-bit fields fall on even offsets and no
// padding is needed. There is no field for a source line, so the line that LINE reports has to be
// kept outside the instruction.
struct TInstr {
  // Decides what the other four fields mean. Some opcodes do the work of two in one step: ADD32
  // equals ADD followed by WRAP with S32, so 2147483647 + 1 gives -2147483648. Such a row must
  // keep giving the same result as the pair it replaces.
  TOpcode op;
  // Which of TWrap, TCompare, a slot kind or a count this byte holds depends on op; it is 0 where
  // the table shows `_`. As a count for FORMAT it allows 255 arguments at most.
  uint8_t x;
  uint16_t a, b, c;
};
// 1 + 1 + 3 * 2 bytes make 8. One more byte field would give 10, not 9, because the struct is
// aligned to 2.
static_assert(sizeof(TInstr) == 8);

}  // namespace kv::pascal
