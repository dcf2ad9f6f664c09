/*
 * Applies script modifiers to questions and checks both the text that results and the alterant
 * left behind. Apply compiles the script when needed, runs it, replaces the $(name) placeholders
 * in the question and appends a TkvaltVars with the variables used. That alterant can later be
 * stored, loaded and applied to a fresh question to rebuild the same variant without the script.
 * The modifier keeps its compiled script between calls and drops it when the script is set or
 * loaded.
 */
#include "model/kvmodScript.h"

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/AlterantList.h"
#include "model/ScriptEngineClasses.h"
#include "model/kvPascalScriptVM.h"
#include "model/kvVar.h"
#include "model/kvVarList.h"
#include "model/kvaltVars.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"
#include "persist/SecureRandom.h"

namespace kv::modeltest {
namespace {

// k in 2..5, a in 1..7, b = k * a.
const TStrings kDrawScript = {
    "var k, a, b: Integer;", "begin",         "  k := Random(4) + 2;",
    "  a := Random(7) + 1;", "  b := k * a;", "end.",
};

// Holds the builders shared by the tests. Texts are given in UTF-8 and converted on the way in,
// and Substituted converts back, so expectations can be written as plain literals.
class ScriptModifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureClassesRegistered();
    // SetUp runs before each test but the registry belongs to the whole process, so the engine is
    // registered only if its name is not there yet.
    if (Registry().IndexOf("kvPascalScriptVM") < 0) RegisterScriptEngineClasses();
  }

  static std::unique_ptr<TSimpleQuestion> Question(std::string_view utf8) {
    auto question = std::make_unique<TSimpleQuestion>();
    question->Question().SetPlainText(Ansi(utf8));
    return question;
  }
  // A modifier with the lines, given in UTF-8.
  static std::unique_ptr<TkvmodScript> Script(const TStrings& lines) {
    auto modifier = std::make_unique<TkvmodScript>();
    TStrings script;
    for (const std::string& line : lines) script.push_back(Ansi(line));
    modifier->SetScript(script);
    return modifier;
  }
  // "name=text" of every variable of the alterant, which must be the only one of the list.
  static std::vector<std::string> Substituted(const TkvAlterantList& alterants) {
    // The check does not abort, because the fatal ASSERT macros cannot be used in a function that
    // returns a value. The early return below keeps Items(0) from being reached when the count is
    // wrong; the caller then sees an empty list.
    EXPECT_EQ(1, alterants.Count());
    std::vector<std::string> vars;
    if (alterants.Count() != 1) return vars;
    // A cast to a reference throws std::bad_cast if the alterant is of another class, so a wrong
    // type ends the test instead of being read as variables.
    const TkvVarList& list = dynamic_cast<const TkvaltVars&>(alterants.Items(0)).VarList();
    for (int i = 0; i < list.Count(); ++i)
      vars.push_back(Cp1251::ToUtf8(list.Items(i).Name() + "=" + list.Items(i).AsText()));
    return vars;
  }
};

// A script without variables leaves nothing to substitute, so no empty alterant is recorded and
// the placeholder stays in the text.
TEST_F(ScriptModifierTest, DefaultScriptAddsNoAlterant) {
  TkvmodScript modifier;
  EXPECT_EQ((TStrings{"begin", "", "end."}), modifier.Script());
  auto question = Question("$(x)");
  TkvAlterantList alterants;
  modifier.Apply(*question, alterants);
  EXPECT_EQ(0, alterants.Count());
  EXPECT_EQ("$(x)", question->GetText());
}

