// TSearchHelper: finding a text in rich content for the text predicates, and handing a hit to a
// marker of the kind that names the searched part.
#pragma once

#include <memory>
#include <string_view>

#include "model/QuestionMarker.h"

namespace kv {

class TPaper;

class TSearchHelper {
 public:
  // The longest hit for which a snippet shows text around it; a longer hit is its own snippet.
  static constexpr int kSnippetLength = 100;

  // Appends one TSpotQuestionMarker per occurrence of `text` in `paper` (TPaper::FindText:
  // letter case ignored, no overlaps, an empty text finds nothing), in order. Each marker's Text
  // is a snippet of the paper's search text: for a text shorter than kSnippetLength, about
  // kSnippetLength characters centred on the hit and widened to whole words; otherwise the hit
  // itself. "..." stands in front of a snippet that does not start the content and after one that
  // does not end it. HighlightStart/HighlightLength locate the hit in the snippet (1-based),
  // SpotStart/SpotLength in the search text (0-based).
  static void FindInPaper(const TPaper& paper, std::string_view text, TQuestionMarkerList& markers);

  // Copies the text, highlight and spot of `found` into `target` and appends `target` to
  // `markers`. Should that fail, `target` is freed and the error passes on.
  static void CopySpot(std::unique_ptr<TSpotQuestionMarker>&& target,
                       const TSpotQuestionMarker& found, TQuestionMarkerList& markers);

  // FindInPaper, then one new marker made by `make` per hit, filled by CopySpot. True when
  // anything was found. The question kinds' text verifiers are written with it.
  template <typename Make>
  static bool FindInPaperAs(const TPaper& paper, std::string_view text,
                            TQuestionMarkerList& markers, Make&& make) {
    TQuestionMarkerList found;
    FindInPaper(paper, text, found);
    for (const auto& hit : found)
      CopySpot(make(), static_cast<const TSpotQuestionMarker&>(*hit), markers);
    return !found.empty();
  }
};

}  // namespace kv
