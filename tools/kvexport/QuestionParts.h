// The parts of a question that the pre-flight check looks into, for every kind of question: the
// texts a script's placeholders may stand in, and the answer patterns of a text question.
#pragma once

#include <vector>

#include "persist/AnsiString.h"

namespace kv {

class TQuestion;
class TTextPattern;
class TBasicTextPattern;
class TRegExpTextPattern;

// Every text of the question in Windows-1251: the question's text, the options, the items and
// category titles, and the patterns' texts and regular expressions.
std::vector<AnsiString> QuestionTexts(const TQuestion& question);

// The names inside the "$(name)" placeholders of the text, in order, repeats included.
std::vector<AnsiString> PlaceholdersIn(const AnsiString& text);

// The patterns of a pattern tree, depth first (composites looked into, not listed).
void CollectBasicPatterns(const TTextPattern& pattern, std::vector<const TBasicTextPattern*>& out);
void CollectRegExpPatterns(const TTextPattern& pattern,
                           std::vector<const TRegExpTextPattern*>& out);

}  // namespace kv