// The script declares k, a and b, but the question never mentions b, so only k and a reach the
// alterant, in the order of declaration. Placeholder names ignore case: $(K) takes the value of k.
TEST_F(ScriptModifierTest, SubstitutesOnlyTheVariablesTheQuestionUses) {
  auto modifier = Script(kDrawScript);
  auto question = Question("y = sin $(K)(x - $(a)), $(k); $(c)");
  TkvAlterantList alterants;
  modifier->Apply(*question, alterants);

  const std::vector<std::string> vars = Substituted(alterants);
  // These checks have to be fatal, since the following lines index vars and cut off the two
  // characters of the prefix.
  ASSERT_EQ(2u, vars.size());
  ASSERT_EQ("k=", vars[0].substr(0, 2));
  ASSERT_EQ("a=", vars[1].substr(0, 2));
  const std::string k = vars[0].substr(2);
  const std::string a = vars[1].substr(2);
  // Comparing as strings is enough here because both ranges hold one-digit numbers; with a range
  // reaching 10 the order would be wrong, "10" being less than "2".
  EXPECT_GE(k, "2");
  EXPECT_LE(k, "5");
  EXPECT_GE(a, "1");
  EXPECT_LE(a, "7");
  // Both spellings of k are replaced; an undeclared name stays as it is.
  const std::string expected = "y = sin " + k + "(x - " + a + "), " + k + "; $(c)";
  EXPECT_EQ(Ansi(expected), question->GetText());

  // The variant is rebuilt from the alterant alone, also after it has been stored, and without
  // drawing again.
  TkvAlterantList stored;
  // Passing through a record shows that the alterant carries the drawn values itself. Neither the
  // modifier nor its script takes part from here on.
  LoadRecord(RecordOf(alterants), stored);
  const int64_t blocks = ProcessRandom().BlocksHashed();
  auto fresh = Question("y = sin $(K)(x - $(a)), $(k); $(c)");
  stored.ApplyAll(*fresh);
  EXPECT_EQ(Ansi(expected), fresh->GetText());
  EXPECT_EQ(blocks, ProcessRandom().BlocksHashed());
}

// Watches the cached compiled script through its address. The first Apply creates it and the
// second must reuse the same object, while each Apply still appends an alterant of its own, hence
// the count of 2.
TEST_F(ScriptModifierTest, CompilesOnceAndAgainOnlyAfterAChangeOrARead) {
  auto modifier = Script({"var n: Integer;", "begin n := 5 end."});
  TkvAlterantList alterants;
  modifier->Apply(*Question("$(n)"), alterants);
  const TkvCompiledScript* compiled = modifier->CompiledScript();
  ASSERT_NE(nullptr, compiled);
  modifier->Apply(*Question("$(n)"), alterants);
  EXPECT_EQ(compiled, modifier->CompiledScript());
  EXPECT_EQ(2, alterants.Count());

  // The record holds the very script the modifier already has, yet reading it drops the compiled
  // form: loading does not compare the old text with the new.
  LoadRecord(RecordOf(*modifier), *modifier);
  EXPECT_EQ(nullptr, modifier->CompiledScript());

  // A question without placeholders still makes the modifier compile, which gives SetScript
  // something to discard in the next step.
  modifier->Apply(*Question(""), alterants);
  ASSERT_NE(nullptr, modifier->CompiledScript());
  modifier->SetScript({"var n: Integer;", "begin n := 6 end."});
  EXPECT_EQ(nullptr, modifier->CompiledScript());
  auto question = Question("$(n)");
  // The result 6 proves that the new text was compiled; a leftover compiled script would have put
  // 5 here.
  modifier->Apply(*question, alterants);
  EXPECT_EQ("6", question->GetText());
}

// Covers both points of failure. After a compile error no compiled script is kept, so the next
// Apply compiles again and reports the same message. At run time x has already received its value
// when Error is raised, but the values are used only after a complete run, so neither the
// alterants nor the question change.
TEST_F(ScriptModifierTest, AFailedScriptKeepsNothingAndAddsNothing) {
  auto modifier = Script({"begin", "  x := 1;", "end."});
  TkvAlterantList alterants;
  auto question = Question("$(x)");
  const std::string compileError =
      "Ошибка компиляции сценария:\r\nLine 2, column 3: Undeclared identifier: 'x'.";
  EXPECT_EQ(compileError, ErrorOf([&] { modifier->Apply(*question, alterants); }));
  EXPECT_EQ(nullptr, modifier->CompiledScript());
  EXPECT_EQ(compileError, ErrorOf([&] { modifier->Apply(*question, alterants); }));

  modifier = Script({"var x: Integer;", "begin", "  x := 1;", "  Error('Стоп');", "end."});
  EXPECT_EQ("Ошибка выполнения сценария:\r\nLine 4: Стоп",
            ErrorOf([&] { modifier->Apply(*question, alterants); }));
  EXPECT_EQ(0, alterants.Count());
  EXPECT_EQ("$(x)", question->GetText());
}

