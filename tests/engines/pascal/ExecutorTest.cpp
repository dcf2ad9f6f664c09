/*
 * Checks script execution from source text to global values or an error message. Several tests
 * compile a script, load the bytecode with its debug information into an executor, attach hooks,
 * limits or host functions, run it, and then read the globals or the error description. The two
 * arithmetic tables leave that sequence to RunScript and compare one string per script. The last
 * three tests work on the serialized form: they damage the bytes before loading, damage the
 * decoded module and write it back, or expect decoding and encoding to give the same bytes.
 */
#include "engines/pascal/Executor.h"

#include <atomic>

#include <gtest/gtest.h>

#include "ScriptHost.h"
#include "engines/pascal/Disassembler.h"
#include "engines/pascal/Serializer.h"
#include "engines/pascal/Verifier.h"

namespace kv::pascal::test {
namespace {

// A failed compile is recorded without ending the calling test, because the fatal ASSERT macros
// cannot be used in a function that returns a value. The caller goes on with whatever the result
// holds.
TCompileResult CompileOk(const std::string& text) {
  TCompileResult r = Compile(text, HostOptions());
  EXPECT_TRUE(r.ok) << r.message;
  return r;
}

TEST(PascalExecutor, LineHookEndsAnEndlessLoopThatTryExceptCannotCatch) {
  TCompileResult c = CompileOk(
      "var n: Integer;\n"
      "begin\n"
      "  try\n"
      "    while True do Inc(n);\n"
      "  except\n"
      "    n := -1;\n"
      "  end;\n"
      "end.");
  TExecutor x;
  x.Load(c.bytecode, c.debugInfo);
  int calls = 0;
  // The hook lets 1000 calls pass and throws on call 1001. If the script's own except part caught
  // that exception, n would become -1 and the run would succeed; instead the exception ends the
  // run, and the executor puts the line in front of its message.
  x.SetLineHook([&](int) {
    if (++calls > 1000) throw Exception("time is up");
  });
  EXPECT_FALSE(x.Run());
  EXPECT_EQ("Line 4: time is up", x.ErrorDescription());
  ASSERT_EQ(1u, x.Globals().size());
  EXPECT_GT(x.Globals()[0].i, 0);  // the except part never ran
}

// The stop flag (how the embedding program's watchdog ends a run at its time limit) ends loops
// and recursions, without LINE instructions too, and no try/except catches it; the error names
// the line where the run stood.
TEST(PascalExecutor, StopFlagEndsLoopsAndRecursionsThatTryExceptCannotCatch) {
  struct TCase {
    const char* program;
    const char* description;
    int64_t n;  // where the run stopped: at the first backward jump or call
  };
  static const TCase kCases[] = {
      {"var n: Integer;\n"
       "begin\n"
       "  try\n"
       "    while True do Inc(n);\n"
       "  except\n"
       "    n := -1;\n"
       "  end;\n"
       "end.",
       "Line 4: time is up", 1},
      {"var n: Integer;\n"
       "begin\n"
       "  try repeat Inc(n) until False; except n := -1; end;\n"
       "end.",
       "Line 3: time is up", 1},
      {"var n: Integer;\n"
       "procedure Deep;\n"
       "begin\n"
       "  Inc(n);\n"
       "  if n < 1000000 then Deep;\n"
       "end;\n"
       "begin\n"
       "  try Deep; except n := -1; end;\n"
       "end.",
       "Line 8: time is up", 0},
  };
  for (const TCase& c : kCases) {
    for (bool lineHooks : {true, false}) {
      SCOPED_TRACE(std::string(c.program) + (lineHooks ? "" : "\n(no LINE instructions)"));
      TCompileOptions options = HostOptions();
      options.lineHooks = lineHooks;
      TCompileResult r = Compile(c.program, options);
      ASSERT_TRUE(r.ok) << r.message;
      // Looking for LINE in the listing proves that the option took effect. Otherwise the second
      // pass could repeat the first one unnoticed.
      EXPECT_EQ(lineHooks,
                Disassemble(ReadModule(r.bytecode), ReadDebugInfo(r.debugInfo)).find("LINE") !=
                    std::string::npos);
      TExecutor x;
      x.Load(r.bytecode, r.debugInfo);
      int lines = 0;
      x.SetLineHook([&](int) { ++lines; });
      std::atomic<bool> stop{true};
      TRunLimits limits;
      limits.stop = &stop;
      limits.stopMessage = "time is up";
      x.SetLimits(limits);
      EXPECT_FALSE(x.Run());
      // Both passes expect the same line number, so finding the position must not depend on LINE
      // instructions.
      EXPECT_EQ(c.description, x.ErrorDescription());
      ASSERT_EQ(1u, x.Globals().size());
      EXPECT_EQ(c.n, x.Globals()[0].i);
      // Without LINE instructions the hook must stay silent, which shows that the flag alone ended
      // the run.
      EXPECT_EQ(lineHooks, lines > 0);
    }
  }
}

// Real arithmetic in each of its instruction forms (both operands in registers, a constant
// operand on either side, the result rounded to Double on its way into a variable) and real
// comparisons that jump: the values, and the faults with their whole messages.
TEST(PascalExecutor, RealArithmeticFormsComputeAndFailAlike) {
  struct TCase {
    const char* statements;  // over x = 3, y = 0.5, z = 0 (Double) and e (Extended)
    const char* result;      // "r=..." or the run error
  };
  // The faults depend on the operands and on where the result is stored. Dividing 3 by zero is a
  // division by zero, but 0 / 0 is an invalid operation. 1E300 * 1E300 = 1E600 is beyond a Double,
  // so storing it in r overflows, while e can hold it: the same product passes in e and fails only
  // when e is assigned to r.
  static const TCase kCases[] = {
      {"r := x * y + 1.0;", "r=2.5"},
      {"r := 1.0 + x * y;", "r=2.5"},
      {"r := 10 - x;", "r=7"},
      {"r := x - 10;", "r=-7"},
      {"r := x / 4;", "r=0.75"},
      {"r := 2 * x / y;", "r=12"},
      {"e := 1 / 3; r := e;", "r=0.3333333333333333"},
      {"if x > y then r := 1 else r := 2;", "r=1"},
      {"if x <= y then r := 1 else r := 2;", "r=2"},
      {"if not (y < x) then r := 1 else r := 2;", "r=2"},
      {"if (x = 3) and (y <> 3) then r := 1 else r := 2;", "r=1"},
      {"r := x / z;", "Line 3: Floating point division by zero."},
      {"r := x / 0.0;", "Line 3: Floating point division by zero."},
      {"r := z / 0.0;", "Line 3: Invalid floating point operation."},
      {"r := z / z;", "Line 3: Invalid floating point operation."},
      {"r := 1E300; r := r * r;", "Line 3: Floating point overflow."},
      {"r := 1E300; r := r * 1E300;", "Line 3: Floating point overflow."},
      {"r := 1E300; r := r + r * 1E10;", "Line 3: Floating point overflow."},
      {"e := 1E300; e := e * e; r := 0;", "r=0"},
      {"e := 1E300; e := e * e; r := e;", "Line 3: Floating point overflow."},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.statements);
    TScriptRun run = RunScript(std::string("var r, x, y, z: Double; e: Extended;\n"
                                           "begin x := 3; y := 0.5; z := 0;\n") +
                               c.statements + "\nend.");
    ASSERT_TRUE(run.compiled) << run.compileError;
    // One expected string serves both outcomes. A script that fails where a value was expected
    // compares its error with "r=...", and one that runs where a fault was expected compares its
    // value with the error text, so either surprise fails the case.
    if (run.ran) {
      ASSERT_FALSE(run.globals.empty());
      EXPECT_EQ(c.result, run.globals[0]);
    } else {
      EXPECT_EQ(c.result, run.runError);
    }
  }
}

// A Double is held as a Double and every other real as an Extended: each way a Double value
// goes into or comes out of real arithmetic (parameters, results, var parameters, elements,
// fields, natives, Format, the standard functions, casts) must convert it, and arithmetic done
// in Double must keep the faults and the Extended operands and constants it cannot hold.
TEST(PascalExecutor, DoublesKeepTheirValueThroughEveryUse) {
  struct TCase {
    const char* script;  // r is the first global
    const char* result;  // "r=..." or the run error
  };
  // Several results show which type did the work. 0.1 stored in a Single and widened again is
  // 0.10000000149011612, so the rounding to Single must really happen. x * x / 1E300 passes
  // through 1E600 and gives 1E300 only if the product is computed in Extended. The Int64
  // 9007199254740993 is 2^53 + 1, which a Double cannot hold, so it becomes 9007199254740992.
  // FloatToStr(1 / 3) has 17 characters: "0." and 15 digits.
  static const TCase kCases[] = {
      {"var r, x: Double; e: Extended; begin x := 0.1; e := x; r := e * 10; end.", "r=1"},
      {"var r: Double; s: Single; begin s := 0.1; r := s; end.", "r=0.10000000149011612"},
      {"var r, x: Double; s: Single; begin x := 0.1; s := x; r := s * 2; end.",
       "r=0.20000000298023224"},
      {"var r, x: Double; begin x := 1E300; r := x * x; end.", "Line 1: Floating point overflow."},
      {"var r, x: Double; e: Extended; begin x := 1E300; e := x * x / 1E300; r := e; end.",
       "r=1e+300"},
      // 0.1 as an Extended constant is below the Double nearest to it, so the comparison stays
      // in Extended.
      {"var r, x: Double; begin x := 0.1; if x > 0.1 then r := 1 else r := 2; end.", "r=1"},
      // The same for arithmetic: Double(0.1) * 3 - Extended(0.3), not the Double difference.
      {"var r, x: Double; begin x := 0.1; r := x * 3 - 0.3; end.", "r=1.6642503347652493e-17"},
      {"var r, x, y: Double; begin x := 0.1; y := 0.2; if x + y = 0.3 then r := 1 else r := 2; "
       "end.",
       "r=2"},
      {"var r, x, y: Double; b: Boolean; begin x := 2; y := 2; b := x * y >= 4; "
       "if b then r := -x / y else r := 0; end.",
       "r=-1"},
      {"var r: Double; function Half(v: Double): Double; begin Result := v / 2; end; "
       "begin r := Half(3) + Half(Half(1)); end.",
       "r=1.75"},
      {"var r: Double; function Third(v: Extended): Extended; begin Result := v / 3; end; "
       "begin r := 1; r := Third(r) * 3; end.",
       "r=1"},
      {"var r: Double; procedure Twice(var v: Double); begin v := v * 2; end; "
       "begin r := 1.5; Twice(r); Twice(r); end.",
       "r=6"},
      {"var r: Double; a: array[1..3] of Double; i: Integer; "
       "begin for i := 1 to 3 do a[i] := i / 4; r := a[1] + a[2] * a[3]; end.",
       "r=0.625"},
      {"type TP = record X, Y: Double; end; var r: Double; p, q: TP; "
       "begin p.X := 1.25; p.Y := -2; q := p; r := q.X * q.Y; end.",
       "r=-2.5"},
      {"var r: Double; d: array of Double; begin SetLength(d, 2); d[1] := 0.75; "
       "r := d[0] - d[1]; end.",
       "r=-0.75"},
      {"var r, x: Double; begin x := -2.75; r := Abs(x) + Sqr(x) + Trunc(x) + Min(x, 1.0); end.",
       "r=5.5625"},
      {"var r, x: Double; s: String; begin x := 2.5; s := Format('%.2f', [x]); "
       "r := Length(s); end.",
       "r=4"},
      {"var r, x: Double; s: String; begin x := 1 / 3; s := FloatToStr(x); r := Length(s); end.",
       "r=17"},
      {"var r, x: Double; begin x := 2; r := Power(x, 10) + Round(x * 1.25); end.", "r=1027"},
      {"var r, x: Double; e: Extended; begin e := 1 / 3; x := Double(e) * 3; r := -x; end.",
       "r=-1"},
      {"var r, x: Double; begin x := 0; r := 1 / x; end.",
       "Line 1: Floating point division by zero."},
      {"var r, x: Double; begin x := 0; r := x / x; end.",
       "Line 1: Invalid floating point operation."},
      {"var r, x: Double; begin x := 1E300; r := x / 1E-300; end.",
       "Line 1: Floating point overflow."},
      {"const K: Double = 0.5; var r: Double; begin r := K * 3; end.", "r=1.5"},
      // An integer with a constant, in one instruction and in the forms around it.
      {"var r: Double; i: Integer; begin i := 3; r := (i + 0.5) * (i - 1.5) + 2.5 * i; end.",
       "r=12.75"},
      {"var r: Double; i: Integer; begin i := 3; r := 0.5 - i; r := r + i / 4 + -i; end.",
       "r=-4.75"},
      {"var r: Double; i: Int64; begin i := 9007199254740993; r := i + 0.0; end.",
       "r=9007199254740992"},
      {"var r: Double; i: Integer; begin i := 2; r := i * 1.5E308; end.",
       "Line 1: Floating point overflow."},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.script);
    // RunScript binds the host functions of the tests, and their Round takes halves away from
    // zero. Round(2 * 1.25) is therefore 3 and the Power case gives 1024 + 3 = 1027; the library's
    // own rounding to even would give 1026.
    TScriptRun run = RunScript(c.script);
    ASSERT_TRUE(run.compiled) << run.compileError;
    if (run.ran) {
      ASSERT_FALSE(run.globals.empty());
      EXPECT_EQ(c.result, run.globals[0]);
    } else {
      EXPECT_EQ(c.result, run.runError);
    }
  }
}

