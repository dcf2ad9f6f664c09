// The wildcard matcher of label filters and text-answer patterns.
#pragma once

#include <string_view>

namespace kv {

// Whether `text`, from the 1-based position `start` to its end, matches `pattern`: "*" stands for
// any run of characters (also an empty one), "?" for exactly one character, every other
// character for itself, compared byte for byte (callers upper-case both sides when letter case
// is not to count). A pattern or text holding a character of code 0 never matches; a pattern made
// only of "*" matches every text, the empty one included; an empty pattern matches only an empty
// text.
//
// The matcher keeps a single resume point, and when a "?" directly follows a "*" a retry reads
// the "?" again from just after the last character the star found, not from one position further
// on. So "*?A" matches "BA" and "XBA" but not "BAA". Stored answer patterns and label filters
// were written against exactly this behaviour, so it is kept as it is.
//
// `start` must lie within 1 .. text.size() + 1 (internal check); every caller passes 1.
bool StrMatches(std::string_view pattern, std::string_view text, int start);

}  // namespace kv
