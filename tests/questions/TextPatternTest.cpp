// The basic and the composite answer patterns: how answers fit them, their setters, records and
// the nesting guard.
#include "questions/BasicTextPattern.h"
#include "questions/CompositeTextPattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ChoiceFixtures.h"
#include "TextInputFixtures.h"
#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"
#include "persist/StreamIO.h"
#include "questions/RegExpTextPattern.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TCountingListener;
using textinputtest::Ansi;
using textinputtest::kTooDeep;
using textinputtest::RunOnProgramSizedStack;

// Comparison settings of a case; kDefaults is what SetDefaults gives.
enum : unsigned {
  kNumbers = 1,
  kWildcards = 2,
  kSpaces = 4,
  kCase = 8,
  // 1 | 2 | 4 = 7. Case sensitivity stays out because SetDefaults leaves that flag as it was. A
  // case in the table switches one setting off with & ~ and adds kCase with |.
  kDefaults = kNumbers | kWildcards | kSpaces,
};

// Sets every property itself instead of calling SetDefaults, so a case depends on nothing but its
// own arguments. The setters throw on a bad quality or precision, so both must be valid here.
std::unique_ptr<TBasicTextPattern> Basic(const AnsiString& text, unsigned settings,
                                         const char* precision = "0", float quality = 1.0f) {
  auto pattern = std::make_unique<TBasicTextPattern>();
  pattern->SetCriterionText(text);
  pattern->SetQuality(quality);
  pattern->SetIsNumberAware((settings & kNumbers) != 0);
  pattern->SetAreWildcardsSupported((settings & kWildcards) != 0);
  pattern->SetAreSpacesConsidered((settings & kSpaces) != 0);
  pattern->SetIsCaseSensitive((settings & kCase) != 0);
  pattern->SetPrecision(precision);
  return pattern;
}

// The precision is text because SetPrecision takes it as the author typed it, with a comma or a
// point.
struct TBasicCase {
  const char* pattern;  // UTF-8
  unsigned settings;
  const char* precision;
  const char* answer;  // UTF-8
  bool fits;
};

// The precision is an inclusive bound: for 3,5 and 0.1 the answer 3,6 is exactly 0.1 away and
// fits, while 3.61 is 0.11 away and does not. Comma and point are equal as separators, but a
// number needs digits on both sides of one, so "5." and ",5" are compared as text. With spaces
// ignored they are removed before numbers are recognised, which is how "1 000" equals "1000,0".
const TBasicCase kBasicCases[] = {
    // Numbers by value, within the precision; a word that is not a number is text.
    {"3,5", kDefaults, "0.1", "3.45", true},
    {"3,5", kDefaults, "0.1", "3,6", true},
    {"3,5", kDefaults, "0.1", "+3.5", true},
    {"3,5", kDefaults, "0.1", "3.61", false},
    {"3,5", kDefaults, "0.1", "3.5x", false},
    {"-0", kDefaults, "0", "0,0", true},
    {"000", kDefaults, "0", "0", true},
    {"1.50", kDefaults, "0", "1,5", true},
    {"1.50", kDefaults, "0", "1,51", false},
    {"5", kDefaults, "0", "5.", false},
    {"0.5", kDefaults, "0", ",5", false},
    {"1.50", kDefaults & ~kNumbers, "0", "1,5", false},
    {"1.50", kDefaults & ~kNumbers, "0", "1.50", true},
    {"x = 3,5", kDefaults, "0", "X = 3.50", true},
    // Spaces: word by word, or removed altogether. Only code 32 is a space.
    {"7x+5", kDefaults & ~kSpaces, "0", "7 x + 5", true},
    {"7x+5", kDefaults, "0", "7 x + 5", false},
    {"1 000", kDefaults & ~kSpaces, "0", "1000", true},
    {"1 000", kDefaults & ~kSpaces, "0", "1000,0", true},
    {"1 000", kDefaults, "0", "1000", false},
    {"Лев  Толстой", kDefaults, "0", "  лев толстой ", true},
    {"Лев Толстой", kDefaults, "0", "Лев\tТолстой", false},
    {"Лев\tТолстой", kDefaults & ~kSpaces, "0", "Лев Толстой", false},
    // Letter case, Cyrillic included.
    {"Пеано", kDefaults, "0", "пеано", true},
    {"Пеано", kDefaults | kCase, "0", "пеано", false},
    {"Пеано", kDefaults | kCase, "0", "Пеано", true},
    {"ёж", kDefaults, "0", "ЁЖ", true},
    // Wildcards, as the label filters read them.
    {"К*А", kDefaults, "0", "кошка", true},
    {"К*А", kDefaults | kCase, "0", "кошка", false},
    {"К*А", kDefaults & ~kWildcards, "0", "кошка", false},
    {"К*А", kDefaults & ~kWildcards, "0", "к*а", true},
    {"*?a", kDefaults, "0", "ba", true},
    {"*?a", kDefaults, "0", "aba", true},
    {"*?a", kDefaults, "0", "aaa", false},
    {"Лагранж?", kDefaults, "0", "Лагранжа", true},
    {"Лагранж?", kDefaults, "0", "Лагранж", false},
    // Empty texts.
    {"*", kDefaults & ~kSpaces, "0", "", true},
    {"*", kDefaults, "0", "", false},  // no words against one
    {"", kDefaults, "0", "", true},
    {"", kDefaults, "0", "а", false},
};

