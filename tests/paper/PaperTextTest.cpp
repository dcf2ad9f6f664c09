// The texts made from a paper, and search, replace and filling from plain text.
#include "paper/Paper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaperTestUtil.h"

namespace kv {
namespace {

using papertest::A;
using papertest::Describe;
using papertest::MakePaper;

// A paper is spelled in a compact notation: [..] is a text run, / a line break and # an object
// that GetText shows as three dots. Describe writes a paper back in the same notation, so other
// tests can compare whole papers as strings.
TEST(PaperTextTest, TextsOfAPaper) {
  struct Case {
    const char* paper;
    const char* text;    // GetText
    const char* plain;   // GetPlainText
    const char* search;  // GetSearchText
    bool hasContent;
  };
  // The three texts treat breaks and # differently. GetText folds a row of breaks into one space
  // and a row of # into one "...". GetSearchText gives one space for each of them. GetPlainText
  // writes CR LF for each break but holds the space for # back until the next run: "[a]/#/[b]"
  // puts it after both breaks, "[a]#" never gets it, and in "#[]" even an empty run brings it out.
  const Case cases[] = {
      {"", "", "", "", false},
      {"[a]//[b]", "a b", "a\r\n\r\nb", "a  b", true},
      {"[a]#[b]", "a...b", "a b", "a b", true},
      {"[a]##[b]", "a...b", "a b", "a  b", true},
      {"[a]/#/[b]", "a ... b", "a\r\n\r\n b", "a   b", true},
      {"#[b]", "...b", " b", " b", true},
      {"[a]#", "a...", "a", "a ", true},
      {"#", "...", "", " ", true},
      {"[a][b]", "ab", "ab", "ab", true},
      {"[ ]/[  ]", "    ", " \r\n  ", "    ", false},
      {"/", " ", "\r\n", " ", false},
      {"#[]", "...", " ", " ", true},
  };
  for (const Case& c : cases) {
    auto paper = MakePaper(c.paper);
    EXPECT_EQ(c.text, paper->GetText()) << c.paper;
    EXPECT_EQ(c.plain, paper->GetPlainText()) << c.paper;
    EXPECT_EQ(c.search, paper->GetSearchText()) << c.paper;
    // Search positions are offsets into this text, so its size has to equal TextLength: "[a]##[b]"
    // is 1 + 1 + 1 + 1 = 4.
    EXPECT_EQ(static_cast<int>(std::string(c.search).size()), paper->TextLength()) << c.paper;
    EXPECT_EQ(c.hasContent, paper->HasContent()) << c.paper;
  }
}

TEST(PaperTextTest, AControlCharacterRunHasNoContent) {
  auto paper = MakePaper("");
  // Codes 9, 31 and 32: the space is the highest code that still counts as no content.
  paper->Add(std::make_unique<TTPO>("\t\x1F "));
  EXPECT_FALSE(paper->HasContent());
  // This letter is the byte 0xB8, which is -72 as a signed char, so a signed comparison with 32
  // would take it for a control character.
  paper->Add(std::make_unique<TTPO>(A("ё")));
  EXPECT_TRUE(paper->HasContent()) << "a 1251 letter is above code 32 as an unsigned byte";
}

TEST(PaperTextTest, FindTextGivesSearchTextPositions) {
  struct Case {
    std::string paper;
    std::string text;
    std::vector<int> positions;
  };
  // Matches ignore letter case, Cyrillic included, and don't overlap: "aa" is found in "aaaa" at 0
  // and 2, not at 1. Breaks and # take one position each, so in "[xAbx]/#[aB]" the run fills 0 to
  // 3, the break is 4, the # is 5 and the second match starts at 6.
  const Case cases[] = {
      {"[aaaa]", "aa", {0, 2}},
      {"[aaa]", "aa", {0}},
      {"[xAbx]/#[aB]", "ab", {1, 6}},
      {"[ab]/[cd]", "b c", {}},  // a line break is not a space of a run
      {"[ab][cd]", "bc", {}},    // nor does a match span two runs
      {"[abc]", "", {}},
      {"[abc]", "abcd", {}},
      {"", "a", {}},
      {"[" + A("Ёлка и ёж") + "]", A("ЁЛ"), {0}},
      {"[" + A("Ёлка и ёж") + "]", A("ё"), {0, 7}},
      {"[" + A("Щука") + "]/[" + A("щи") + "]", A("щ"), {0, 5}},
  };
  for (const Case& c : cases) {
    auto paper = MakePaper(c.paper);
    std::vector<int> positions = {-7};  // the positions are appended
    paper->FindText(c.text, positions);
    std::vector<int> expected = {-7};
    expected.insert(expected.end(), c.positions.begin(), c.positions.end());
    EXPECT_EQ(expected, positions) << c.paper << " / " << c.text;
  }
}

TEST(PaperTextTest, ReplaceTextSplitsRunsAtLineBreaks) {
  struct Case {
    std::string paper;
    std::string oldText;
    std::string newText;
    int count;
    std::string expected;
  };
  // CR, LF and CR LF in the new text each make one line break, while LF CR makes two. A break at
  // the edge of a run leaves no empty run beside it, so "[x$(X)]" becomes "[x]/". Matches are
  // taken from the left, so "aa" in "aaa" leaves the last letter. The new text goes in as given,
  // whatever the case of the text it replaces.
  const Case cases[] = {
      // A placeholder in another letter case, replaced by two lines in the middle of a run.
      {"[Answer: $(X) units]", "$(x)", "first\r\nsecond", 1, "[Answer: first]/[second units]"},
      {"[a$(X)b]", "$(X)", "1\r2", 1, "[a1]/[2b]"},
      {"[a$(X)b]", "$(X)", "1\n2", 1, "[a1]/[2b]"},
      {"[a$(X)b]", "$(X)", "1\n\r2", 1, "[a1]//[2b]"},
      {"[a$(X)b]", "$(X)", "\r\n", 1, "[a]/[b]"},
      {"[$(X)]", "$(X)", "\r\n", 1, "/"},
      {"[x$(X)]", "$(X)", "\r\n", 1, "[x]/"},
      {"[$(X)]", "$(X)", "", 1, ""},  // a run left empty is deleted
      {"[a]/[$(X)]/[b]", "$(x)", "", 1, "[a]//[b]"},
      {"[$(X)$(X)]", "$(X)", "7", 2, "[77]"},
      {"[$(X)]#[-$(X)-]", "$(X)", "\r", 2, "/#[-]/[-]"},
      {"[aaa]", "a", "aa", 3, "[aaaaaa]"},  // inserted text is not searched again
      {"[aaa]", "aa", "b", 1, "[ba]"},
      {"[abc]", "z", "y\r\nw", 0, "[abc]"},
      {"[abc]", "", "y", 0, "[abc]"},
      {"[ab][c]", "bc", "", 0, "[ab][c]"},
      {"[$(A)][$(A)]", "$(A)", "1\r\n2", 2, "[1]/[2][1]/[2]"},
      {"[" + A("Ёж и ёлка") + "]", A("ё"), A("е"), 2, "[" + A("еж и елка") + "]"},
      {"[" + A("ПРИВЕТ") + "]", A("привет"), A("Мир"), 1, "[" + A("Мир") + "]"},
      {"[" + A("$(Ширина)") + "]", A("$(шИРИНА)"), "10", 1, "[10]"},
  };
  for (const Case& c : cases) {
    auto paper = MakePaper(c.paper);
    EXPECT_EQ(c.count, paper->ReplaceText(c.oldText, c.newText)) << c.paper;
    EXPECT_EQ(c.expected, Describe(*paper)) << c.paper << " / " << c.oldText;
    // Splitting and deleting runs must keep the paper's own count of text objects right, so the
    // runs are counted again by type.
    int runs = 0;
    for (int i = 0; i < paper->Count(); ++i) {
      runs += Is<TTPO>(paper->Objects(i)) ? 1 : 0;
      // Runs and breaks made by a split must belong to this paper, just like the objects that were
      // there before.
      EXPECT_EQ(paper.get(), paper->Objects(i).Paper());
    }
    EXPECT_EQ(runs, paper->TextObjectCount()) << c.paper;
  }
}

TEST(PaperTextTest, SetPlainTextMakesRunsAndLineBreaks) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Here only CR makes a break, unlike in ReplaceText, where a lone LF does too. Other codes below
  // 32 vanish without splitting the run, and 0x7F stays. The literal with \x01 is cut in two
  // because a following "c" would be read as another hex digit of the escape.
  const Case cases[] = {
      {"one\rtwo", "[one]/[two]"},
      {"one\r\rtwo", "[one]//[two]"},
      {"one\r\ntwo", "[one]/[two]"},
      {"one\ntwo", "[onetwo]"},  // a line feed alone is dropped
      {"a\tb\x01"
       "c\x1F",
       "[abc]"},
      {"\rx\r", "/[x]/"},
      {"\r", "/"},
      {"", ""},
      {"\n\t", ""},
      {A("Ёж\rёлка ") + "\x7F", "[" + A("Ёж") + "]/[" + A("ёлка ") + "\x7F]"},
  };
  for (const Case& c : cases) {
    // The paper starts with a run, a # and a break, so anything left of the old content would show
    // in the result.
    auto paper = MakePaper("[old]#/");
    paper->SetPlainText(c.text);
    EXPECT_EQ(c.expected, Describe(*paper)) << c.text;
  }
}

TEST(PaperTextTest, PlainTextComesBackFromAFilledPaper) {
  TPaper paper;
  paper.SetPlainText("line 1\r\n\r\nline 3");
  EXPECT_EQ("line 1\r\n\r\nline 3", paper.GetPlainText());
  // The blank line is made of two breaks in a row and adds no empty run.
  EXPECT_EQ(2, paper.TextObjectCount());
}

TEST(PaperTextTest, AppendTextExtendsTheLastRunOrAddsOne) {
  struct Case {
    const char* paper;
    const char* expected;
  };
  // Only the last object decides: a run there is extended, while after a break or a #, or in an
  // empty paper, a new run is added.
  const Case cases[] = {
      {"", "[+]"}, {"[a]", "[a+]"}, {"[a]/", "[a]/[+]"}, {"[a]#", "[a]#[+]"}, {"[a][b]", "[a][b+]"},
  };
  for (const Case& c : cases) {
    auto paper = MakePaper(c.paper);
    paper->AppendText("+");
    EXPECT_EQ(c.expected, Describe(*paper)) << c.paper;
  }
}

}  // namespace
}  // namespace kv
