#include "model/StrMatches.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "persist/Exception.h"

namespace kv {
namespace {

using namespace std::string_view_literals;

struct TMatchCase {
  std::string_view pattern;
  std::string_view text;
  bool matches;
};

const TMatchCase kMatchCases[] = {
    // Empty sides.
    {""sv, ""sv, true},
    {""sv, "A"sv, false},
    {"*"sv, ""sv, true},
    {"***"sv, ""sv, true},
    {"A"sv, ""sv, false},
    {"?"sv, ""sv, false},
    {"*?"sv, ""sv, false},
    // Literal characters, compared byte for byte.
    {"ABC"sv, "ABC"sv, true},
    {"ABC"sv, "ABD"sv, false},
    {"ABC"sv, "AB"sv, false},
    {"AB"sv, "ABC"sv, false},
    {"a"sv, "A"sv, false},
    {"\xCA*\xC0"sv, "\xCA\xCE\xD8\xCA\xC0"sv, true},  // К*А, КОШКА in Windows-1251
    // "?" is exactly one character.
    {"AL?EBRA"sv, "ALGEBRA"sv, true},
    {"A?C"sv, "AC"sv, false},
    {"??"sv, "AB"sv, true},
    {"??"sv, "ABC"sv, false},
    // "*" is any run, and the whole text must be matched.
    {"*"sv, "ANY"sv, true},
    {"A*"sv, "A"sv, true},
    {"*C"sv, "ABC"sv, true},
    {"*C"sv, "ABD"sv, false},
    {"A*C"sv, "AXXC"sv, true},
    {"A*C"sv, "AXXCX"sv, false},
    {"*AB"sv, "AAB"sv, true},  // the star retries after a false start
    {"*A*B"sv, "XAYAZB"sv, true},
    {"*A?C"sv, "ABAXC"sv, true},  // retry after the "?" following a literal
    {"*??"sv, "ABC"sv, true},
    {"A**B"sv, "AXB"sv, true},
    // A "?" right after a "*" is re-read from just after the last character found: kept as is.
    {"*?A"sv, "BA"sv, true},
    {"*?A"sv, "XBA"sv, true},
    {"*?A"sv, "ABA"sv, true},
    {"*?A"sv, "BAA"sv, false},
    {"*?A"sv, "AAA"sv, false},
    {"*?a"sv, "aaa"sv, false},
    // A character of code 0 on either side never matches, not even "*".
    {"*"sv, "A\0B"sv, false},
    {"A\0"sv, "A\0"sv, false},
    {"\0"sv, ""sv, false},
};

TEST(StrMatchesTest, MatchesTheWholeText) {
  for (const TMatchCase& c : kMatchCases)
    EXPECT_EQ(c.matches, StrMatches(c.pattern, c.text, 1))
        << "pattern \"" << c.pattern << "\", text \"" << c.text << "\"";
}

// The usual wildcard matching, written as plainly as possible.
bool ReferenceMatches(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*')
    return ReferenceMatches(pattern.substr(1), text) ||
           (!text.empty() && ReferenceMatches(pattern, text.substr(1)));
  if (text.empty()) return false;
  return (pattern[0] == '?' || pattern[0] == text[0]) &&
         ReferenceMatches(pattern.substr(1), text.substr(1));
}

std::vector<std::string> AllWords(std::string_view alphabet, size_t maxLength) {
  std::vector<std::string> words{""};
  for (size_t from = 0; from < words.size(); ++from) {
    if (words[from].size() == maxLength) continue;
    for (const char c : alphabet) words.push_back(words[from] + c);
  }
  return words;
}

// Without a "?" right after a "*", the matcher is the usual one: every pattern of up to five
// characters against every text of up to five.
TEST(StrMatchesTest, AgreesWithPlainWildcardMatchingWhenNoQuestionMarkFollowsAStar) {
  const std::vector<std::string> texts = AllWords("AB", 5);
  for (const std::string& pattern : AllWords("AB*?", 5)) {
    if (pattern.find("*?") != std::string::npos) continue;
    for (const std::string& text : texts)
      ASSERT_EQ(ReferenceMatches(pattern, text), StrMatches(pattern, text, 1))
          << "pattern \"" << pattern << "\", text \"" << text << "\"";
  }
}

TEST(StrMatchesTest, StartsAtTheGivenPosition) {
  EXPECT_TRUE(StrMatches("BC", "ABC", 2));
  EXPECT_FALSE(StrMatches("ABC", "ABC", 2));
  EXPECT_TRUE(StrMatches("*", "ABC", 4));
  EXPECT_FALSE(StrMatches("?", "ABC", 4));
  EXPECT_THROW(StrMatches("A", "ABC", 0), EAssertionFailed);
  EXPECT_THROW(StrMatches("A", "ABC", 5), EAssertionFailed);
}

}  // namespace
}  // namespace kv