TEST(TextPatternTest, BasicPatternMatching) {
  for (const TBasicCase& c : kBasicCases) {
    SCOPED_TRACE(fmt::format("«{}» settings {} precision {} answer «{}»", c.pattern, c.settings,
                             c.precision, c.answer));
    // A quality other than 1 shows that a fit returns the pattern's own quality. 0.75 is exact in
    // binary, so comparing with == holds.
    const auto pattern = Basic(Ansi(c.pattern), c.settings, c.precision, 0.75f);
    EXPECT_EQ(c.fits ? 0.75f : 0.0f, pattern->Match(Ansi(c.answer)));
  }
}

TEST(TextPatternTest, ACodeZeroNeverFits) {
  // The length has to be given: built from the bare literal, the string would end before the code
  // 0 and hold just "a".
  const AnsiString withZero("a\0b", 3);
  // All elements of the braced list must have one type. The two expressions with & and u are
  // unsigned already, and kDefaults alone would be of the enum type, hence the conversion.
  for (const unsigned settings : {unsigned{kDefaults}, kDefaults & ~kWildcards, 0u}) {
    SCOPED_TRACE(settings);
    // Even identical texts do not fit when they hold a code 0.
    EXPECT_EQ(0.0f, Basic(withZero, settings)->Match(withZero));
    EXPECT_EQ(0.0f, Basic("a*", settings)->Match(withZero));
    // Here only the pattern holds the code 0; cutting its text there would leave "a" and wrongly
    // fit.
    EXPECT_EQ(0.0f, Basic(AnsiString("a\0", 2), settings)->Match("a"));
  }
}

TEST(TextPatternTest, BasicSettersCheckAndReportChangesOnce) {
  TBasicTextPattern pattern;
  TCountingListener listener;
  // Attached before the rejected calls, so that the count of 0 below also proves that a refused
  // value notifies nobody.
  pattern.AddListener(listener);

  // Quality must lie between 0 and 1. NaN compares false with everything, so a check that merely
  // refuses values below 0 or above 1 would let it in.
  const struct {
    float value;
    const char* message;
  } badQualities[] = {
      {1.5f, "BasicTextPattern.SetQuality: Invalid argument: \"1.5\"."},
      {-0.25f, "BasicTextPattern.SetQuality: Invalid argument: \"-0.25\"."},
      {std::numeric_limits<float>::quiet_NaN(),
       "BasicTextPattern.SetQuality: Invalid argument: \"nan\"."},
  };
  for (const auto& c : badQualities)
    EXPECT_EQ(c.message, ErrorOf([&] { pattern.SetQuality(c.value); }));
  // A precision is a plain decimal number that is not negative: no empty text, no missing leading
  // digit, no second separator and no exponent.
  for (const char* precision : {"-0,1", "0.1.2", "", ",5", "1e-3"})
    EXPECT_EQ(fmt::format("BasicTextPattern.SetPrecision: Invalid argument: \"{}\".", precision),
              ErrorOf([&] { pattern.SetPrecision(precision); }));
  // The setter is given 1251 text, but the message comes back in UTF-8.
  EXPECT_EQ("BasicTextPattern.SetPrecision: Invalid argument: \"пять\".",
            ErrorOf([&] { pattern.SetPrecision(Ansi("пять")); }));
  EXPECT_EQ(0, listener.count);
  EXPECT_EQ(0.0f, pattern.Quality());
  EXPECT_EQ("0", pattern.Precision());

  // These are the values a new pattern already has, so setting them again is not a change.
  pattern.SetQuality(0.0f);
  pattern.SetPrecision("0");
  pattern.SetCriterionText("");
  pattern.SetIsCaseSensitive(false);
  EXPECT_EQ(0, listener.count);
  pattern.SetQuality(1.0f);
  pattern.SetPrecision("-0");  // minus zero is not negative
  pattern.SetCriterionText("x");
  pattern.SetAreSpacesConsidered(true);
  // Quality, precision, text and the spaces flag count once each. Precision is compared as text
  // for this purpose: "-0" equals "0" by value but still replaces it.
  EXPECT_EQ(4, listener.count);
}

