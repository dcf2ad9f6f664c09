#include "persist/TextUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "persist/Cp1251.h"
#include "persist/Exception.h"

namespace kv {
namespace {

AnsiString Ansi(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

TEST(TextUtilsTest, SplitTextKeepsEmptyPiecesAndAppends) {
  struct Case {
    const char* text;
    TStrings pieces;
  };
  const Case cases[] = {
      {"a,,b", {"a", "", "b"}}, {"", {""}}, {",", {"", ""}}, {"abc", {"abc"}},
      {",a,", {"", "a", ""}},
  };
  for (const Case& c : cases) {
    TStrings list{"kept"};
    SplitText(c.text, ',', list);
    TStrings expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(expected, list) << c.text;
  }
}

TEST(TextUtilsTest, SpacesAndCharacters) {
  struct Case {
    const char* text;
    const char* normalized;
    const char* withoutSpaces;
  };
  const Case cases[] = {
      {"  a   b  ", "a b", "ab"},
      {"a\tb  c", "a\tb c", "a\tbc"},
      {" \t ", "\t", "\t"},
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.normalized, NormalizeSpaces(c.text)) << c.text;
    EXPECT_EQ(c.withoutSpaces, RemoveChar(c.text, ' ')) << c.text;
  }
}

TEST(TextUtilsTest, ReplaceAll) {
  struct Case {
    AnsiString text;
    AnsiString oldText;
    AnsiString newText;
    bool exact;
    AnsiString result;
    int count;
  };
  const Case cases[] = {
      {"aaaa", "aa", "b", true, "bb", 2},
      {"aaa", "aa", "b", true, "ba", 1},
      {"ab", "a", "aa", true, "aab", 1},  // the replacement is not searched again
      {"Abc abc", "abc", "X", true, "Abc X", 1},
      {"Abc abc", "ABC", "X", false, "X X", 2},
      {"ABC def", "DEF", "x", false, "ABC x", 1},  // the rest keeps its case
      {Ansi("Ёлка и ёЛКА"), Ansi("ЁЛКА"), Ansi("ель"), false, Ansi("ель и ель"), 2},
      {Ansi("Ёлка"), Ansi("ёлка"), "-", true, Ansi("Ёлка"), 0},
      {"abc", "", "X", false, "abc", 0},
      {"abc", "abcd", "X", true, "abc", 0},
      {"", "a", "X", false, "", 0},
      {"a.b.", ".", "", true, "ab", 2},
  };
  for (const Case& c : cases) {
    const TReplaceResult r = ReplaceAll(c.text, c.oldText, c.newText, c.exact);
    EXPECT_EQ(c.result, r.text) << c.text;
    EXPECT_EQ(c.count, r.count) << c.text;
  }
}

TEST(TextUtilsTest, HasNonBlankAndAllCharsAre) {
  EXPECT_FALSE(HasNonBlank(""));
  EXPECT_FALSE(HasNonBlank(" \t\r\n\x01"));
  EXPECT_TRUE(HasNonBlank("  a "));
  EXPECT_TRUE(HasNonBlank("\xA0"));  // a code above 127 is not blank
  EXPECT_TRUE(HasNonBlank(Ansi("я")));
  EXPECT_FALSE(AllCharsAre("", '*'));
  EXPECT_TRUE(AllCharsAre("***", '*'));
  EXPECT_FALSE(AllCharsAre("**a", '*'));
}

TEST(TextUtilsTest, Ellipsis) {
  struct Case {
    const char* text;
    int maxLength;
    const char* result;
  };
  const Case cases[] = {
      {"abcdefghijklmnopqrstuvwxyz0123", 25, "abcdefghijklmnopqrstuv..."},
      {"abcdefghijklmnopqrstuvwxyz0123", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, ""},
      {"ab", -1, ""},
      {"", 0, ""},
      {"abcdefgh", 8, "abcdefgh"},
      {"abcdefgh", 7, "abcd..."},
      {"abcdef", 4, "a..."},
      {"abc.efgh", 7, "abc..."},
      {"ab..efgh", 7, "ab..."},
      {"a...efgh", 7, "a..."},
      {"....efgh", 7, "...."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, Ellipsis(c.text, c.maxLength)) << c.text << " " << c.maxLength;
}

TEST(TextUtilsTest, FormatNumber) {
  struct Case {
    double x;
    int maxDecimals;
    char separator;
    const char* result;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {2.5, 3, ',', "2,5"},
      {2, 3, ',', "2"},
      {1.23456, 2, '.', "1.23"},
      {1.235, 2, '.', "1.24"},  // as written, not as the nearest double 1.23499...
      {0.285, 2, '.', "0.29"},
      {2.125, 2, ',', "2,13"},  // halves away from zero
      {-2.125, 2, ',', "-2,13"},
      {2.5, 0, ',', "3"},
      {9.995, 2, '.', "10"},
      {999.96, 1, '.', "1000"},
      {0.006, 2, '.', "0.01"},
      {0.004, 2, '.', "0"},
      {-0.004, 2, '.', "0"},
      {-0.0, 2, '.', "0"},
      {0, 0, '.', "0"},
      {-0.005, 2, '.', "-0.01"},
      {0.1 + 0.2, 20, '.', "0.3"},
      {1.0 / 3, 20, '.', "0.333333333333333"},
      {1e-7, 20, '.', "0.0000001"},
      {1e-7, 6, '.', "0"},
      {1234567.125, 5, ',', "1234567,125"},
      {-42, 2, ',', "-42"},
      {0.5, -3, '.', "1"},    // decimals clamped to 0
      {1e-21, 25, '.', "0"},  // and to 20
      {123456789012345.0, 2, '.', "123456789012345"},
      {999999999999999.9, 0, '.', "1E15"},
      {1e15, 2, ',', "1E15"},
      {-1.5e20, 2, ',', "-1,5E20"},
      {123456789012345678.0, 0, '.', "1.23456789012346E17"},
      {std::nan(""), 2, '.', "NAN"},
      {inf, 2, '.', "INF"},
      {-inf, 2, '.', "-INF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, FormatNumber(c.x, c.maxDecimals, c.separator))
        << c.x << " " << c.maxDecimals;
}

TEST(TextUtilsTest, NameAndValueOfALine) {
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"Key=Value", "Key", "Value"}, {"a=b=c", "a", "b=c"}, {"=v", "", "v"}, {"k=", "k", ""},
      {"plain", "plain", ""},        {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.name, NameOf(c.line)) << c.line;
    EXPECT_EQ(c.value, ValueOf(c.line)) << c.line;
  }
}

TEST(TextUtilsTest, StringLists) {
  EXPECT_TRUE(StringListsEqual({"a", "b"}, {"a", "b"}));
  EXPECT_FALSE(StringListsEqual({"a", "b"}, {"a", "B"}));
  EXPECT_FALSE(StringListsEqual({"a", "b"}, {"b", "a"}));
  EXPECT_FALSE(StringListsEqual({"a"}, {"a", ""}));
  TStrings target{"old", "lines", "here"};
  AssignStrings({"x", "y"}, target);
  EXPECT_EQ((TStrings{"x", "y"}), target);
  AssignStrings(target, target);
  EXPECT_EQ((TStrings{"x", "y"}), target);
}

TEST(TextUtilsTest, ShiftRegexBackReferences) {
  struct Case {
    const char* pattern;
    const char* shifted;
  };
  const Case cases[] = {
      {R"((a)(b)\2\1)", R"((a)(b)\3\2)"},
      {R"(\1\2\3\4\5\6\7\8)", R"(\2\3\4\5\6\7\8\9)"},
      {R"(\\1)", R"(\\1)"},    // an escaped backslash, then a digit
      {R"(\\\1)", R"(\\\2)"},  // an escaped backslash, then a reference
      {R"(\0\d\w\()", R"(\0\d\w\()"},
      {R"(a(?#see \1 and \9)\1)", R"(a(?#see \1 and \9)\2)"},
      {R"(\(?#\1)", R"(\(?#\2)"},  // an escaped parenthesis opens no comment
      {R"((?#open \9)", R"((?#open \9)"},
      {R"(\A(x\1)\Z)", R"(\A(x\2)\Z)"},
      {R"(trailing\)", R"(trailing\)"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.shifted, ShiftRegexBackReferences(c.pattern)) << c.pattern;

  for (const char* bad : {R"((a)\9)", R"(\\\9)", R"((?#\1)\9)"}) {
    try {
      ShiftRegexBackReferences(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_STREQ("Ссылка \"\\9\" не поддерживается.", e.what());
    }
  }
}

TEST(TextUtilsTest, SplitWords) {
  struct Case {
    const char* text;
    std::vector<TWordPiece> pieces;
  };
  const Case cases[] = {
      {"  ab  cd e", {{1, "  "}, {3, "ab  "}, {7, "cd "}, {10, "e"}}},
      {"word", {{1, "word"}}},
      {"a b ", {{1, "a "}, {3, "b "}}},
      {"   ", {{1, "   "}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    for (const bool withTexts : {true, false}) {
      std::vector<TWordPiece> list{{99, "kept"}};
      SplitWords(c.text, ' ', withTexts, list);
      ASSERT_EQ(c.pieces.size() + 1, list.size()) << c.text;
      EXPECT_EQ(99, list[0].start);
      for (size_t k = 0; k < c.pieces.size(); ++k) {
        EXPECT_EQ(c.pieces[k].start, list[k + 1].start) << c.text << " piece " << k;
        EXPECT_EQ(withTexts ? c.pieces[k].text : "", list[k + 1].text) << c.text << " " << k;
      }
    }
  }
}

TEST(TextUtilsTest, IntersectRanges) {
  struct Case {
    int a1, b1, a2, b2;
    bool meet;
    int start, end;
  };
  const Case cases[] = {
      {1, 5, 3, 9, true, 3, 5},   {3, 9, 1, 5, true, 3, 5},   {1, 9, 3, 4, true, 3, 4},
      {1, 3, 3, 7, true, 3, 3},   {4, 4, 4, 4, true, 4, 4},   {1, 2, 3, 4, false, 0, -1},
      {5, 1, 2, 3, false, 0, -1}, {2, 3, 9, 1, false, 0, -1}, {-5, -1, -3, 0, true, -3, -1},
  };
  for (const Case& c : cases) {
    const TRangeIntersection r = IntersectRanges(c.a1, c.b1, c.a2, c.b2);
    EXPECT_EQ(c.meet, r.meet) << c.a1 << ".." << c.b1 << " " << c.a2 << ".." << c.b2;
    EXPECT_EQ(c.start, r.start) << c.a1 << ".." << c.b1 << " " << c.a2 << ".." << c.b2;
    EXPECT_EQ(c.end, r.end) << c.a1 << ".." << c.b1 << " " << c.a2 << ".." << c.b2;
  }
}

TEST(TextUtilsTest, DisplayDecimalSeparator) {
  EXPECT_EQ(',', DisplayDecimalSeparator());
  EXPECT_EQ("0,75", FormatNumber(0.75, 2, DisplayDecimalSeparator()));
}

}  // namespace
}  // namespace kv
