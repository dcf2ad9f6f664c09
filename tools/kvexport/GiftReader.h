// Import of a question bank in the GIFT text format. Supported: multiple choice with one right
// answer ("=") or several (positive "~%N%" weights), true/false, short answer with several
// accepted answers (with "%N%" grades), numerical answers with a tolerance ("#3.14:0.01"), a range
// ("#1..5") or several graded values, matching ("=left -> right"), titles ("::title::"),
// comments ("//" lines), "$CATEGORY:" lines (each starts a section, in the order they come), the
// escapes \~ \= \# \{ \} \: \\ and \n, and the format markers ([plain], [moodle], ...).
//
// The bank keeps its order: sections in $CATEGORY order, questions as written, under the default
// profile (no plan shuffle, results shown). Options are shuffled, as GIFT users expect, except
// for true/false, which keeps "Верно" before "Неверно". What the player cannot express (essays,
// descriptions, questions with text after the answers, feedback, HTML markup) is listed as a
// note with its line; such questions are left out, never silently.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SourceError.h"
#include "TestSource.h"

namespace kv {

struct TGiftNote {
  TSourcePosition where;
  std::string message;
};

struct TGiftImport {
  TTestSource source;
  std::vector<TGiftNote> notes;  // what was left out or changed, with its place
};

// The program's classes must be registered first. A malformed bank (an answer block without its
// "}", a character Windows-1251 cannot hold, a number that is not a number) fails with
// ESourceError at the spot.
TGiftImport ReadGift(const std::string& text, const std::string& file);
TGiftImport ReadGiftFile(const std::filesystem::path& path);

}  // namespace kv