TEST(TextPatternTest, DefaultSettings) {
  TBasicTextPattern pattern;
  pattern.SetCriterionText(Ansi("Ответ"));
  pattern.SetIsCaseSensitive(true);
  pattern.SetPrecision("0,5");
  EXPECT_FALSE(pattern.HasDefaultSettings());
  // Four things are set: the quality becomes 1, and numbers, wildcards and spaces are switched on.
  pattern.SetDefaults();
  // The text, the case flag and the precision are the author's.
  EXPECT_EQ(Ansi("Ответ"), pattern.CriterionText());
  EXPECT_EQ(1.0f, pattern.Quality());
  EXPECT_TRUE(pattern.IsNumberAware());
  EXPECT_TRUE(pattern.AreWildcardsSupported());
  EXPECT_TRUE(pattern.AreSpacesConsidered());
  EXPECT_TRUE(pattern.IsCaseSensitive());
  EXPECT_EQ("0,5", pattern.Precision());
  // Two settings still differ from the defaults, the case flag and the precision, and they are put
  // back one at a time below to show that each alone is enough for a no.
  EXPECT_FALSE(pattern.HasDefaultSettings());
  pattern.SetIsCaseSensitive(false);
  EXPECT_FALSE(pattern.HasDefaultSettings());  // the precision
  pattern.SetPrecision("0");
  EXPECT_TRUE(pattern.HasDefaultSettings());
  pattern.SetAreWildcardsSupported(false);
  EXPECT_FALSE(pattern.HasDefaultSettings());
}

// Writes the fields in the order the pattern saves them. The first format number belongs to the
// base class level and the second, the varying one, to the basic pattern itself. The flags are
// fixed and alternate between true and false, so two neighbours swapped by a reader would be
// noticed.
void WriteBasicLevel(TBagWriter& writer, uint16_t format, const AnsiString& text, float quality,
                     const char* precision) {
  writer.WriteFormat(1);
  writer.WriteFormat(format);
  writer.WriteString(text, "CriterionText");
  writer.WriteSingle(quality, "Quality");
  writer.WriteBoolean(true, "IsCaseSensitive");
  writer.WriteBoolean(false, "IsNumberAware");
  writer.WriteBoolean(true, "AreWildcardsSupported");
  writer.WriteBoolean(false, "AreSpacesConsidered");
  // Precision came with format 2; for formats 0 and 1 the argument is ignored.
  if (format >= 2) writer.WriteString(precision, "Precision");
}

TEST(TextPatternTest, BasicRecordLayoutRoundTripAndOldFormats) {
  // Wildcards and case on, numbers and spaces off: the same flags that WriteBasicLevel writes.
  const auto pattern = Basic(Ansi("Ответ*"), kWildcards | kCase, "0,05", 0.5f);
  const std::string record = RecordOf(*pattern);
  EXPECT_EQ(BuildRecord("BasicTextPattern",
                        [](TBagWriter& writer) {
                          WriteBasicLevel(writer, 2, Ansi("Ответ*"), 0.5f, "0,05");
                        }),
            record);
  TBasicTextPattern loaded;
  LoadRecord(record, loaded);
  EXPECT_EQ(record, RecordOf(loaded));

  // Formats 0 and 1 have no precision: the pattern read gets "0", whatever it had.
  for (const uint16_t format : {0, 1}) {
    SCOPED_TRACE(format);
    TBasicTextPattern old;
    old.SetPrecision("7");
    LoadRecord(BuildRecord("BasicTextPattern",
                           [&](TBagWriter& writer) {
                             WriteBasicLevel(writer, format, Ansi("Ответ*"), 0.5f, "");
                           }),
               old);
    EXPECT_EQ("0", old.Precision());
    EXPECT_EQ(Ansi("Ответ*"), old.CriterionText());
    EXPECT_EQ(0.5f, old.Quality());
    EXPECT_TRUE(old.IsCaseSensitive());
    EXPECT_TRUE(old.AreWildcardsSupported());
    EXPECT_FALSE(old.IsNumberAware());
    EXPECT_FALSE(old.AreSpacesConsidered());
  }
}