TEST(PascalExecutor, ReportsGlobalsInDeclarationOrderWithNamesAsDeclaredAndBaseTypes) {
  TCompileResult c = CompileOk(
      "const Hidden: Integer = 5;\n"
      "type TColor = (Red, Green);\n"
      "var Zeta: Byte; alpha: Int64; Mid: Real; Col: TColor; S: set of Byte; A: array[1..2] of "
      "Integer;\n"
      "begin Zeta := 255; alpha := -1; Mid := 0.5; Col := Green; S := [2]; end.");
  TExecutor x;
  x.Load(c.bytecode, c.debugInfo);
  ASSERT_TRUE(x.Run()) << x.ErrorDescription();
  struct TWant {
    const char* name;
    TBaseType base;
    const char* value;
  };
  // The typed constant Hidden and the type TColor must not appear, because only variables are
  // reported. Real arrives as Double through the alias that HostOptions declares, Green is shown
  // by its ordinal 1, and an array has no text form, so ValueText gives "?".
  const TWant want[] = {
      {"Zeta", TBaseType::Byte, "255"},  {"alpha", TBaseType::Int64, "-1"},
      {"Mid", TBaseType::Double, "0.5"}, {"Col", TBaseType::Enum, "1"},
      {"S", TBaseType::Set, "[2]"},      {"A", TBaseType::StaticArray, "?"},
  };
  ASSERT_EQ(std::size(want), x.Globals().size());
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(want[i].name, x.Globals()[i].name);
    EXPECT_EQ(want[i].base, x.Globals()[i].base) << want[i].name;
    EXPECT_EQ(want[i].value, ValueText(x.Globals()[i])) << want[i].name;
  }
  EXPECT_EQ(x.GlobalNames().size(), x.Globals().size());
}

