// The standard function table: its host rows against the library, and the argument rules of
// its inline rows as scripts meet them (each with the compiler's whole message).
#include "engines/pascal/StdFunctions.h"

#include <gtest/gtest.h>

#include "ScriptHost.h"
#include "engines/pascal/Parser.h"
#include "engines/pascal/StdLib.h"
#include "persist/Cp1251.h"

namespace kv::pascal::test {
namespace {

// A heading that names another function would bind the wrong implementation at run time.
TEST(PascalStdFunctions, HostRowsDeclareTheirOwnNameAndHaveAnImplementation) {
  int hosts = 0;
  for (const TStdFunctionInfo& row : StdFunctions()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(&row, FindStdFunction(Cp1251::LowerCase(row.name)));
    if (row.call != TStdCall::Host) {
      EXPECT_EQ(nullptr, row.heading);
      EXPECT_EQ(nullptr, FindLibraryFunction(row.name));
      continue;
    }
    ++hosts;
    ASSERT_NE(nullptr, row.heading);
    EXPECT_EQ(row.name, ParseHostDeclaration(row.heading)->name);
    EXPECT_NE(nullptr, FindLibraryFunction(row.name));
  }
  EXPECT_GT(hosts, 0);
  EXPECT_EQ(nullptr, FindStdFunction("NoSuchFunction"));
}

struct TBadCall {
  const char* program;
  const char* message;
};

// One case per argument rule and per check a row's own routine adds.
TEST(PascalStdFunctions, CallsAgainstARowsRulesFailWithTheWholeMessage) {
  static const TBadCall kCases[] = {
      {"var i: Integer; begin i := Inc(i); end.",
       "Line 1, column 28: 'Inc' is a procedure; it has no value."},
      {"var i: Integer; begin Inc; end.", "Line 1, column 23: Not enough actual parameters."},
      {"var i: Integer; begin Inc(i, 1, 2); end.",
       "Line 1, column 33: Too many actual parameters."},
      // VarOrdinal: the type first, then the variable
      {"var r: Double; begin Inc(r); end.", "Line 1, column 26: Ordinal type required."},
      {"begin Inc(3); end.", "Line 1, column 11: Variable required."},
      {"const k = 3; begin Inc(k); end.", "Line 1, column 24: Variable required."},
      // Integer
      {"var i: Integer; r: Double; begin Inc(i, r); end.",
       "Line 1, column 41: Incompatible types: 'Integer' and 'Double'."},
      {"var c: Char; begin c := Chr('a'); end.",
       "Line 1, column 29: Incompatible types: 'Integer' and 'Char'."},
      // Ordinal
      {"var i: Integer; begin i := Ord(2.5); end.", "Line 1, column 32: Ordinal type required."},
      // Numeric
      {"var s: String; begin s := Trunc(s); end.", "Line 1, column 33: Numeric value required."},
      // String
      {"var s: String; begin s := Copy(5, 1, 2); end.",
       "Line 1, column 32: Incompatible types: 'String' and 'Integer'."},
      // VarString: the variable first, then the type
      {"begin Delete('abc', 1, 2); end.", "Line 1, column 14: Variable required."},
      {"var i: Integer; begin Delete(i, 1, 2); end.",
       "Line 1, column 30: String variable required."},
      {"var s: String; i: Integer; begin Insert('a', i, 1); end.",
       "Line 1, column 46: String variable required."},
      // VarStringOrArray
      {"var i: Integer; begin SetLength(i, 2); end.",
       "Line 1, column 33: String or dynamic array variable required."},
      // VarSet, and the element against the set
      {"var i: Integer; begin Include(i, 1); end.", "Line 1, column 31: Set variable required."},
      {"var st: set of Byte; begin Include(st, 'a'); end.",
       "Line 1, column 40: Incompatible types: 'Byte' and 'Char'."},
      // the rows' own checks
      {"var i: Integer; r: Double; begin i := Low(r); end.",
       "Line 1, column 39: Ordinal or array type required."},
      {"var i: Integer; begin i := High(String); end.", "Line 1, column 28: Variable required."},
      {"var i: Integer; begin i := Length(5); end.",
       "Line 1, column 35: String or array required."},
      {"var s: String; begin s := Min(s, 1); end.", "Line 1, column 27: Numeric values required."},
      {"var s: String; begin s := Format('a', 1); end.",
       "Line 1, column 39: An array constructor '[...]' of values is required."},
      {"var s: String; st: set of Byte; begin s := Format('a', [st]); end.",
       "Line 1, column 57: Format cannot take a value of type 'set of Byte'."},
      {"begin Break; end.", "Line 1, column 7: 'Break' outside a loop."},
      // Exit takes a value only in a function; the surplus is counted from the first value
      {"procedure P; begin Exit(1, 2); end;\nbegin end.",
       "Line 1, column 25: Too many actual parameters."},
      {"function F: Integer; begin Exit(1, 2); end;\nbegin end.",
       "Line 1, column 36: Too many actual parameters."},
      {"function F: Integer; begin Exit('a'); end;\nbegin end.",
       "Line 1, column 33: Incompatible types: 'Integer' and 'Char'."},
      // host rows are checked against their heading
      {"var r: Double; begin r := Sqrt('a'); end.",
       "Line 1, column 32: Incompatible types: 'Extended' and 'Char'."},
      {"var s: String; begin s := StringOfChar(65, 3); end.",
       "Line 1, column 40: Incompatible types: 'Char' and 'Integer'."},
  };
  for (const TBadCall& c : kCases) {
    SCOPED_TRACE(c.program);
    TScriptRun run = RunScript(c.program);
    EXPECT_FALSE(run.compiled);
    EXPECT_EQ(c.message, run.compileError);
  }
}

// Names are found in any case, and a script may declare its own routine of a standard name.
TEST(PascalStdFunctions, NamesIgnoreCaseAndScriptsMayShadowThem) {
  TScriptRun run = RunScript(
      "procedure Inc(var x: Integer); begin x := x + 10; end;\n"
      "function Sqrt(x: Integer): Integer; begin Result := -x; end;\n"
      "var i, n, q: Integer;\n"
      "begin i := 1; Inc(i); n := LENGTH('abc') + length('a') + HiGh(Byte); q := Sqrt(4); end.");
  ASSERT_TRUE(run.compiled) << run.compileError;
  ASSERT_TRUE(run.ran) << run.runError;
  EXPECT_EQ((std::vector<std::string>{"i=11", "n=259", "q=-4"}), run.globals);
}

// FloatToStr: the general format with 15 significant digits (the 16th and 17th digits of the
// stored Double never show), fixed while the integer part fits in 15 digits and the value is at
// least 0.0001, the exponent form otherwise.
TEST(PascalStdFunctions, FloatToStrWritesFifteenSignificantDigits) {
  struct TCase {
    const char* expression;
    const char* text;
  };
  static const TCase kCases[] = {
      {"1 / 3", "0.333333333333333"},
      {"2 / 3", "0.666666666666667"},
      {"-1 / 3", "-0.333333333333333"},
      {"0.1 + 0.2", "0.3"},
      {"100 / 3", "33.3333333333333"},
      {"2.5", "2.5"},
      {"0", "0"},
      {"123456789012345.0", "123456789012345"},
      {"999999999999999.0", "999999999999999"},
      {"999999999999999.9", "1E15"},
      {"1E15", "1E15"},
      {"-1.5E20", "-1.5E20"},
      {"0.0001", "0.0001"},
      {"0.00012345", "0.00012345"},
      {"0.00001", "1E-5"},
      {"-2.5E-7", "-2.5E-7"},
      {"1 / 7 * 1E-10", "1.42857142857143E-11"},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.expression);
    TScriptRun run = RunScript(std::string("var s: String; x: Double;\nbegin x := ") +
                               c.expression + "; s := FloatToStr(x); end.");
    ASSERT_TRUE(run.compiled) << run.compileError;
    ASSERT_TRUE(run.ran) << run.runError;
    ASSERT_EQ(2u, run.globals.size());
    EXPECT_EQ(std::string("s='") + c.text + "'", run.globals[0]);
  }
}

}  // namespace
}  // namespace kv::pascal::test