// Loading applies the same checks as the setters, so a record with an invalid value fails with the
// setter's own message. In the last case the fields are all valid and only the format number 3 is
// refused.
TEST(TextPatternTest, BasicRecordsAreReadThroughTheSetters) {
  const struct {
    uint16_t format;
    float quality;
    const char* precision;
    const char* message;
  } cases[] = {
      {2, 2.0f, "0", "BasicTextPattern.SetQuality: Invalid argument: \"2\"."},
      {2, 1.0f, "-1", "BasicTextPattern.SetPrecision: Invalid argument: \"-1\"."},
      {3, 1.0f, "0", kUnknownFormat},
  };
  for (const auto& c : cases) {
    const std::string record = BuildRecord("BasicTextPattern", [&](TBagWriter& writer) {
      WriteBasicLevel(writer, c.format, "a", c.quality, c.precision);
    });
    TBasicTextPattern target;
    EXPECT_EQ(c.message, ErrorOf([&] { LoadRecord(record, target); }));
  }
  // Here the base class level has the unknown format. The record ends there, so the error must
  // come before the pattern's own level is read.
  const std::string newerBase =
      BuildRecord("BasicTextPattern", [](TBagWriter& writer) { writer.WriteFormat(2); });
  TBasicTextPattern target;
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newerBase, target); }));
}

// ---- Composite

std::unique_ptr<TCompositeTextPattern> Lagrange() {
  // Order matters to Match, so the tests rely on the pattern worth 1 being at index 0 and the one
  // worth 0.5 at index 1.
  auto composite = std::make_unique<TCompositeTextPattern>();
  composite->Add(Basic(Ansi("Лагранж*"), kDefaults, "0", 1.0f));
  composite->Add(Basic(Ansi("Коши"), kDefaults, "0", 0.5f));
  return composite;
}

TEST(TextPatternTest, CompositeTakesTheFirstFittingPattern) {
  const auto composite = Lagrange();
  const struct {
    const char* answer;
    float quality;
  } cases[] = {{"Лагранжа", 1.0f}, {"коши", 0.5f}, {"Ньютон", 0.0f}};
  for (const auto& c : cases) EXPECT_EQ(c.quality, composite->Match(Ansi(c.answer))) << c.answer;

  // The first fit decides even when a later pattern would give more.
  composite->Add(Basic(Ansi("Коши"), kDefaults, "0", 1.0f));
  // Indices 1 and 2 both fit this answer; index 1 comes first and gives 0.5, and the 1.0 at index
  // 2 is not considered.
  EXPECT_EQ(0.5f, composite->Match(Ansi("Коши")));
  // Nested composites and other kinds take part in order.
  auto regexp = std::make_unique<TRegExpTextPattern>();
  regexp->SetRegExp(Ansi("нь[ю]тон"));
  // A regexp pattern starts with quality 0, so without this line a fit would give 0 and look like
  // no fit.
  regexp->SetQuality(0.25f);
  auto nested = std::make_unique<TCompositeTextPattern>();
  nested->Add(std::move(regexp));
  composite->Add(std::move(nested));
  // None of the patterns at indices 0 to 2 fits, so the nested composite at index 3 is asked and
  // passes on the quality of its own child.
  EXPECT_EQ(0.25f, composite->Match(Ansi("Ньютон")));

  EXPECT_EQ(0.0f, TCompositeTextPattern().Match(""));
}

