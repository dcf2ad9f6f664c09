// Question markers: what a predicate search or check reports about one question. A marker points
// at the place that matched (a snippet of the searched text with the hit highlighted) or carries
// the message of a problem. Markers are plain objects owned by the list they are appended to; the
// question kinds add markers that name their parts (an option, a pattern, an item).
//
// Every number of a marker is non-negative; setting a negative one is an internal error
// (assertion).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "persist/AnsiString.h"
#include "persist/RuntimeClass.h"

namespace kv {

class TQuestionMarker : public TObject {
  KV_CLASS(TQuestionMarker, TObject)

 public:
  TQuestionMarker() = default;
  explicit TQuestionMarker(AnsiString text) : text_(std::move(text)) {}

  // The message, or the snippet shown for a hit.
  const AnsiString& Text() const { return text_; }
  void SetText(const AnsiString& text) { text_ = text; }

  // The 1-based position of the hit inside Text, 0 when nothing is highlighted.
  int32_t HighlightStart() const { return highlight_start_; }
  void SetHighlightStart(int32_t value);
  int32_t HighlightLength() const { return highlight_length_; }
  void SetHighlightLength(int32_t value);

 private:
  AnsiString text_;
  int32_t highlight_start_ = 0;
  int32_t highlight_length_ = 0;
};

// A marker of a hit inside searched content: the hit's place in that content's search text
// (TPaper::GetSearchText).
class TSpotQuestionMarker : public TQuestionMarker {
  KV_CLASS(TSpotQuestionMarker, TQuestionMarker)

 public:
  using TQuestionMarker::TQuestionMarker;

  // The 0-based position of the hit in the searched content's search text.
  int32_t SpotStart() const { return spot_start_; }
  void SetSpotStart(int32_t value);
  int32_t SpotLength() const { return spot_length_; }
  void SetSpotLength(int32_t value);

 private:
  int32_t spot_start_ = 0;
  int32_t spot_length_ = 0;
};

// The spot lies in the question's own paper (its text).
class TContentPaperQuestionMarker : public TSpotQuestionMarker {
  KV_CLASS(TContentPaperQuestionMarker, TSpotQuestionMarker)

 public:
  using TSpotQuestionMarker::TSpotQuestionMarker;
};

// The list that a search or check appends its markers to; it owns them.
using TQuestionMarkerList = std::vector<std::unique_ptr<TQuestionMarker>>;

}  // namespace kv
