/*
 * Runs compiled script bytecode on a register machine. Run places the main routine at the bottom
 * of a single slot stack, where its registers double as the globals, and Execute then fetches and
 * carries out instructions until main returns. EnterFrame and LeaveFrame open and close routine
 * frames, while handlers_ and pending_ record active try blocks and errors being handled. An
 * ERunError goes to Catch, which unwinds to the newest handler; without one, or for other
 * exceptions, the fault line is stored and Run turns the exception into a TRunOutcome.
 */
#include "engines/pascal/VM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engines/pascal/StdLib.h"

namespace kv::pascal {
namespace {

constexpr const char* kDivByZero = "Division by zero.";
constexpr const char* kRealDivByZero = "Floating point division by zero.";
constexpr const char* kInvalidOp = "Invalid floating point operation.";
constexpr const char* kOverflow = "Floating point overflow.";
constexpr const char* kIndex = "Array index out of range.";
constexpr const char* kStrIndex = "String index out of range.";
constexpr const char* kSetElement = "Set element out of range.";
constexpr const char* kStackOverflow = "Stack overflow: calls are nested too deeply.";
// For states that well-formed bytecode cannot reach. It is reported through Fatal, unlike the
// messages above for mistakes in a script.
constexpr const char* kInconsistent = "Bytecode is inconsistent.";

// Kept out of line and marked cold so that the throwing code does not bloat the interpreter loop.
[[noreturn, gnu::noinline, gnu::cold]] void Raise(const char* message) { throw ERunError(message); }

[[noreturn, gnu::noinline, gnu::cold]] void RealFault(long double v) {
  Raise(std::isnan(v) ? kInvalidOp : kOverflow);
}

// Tests the result once instead of both operands: a NaN is reported as an invalid operation, an
// infinity as overflow.
inline long double Checked(long double v) {
  if (!std::isfinite(v)) [[unlikely]]
    RealFault(v);
  return v;
}

inline double Checked(double v) {
  if (!std::isfinite(v)) [[unlikely]]
    RealFault(v);
  return v;
}

// The zero test has to come before the division, since an infinite quotient would be reported as
// overflow. 0/0 is an invalid operation, 1/0 a division by zero.
inline double Quotient(double x, double y) {
  if (y == 0) [[unlikely]]
    Raise(x == 0 ? kInvalidOp : kRealDivByZero);
  return Checked(x / y);
}

// The result of real arithmetic rounded to Double, with the faults of Checked and TODBL:
// a NaN before rounding is one after it, and an infinity either way is an overflow.
inline double ToDouble(long double v) {
  double d = static_cast<double>(v);
  if (!std::isfinite(d)) [[unlikely]]
    RealFault(d);
  return d;
}

// Script integers wrap on overflow. Signed overflow is undefined in C++, so the sum is formed in
// unsigned arithmetic and cast back.
inline int64_t Add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t Sub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
inline int64_t Mul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
// The quotient is truncated towards zero: -7 div 2 is -3.
inline int64_t Div(int64_t a, int64_t b) {
  if (b == 0) [[unlikely]]
    Raise(kDivByZero);
  if (b == -1) return Sub(0, a);  // INT64_MIN div -1 wraps instead of trapping
  return a / b;
}
inline int64_t Mod(int64_t a, int64_t b) {
  if (b == 0) [[unlikely]]
    Raise(kDivByZero);
  // The remainder by -1 is zero for every dividend, and returning early avoids INT64_MIN % -1,
  // which is undefined.
  if (b == -1) return 0;
  return a % b;
}

// The low 32 bits of a wrapped 64-bit result, as a signed Integer.
inline int64_t Wrap32(uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Narrows to the width and then extends back to 64 bits, by sign or by zero: 300 as U8 gives 44,
// and 200 as S8 gives -56. An unknown width leaves the value as it is.
int64_t Wrap(int64_t v, uint8_t width) {
  switch (static_cast<TWrap>(width)) {
    case TWrap::S8: return static_cast<int8_t>(static_cast<uint8_t>(v));
    case TWrap::U8: return static_cast<uint8_t>(v);
    case TWrap::S16: return static_cast<int16_t>(static_cast<uint16_t>(v));
    case TWrap::U16: return static_cast<uint16_t>(v);
    case TWrap::S32: return static_cast<int32_t>(static_cast<uint32_t>(v));
    case TWrap::U32: return static_cast<uint32_t>(v);
    case TWrap::Count: break;
  }
  return v;
}

// Takes a three-way result, negative, zero or positive, and answers the relation stored in the
// instruction.
bool Compare(int c, uint8_t relation) {
  switch (static_cast<TCompare>(relation)) {
    case TCompare::Eq: return c == 0;
    case TCompare::Ne: return c != 0;
    case TCompare::Lt: return c < 0;
    case TCompare::Le: return c <= 0;
    case TCompare::Gt: return c > 0;
    case TCompare::Ge: return c >= 0;
    case TCompare::Count: break;
  }
  return false;
}

// A null pointer stands for the empty set, so set operands need no allocation until something is
// added.
uint64_t SetWord(const TSet* s, int i) { return s ? s->bits[i] : 0; }

}  // namespace

// A line of zero or less means the position is unknown, and the message stands alone.
std::string TRunOutcome::Description() const {
  if (line <= 0) return message;
  return fmt::format("Line {}: {}", line, message);
}

TVM::TVM(const TModule& module, const TDebugInfo& debug, std::vector<THostFunction> natives,
         TLineHook hook, TRunLimits limits)
    : module_(module),
      debug_(debug),
      natives_(std::move(natives)),
      hook_(std::move(hook)),
      limits_(limits),
      heap_(module.layouts, limits.memoryBytes),
      stack_(new TSlot[limits.stackSlots]),
      stackEnd_(stack_.get() + limits.stackSlots) {
  // EnterFrame pushes as long as no more than maxDepth frames exist, so there can be maxDepth + 1:
  // with a limit of 100, main and 100 nested calls. The reservation covers them all.
  frames_.Reserve(static_cast<size_t>(std::max(limits_.maxDepth, 0)) + 2);
  // A second copy of the real constants, narrowed once here, so the Double opcodes need no
  // conversion at run time.
  doubles_.reserve(module_.reals.size());
  for (long double r : module_.reals) doubles_.push_back(static_cast<double>(r));
  // Lists for each routine the registers to free on exit. Register 0 is left out because it holds
  // the result, which LeaveFrame treats separately.
  managed_.resize(module_.routines.size());
  for (size_t i = 0; i < module_.routines.size(); ++i) {
    const auto& kinds = module_.routines[i].kinds;
    for (size_t k = 1; k < kinds.size(); ++k)
      if (IsManaged(kinds[k])) managed_[i].push_back(static_cast<uint16_t>(k));
  }
}

TVM::~TVM() = default;

void TVM::Fatal(const std::string& message) { throw EFatalRunError(message); }

// The instruction must belong to the routine of the top frame, because its offset is taken from
// that routine's code. Call this before frames are popped. Zero means no line is known.
int TVM::LineOf(const TInstr* at) const {
  if (frames_.empty()) return 0;
  const TFrame& f = frames_.back();
  size_t i = static_cast<size_t>(at - f.routine->code.data());
  const auto& lines = debug_.lines[static_cast<size_t>(f.index)];
  return i < lines.size() ? lines[i] : 0;
}

// The base is a register of the caller, so the two frames overlap: slot 0 becomes the result and
// the arguments are already in place from slot 1 on. The frame is pushed last, so an error in here
// is still attributed to the line of the call.
inline void TVM::EnterFrame(const TRoutine& r, int32_t index, TSlot* base, const TInstr* ret,
                            int32_t link) {
  // Depth and slot space are separate limits, and both are tested before the new frame is written
  // to.
  if (frames_.size() > static_cast<size_t>(limits_.maxDepth) || base + r.regCount > stackEnd_)
      [[unlikely]]
    Fatal(kStackOverflow);
  size_t fixed = r.kinds.size();
  // The result starts as zero, so a managed result that is never assigned is null and not a stale
  // pointer.
  base[0].i = 0;
  // Clears the locals behind the parameters, since LeaveFrame will free the managed ones even if
  // they were never assigned. With 2 parameters and 5 fixed registers, slots 3 and 4 are cleared.
  // Temporaries beyond the fixed registers keep whatever they held.
  if (fixed > r.paramCount + 1u)
    std::memset(static_cast<void*>(base + r.paramCount + 1), 0,
                (fixed - r.paramCount - 1) * sizeof(TSlot));
  for (const auto& [reg, layout] : r.blocks) base[reg].b = heap_.NewBlock(layout);
  frames_.push_back({&r, ret, base, index, link});
}

// On a normal return the result slot belongs to the caller and must survive, so includeResult is
// false. While unwinding after an error nobody will take the result, so it is freed as well.
inline void TVM::LeaveFrame(bool includeResult) {
  const TFrame& f = frames_.back();
  const auto& kinds = f.routine->kinds;
  if (includeResult && !kinds.empty() && IsManaged(kinds[0])) heap_.Free(kinds[0], f.base[0]);
  for (uint16_t i : managed_[static_cast<size_t>(f.index)]) heap_.Free(kinds[i], f.base[i]);
  frames_.pop_back();
}

// Returns the instruction to continue at, or null if no handler is active. The handler is removed
// before its code runs, so an error raised inside that code goes to the next outer handler.
const TInstr* TVM::Catch(const std::string& message, int line) {
  if (handlers_.empty()) return nullptr;
  THandler h = handlers_.back();
  handlers_.pop_back();
  while (frames_.size() > h.frameDepth) LeaveFrame(true);
  // Entries added since the try block began belong to parts that have been abandoned, so they are
  // dropped before the new error is pushed for the handler to find.
  pending_.resize(h.pendingDepth);
  pending_.push_back({true, message, line});
  // Unwinding stopped at the frame that contained the try block, so the target is an index into
  // that routine's code.
  return frames_.back().routine->code.data() + h.target;
}

TRunOutcome TVM::Run() {
  TRunOutcome out;
  try {
    // Routine 0 is the main program.
    const TRoutine& main = module_.routines[0];
    for (size_t i = 0; i < main.kinds.size(); ++i) stack_[i].i = 0;
    if (main.regCount > main.kinds.size())
      std::memset(static_cast<void*>(stack_.get() + main.kinds.size()), 0,
                  (main.regCount - main.kinds.size()) * sizeof(TSlot));
    if (stack_.get() + main.regCount > stackEnd_) Fatal(kStackOverflow);
    for (const auto& [reg, layout] : main.blocks) stack_[reg].b = heap_.NewBlock(layout);
    // Main has no return address and no enclosing frame, hence the null and the -1. Its frame is
    // not closed by RET, so the globals stay in the stack after the run.
    frames_.push_back({&main, nullptr, stack_.get(), 0, -1});
    Execute();
  } catch (const std::bad_alloc&) {
    out.ok = false;
    // The shift by 20 turns bytes into whole mebibytes: 67108864 becomes 64.
    out.message = fmt::sprintf(kOutOfMemoryText, static_cast<int>(limits_.memoryBytes >> 20));
    out.line = faultLine_;
  } catch (const std::exception& e) {
    out.ok = false;
    out.message = e.what();
    out.line = faultLine_;
  }
  return out;
}

// The opcodes whose handlers dispatch the next instruction themselves (NEXT): with GCC and
// Clang each of them ends in an indirect jump of its own through a table of labels, which
// predicts far better than the one jump of the switch; the others go back through the switch.
// clang-format off
#define KV_HOT_OPCODES(X)                                                                        \
  X(ADDRK) X(SUBRK) X(RSUBRK) X(MULRK) X(DIVRK) X(JLTR) X(JLER) X(JGTR) X(JGER) X(JEQR)          \
  X(JNER) X(ADDRD) X(SUBRD) X(MULRD) X(DIVRD) X(MOV) X(LDI) X(LDK) X(LDF) X(GETG) X(SETG)        \
  X(REFL) X(REFEL) X(REFFLD) X(LDEL) X(STEL) X(LDFLD) X(STFLD) X(CPYB) X(LD) X(ST) X(ADD)        \
  X(SUB) X(MUL) X(DIV) X(MOD) X(ADDI) X(ADD32) X(SUB32) X(ADDI32) X(MULI) X(DIVI) X(MODI)        \
  X(AND) X(OR) X(LNOT) X(EQ) X(NE) X(LT) X(LE) X(GT) X(GE) X(ADDR) X(SUBR) X(MULR) X(DIVR)       \
  X(NEGR) X(EQR) X(NER) X(LTR) X(LER) X(GTR) X(GER) X(I2R) X(TODBL) X(SLEN) X(SCHAR) X(JMP)      \
  X(JT) X(JF) X(JLT) X(JLE) X(JGT) X(JGE) X(JEQ) X(JNE) X(FORINC) X(FORDEC) X(CALL) X(RET)     \
  X(R2D) X(D2R) X(I2D) X(LDFD) X(ADDD) X(SUBD) X(MULD) X(DIVD) X(ADDDK) X(SUBDK) X(RSUBDK)       \
  X(MULDK) X(DIVDK) X(NEGD) X(EQD) X(NED) X(LTD) X(LED) X(GTD) X(GED) X(JLTD) X(JLED) X(JGTD)    \
  X(JGED) X(JEQD) X(JNED) X(ADDIDK) X(MULIDK)
// clang-format on

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"  // labels as values
#endif

#if defined(__GNUC__) && !defined(__clang__)
// Global common-subexpression elimination merges the dispatch jumps of the handlers back into
// one and keeps the frame registers in memory; the interpreter loop is faster without it.
__attribute__((optimize("no-gcse")))
#endif
void TVM::Execute() {
  // These locals mirror the top frame: R is its register base, code the start of its routine for
  // jump targets, pc the next instruction and in the current one. Whenever the top frame changes,
  // R, code and pc must be reloaded together. They are declared outside the try block so that the
  // catch clauses can use them.
  const TInstr* code = frames_.back().routine->code.data();
  const TInstr* pc = code;
  const TInstr* in = pc;
  TSlot* R = frames_.back().base;
  TSlot* const G = stack_.get();
  const auto& layouts = module_.layouts;
  const double* const D = doubles_.data();

#if defined(__GNUC__)
  const void* dispatch[kOpcodeCount];
  // Opcodes without a label of their own go to the switch, so an opcode missing from the hot list
  // is slower but still works.
  for (const void*& target : dispatch) target = &&L_SWITCH;
#define KV_SET_TARGET(name) dispatch[static_cast<size_t>(TOpcode::name)] = &&L_##name;
  KV_HOT_OPCODES(KV_SET_TARGET)
#undef KV_SET_TARGET
#define KV_HOT(name)  \
  case TOpcode::name: \
    L_##name
#define NEXT                                     \
  do {                                           \
    in = pc++;                                   \
    goto* dispatch[static_cast<size_t>(in->op)]; \
  } while (false)
#else
#define KV_HOT(name) case TOpcode::name
#define NEXT break
#endif

#define RA R[in->a]
#define RB R[in->b]
#define RC R[in->c]
#define IMM_B static_cast<int64_t>(static_cast<int16_t>(in->b))
#define IMM_C static_cast<int64_t>(static_cast<int16_t>(in->c))
  static const std::atomic<bool> kNever{false};
  // With no flag supplied, a constant false one takes its place, which saves a null test at every
  // check.
  const std::atomic<bool>* const stop = limits_.stop ? limits_.stop : &kNever;
  // The stop flag is looked at where a run can go on for long: calls and backward jumps.
#define CHECK_STOP                                        \
  if (stop->load(std::memory_order_relaxed)) [[unlikely]] \
  Fatal(limits_.stopMessage)
// Targets are absolute indexes into the routine's code. Only a jump to the same or an earlier
// instruction can form a loop, so forward jumps skip the check.
#define JUMP                  \
  do {                        \
    pc = code + in->c;        \
    if (pc <= in) CHECK_STOP; \
  } while (false)

  // The outer loop enters the try block again after a handled error. Keeping the try outside the
  // inner loop means that it is not set up anew for each instruction.
  for (;;) {
    try {
      for (;;) {
        in = pc++;
#if defined(__GNUC__)
      // NEXT has already fetched the instruction when it jumps here, so the label has to come
      // after the fetch or one would be skipped.
      L_SWITCH:
#endif
        switch (in->op) {
          case TOpcode::NOP: break;
          case TOpcode::LINE:
            if (hook_) {
              int line = LineOf(in);
              try {
                hook_(line);
              } catch (const std::exception& e) {
                // A failing hook ends up as EFatalRunError whatever it threw, so its errors are
                // kept apart from those of the script.
                throw EFatalRunError(e.what());
              }
            }
            break;
            // A plain slot copy: for a managed value both registers then hold the same pointer.
            // COPY is the opcode that asks the heap for a copy.
            KV_HOT(MOV) : RA = RB;
            NEXT;
            // The operand is a signed 16-bit value, -32768 to 32767; LDK loads larger constants
            // from the table.
            KV_HOT(LDI) : RA.i = IMM_B;
            NEXT;
            KV_HOT(LDK) : RA.i = module_.ints[in->b];
            NEXT;
            KV_HOT(LDF) : RA.r = module_.reals[in->b];
            NEXT;
          case TOpcode::LDS: {
            const AnsiString& s = module_.strings[in->b];
            // Empty strings are stored as null, here and in the other opcodes that build a string
            // from text.
            RA.s = s.empty() ? nullptr : heap_.NewStr(s);
            break;
          }
            KV_HOT(GETG) : RA = G[in->b];
            NEXT;
            KV_HOT(SETG) : G[in->a] = RB;
            NEXT;
            // A pointer into the slot stack stays valid because the stack is allocated once and
            // does not move.
            KV_HOT(REFL) : RA.ref = &RB;
            NEXT;
          case TOpcode::REFG: RA.ref = &G[in->b]; break;
          // Reaches a variable of an enclosing routine by following static links. The first link
          // comes from the current frame, so b = 1 means the directly enclosing routine and b = 2
          // takes one more step.
          case TOpcode::REFUP: {
            int32_t f = frames_.back().staticLink;
            for (int k = 1; k < in->b && f >= 0; ++k)
              f = frames_[static_cast<size_t>(f)].staticLink;
            if (f < 0 || in->c >= frames_[static_cast<size_t>(f)].routine->regCount)
              Fatal(kInconsistent);
            RA.ref = frames_[static_cast<size_t>(f)].base + in->c;
            break;
          }
            // The index counts from zero here, whatever the declared lower bound of the array. A
            // null block is an empty array, so every index into it is out of range.
            KV_HOT(REFEL) : {
              THeapBlock* b = RB.b;
              int64_t i = RC.i;
              if (!b || i < 0 || static_cast<uint64_t>(i) >= b->slots.size()) [[unlikely]]
                Raise(kIndex);
              RA.ref = &b->slots[static_cast<size_t>(i)];
              NEXT;
            }
            // Field numbers come from the bytecode and not from script values, so a bad one is an
            // inconsistency and not an index error.
            KV_HOT(REFFLD) : {
              THeapBlock* b = RB.b;
              if (!b || in->c >= b->slots.size()) [[unlikely]]
                Fatal(kInconsistent);
              RA.ref = &b->slots[in->c];
              NEXT;
            }
            KV_HOT(LDEL) : {
              THeapBlock* b = RB.b;
              int64_t i = RC.i;
              if (!b || i < 0 || static_cast<uint64_t>(i) >= b->slots.size()) [[unlikely]]
                Raise(kIndex);
              RA = b->slots[static_cast<size_t>(i)];
              NEXT;
            }
            // Overwrites the element without freeing what it held. ASG and STM are the stores that
            // free the old value first.
            KV_HOT(STEL) : {
              THeapBlock* b = RA.b;
              int64_t i = RB.i;
              if (!b || i < 0 || static_cast<uint64_t>(i) >= b->slots.size()) [[unlikely]]
                Raise(kIndex);
              b->slots[static_cast<size_t>(i)] = RC;
              NEXT;
            }
            KV_HOT(LDFLD) : {
              THeapBlock* b = RB.b;
              if (!b || in->c >= b->slots.size()) [[unlikely]]
                Fatal(kInconsistent);
              RA = b->slots[in->c];
              NEXT;
            }
            KV_HOT(STFLD) : {
              THeapBlock* b = RA.b;
              if (!b || in->b >= b->slots.size()) [[unlikely]]
                Fatal(kInconsistent);
              b->slots[in->b] = RC;
              NEXT;
            }
            // Copies contents into the existing block, so references to the target stay valid. A
            // target that has no block yet receives a new copy instead.
            KV_HOT(CPYB) : {
              THeapBlock* to = RA.b;
              const THeapBlock* from = RB.b;
              if (!from) [[unlikely]]
                Fatal(kInconsistent);
              if (!to) {
                RA = heap_.Copy(TSlotKind::Block, RB);
                break;
              }
              // Two static array types of one shape may have layouts of their own.
              if (to->slots.size() != from->slots.size()) [[unlikely]]
                Fatal(kInconsistent);
              heap_.CopyInto(to, from);
              NEXT;
            }
            KV_HOT(LD) : RA = *RB.ref;
            NEXT;
            KV_HOT(ST) : * RA.ref = RB;
            NEXT;
          // The x operand carries the slot kind, because a slot itself does not record what it
          // holds.
          case TOpcode::COPY: RA = heap_.Copy(static_cast<TSlotKind>(in->x), RB); break;
          // Moves a managed value: the old one in RA is freed and the pointer from RB is taken
          // over without a copy. Ownership goes with it, so RB must not be freed afterwards.
          case TOpcode::ASG: {
            TSlot v = RB;
            heap_.Free(static_cast<TSlotKind>(in->x), RA);
            RA = v;
            break;
          }
          // Reads through a reference and copies, so the variable behind the reference keeps its
          // own value.
          case TOpcode::LDM: RA = heap_.Copy(static_cast<TSlotKind>(in->x), *RB.ref); break;
          // The same move as ASG, with the destination reached through a reference.
          case TOpcode::STM: {
            TSlot v = RB;
            TSlot* p = RA.ref;
            heap_.Free(static_cast<TSlotKind>(in->x), *p);
            *p = v;
            break;
          }
          case TOpcode::FREE:
            heap_.Free(static_cast<TSlotKind>(in->x), RA);
            break;
            KV_HOT(ADD) : RA.i = Add(RB.i, RC.i);
            NEXT;
            KV_HOT(SUB) : RA.i = Sub(RB.i, RC.i);
            NEXT;
            KV_HOT(MUL) : RA.i = Mul(RB.i, RC.i);
            NEXT;
            KV_HOT(DIV) : RA.i = Div(RB.i, RC.i);
            NEXT;
            KV_HOT(MOD) : RA.i = Mod(RB.i, RC.i);
            NEXT;
            KV_HOT(ADDI) : RA.i = Add(RB.i, IMM_C);
            NEXT;
            // The sum is formed modulo 2^64 and its low half sign-extended, so 2147483647 + 1
            // gives -2147483648.
            KV_HOT(ADD32) : RA.i = Wrap32(RB.i + static_cast<uint64_t>(RC.i));
            NEXT;
            KV_HOT(SUB32) : RA.i = Wrap32(RB.i - static_cast<uint64_t>(RC.i));
            NEXT;
            KV_HOT(ADDI32) : RA.i = Wrap32(RB.i + static_cast<uint64_t>(IMM_C));
            NEXT;
            KV_HOT(MULI) : RA.i = Mul(RB.i, IMM_C);
            NEXT;
            KV_HOT(DIVI) : RA.i = Div(RB.i, IMM_C);
            NEXT;
            KV_HOT(MODI) : RA.i = Mod(RB.i, IMM_C);
            NEXT;
            KV_HOT(AND) : RA.i = RB.i & RC.i;
            NEXT;
            KV_HOT(OR) : RA.i = RB.i | RC.i;
            NEXT;
          case TOpcode::XOR: RA.i = RB.i ^ RC.i; break;
          case TOpcode::SHL:
            // The count is masked because shifting by 64 or more is undefined in C++; a count of
            // 64 therefore shifts by nothing.
            RA.i = static_cast<int64_t>(static_cast<uint64_t>(RB.i) << (RC.i & 63));
            break;
          case TOpcode::SHR:
            // A logical shift that fills with zeros, so -1 shr 1 gives INT64_MAX.
            RA.i = static_cast<int64_t>(static_cast<uint64_t>(RB.i) >> (RC.i & 63));
            break;
          case TOpcode::SHL32:
            // The 32-bit shifts work on the low half only, mask the count to 0..31 and then narrow
            // to the result type in x.
            RA.i = Wrap(static_cast<uint32_t>(RB.i) << (RC.i & 31), in->x);
            break;
          case TOpcode::SHR32:
            RA.i = Wrap(static_cast<uint32_t>(RB.i) >> (RC.i & 31), in->x);
            break;
          case TOpcode::NEG: RA.i = Sub(0, RB.i); break;
          case TOpcode::BNOT:
            RA.i = ~RB.i;
            break;
            // Logical not, which always yields 0 or 1, where BNOT flips all the bits.
            KV_HOT(LNOT) : RA.i = RB.i ? 0 : 1;
            NEXT;
          case TOpcode::WRAP:
            RA.i = Wrap(RB.i, in->x);
            break;
            KV_HOT(EQ) : RA.i = RB.i == RC.i;
            NEXT;
            KV_HOT(NE) : RA.i = RB.i != RC.i;
            NEXT;
            KV_HOT(LT) : RA.i = RB.i < RC.i;
            NEXT;
            KV_HOT(LE) : RA.i = RB.i <= RC.i;
            NEXT;
            KV_HOT(GT) : RA.i = RB.i > RC.i;
            NEXT;
            KV_HOT(GE) : RA.i = RB.i >= RC.i;
            NEXT;
          // INT64_MIN has no positive counterpart and wraps back to itself.
          case TOpcode::ABS: RA.i = RB.i < 0 ? Sub(0, RB.i) : RB.i; break;
          case TOpcode::MIN: RA.i = std::min(RB.i, RC.i); break;
          case TOpcode::MAX:
            RA.i = std::max(RB.i, RC.i);
            break;
            KV_HOT(ADDR) : RA.r = Checked(RB.r + RC.r);
            NEXT;
            KV_HOT(SUBR) : RA.r = Checked(RB.r - RC.r);
            NEXT;
            KV_HOT(MULR) : RA.r = Checked(RB.r * RC.r);
            NEXT;
            KV_HOT(DIVR) : {
              long double d = RC.r;
              // Tested before dividing for the same reason as in Quotient: the error has to name
              // the division, not an overflow.
              if (d == 0) [[unlikely]]
                Raise(RB.r == 0 ? kInvalidOp : kRealDivByZero);
              RA.r = Checked(RB.r / d);
              NEXT;
            }
            // In the forms ending in K the second operand is an index into the constant table,
            // which saves a load instruction.
            KV_HOT(ADDRK) : RA.r = Checked(RB.r + module_.reals[in->c]);
            NEXT;
            KV_HOT(SUBRK) : RA.r = Checked(RB.r - module_.reals[in->c]);
            NEXT;
            // The reversed form, constant minus register, is needed because subtraction does not
            // commute.
            KV_HOT(RSUBRK) : RA.r = Checked(module_.reals[in->c] - RB.r);
            NEXT;
            KV_HOT(MULRK) : RA.r = Checked(RB.r * module_.reals[in->c]);
            NEXT;
            KV_HOT(DIVRK) : {
              long double d = module_.reals[in->c];
              if (d == 0) [[unlikely]]
                Raise(RB.r == 0 ? kInvalidOp : kRealDivByZero);
              RA.r = Checked(RB.r / d);
              NEXT;
            }
            // Takes extended operands and leaves a Double, doing the work of ADDR and a conversion
            // in one step; the three opcodes after it follow the same pattern.
            KV_HOT(ADDRD) : RA.d = ToDouble(RB.r + RC.r);
            NEXT;
            KV_HOT(SUBRD) : RA.d = ToDouble(RB.r - RC.r);
            NEXT;
            KV_HOT(MULRD) : RA.d = ToDouble(RB.r * RC.r);
            NEXT;
            KV_HOT(DIVRD) : {
              long double d = RC.r;
              if (d == 0) [[unlikely]]
                Raise(RB.r == 0 ? kInvalidOp : kRealDivByZero);
              RA.d = ToDouble(RB.r / d);
              NEXT;
            }
            // Needs no check, as negating a finite number gives a finite number.
            KV_HOT(NEGR) : RA.r = -RB.r;
            NEXT;
          case TOpcode::ABSR: RA.r = std::fabs(RB.r); break;
          case TOpcode::MINR: RA.r = RC.r < RB.r ? RC.r : RB.r; break;
          case TOpcode::MAXR:
            RA.r = RC.r > RB.r ? RC.r : RB.r;
            break;
            KV_HOT(EQR) : RA.i = RB.r == RC.r;
            NEXT;
            KV_HOT(NER) : RA.i = RB.r != RC.r;
            NEXT;
            KV_HOT(LTR) : RA.i = RB.r < RC.r;
            NEXT;
            KV_HOT(LER) : RA.i = RB.r <= RC.r;
            NEXT;
            KV_HOT(GTR) : RA.i = RB.r > RC.r;
            NEXT;
            KV_HOT(GER) : RA.i = RB.r >= RC.r;
            NEXT;
            KV_HOT(I2R) : RA.r = static_cast<long double>(RB.i);
            NEXT;
          case TOpcode::TRUNC: {
            long double v = RB.r;
            // The upper bound is exclusive because 2^63 itself does not fit. The negated form also
            // catches NaN, whose conversion to an integer would be undefined.
            if (!(v >= -9223372036854775808.0L && v < 9223372036854775808.0L)) Raise(kInvalidOp);
            RA.i = static_cast<int64_t>(v);
            break;
          }
          // Rounds to single precision but keeps the value in the extended field. A value such as
          // 1e39 is finite before the cast and infinite after it, which is reported as overflow.
          case TOpcode::TOSGL: {
            float v = static_cast<float>(RB.r);
            if (std::isinf(v)) Raise(kOverflow);
            RA.r = v;
            break;
          }
            // The rounded value stays in field r, unlike R2D, which rounds and moves it to field
            // d. The opcodes working on Double registers read d, so the two are not
            // interchangeable.
            KV_HOT(TODBL) : {
              double v = static_cast<double>(RB.r);
              if (std::isinf(v)) Raise(kOverflow);
              RA.r = v;
              NEXT;
            }
            KV_HOT(R2D) : RA.d = ToDouble(RB.r);
            NEXT;
            KV_HOT(D2R) : RA.r = RB.d;
            NEXT;
            // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
            KV_HOT(I2D) : RA.d = static_cast<double>(RB.i);
            NEXT;
            KV_HOT(LDFD) : RA.d = D[in->b];
            NEXT;
            KV_HOT(ADDD) : RA.d = Checked(RB.d + RC.d);
            NEXT;
            KV_HOT(SUBD) : RA.d = Checked(RB.d - RC.d);
            NEXT;
            KV_HOT(MULD) : RA.d = Checked(RB.d * RC.d);
            NEXT;
            KV_HOT(DIVD) : RA.d = Quotient(RB.d, RC.d);
            NEXT;
            KV_HOT(ADDDK) : RA.d = Checked(RB.d + D[in->c]);
            NEXT;
            KV_HOT(SUBDK) : RA.d = Checked(RB.d - D[in->c]);
            NEXT;
            KV_HOT(RSUBDK) : RA.d = Checked(D[in->c] - RB.d);
            NEXT;
            KV_HOT(MULDK) : RA.d = Checked(RB.d * D[in->c]);
            NEXT;
            KV_HOT(DIVDK) : RA.d = Quotient(RB.d, D[in->c]);
            NEXT;
            // Converts an integer register and adds a constant in one instruction; MULIDK does the
            // same for a product.
            KV_HOT(ADDIDK) : RA.d = Checked(static_cast<double>(RB.i) + D[in->c]);
            NEXT;
            KV_HOT(MULIDK) : RA.d = Checked(static_cast<double>(RB.i) * D[in->c]);
            NEXT;
            KV_HOT(NEGD) : RA.d = -RB.d;
            NEXT;
            KV_HOT(EQD) : RA.i = RB.d == RC.d;
            NEXT;
            KV_HOT(NED) : RA.i = RB.d != RC.d;
            NEXT;
            KV_HOT(LTD) : RA.i = RB.d < RC.d;
            NEXT;
            KV_HOT(LED) : RA.i = RB.d <= RC.d;
            NEXT;
            KV_HOT(GTD) : RA.i = RB.d > RC.d;
            NEXT;
            KV_HOT(GED) : RA.i = RB.d >= RC.d;
            NEXT;
            // Compares and jumps in one instruction, so no Boolean has to be stored and tested.
            // Operand c is taken by the target, which leaves a and b for the comparison.
            KV_HOT(JLTD) : if (RA.d < RB.d) JUMP;
            NEXT;
            KV_HOT(JLED) : if (RA.d <= RB.d) JUMP;
            NEXT;
            KV_HOT(JGTD) : if (RA.d > RB.d) JUMP;
            NEXT;
            KV_HOT(JGED) : if (RA.d >= RB.d) JUMP;
            NEXT;
            KV_HOT(JEQD) : if (RA.d == RB.d) JUMP;
            NEXT;
            KV_HOT(JNED) : if (RA.d != RB.d) JUMP;
            NEXT;
          case TOpcode::CONCAT: {
            // The text is built in a local string before RA is written, so the destination may be
            // the same register as an operand.
            AnsiString s = THeap::Text(RB.s);
            s += THeap::Text(RC.s);
            RA.s = s.empty() ? nullptr : heap_.NewStr(std::move(s));
            break;
          }
          case TOpcode::CHRSTR: RA.s = heap_.NewStr(AnsiString(1, static_cast<char>(RB.i))); break;
          // Appends in place instead of building a new string, so the spare capacity of the text
          // is reused in loops that add piece by piece.
          case TOpcode::APPEND:
          case TOpcode::APPENDC: {
            TSlot* p = RA.ref;
            if (in->op == TOpcode::APPEND && !RB.s) break;
            // An empty target is null and has no text to extend, so a new string is created for
            // it.
            if (!p->s) {
              p->s = in->op == TOpcode::APPEND
                         ? heap_.NewStr(RB.s->text)
                         : heap_.NewStr(AnsiString(1, static_cast<char>(RB.i)));
              break;
            }
            AnsiString& t = p->s->text;
            size_t add = in->op == TOpcode::APPEND ? RB.s->text.size() : 1;
            if (t.size() + add > t.capacity()) {
              // The heap is told the expected size before the string grows and the real capacity
              // afterwards. With 30 characters in a capacity of 30, adding one charges for max(31,
              // 60) = 60 characters first. Growth within the capacity needs no new charge.
              heap_.Recharge(p->s, sizeof(TStr) + std::max(t.size() + add, 2 * t.capacity()));
              if (in->op == TOpcode::APPEND)
                t += RB.s->text;
              else
                t += static_cast<char>(RB.i);
              heap_.Recharge(p->s, sizeof(TStr) + t.capacity());
            } else if (in->op == TOpcode::APPEND) {
              t += RB.s->text;
            } else {
              t += static_cast<char>(RB.i);
            }
            break;
          }
          case TOpcode::SSETLEN:
            heap_.SetStrLength(*RA.ref, RB.i);
            break;
            KV_HOT(SLEN) : RA.i = static_cast<int64_t>(THeap::Text(RB.s).size());
            NEXT;
            // Characters count from 1. The unsigned cast keeps codes in 0..255, so a byte of 0xC0
            // loads as 192 and not as a negative number.
            KV_HOT(SCHAR) : {
              const AnsiString& s = THeap::Text(RB.s);
              int64_t i = RC.i;
              if (i < 1 || static_cast<uint64_t>(i) > s.size()) Raise(kStrIndex);
              RA.i = static_cast<unsigned char>(s[static_cast<size_t>(i - 1)]);
              NEXT;
            }
          case TOpcode::SSETCH: {
            TStr* s = RA.ref->s;
            int64_t i = RB.i;
            // A null string has no characters, so every index into it is out of range.
            if (!s || i < 1 || static_cast<uint64_t>(i) > s->text.size()) Raise(kStrIndex);
            s->text[static_cast<size_t>(i - 1)] = static_cast<char>(RC.i);
            break;
          }
          case TOpcode::SCMP:
            RA.i = Compare(THeap::Text(RB.s).compare(THeap::Text(RC.s)), in->x);
            break;
          case TOpcode::SNEW: RA.set = heap_.NewSet(); break;
          case TOpcode::SINCL: {
            int64_t v = RB.i;
            if (v < 0 || v > 255) Raise(kSetElement);
            // A set is 256 bits in four words: the upper bits of the element choose the word, the
            // low six the bit. Element 70 is bit 6 of word 1.
            RA.set->bits[v >> 6] |= uint64_t{1} << (v & 63);
            break;
          }
          case TOpcode::SINCLR: {
            int64_t lo = RB.i, hi = RC.i;
            // An empty range adds nothing, and it is tested before the bounds, so 300..200 is
            // accepted without an error.
            if (lo > hi) break;
            if (lo < 0 || hi > 255) Raise(kSetElement);
            for (int64_t v = lo; v <= hi; ++v) RA.set->bits[v >> 6] |= uint64_t{1} << (v & 63);
            break;
          }
          case TOpcode::SUNION:
          case TOpcode::SDIFF:
          case TOpcode::SINTER: {
            const TSet* x = RB.set;
            const TSet* y = RC.set;
            // The result goes into a new set and RA is written last, so RA may also be one of the
            // operands. The operands are not changed or freed here.
            TSet* s = heap_.NewSet();
            for (int i = 0; i < 4; ++i) {
              uint64_t a = SetWord(x, i), b = SetWord(y, i);
              s->bits[i] = in->op == TOpcode::SUNION  ? (a | b)
                           : in->op == TOpcode::SDIFF ? (a & ~b)
                                                      : (a & b);
            }
            RA.set = s;
            break;
          }
          // Nothing is a member of a null set.
          case TOpcode::SIN: RA.i = RC.set && RC.set->Has(RB.i); break;
          case TOpcode::SETCMP: {
            bool sub = true, sup = true, eq = true;
            for (int i = 0; i < 4; ++i) {
              uint64_t a = SetWord(RB.set, i), b = SetWord(RC.set, i);
              // A bit in the left word that the right one lacks rules out a subset, and the
              // reverse rules out a superset. For [1] and [1, 2] only sub stays true.
              if (a & ~b) sub = false;
              if (b & ~a) sup = false;
              if (a != b) eq = false;
            }
            bool r = false;
            switch (static_cast<TCompare>(in->x)) {
              case TCompare::Eq: r = eq; break;
              case TCompare::Ne: r = !eq; break;
              case TCompare::Le: r = sub; break;
              case TCompare::Ge: r = sup; break;
              default: r = false; break;
            }
            RA.i = r;
            break;
          }
          case TOpcode::NEWBLK: RA.b = heap_.NewBlock(in->b); break;
          case TOpcode::NEWARR: RA.b = heap_.NewDyn(in->c, RB.i); break;
          // Works through a reference, because the call may have to replace the array pointer in
          // the variable itself.
          case TOpcode::SETLEN: heap_.SetLength(*RA.ref, in->c, RB.i); break;
          case TOpcode::ALEN:
            // A dynamic array without a block has length zero.
            RA.i = RB.b ? static_cast<int64_t>(RB.b->slots.size()) : 0;
            break;
            KV_HOT(JMP) : JUMP;
            NEXT;
            KV_HOT(JT) : if (RA.i) JUMP;
            NEXT;
            KV_HOT(JF) : if (!RA.i) JUMP;
            NEXT;
            KV_HOT(JLT) : if (RA.i < RB.i) JUMP;
            NEXT;
            KV_HOT(JLE) : if (RA.i <= RB.i) JUMP;
            NEXT;
            KV_HOT(JGT) : if (RA.i > RB.i) JUMP;
            NEXT;
            KV_HOT(JGE) : if (RA.i >= RB.i) JUMP;
            NEXT;
            KV_HOT(JEQ) : if (RA.i == RB.i) JUMP;
            NEXT;
            KV_HOT(JNE) : if (RA.i != RB.i) JUMP;
            NEXT;
            KV_HOT(JLTR) : if (RA.r < RB.r) JUMP;
            NEXT;
            KV_HOT(JLER) : if (RA.r <= RB.r) JUMP;
            NEXT;
            KV_HOT(JGTR) : if (RA.r > RB.r) JUMP;
            NEXT;
            KV_HOT(JGER) : if (RA.r >= RB.r) JUMP;
            NEXT;
            KV_HOT(JEQR) : if (RA.r == RB.r) JUMP;
            NEXT;
            KV_HOT(JNER) : if (RA.r != RB.r) JUMP;
            NEXT;
            // Steps first and tests afterwards, so the test for a range that is empty from the
            // start is not made here. With a limit of 3 the counter goes on to 2 and 3 and leaves
            // the loop as 4.
            KV_HOT(FORINC) : RA.i = Add(RA.i, 1);
            if (RA.i <= RB.i) JUMP;
            NEXT;
            KV_HOT(FORDEC) : RA.i = Sub(RA.i, 1);
            if (RA.i >= RB.i) JUMP;
            NEXT;
            // Finds the frame of the routine that encloses the callee. A routine nested directly
            // in the caller gets the caller itself as its link. From level 2 to another routine of
            // level 2 the loop takes one step, to the common parent; to one of level 1 it takes
            // two.
            KV_HOT(CALL) : {
              const TRoutine& r = module_.routines[in->b];
              int32_t cur = static_cast<int32_t>(frames_.size()) - 1;
              int32_t link = cur;
              for (int k = frames_.back().routine->level; k >= r.level && link >= 0; --k)
                link = frames_[static_cast<size_t>(link)].staticLink;
              // Recursion can run for long without a backward jump, so calls look at the stop flag
              // too.
              CHECK_STOP;
              // The callee's frame begins at register a of the caller, which is where its result
              // will be found on return. pc already points behind the call and serves as the
              // return address.
              EnterFrame(r, in->b, &RA, pc, link);
              R = frames_.back().base;
              code = pc = r.code.data();
              NEXT;
            }
          case TOpcode::CALLN: {
            const TNativeDecl& d = module_.natives[in->b];
            // Arguments follow the result register, in the same layout as for script routines.
            TSlot* args = &RA + 1;
            THostCall call(d, args);
            try {
              natives_[in->b](call);
            } catch (const EFatalRunError&) {
              throw;
            } catch (const ERunError&) {
              throw;
            } catch (const std::bad_alloc&) {
              throw;
            } catch (const std::exception& e) {
              // Other exceptions of a native function become run errors, which a try block of the
              // script can handle. Memory exhaustion is passed on unchanged, because Run reports
              // it with a message of its own.
              throw ERunError(e.what());
            }
            CHECK_STOP;
            // String arguments belong to the call and are released once the function is done. The
            // slots are cleared so that no register keeps a pointer to freed text.
            for (size_t i = 0; i < d.params.size(); ++i)
              if (d.params[i] == TValueKind::Str) {
                heap_.Free(TSlotKind::Str, args[i]);
                args[i].s = nullptr;
              }
            if (d.result != TValueKind::None) {
              if (!call.Returned())
                throw ERunError(fmt::format("Function '{}' returned no value.", d.name));
              THostValue& v = call.Result();
              switch (d.result) {
                case TValueKind::Int: RA.i = v.i; break;
                // A NaN or infinity from a native function is stopped here, before it enters
                // script arithmetic.
                case TValueKind::Real: RA.r = Checked(v.r); break;
                case TValueKind::Str:
                  RA.s = v.s.empty() ? nullptr : heap_.NewStr(std::move(v.s));
                  break;
                case TValueKind::None: break;
              }
            }
            break;
          }
            KV_HOT(RET) : {
              // With only main's frame left, the program has ended.
              if (frames_.size() == 1) return;
              // The return address is read first, since LeaveFrame removes the frame that holds
              // it.
              const TInstr* ret = frames_.back().ret;
              LeaveFrame(false);
              R = frames_.back().base;
              code = frames_.back().routine->code.data();
              pc = ret;
              NEXT;
            }
          case TOpcode::TRY:
          case TOpcode::TRYF:
            // Remembers how many frames and pending entries exist now, so that Catch can restore
            // both. Operand c is the index of the handler's code in this routine.
            handlers_.push_back({static_cast<uint32_t>(frames_.size()),
                                 static_cast<uint32_t>(pending_.size()), in->c});
            break;
          case TOpcode::ENDTRY:
            // Reached when the protected part ends without an error; after an error Catch has
            // already removed the handler.
            if (handlers_.empty()) Fatal(kInconsistent);
            handlers_.pop_back();
            break;
          // Marks that a finally part is entered without an error. ENDFIN then finds an entry to
          // remove whichever way the part was reached.
          case TOpcode::PUSHOK: pending_.push_back({false, std::string(), 0}); break;
          case TOpcode::ENDFIN: {
            if (pending_.empty()) Fatal(kInconsistent);
            TPending p = std::move(pending_.back());
            pending_.pop_back();
            // The finally part is done, so the error that led into it continues outwards with the
            // line where it first occurred.
            if (p.error) throw ERunError(p.message, p.line);
            break;
          }
          case TOpcode::POPEXC:
            if (pending_.empty()) Fatal(kInconsistent);
            pending_.pop_back();
            break;
          case TOpcode::RERAISE: {
            // Searches from the newest entry and skips those without an error, which belong to
            // finally parts still running. The entry is left in place, as Catch trims the list
            // when it finds the next handler.
            for (size_t i = pending_.size(); i-- > 0;)
              if (pending_[i].error) throw ERunError(pending_[i].message, pending_[i].line);
            Raise("Re-raising an error is only allowed in an except part.");
          }
          // The arguments lie in register pairs from c on, first the kind and then the value, and
          // x is their number. Two arguments occupy c to c + 3.
          case TOpcode::FORMAT: {
            std::vector<THostValue> args;
            for (int i = 0; i < in->x; ++i) {
              const TSlot& k = R[in->c + 2 * i];
              const TSlot& v = R[in->c + 2 * i + 1];
              switch (static_cast<TValueKind>(k.i)) {
                case TValueKind::Int: args.push_back(THostValue::Int(v.i)); break;
                case TValueKind::Real: args.push_back(THostValue::Real(v.r)); break;
                case TValueKind::Str: args.push_back(THostValue::Str(THeap::Text(v.s))); break;
                default: Fatal(kInconsistent);
              }
            }
            AnsiString s;
            try {
              s = FormatText(THeap::Text(RB.s), args);
            } catch (const std::bad_alloc&) {
              throw;
            } catch (const std::exception& e) {
              // A bad format becomes a run error that the script can catch, like a failure in a
              // native function.
              throw ERunError(e.what());
            }
            RA.s = s.empty() ? nullptr : heap_.NewStr(std::move(s));
            break;
          }
          case TOpcode::SCOPY: {
            const AnsiString& s = THeap::Text(RB.s);
            int64_t index = R[in->b + 1].i, count = R[in->b + 2].i;
            int64_t len = static_cast<int64_t>(s.size());
            // A start before the text is moved to 1 without shortening the count.
            if (index < 1) index = 1;
            if (index > len || count <= 0) {
              RA.s = nullptr;
              break;
            }
            // Limits the count to what is left: from index 4 of "hello", a count of 10 becomes 2
            // and gives "lo".
            count = std::min(count, len - index + 1);
            RA.s =
                heap_.NewStr(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
            break;
          }
          case TOpcode::SDELETE: {
            TStr* s = RA.ref->s;
            int64_t index = RB.i, count = R[in->b + 1].i;
            if (!s) break;
            int64_t len = static_cast<int64_t>(s->text.size());
            // Unlike in SCOPY, a start below 1 is not moved; nothing is deleted then.
            if (index < 1 || index > len || count <= 0) break;
            count = std::min(count, len - index + 1);
            s->text.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
            break;
          }
          case TOpcode::SINSERT: {
            const AnsiString& src = THeap::Text(RA.s);
            TSlot* p = RB.ref;
            if (src.empty()) break;
            // Inserting into a copy keeps src valid even if it is the text of the target variable
            // itself.
            AnsiString t = THeap::Text(p->s);
            int64_t index = RC.i;
            int64_t len = static_cast<int64_t>(t.size());
            if (index < 1) index = 1;
            // A position beyond the end appends: for a text of 5 characters, index 9 becomes 6.
            if (index > len + 1) index = len + 1;
            t.insert(static_cast<size_t>(index - 1), src);
            TStr* fresh = heap_.NewStr(std::move(t));
            // The old string is freed only after the new one exists, so running out of memory
            // leaves the variable intact.
            heap_.Free(TSlotKind::Str, *p);
            p->s = fresh;
            break;
          }
        }
      }
    } catch (const ERunError& e) {
      // An error raised again carries its first line, which takes precedence over the current
      // instruction. The line must be worked out before Catch, which may pop the frame that LineOf
      // depends on.
      int line = e.Line() > 0 ? e.Line() : LineOf(in);
      const TInstr* next = Catch(e.what(), line);
      if (!next) {
        faultLine_ = line;
        throw;
      }
      // Catch may have closed several frames, so the cached frame state is loaded again before
      // execution goes on at the handler.
      R = frames_.back().base;
      code = frames_.back().routine->code.data();
      pc = next;
    } catch (...) {
      // Recorded while the frames are still in place, for Run to report.
      faultLine_ = LineOf(in);
      throw;
    }
  }
#undef RA
#undef RB
#undef RC
#undef IMM_B
#undef IMM_C
#undef JUMP
#undef CHECK_STOP
#undef KV_HOT
#undef NEXT
  (void)layouts;
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#undef KV_HOT_OPCODES

}  // namespace kv::pascal