TEST(TextPatternTest, CompositeChildrenTextAndReplacements) {
  const auto composite = Lagrange();
  // A composite answers with the text of its first child, or with an empty text when it has none.
  EXPECT_EQ(Ansi("Лагранж*"), composite->GetCriterionText());
  EXPECT_EQ(Ansi("Коши"), composite->Get(1).GetCriterionText());
  EXPECT_EQ("Bad child pattern index 2 (count = 2).", ErrorOf([&] { composite->Get(2); }));
  EXPECT_EQ("Bad child pattern index -1 (count = 2).", ErrorOf([&] { composite->Get(-1); }));
  EXPECT_EQ("", TCompositeTextPattern().GetCriterionText());

  auto nested = std::make_unique<TCompositeTextPattern>();
  auto regexp = std::make_unique<TRegExpTextPattern>();
  regexp->SetRegExp(Ansi("(коши|КОШИ)"));
  nested->Add(std::move(regexp));
  composite->Add(std::move(nested));
  // One replacement in the basic pattern and two in the regexp inside the nested composite. Case
  // is ignored for Cyrillic as well, and the replacement goes in exactly as given, so both
  // alternatives become "Абель".
  EXPECT_EQ(3, composite->ReplaceText(Ansi("коши"), Ansi("Абель")));
  EXPECT_EQ(Ansi("Абель"), composite->Get(1).GetCriterionText());
  EXPECT_EQ(Ansi("(Абель|Абель)"), composite->Get(2).GetCriterionText());
  // An empty search text occurs at every position, so it is defined to replace nothing.
  EXPECT_EQ(0, composite->ReplaceText("", "x"));
}

TEST(TextPatternTest, ChangesAnywhereBelowReachTheComposite) {
  TCompositeTextPattern composite;
  TCountingListener listener;
  composite.AddListener(listener);
  auto nested = std::make_unique<TCompositeTextPattern>();
  // Added before the nested composite joins the outer one, so this addition is not heard by the
  // listener and the first count is 1, not 2.
  nested->Add(std::make_unique<TBasicTextPattern>());
  composite.Add(std::move(nested));
  EXPECT_EQ(1, listener.count);
  // Get returns the base type and static_cast checks nothing; the casts are right because the test
  // has just built this very structure.
  auto& deep =
      static_cast<TBasicTextPattern&>(static_cast<TCompositeTextPattern&>(composite.Get(0)).Get(0));
  deep.SetCriterionText("x");
  EXPECT_EQ(2, listener.count);
  composite.Clear();
  // Clearing counts as one change, however many patterns are removed with their subtrees.
  EXPECT_EQ(3, listener.count);
  EXPECT_EQ(0, composite.Count());
}

// The layout of a composite: base format, own format, the number of children, then each child as a
// nested object. The pointers own nothing, so the patterns must outlive the call.
std::string CompositeRecord(const std::vector<const TTextPattern*>& children) {
  return BuildRecord("CompositeTextPattern", [&](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteFormat(1);
    writer.WriteInteger(static_cast<int32_t>(children.size()), "PatternCount");
    for (size_t i = 0; i < children.size(); ++i)
      writer.WriteObject(*children[i], fmt::format("Patterns[{}]", i));
  });
}

TEST(TextPatternTest, CompositeRecordLayoutAndRoundTrip) {
  const auto composite = Lagrange();
  auto nested = std::make_unique<TCompositeTextPattern>();
  auto regexp = std::make_unique<TRegExpTextPattern>();
  regexp->SetRegExp("a+");
  nested->Add(std::move(regexp));
  composite->Add(std::move(nested));

  const std::string record = RecordOf(*composite);
  EXPECT_EQ(CompositeRecord({&composite->Get(0), &composite->Get(1), &composite->Get(2)}), record);

  // Reading replaces what the composite held.
  TCompositeTextPattern loaded;
  // A leftover child would make the count 4 and shift the others.
  loaded.Add(Basic("old", kDefaults));
  LoadRecord(record, loaded);
  EXPECT_EQ(record, RecordOf(loaded));
  // An assertion that stops the test, because Get(2) below throws when there are fewer children.
  ASSERT_EQ(3, loaded.Count());
  EXPECT_TRUE(Is<TRegExpTextPattern>(static_cast<TCompositeTextPattern&>(loaded.Get(2)).Get(0)));
}

TEST(TextPatternTest, CompositeRecordsNameTheirChildrenClasses) {
  TCompositeTextPattern target;
  const std::string foreign = BuildRecord("CompositeTextPattern", [](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteFormat(1);
    writer.WriteInteger(1, "PatternCount");
    // The child stays empty: its class name alone must cause the refusal, before any of its
    // content is read. It is committed so that the enclosing record is well formed.
    auto child = writer.BeginObject("SimpleQuestionState", "Patterns[0]");
    child->Commit();
  });
  EXPECT_EQ("Can't convert class \"SimpleQuestionState\" to \"TextPattern\".",
            ErrorOf([&] { LoadRecord(foreign, target); }));
  const std::string unknown = BuildRecord("CompositeTextPattern", [](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteFormat(1);
    writer.WriteInteger(1, "PatternCount");
    // Children are created by their class name. This name is not registered at all, unlike the
    // previous one, which is found but is not a text pattern.
    auto child = writer.BeginObject("FuzzyTextPattern", "Patterns[0]");
    child->Commit();
  });
  EXPECT_EQ("Can't find class \"FuzzyTextPattern\".",
            ErrorOf([&] { LoadRecord(unknown, target); }));
  const std::string newer = BuildRecord("CompositeTextPattern", [](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteFormat(2);
  });
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newer, target); }));
}

