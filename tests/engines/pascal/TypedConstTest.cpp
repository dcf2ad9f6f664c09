// Record typed constants that the compiler must refuse, each with its whole message.
#include <gtest/gtest.h>

#include "ScriptHost.h"

namespace kv::pascal::test {
namespace {

struct TBadConst {
  // A single-line constant section without a line break, so a column in the message counts from
  // the start of this string.
  const char* declaration;
  const char* message;
};

TEST(PascalTypedConst, RefusesRecordConstantsThatDoNotFitTheirType) {
  // In the first case the parenthesis sits at column 19 and the unknown field Z at 26, where the
  // error is placed. A second X is a known field, so it fails on order instead.
  static const TBadConst kCases[] = {
      {"const P: TPoint = (X: 1; Z: 2);", "Line 2, column 26: Undeclared identifier: 'Z'."},
      {"const P: TPoint = (X: 1; X: 2);",
       "Line 2, column 26: Field 'X' is out of order or given twice."},
      {"const P: TPoint = (1, 2);",
       "Line 2, column 19: Array type required for '(...)' constants."},
      {"const P: array[1..2] of Integer = (X: 1; Y: 2);",
       "Line 2, column 35: Record type required for '(Field: Value)' constants."},
      {"const P: TPoint = (X: 'a');",
       "Line 2, column 23: Incompatible types: 'Integer' and 'Char'."},
      {"const P: TPoint = (X: 1 Y: 2);",
       "Line 2, column 25: ')' expected (to close '(' at line 2)"},
  };
  for (const TBadConst& c : kCases) {
    SCOPED_TRACE(c.declaration);
    TScriptRun run = RunScript(std::string("type TPoint = record X, Y: Integer; end;\n") +
                               c.declaration + "\nbegin\nend.");
    EXPECT_FALSE(run.compiled);
    EXPECT_EQ(c.message, run.compileError);
  }
}

}  // namespace
}  // namespace kv::pascal::test
