// Finding a text in a paper: the snippets around the hits, widened to whole words, and the
// positions of the hit in the snippet and in the paper's search text.
#include "model/SearchHelper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "model/QuestionMarker.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"

namespace kv::modeltest {
namespace {

// The two positions count differently: spotStart is zero-based in the search text of the paper,
// highlightStart is one-based in the snippet. A hit at the very beginning is therefore 0 and 1.
struct TExpectedHit {
  std::string snippet;  // UTF-8
  int32_t spotStart;
  int32_t highlightStart;
};

// Searches a paper made of content and compares every hit in order. The count is checked first and
// fatally, because the loop indexes expected by the number of markers found.
void ExpectHits(const std::string& content, const std::string& text,
                const std::vector<TExpectedHit>& expected) {
  TPaper paper;
  paper.AppendText(Ansi(content));
  TQuestionMarkerList markers;
  TSearchHelper::FindInPaper(paper, Ansi(text), markers);
  ASSERT_EQ(expected.size(), markers.size());
  // Taken after the conversion, so it counts characters of the code page; the UTF-8 literal would
  // give two for each Cyrillic letter.
  const auto length = static_cast<int32_t>(Ansi(text).size());
  for (size_t i = 0; i < markers.size(); ++i) {
    SCOPED_TRACE(i);
    // The class has to be confirmed before the static_cast below, which checks nothing itself.
    ASSERT_TRUE(Is<TSpotQuestionMarker>(*markers[i]));
    const auto& hit = static_cast<const TSpotQuestionMarker&>(*markers[i]);
    EXPECT_EQ(expected[i].snippet, Cp1251::ToUtf8(hit.Text()));
    EXPECT_EQ(expected[i].spotStart, hit.SpotStart());
    EXPECT_EQ(length, hit.SpotLength());
    EXPECT_EQ(expected[i].highlightStart, hit.HighlightStart());
    EXPECT_EQ(length, hit.HighlightLength());
    // The highlight shows the hit itself, whatever its letter case.
    EXPECT_EQ(Cp1251::UpperCase(Ansi(text)),
              Cp1251::UpperCase(hit.Text().substr(static_cast<size_t>(hit.HighlightStart() - 1),
                                                  static_cast<size_t>(length))));
  }
}

// 30 words of nine letters, "Искомоеab" the sixteenth, each followed by a space: 300 characters,
// the hit at position 150.
std::string LongText() {
  std::string text;
  for (int k = 0; k < 30; ++k) {
    char word[16];
    std::snprintf(word, sizeof word, "filler%02dx ", k);
    // Every word with its space is ten characters after conversion, the special one included
    // (seven Cyrillic letters, "ab" and a space). Word 15 therefore starts at 15 * 10 = 150.
    text += k == 15 ? std::string("Искомоеab ") : std::string(word);
  }
  return text;
}

// The snippet keeps five whole words on either side, 109 characters without the ellipses. The
// highlight follows three dots and five words of ten characters, 3 + 50 = 53, which is 54 when
// counted from 1. The hit ends inside a word, and the snippet still shows that word to its end.
TEST(SearchHelperTest, SnippetIsAboutAHundredCharactersOfWholeWords) {
  ExpectHits(LongText(), "искомое",
             {{"...filler10x filler11x filler12x filler13x filler14x Искомоеab filler16x "
               "filler17x filler18x filler19x filler20x...",
               150, 54}});
}

TEST(SearchHelperTest, ShortContentIsShownWholeWithoutEllipses) {
  // Case is ignored, and each occurrence gets a marker of its own even when both show the same
  // snippet. The second starts after "один два ", nine characters, so it is 9 in the paper and 10
  // in the snippet.
  ExpectHits("один два один", "ОДИН", {{"один два один", 0, 1}, {"один два один", 9, 10}});
  ExpectHits("Искомое в начале и ещё немного текста", "текста",
             {{"Искомое в начале и ещё немного текста", 31, 32}});
  ExpectHits("ничего", "нет", {});
  // An empty search text finds nothing, rather than matching at every position.
  ExpectHits("ничего", "", {});
}

TEST(SearchHelperTest, LongTextIsItsOwnSnippet) {
  const std::string hit(120, 'Z');
  const std::string content = std::string(90, 'a') + " " + hit + " " + std::string(88, 'b');
  // At 120 characters the hit already exceeds the usual snippet, so no neighbouring words are
  // added. It starts after 90 letters and a space, at 91, and the three dots push the highlight to
  // 4.
  ExpectHits(content, hit, {{"..." + hit + "...", 91, 4}});
  // With nothing before the hit there is no leading ellipsis, and the highlight stays at 1.
  ExpectHits(hit + " end", hit, {{hit + "...", 0, 1}});
}

TEST(SearchHelperTest, PositionsCountLineBreaksAndPicturesAsOneCharacter) {
  TPaper paper;
  paper.SetPlainText(Ansi("первая строка\rвторая строка"));
  TQuestionMarkerList markers;
  TSearchHelper::FindInPaper(paper, Ansi("вторая"), markers);
  ASSERT_EQ(1u, markers.size());
  const auto& hit = static_cast<const TSpotQuestionMarker&>(*markers[0]);
  // "первая строка" has 13 characters and the break counts as one, so the second line starts at
  // 14. In the snippet the break appears as a space, which keeps both positions in step.
  EXPECT_EQ(14, hit.SpotStart());
  EXPECT_EQ(Ansi("первая строка вторая строка"), hit.Text());
  EXPECT_EQ(15, hit.HighlightStart());
}

TEST(SearchHelperTest, CopySpotCopiesTheHitIntoTheTargetMarker) {
  TSpotQuestionMarker found(Ansi("...текст..."));
  found.SetHighlightStart(4);
  found.SetHighlightLength(5);
  found.SetSpotStart(40);
  found.SetSpotLength(5);
  TQuestionMarkerList markers;
  // CopySpot takes over the new marker, fills it and appends it to the list. The target may be of
  // a more specific class than the marker found, and it keeps that class; only the text and the
  // two ranges are taken over.
  TSearchHelper::CopySpot(std::make_unique<TContentPaperQuestionMarker>(), found, markers);
  ASSERT_EQ(1u, markers.size());
  ASSERT_TRUE(Is<TContentPaperQuestionMarker>(*markers[0]));
  const auto& copy = static_cast<const TSpotQuestionMarker&>(*markers[0]);
  EXPECT_EQ(found.Text(), copy.Text());
  EXPECT_EQ(4, copy.HighlightStart());
  EXPECT_EQ(5, copy.HighlightLength());
  EXPECT_EQ(40, copy.SpotStart());
  EXPECT_EQ(5, copy.SpotLength());
}

}  // namespace
}  // namespace kv::modeltest