TEST(PascalExecutor, HostBindingReplacesTheLibraryAndAnUnboundHostFailsTheRun) {
  TCompileOptions o;
  // This hook ignores the unit name and gives the same declaration for whatever unit the compiler
  // asks about. Round is left out on purpose of the case: it has to come from the library until a
  // binding replaces it.
  o.unitHook = [](const AnsiString&, TUnitImport& import) {
    import.declarations = {"function Answer: Integer;"};
    return true;
  };
  TCompileResult c = Compile("var a, r: Int64; begin a := Answer; r := Round(2.5); end.", o);
  ASSERT_TRUE(c.ok) << c.message;
  TExecutor x;
  x.Load(c.bytecode, c.debugInfo);
  // Answer compiles from its declaration alone, so the lack of a binding shows only when the
  // script is run. The message has no line in front, unlike the faults of the arithmetic tests.
  EXPECT_FALSE(x.Run());
  EXPECT_EQ("Function 'Answer' is not bound.", x.ErrorDescription());
  // The binding is spelled in lower case and still has to match the declared "Answer". The same
  // executor then runs again after its failure, without a second Load.
  x.BindHost("answer", [](THostCall& call) { call.ReturnInt(42); });
  ASSERT_TRUE(x.Run()) << x.ErrorDescription();
  EXPECT_EQ(42, x.Globals()[0].i);
  EXPECT_EQ(2, x.Globals()[1].i);  // the library rounds halves to even
  // Binding a library function's name overrides it from the next Run on, with the bytecode
  // unchanged: 2.5 + 0.5 truncated is 3, where the library gave 2.
  x.BindHost("Round",
             [](THostCall& call) { call.ReturnInt(static_cast<int64_t>(call.Real(0) + 0.5L)); });
  ASSERT_TRUE(x.Run());
  EXPECT_EQ(3, x.Globals()[1].i);
}