// Large enough that a walk with a call per level would need a hundred thousand nested calls if no
// guard stopped it.
constexpr int kDeep = 100000;

// A composite record holding a chain of `depth` nested composites, written level by level
// without recursion.
std::string DeepCompositeRecord(int depth) {
  TFastMemoryStream stream;
  {
    // Holds the writers from the outermost to the innermost. A child writer is begun from its
    // parent, so the parents have to stay open until the chain is complete.
    std::vector<std::unique_ptr<TBagWriter>> open;
    auto top = std::make_unique<TBagWriter>(stream, "CompositeTextPattern");
    top->SetOmitPocket(true);
    open.push_back(std::move(top));
    for (int level = 0; level < depth; ++level) {
      // Refers to the writer itself, not to the vector's slot, so it stays valid when push_back
      // below moves the pointers to new storage.
      TBagWriter& composite = *open.back();
      composite.WriteFormat(1);
      composite.WriteFormat(1);
      composite.WriteInteger(1, "PatternCount");
      open.push_back(composite.BeginObject("CompositeTextPattern", "Patterns[0]"));
    }
    // The innermost composite has no children and ends the chain, which makes depth + 1 composites
    // in total.
    open.back()->WriteFormat(1);
    open.back()->WriteFormat(1);
    open.back()->WriteInteger(0, "PatternCount");
    // Closes from the inside out, each child before its parent. Leaving this to the vector's
    // destructor would commit nothing and would not guarantee the order.
    while (!open.empty()) {
      open.back()->Commit();
      open.pop_back();
    }
  }
  // Writing leaves the position at the end, and ReadRest returns what follows the position, so
  // without the rewind the record would be empty.
  stream.Seek(0, TSeekOrigin::Beginning);
  return ReadRest(stream);
}

TEST(TextPatternTest, APathologicallyDeepCompositeFailsEveryWalkAndIsFreedWithoutRecursion) {
  // The record builder is sound: a shallow chain loads.
  TCompositeTextPattern shallow;
  // Depth 2 gives three composites, so the first child still has a child of its own, while the one
  // below it is empty.
  LoadRecord(DeepCompositeRecord(2), shallow);
  EXPECT_EQ(1, static_cast<TCompositeTextPattern&>(shallow.Get(0)).Count());

  const std::string record = DeepCompositeRecord(kDeep);
  RunOnProgramSizedStack([&] {
    // Declared inside the lambda so that whatever part of the chain was loaded before the error is
    // also destroyed on the limited stack.
    TCompositeTextPattern loaded;
    EXPECT_EQ(kTooDeep, ErrorOf([&] { LoadRecord(record, loaded); }));
  });

  // Built from the bottom up, so that no addition walks the chain.
  auto top = std::make_unique<TCompositeTextPattern>();
  // A pattern that fits "x" stands at the very bottom, so a Match that did get through would
  // return 1 instead of failing.
  top->Add(Basic("x", kDefaults));
  for (int level = 0; level < kDeep; ++level) {
    auto parent = std::make_unique<TCompositeTextPattern>();
    parent->Add(std::move(top));
    top = std::move(parent);
  }
  RunOnProgramSizedStack([&] {
    EXPECT_EQ(kTooDeep, ErrorOf([&] { top->Match("x"); }));
    EXPECT_EQ(kTooDeep, ErrorOf([&] { top->GetCriterionText(); }));
    EXPECT_EQ(kTooDeep, ErrorOf([&] { top->ReplaceText("x", "y"); }));
    // Saving is a walk as well and must end in the same error.
    EXPECT_EQ(kTooDeep, ErrorOf([&] { RecordOf(*top); }));
    // Freed here, not at the end of the test, so that the destructor runs on the program-sized
    // stack. Destruction cannot report an error as the walks above do, so it has to manage all
    // levels without one nested call for each.
    top.reset();
  });
}

}  // namespace
}  // namespace kv
