#include "model/SearchHelper.h"

#include <algorithm>
#include <vector>

#include "paper/Paper.h"

namespace kv {

namespace {

constexpr std::string_view kEllipsis = "...";

// The snippet window of a hit, in 1-based positions of the search text `c`: it starts at `from`
// and holds `count` characters.
struct TWindow {
  int from;
  int count;
};

// About kSnippetLength characters around the hit at 1-based `start`, widened to whole words.
TWindow WindowAround(const AnsiString& c, int start, int length) {
  const int size = static_cast<int>(c.size());
  // 1-based access into the search text.
  const auto at = [&](int position) { return c[static_cast<size_t>(position - 1)]; };
  const int d = (TSearchHelper::kSnippetLength - length) / 2;
  TWindow w{std::max(start - d, 1), 0};
  w.count = std::min(size - w.from + 1, 2 * d + length);
  // A window that begins inside a word goes back to the word's start.
  if (at(w.from) != ' ') {
    while (w.from > 1 && at(w.from - 1) != ' ') {
      --w.from;
      ++w.count;
    }
  }
  // A window that ends inside a word goes on to the word's end.
  while (w.from + w.count - 1 < size && at(w.from + w.count - 1) != ' ' &&
         at(w.from + w.count) != ' ')
    ++w.count;
  return w;
}

}  // namespace

void TSearchHelper::FindInPaper(const TPaper& paper, std::string_view text,
                                TQuestionMarkerList& markers) {
  std::vector<int> positions;
  paper.FindText(text, positions);
  if (positions.empty()) return;
  const AnsiString c = paper.GetSearchText();
  const int size = static_cast<int>(c.size());
  const int length = static_cast<int>(text.size());
  for (const int q : positions) {
    const int start = q + 1;
    const TWindow w =
        length < kSnippetLength ? WindowAround(c, start, length) : TWindow{start, length};
    AnsiString snippet = c.substr(static_cast<size_t>(w.from - 1), static_cast<size_t>(w.count));
    int offset = start - w.from;
    if (w.from > 1) {
      snippet.insert(0, kEllipsis);
      offset += static_cast<int>(kEllipsis.size());
    }
    if (w.from + w.count - 1 < size) snippet += kEllipsis;
    auto marker = std::make_unique<TSpotQuestionMarker>(std::move(snippet));
    marker->SetSpotStart(q);
    marker->SetSpotLength(length);
    marker->SetHighlightStart(offset + 1);
    marker->SetHighlightLength(length);
    markers.push_back(std::move(marker));
  }
}

void TSearchHelper::CopySpot(std::unique_ptr<TSpotQuestionMarker>&& target,
                             const TSpotQuestionMarker& found, TQuestionMarkerList& markers) {
  std::unique_ptr<TSpotQuestionMarker> marker = std::move(target);
  marker->SetText(found.Text());
  marker->SetHighlightStart(found.HighlightStart());
  marker->SetHighlightLength(found.HighlightLength());
  marker->SetSpotStart(found.SpotStart());
  marker->SetSpotLength(found.SpotLength());
  markers.push_back(std::move(marker));
}

}  // namespace kv