TEST(PascalExecutor, RejectsDamagedBytesWithAClearMessage) {
  TCompileResult c = CompileOk("var i: Integer; begin for i := 1 to 3 do ; end.");
  // One flipped bit in the middle keeps the size, so only the checksum can reveal it.
  std::string flipped = c.bytecode;
  flipped[flipped.size() / 2] ^= 0x10;
  // The string keeps its size here; changing byte 6 alters the length that is stored in the
  // header. The index is tied to the header layout and has to follow it if that changes.
  std::string longer = c.bytecode;
  longer[6] ^= 1;
  struct TCase {
    std::string bytecode, debug;
    const char* message;
  };
  // The cases also fix the order of the checks: header, then length, then checksum. Bytecode and
  // debug information are expected to have different headers, so that passing one in place of the
  // other is noticed.
  const TCase cases[] = {
      {"", c.debugInfo, "Bytecode is damaged: unknown header."},
      {c.debugInfo, c.debugInfo, "Bytecode is damaged: unknown header."},
      {c.bytecode.substr(0, c.bytecode.size() - 1), c.debugInfo,
       "Bytecode is damaged: wrong length."},
      {longer, c.debugInfo, "Bytecode is damaged: wrong length."},
      {flipped, c.debugInfo, "Bytecode is damaged: checksum mismatch."},
      {c.bytecode, c.bytecode, "Bytecode is damaged: unknown header."},
  };
  for (const TCase& t : cases) {
    TExecutor x;
    try {
      x.Load(t.bytecode, t.debug);
      ADD_FAILURE() << "loaded: " << t.message;
    } catch (const EBadBytecode& e) {
      EXPECT_STREQ(t.message, e.what());
    }
    // A Load that throws must not leave the executor marked as loaded.
    EXPECT_FALSE(x.Loaded());
  }
}