// Substitution goes through the variables in order, one pass each. From "$(first) $(second)" the
// first pass makes "[$(second)] $(second)", the second "[$(first)] $(first)". The pass for first
// is over by then, so its placeholder remains. Swapping the declarations would change the result,
// and ApplyAll must keep the same order to rebuild the same text.
TEST_F(ScriptModifierTest, ValuesAreSubstitutedOneAfterTheOther) {
  // A value holding a later placeholder is replaced again; an earlier one is not.
  auto modifier = Script(
      {"var first, second: String;", "begin first := '[$(second)]'; second := '$(first)' end."});
  auto question = Question("$(first) $(second)");
  TkvAlterantList alterants;
  modifier->Apply(*question, alterants);
  EXPECT_EQ("[$(first)] $(first)", question->GetText());
  auto fresh = Question("$(first) $(second)");
  alterants.ApplyAll(*fresh);
  EXPECT_EQ("[$(first)] $(first)", fresh->GetText());
}

TEST_F(ScriptModifierTest, RecordsRoundTrip) {
  auto modifier = Script({"var s: String;", "begin s := 'Ё' end."});
  TkvmodScript copy;
  LoadRecord(RecordOf(*modifier), copy);
  EXPECT_EQ(modifier->Script(), copy.Script());

  // Format 1 carries one more boolean, which is skipped.
  LoadRecord(BuildRecord("kvmodScript",
                         [](TBagWriter& w) {
                           // The record opens with two format numbers. The tests leave the first
                           // at 1 and vary the second, which decides how the script fields are
                           // read: 1 is the older layout and 3 is refused.
                           w.WriteFormat(1);
                           w.WriteFormat(1);
                           w.WriteStrings({"begin", "end."}, "Script");
                           w.WriteBoolean(true, "Unused");
                         }),
             copy);
  // The copy held another script before, so this also shows that reading replaces the lines
  // instead of appending them.
  EXPECT_EQ((TStrings{"begin", "end."}), copy.Script());
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] {
              LoadRecord(BuildRecord("kvmodScript",
                                     [](TBagWriter& w) {
                                       w.WriteFormat(1);
                                       w.WriteFormat(3);
                                     }),
                         copy);
            }));

  TkvaltVars alterant;
  auto var = std::make_unique<TkvVar>();
  var->SetName("x");
  var->SetDouble(2.5);
  alterant.VarList().Add(std::move(var));
  // Created by its registered name and held through the base class, as a list does when it reads
  // alterants of mixed classes. Loading into that object must restore the variable list
  // completely.
  const std::unique_ptr<TkvAlterant> created = CreateRegistered<TkvAlterant>("kvaltVars");
  LoadRecord(RecordOf(alterant), *created);
  EXPECT_TRUE(ObjectsEqual(alterant, *created));
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] {
              LoadRecord(BuildRecord("kvaltVars",
                                     [](TBagWriter& w) {
                                       w.WriteFormat(1);
                                       w.WriteFormat(2);
                                     }),
                         *created);
            }));
}

// A change has to climb from the variable to its list and from there to the alterant. Versions are
// compared with "greater" and not by an exact step, so the number of notifications per change is
// left open.
TEST_F(ScriptModifierTest, AlterantHearsItsVariables) {
  TkvaltVars alterant;
  uint64_t version = alterant.Version();
  auto var = std::make_unique<TkvVar>();
  alterant.VarList().Add(std::move(var));
  EXPECT_GT(alterant.Version(), version);
  version = alterant.Version();
  alterant.VarList().Items(0).SetInt64(3);
  EXPECT_GT(alterant.Version(), version);
}

TEST_F(ScriptModifierTest, EngineGroupRegistersThePascalEngine) {
  // A local registry makes the count exact whatever SetUp or other tests have put into the
  // process-wide one. The lookup in capitals shows that class names are found regardless of case.
  TClassRegistry registry;
  RegisterScriptEngineClasses(registry);
  ASSERT_EQ(1, registry.Count());
  EXPECT_EQ("kvPascalScriptVM", registry.Descriptors(0).Name());
  EXPECT_EQ(&ClassOf<TkvPascalScriptVM>(), &registry.GetClass("KVPASCALSCRIPTVM"));
}

}  // namespace
}  // namespace kv::modeltest
