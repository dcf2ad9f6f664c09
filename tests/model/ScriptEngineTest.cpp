/*
 * Runs short Pascal scripts through TkvPascalScriptVM and compares the global variables they leave
 * behind, or the text of the error they raise. RunScript compiles the lines, runs the result into
 * a fresh TkvVarList and turns each variable into one string, so a test is a list of script lines
 * beside a list of expected strings; ErrorOfScript takes the same path and keeps the message. Two
 * pieces of state outlive a single test: the time limit, which is static in the engine, and the
 * block counter of the process-wide random source. A test that changes the limit has to put it
 * back.
 */
#include "model/kvPascalScriptVM.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/kvVar.h"
#include "model/kvVarList.h"
#include "persist/Cp1251.h"
#include "persist/SecureRandom.h"

namespace kv::modeltest {
namespace {

using ::testing::StartsWith;

// A variable as "name=kind:text", kind s, i or d.
std::string Describe(const TkvVar& var) {
  // Indexed directly by VarType(), so the letters have to stay in the order of the enum values:
  // string 0, integer 1, real 2. A fourth kind would read past the array.
  static const char kKinds[] = {'s', 'i', 'd'};
  return Cp1251::ToUtf8(var.Name()) + "=" + kKinds[var.VarType()] + ":" +
         Cp1251::ToUtf8(var.AsText());
}

class ScriptEngineTest : public ::testing::Test {
 protected:
  // Compiles and runs the lines (UTF-8 literals) and describes the variables.
  static std::vector<std::string> RunScript(const std::vector<std::string>& lines) {
    // The script gets single-byte text, so a Cyrillic letter is one character to the compiler.
    // That is why 'Я' fits a Char variable in the tests below.
    TStrings script;
    for (const std::string& line : lines) script.push_back(Ansi(line));
    const TkvPascalScriptVM vm;
    TkvVarList vars;
    // The compiled script is a temporary that lives until the end of this statement, long enough
    // for Run. The variables are read afterwards from vars, which outlives it.
    vm.Run(*vm.Compile(script), vars);
    std::vector<std::string> described;
    for (int i = 0; i < vars.Count(); ++i) described.push_back(Describe(vars.Items(i)));
    return described;
  }
  // Yields an empty string when the script runs through, so "" in a table of expected messages
  // stands for success.
  static std::string ErrorOfScript(const std::vector<std::string>& lines) {
    return ErrorOf([&] { RunScript(lines); });
  }
};

TEST_F(ScriptEngineTest, DefaultScriptYieldsNoVariables) {
  EXPECT_EQ(std::vector<std::string>{}, RunScript({"begin", "", "end."}));
}

// Ordinal numbers of every width arrive as Int64, which is why the Cardinal 4294967295 stays
// positive, and Single to Extended arrive as Double. Char counts as a string and a subrange as an
// integer. The Boolean, enumeration, set, array and record globals are declared on purpose and
// must be missing from the result. The lowest Int64 is written as -9223372036854775807 - 1 because
// its positive counterpart does not fit the type. The text of r is 1,235 only because AsText
// rounds to three decimals.
TEST_F(ScriptEngineTest, GlobalsOfSimpleTypesBecomeVariablesInDeclarationOrder) {
  EXPECT_EQ(
      (std::vector<std::string>{"b=i:200", "sh=i:-100", "w=i:65535", "sm=i:-32768",
                                "c=i:4294967295", "n=i:-7", "big=i:-9223372036854775808", "f=d:0,5",
                                "x=d:0,3", "y=d:-2", "r=d:1,235", "e=d:2,5", "s=s:Привет", "ch=s:Я",
                                "sub=i:3"}),
      RunScript({"type TColor = (Red, Green); TRec = record A: Integer; end;",
                 "var b: Byte; sh: ShortInt; w: Word; sm: SmallInt; c: Cardinal;",
                 "  n: Integer; big: Int64; f: Single; x: Double; y: Real; r: Double;",
                 "  e: Extended; s: String; ch: Char; sub: 1..10;",
                 "  flag: Boolean; color: TColor; bits: set of Byte;",
                 "  arr: array[1..2] of Integer; rec: TRec; dyn: array of Integer;", "begin",
                 "  b := 200; sh := -100; w := 65535; sm := -32768; c := 4294967295;",
                 "  n := -7; big := -9223372036854775807 - 1; f := 0.5;",
                 "  x := 0.1 + 0.2; y := -2.0; r := 1.23456; e := 2.5;",
                 "  s := 'Привет'; ch := 'Я'; sub := 3; flag := True; color := Green;", "end."}));
}

// With no variable of a supported type the list stays empty; the skipped Boolean is not an error.
TEST_F(ScriptEngineTest, BooleanOnlyGlobalYieldsNothing) {
  EXPECT_EQ(std::vector<std::string>{},
            RunScript({"var Done: Boolean;", "begin Done := True end."}));
}

// Round takes halves away from zero, 2.5 to 3 and -2.5 to -3, not to the even neighbour.
// FloatToString treats -1 digits like 0, so 2.5 gives 3, and 25 digits yield no more than the 18
// significant ones, which shows the binary error of 0.1. An exception raised by Error can be
// caught inside the script, so m becomes OK instead of the run failing.
TEST_F(ScriptEngineTest, HostFunctions) {
  EXPECT_EQ(
      (std::vector<std::string>{"r1=i:3", "r2=i:-3", "r3=i:0", "r4=i:1", "r5=i:-1", "f1=s:2",
                                "f2=s:3,14", "f3=s:0,100000000000000006", "f4=s:3", "f5=s:-0,125",
                                "p=d:1024", "q=d:0,5", "z=d:1", "ex=d:2,718", "l=d:2", "m=s:OK"}),
      RunScript({"var r1, r2, r3, r4, r5: Int64; f1, f2, f3, f4, f5: String;",
                 "  p, q, z, ex, l: Extended; m: String;", "begin",
                 "  r1 := Round(2.5); r2 := Round(-2.5); r3 := Round(0);",
                 "  r4 := Round(1.4999); r5 := Round(-0.5000001);",
                 "  f1 := FloatToString(2, 0); f2 := FloatToString(3.14159, 2);",
                 "  f3 := FloatToString(0.1, 25); f4 := FloatToString(2.5, -1);",
                 "  f5 := FloatToString(-0.125, 3);",
                 "  p := Power(2, 10); q := Power(4, -0.5); z := Power(0, 0);",
                 "  ex := Exp(1); l := Ln(Exp(2));", "  try Error('boom') except m := 'OK' end;",
                 "end."}));
}

TEST_F(ScriptEngineTest, RandomBelowTwoIsZeroWithoutDrawing) {
  // Read before the run, so the comparison at the end covers all 300 calls of Random. A single
  // draw that hashed a block would move the counter and fail the test.
  const int64_t blocks = ProcessRandom().BlocksHashed();
  // The loop variable is a global too and is reported with the others; the script sets it to 0 at
  // the end so that the expected value does not depend on what a finished for loop leaves in it.
  EXPECT_EQ((std::vector<std::string>{"a=i:0", "b=i:0", "c=i:0", "i=i:0"}),
            RunScript({"var a, b, c, i: Integer;", "begin",
                       "  for i := 1 to 100 do begin a := a + Random(1); b := b + Random(0);",
                       "    c := c + Random(-5) end; i := 0; end."}));
  EXPECT_EQ(blocks, ProcessRandom().BlocksHashed());
}

// A value outside 0..3 is counted in bad and never used as an index; the others mark seen at r +
// 1, because Pascal strings start at 1. With even draws the chance that some value is missing
// after 400 of them is about 4 * 0.75^400, or 4e-50, so the test does not fail by luck. The
// variables that hold random leftovers are zeroed before the end to make the output fixed.
TEST_F(ScriptEngineTest, RandomStaysInItsRange) {
  // 400 draws below 4 meet every value; the fractions stay in [0, 1).
  EXPECT_EQ((std::vector<std::string>{"seen=s:1111", "bad=i:0", "i=i:0", "r=i:0", "x=d:0"}),
            RunScript({"var seen: String; bad, i, r: Integer; x: Extended;", "begin",
                       "  seen := '0000';", "  for i := 1 to 400 do begin",
                       "    r := Random(4); if (r < 0) or (r > 3) then bad := bad + 1",
                       "    else seen[r + 1] := '1';",
                       "    x := RandomFloat; if (x < 0) or (x >= 1) then bad := bad + 1;",
                       "  end;", "  i := 0; r := 0; x := 0;", "end."}));
}

TEST_F(ScriptEngineTest, ErrorsAreWrappedInTheScriptMessages) {
  struct Case {
    std::vector<std::string> script;
    std::string message;
  };
  // The script that uses System has an empty message because it must run without error, while any
  // unit that is not found is named in upper case. In Power(-8, 1/3) the slash is real division,
  // so a negative base meets a fractional exponent and the operation is invalid. Round(1e30) fails
  // because the result lies outside Int64.
  const Case cases[] = {
      {{"begin", "  x := 1;", "end."},
       "Ошибка компиляции сценария:\r\nLine 2, column 3: Undeclared identifier: 'x'."},
      {{"uses Classes;", "begin end."},
       "Ошибка компиляции сценария:\r\nLine 1, column 6: Unit \"CLASSES\" not found."},
      {{"uses System;", "var r: Real;", "begin r := 1.5 end."}, ""},
      {{"begin", "  Error('Нет решения');", "end."},
       "Ошибка выполнения сценария:\r\nLine 2: Нет решения"},
      {{"var a, b: Integer;", "begin", "  b := 0;", "  a := 1 div b;", "end."},
       "Ошибка выполнения сценария:\r\nLine 4: Division by zero."},
      {{"var x: Extended;", "begin x := Ln(0) end."},
       "Ошибка выполнения сценария:\r\nLine 2: Floating point division by zero."},
      {{"var x: Extended;", "begin x := Ln(-1) end."},
       "Ошибка выполнения сценария:\r\nLine 2: Invalid floating point operation."},
      {{"var x: Extended;", "begin x := Power(0, -1) end."},
       "Ошибка выполнения сценария:\r\nLine 2: Floating point division by zero."},
      {{"var x: Extended;", "begin x := Power(-8, 1/3) end."},
       "Ошибка выполнения сценария:\r\nLine 2: Invalid floating point operation."},
      {{"var x: Extended;", "begin x := Exp(100000) end."},
       "Ошибка выполнения сценария:\r\nLine 2: Floating point overflow."},
      {{"var n: Int64;", "begin n := Round(1e30) end."},
       "Ошибка выполнения сценария:\r\nLine 2: Invalid floating point operation."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, ErrorOfScript(c.script)) << c.script[0];
}

TEST_F(ScriptEngineTest, CharacterZeroIsRejectedBeforeCompiling) {
  // The explicit length 8 is needed: built from the literal alone, the string would end at the
  // zero. The zero sits inside a comment of the script, so it is refused for being in the text at
  // all, and the message carries no compile heading.
  const TStrings script{"begin", std::string("  // a\0b", 8), "end."};
  EXPECT_EQ("Недопустимый символ в тексте сценария.",
            ErrorOf([&] { TkvPascalScriptVM().Compile(script); }));
}

TEST_F(ScriptEngineTest, EndlessLoopEndsAtTheTimeLimit) {
  EXPECT_EQ(5000u, TkvPascalScriptVM::TimeLimit());
  // The limit is static and applies to every engine in the process, so a short one left in place
  // could cut off scripts of later tests. The three errors are therefore collected first and the
  // default is restored before anything is compared.
  TkvPascalScriptVM::SetTimeLimitForTesting(30);
  // Each loop sits on one line, so that the line the limit strikes is known.
  const std::string loop =
      ErrorOfScript({"var i: Integer;", "begin", "  while True do i := 1 - i;", "end."});
  const std::string oneLine = ErrorOfScript({"begin repeat until False end."});
  const std::string counted = ErrorOfScript(
      {"var i, j: Integer;", "begin", "", "", "  for i := 0 to MaxInt do j := i;", "end."});
  TkvPascalScriptVM::SetTimeLimitForTesting(TkvPascalScriptVM::kDefaultTimeLimit);
  EXPECT_EQ(
      "Ошибка выполнения сценария:\r\nLine 3: "
      "Превышено допустимое время выполнения сценария.",
      loop);
  EXPECT_EQ(
      "Ошибка выполнения сценария:\r\nLine 1: "
      "Превышено допустимое время выполнения сценария.",
      oneLine);
  EXPECT_EQ(
      "Ошибка выполнения сценария:\r\nLine 5: "
      "Превышено допустимое время выполнения сценария.",
      counted);
}

// Integer overflow wraps silently. Adding 1 to 2147483647 gives -2147483648, and subtracting 1
// from that leads back. For c the sums run -2147483648, -1, 2147483646, then 4294967293, which
// wraps to -3; the last line adds 4294967296 in total, a full turn, and leaves -3. The Int64 d
// holds 2147483648 without wrapping.
TEST_F(ScriptEngineTest, IntegerArithmeticWrapsAt32Bits) {
  EXPECT_EQ(
      (std::vector<std::string>{"a=i:-2147483648", "b=i:2147483647", "c=i:-3", "d=i:2147483648"}),
      RunScript({"var a, b, c: Integer; d: Int64;", "begin", "  a := 2147483647; a := a + 1;",
                 "  b := a - 1;",
                 "  c := a; c := c + b; c := c + b; c := c + b; c := c + b + b + 2;",
                 "  d := 2147483647; d := d + 1;", "end."}));
}

TEST_F(ScriptEngineTest, RunChecksWhatItIsGiven) {
  const TkvPascalScriptVM vm;
  TkvVarList vars;
  // Run replaces the contents of the list rather than adding to it. The leftover variable must
  // vanish even though the script declares none of its own.
  auto stale = std::make_unique<TkvVar>();
  stale->SetInt64(1);
  vars.Add(std::move(stale));
  vm.Run(*vm.Compile({"begin end."}), vars);
  EXPECT_EQ(0, vars.Count());

  // The constructor accepts arbitrary bytes; they are examined when the script is run, and the
  // error comes without the script heading since no script line was reached.
  const TkvCompiledPascalScript damaged("not bytecode", "nor debug information");
  EXPECT_EQ("Can't load compiled bytecode.", ErrorOf([&] { vm.Run(damaged, vars); }));

  // Run takes the base class TkvCompiledScript, so the compiler cannot stop a caller from passing
  // another engine's script. Such a mix-up ends in an assertion, of which only the beginning is
  // matched.
  class TForeignScript : public TkvCompiledScript {};
  EXPECT_THAT(ErrorOf([&] { vm.Run(TForeignScript(), vars); }), StartsWith("Assertion failure"));
}

}  // namespace
}  // namespace kv::modeltest
