/*
 * Checks script variables on their own, without an engine: how a value becomes text, how setters
 * and change versions behave, and how variables and their lists are stored. A TkvVar holds one
 * value of kind string, Int64 or Double, and AsText gives the text that goes into a question. A
 * TkvVarList owns its variables and passes their changes on as its own.
 */
#include "model/kvVar.h"

#include <limits>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/kvVarList.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv::modeltest {
namespace {

// Builds a named variable of the real kind, ready to be moved into a list.
std::unique_ptr<TkvVar> Var(const AnsiString& name, double value) {
  auto var = std::make_unique<TkvVar>();
  var->SetName(name);
  var->SetDouble(value);
  return var;
}

// A real's text follows the "0.###" pattern: the integer part in full up to 18 digits, the
// rounding to three decimals on the stored Double's 18 significant digits (so 1,0005, stored as
// 1,000499999..., rounds down, and 0,1245, whose 18 digits are 0,124500000000000000, rounds
// up), no trailing zeros, no "-0", the exponent form from 19 integer digits on.
TEST(ScriptVarTest, AsText) {
  struct Case {
    double value;
    const char* text;
  };
  // Rounding can carry into the integer part, as 999.9996 becomes 1000. A negative value that
  // rounds to zero loses its sign, so -0.0004 gives 0 while -0.0005 still gives -0,001. 1e17 has
  // 18 integer digits and is written in full; 1e18 has 19 and switches to 1E18. Near 1.2e17
  // neighbouring Doubles lie 16 apart, so 123456789012345678 is already stored as ...680 before
  // any formatting.
  const Case reals[] = {
      {2.5, "2,5"},
      {3.0, "3"},
      {1.23456, "1,235"},
      {0.1 + 0.2, "0,3"},
      {-2.0, "-2"},
      {0.0, "0"},
      {0.0005, "0,001"},
      {-0.0004, "0"},
      {-0.0005, "-0,001"},
      {1.0005, "1"},
      {1234567.8915, "1234567,891"},
      {-1234567.8915, "-1234567,891"},
      {0.1245, "0,125"},
      {2.0005, "2,001"},
      {0.9995, "1"},
      {999.9996, "1000"},
      {1.0 / 3, "0,333"},
      {1e15, "1000000000000000"},
      {1e17, "100000000000000000"},
      {123456789012345678.0, "123456789012345680"},
      {1e18, "1E18"},
      {1.5e20, "1,5E20"},
      {-1e20, "-1E20"},
      {1e-10, "0"},
  };
  for (const Case& c : reals) EXPECT_EQ(c.text, Var("x", c.value)->AsText()) << c.value;

  TkvVar var;
  // Integers are printed from the Int64 itself; a detour through Double would lose the last digits
  // of this value.
  var.SetInt64(std::numeric_limits<int64_t>::min());
  EXPECT_EQ("-9223372036854775808", var.AsText());
  var.SetInt64(42);
  EXPECT_EQ("42", var.AsText());
  // Strings come back untouched, including a comma and something that looks like a placeholder.
  var.SetString(Ansi("a,b $(x)"));
  EXPECT_EQ(Ansi("a,b $(x)"), var.AsText());
}

// FloatToString(Value, DecimalDigits) writes the same pattern with its own number of #.
TEST(ScriptVarTest, FormatScriptRealTakesItsDigits) {
  struct Case {
    double value;
    int digits;
    const char* text;
  };
  // A negative digit count works like 0, so 0.05 with -1 gives 0. Asking for more digits than a
  // Double supports does not invent any: a third with 20 digits stops after 18, and 1.00049 with
  // 25 ends earlier still because its trailing zero is dropped. Halves go away from zero, as -2.5
  // to -3 shows.
  const Case cases[] = {
      {3.14159, 2, "3,14"},
      {3.14159, 0, "3"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.125, 2, "0,13"},
      {1.0 / 3, 20, "0,333333333333333315"},
      {1e15, 2, "1000000000000000"},
      {0.05, -1, "0"},
      {1.0005, 3, "1"},
      {1.00049, 25, "1,0004900000000001"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, FormatScriptReal(c.value, c.digits)) << c.value << " " << c.digits;
}

// Setting one kind resets the others to zero or empty, so no old value stays behind the current
// one. Code that reads StringValue or Int64Value without looking at VarType therefore gets an
// empty value, not a stale one.
TEST(ScriptVarTest, EachSetterKeepsOnlyItsValue) {
  TkvVar var;
  var.SetDouble(1.5);
  var.SetString("s");
  EXPECT_EQ(TkvVar::kString, var.VarType());
  EXPECT_EQ(0.0, var.DoubleValue());
  var.SetInt64(7);
  EXPECT_EQ(TkvVar::kInt64, var.VarType());
  EXPECT_EQ("", var.StringValue());
  var.SetDouble(0.25);
  EXPECT_EQ(0, var.Int64Value());
  EXPECT_EQ(0.25, var.DoubleValue());

  const uint64_t version = var.Version();
  // The name is already empty. Unlike the value setters, SetName reports a change only when the
  // name really differs.
  var.SetName("");
  EXPECT_EQ(version, var.Version());
  var.SetDouble(0.25);  // every value setter is a change
  EXPECT_GT(var.Version(), version);
}

TEST(ScriptVarTest, RecordsRoundTrip) {
  TkvVarList list;
  auto text = std::make_unique<TkvVar>();
  text->SetName(Ansi("Имя"));
  text->SetString(Ansi("значение"));
  auto number = std::make_unique<TkvVar>();
  number->SetName("n");
  number->SetInt64(-5);
  list.Add(std::move(text));
  list.Add(std::move(number));
  list.Add(Var("x", -0.1));

  TkvVarList copy;
  LoadRecord(RecordOf(list), copy);
  ASSERT_EQ(3, copy.Count());
  EXPECT_TRUE(ObjectsEqual(list, copy));
  EXPECT_EQ(Ansi("Имя"), copy.Items(0).Name());
  EXPECT_EQ(Ansi("значение"), copy.Items(0).StringValue());
  EXPECT_EQ(-5, copy.Items(1).Int64Value());
  // Compared exactly although -0.1 has no finite binary form, so the record must keep the Double
  // bit for bit and not a rounded text.
  EXPECT_EQ(-0.1, copy.Items(2).DoubleValue());
  EXPECT_TRUE(ObjectsEqual(copy.Items(2), *copy.Items(2).Clone()));

  // Reading replaces what the list held.
  LoadRecord(RecordOf(TkvVarList()), copy);
  EXPECT_EQ(0, copy.Count());
}

TEST(ScriptVarTest, BadRecordsFail) {
  TkvVar var;
  EXPECT_EQ("Unknown variable type 3.", ErrorOf([&] {
              LoadRecord(BuildRecord("kvVar",
                                     [](TBagWriter& w) {
                                       w.WriteFormat(1);
                                       w.WriteString("x", "Name");
                                       // Valid kinds are 0 to 2, so 3 is the first one beyond
                                       // them. The record ends right here, which means the kind
                                       // has to be refused before any value is read.
                                       w.WriteByte(3, "VarType");
                                     }),
                         var);
            }));
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] {
              LoadRecord(BuildRecord("kvVar", [](TBagWriter& w) { w.WriteFormat(2); }), var);
            }));
  TkvVarList list;
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] {
              LoadRecord(BuildRecord("kvVarList", [](TBagWriter& w) { w.WriteFormat(2); }), list);
            }));
}

// An index outside the list is an error that names the index and the count, for negative values
// too. Clearing an empty list is no change and leaves the version alone, whereas clearing a filled
// one raises it.
TEST(ScriptVarTest, ListIndexAndChanges) {
  TkvVarList list;
  EXPECT_EQ("Bad variable index 0 (count = 0).", ErrorOf([&] { list.Items(0); }));
  uint64_t version = list.Version();
  list.Clear();
  EXPECT_EQ(version, list.Version());
  list.Add(Var("a", 1));
  EXPECT_GT(list.Version(), version);
  EXPECT_EQ("Bad variable index -1 (count = 1).", ErrorOf([&] { list.Items(-1); }));
  version = list.Version();
  list.Items(0).SetDouble(2);  // a variable's change reaches the list
  EXPECT_GT(list.Version(), version);
  version = list.Version();
  list.Clear();
  EXPECT_GT(list.Version(), version);
  EXPECT_EQ(0, list.Count());
}

}  // namespace
}  // namespace kv::modeltest