TEST(PascalExecutor, VerifierRejectsOperandsOutsideTheirTables) {
  // The script is chosen for the instructions it yields: the assignment of 70000 gives an LDK, and
  // the division by 3 gives a DIVI with its divisor in the instruction.
  TCompileResult c = CompileOk("var i: Integer; begin i := 70000; i := i div 3; end.");
  TModule good = ReadModule(c.bytecode);
  TDebugInfo debug = ReadDebugInfo(c.debugInfo);
  // The undamaged module has to pass first, so that each later rejection can be put down to the
  // damage alone.
  VerifyModule(good, debug);
  // Gives the index of the first such instruction in the main routine. If the compiler no longer
  // emits it, the test is marked as failed and goes on with index 0.
  auto find = [&](TOpcode op) {
    for (size_t i = 0; i < good.routines[0].code.size(); ++i)
      if (good.routines[0].code[i].op == op) return i;
    ADD_FAILURE() << "no " << OpcodeInfo(op).name;
    return size_t{0};
  };
  size_t ldk = find(TOpcode::LDK), divi = find(TOpcode::DIVI);
  struct TCase {
    std::function<void(TModule&, TDebugInfo&)> damage;
    std::string message;
  };
  // Each entry breaks one rule. Removing the last instruction also leaves the line table one entry
  // too long, yet the missing RET is the expected message, so the code is checked before it is
  // compared with the debug information.
  const TCase cases[] = {
      {[&](TModule& m, TDebugInfo&) { m.routines[0].code[ldk].a = 60000; },
       "routine 0, instruction " + std::to_string(ldk) + ": register out of range"},
      {[&](TModule& m, TDebugInfo&) { m.routines[0].code[ldk].b = 9; },
       "routine 0, instruction " + std::to_string(ldk) + ": constant out of range"},
      {[&](TModule& m, TDebugInfo&) { m.routines[0].code[divi].c = 0; },
       "routine 0, instruction " + std::to_string(divi) + ": division by a zero immediate"},
      {[&](TModule& m, TDebugInfo&) {
         m.routines[0].code[0] = {TOpcode::JMP, 0, 0, 0, 999};
       },
       "routine 0, instruction 0: jump out of range"},
      {[&](TModule& m, TDebugInfo&) { m.routines[0].code.pop_back(); },
       "routine 0, instruction 0: code does not end in RET"},
      {[&](TModule&, TDebugInfo& d) { d.lines[0].pop_back(); },
       "debug information does not match the bytecode"},
  };
  for (const TCase& t : cases) {
    TModule m = good;
    TDebugInfo d = debug;
    t.damage(m, d);
    TExecutor x;
    try {
      // Writing the damaged module out again gives it a matching length and checksum. Patched
      // bytes would be turned away by the checksum and never reach the verifier.
      x.Load(WriteModule(m), WriteDebugInfo(d));
      ADD_FAILURE() << "loaded: " << t.message;
    } catch (const EBadBytecode& e) {
      EXPECT_EQ("Bytecode is damaged: " + t.message + ".", e.what());
    }
  }
}

TEST(PascalExecutor, SerializedFormRoundTripsAndDisassembles) {
  TCompileResult c = CompileOk(
      "const K: Extended = 1.1; var s: String; r: Extended;\n"
      "begin s := 'x' + #200; r := K * 3; end.");
  TModule m = ReadModule(c.bytecode);
  TDebugInfo d = ReadDebugInfo(c.debugInfo);
  // The comparison is byte for byte, so writing has to be deterministic and reading must lose
  // nothing, including the character #200 and the Extended constant.
  EXPECT_EQ(c.bytecode, WriteModule(m));
  EXPECT_EQ(c.debugInfo, WriteDebugInfo(d));
  std::string listing = Disassemble(m, d);
  EXPECT_NE(std::string::npos, listing.find("routine 0 Main (level 0, 0 params,")) << listing;
  // The register numbers are matched literally, so a change in how the compiler assigns registers
  // needs a new expectation here even if the script still computes the same value.
  EXPECT_NE(std::string::npos, listing.find("[L2]  MULRK   r3, r1, #3")) << listing;
}

}  // namespace
}  // namespace kv::pascal::test
