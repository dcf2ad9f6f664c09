/*
 * Takes a question apart by testing its run-time class, so that callers need not know the question
 * kinds. QuestionTexts gathers the searchable texts through AddPackage and AddPatterns, and
 * PlaceholdersIn then extracts the names from any one such text. The two Collect functions walk a
 * pattern tree in the same recursive way but hand out the patterns themselves.
 */
#include "QuestionParts.h"

#include "model/ContentItem.h"
#include "model/ContentPackage.h"
#include "paper/Paper.h"
#include "questions/ArrangeCategory.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BasicTextPattern.h"
#include "questions/BindQuestion.h"
#include "questions/CompositeTextPattern.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SequenceQuestion.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"

namespace kv {

namespace {

void AddPackage(const TContentPackage& package, std::vector<AnsiString>& texts) {
  for (int i = 0; i < package.Count(); ++i)
    texts.push_back(package.Items(i).Content().GetSearchText());
}

// A composite adds nothing of its own, only what its children add, at any depth. A pattern of
// another class is passed over.
void AddPatterns(const TTextPattern& pattern, std::vector<AnsiString>& texts) {
  if (const auto* basic = dynamic_cast<const TBasicTextPattern*>(&pattern))
    texts.push_back(basic->CriterionText());
  else if (const auto* regexp = dynamic_cast<const TRegExpTextPattern*>(&pattern))
    texts.push_back(regexp->RegExp());
  else if (const auto* composite = dynamic_cast<const TCompositeTextPattern*>(&pattern))
    for (int i = 0; i < composite->Count(); ++i) AddPatterns(composite->Get(i), texts);
}

}  // namespace

// The casts are separate tests, not an else chain, so an object that matches several classes
// contributes the texts of each. A new question kind needs a branch here, or the texts particular
// to it go unchecked.
std::vector<AnsiString> QuestionTexts(const TQuestion& question) {
  std::vector<AnsiString> texts;
  if (const auto* paper = dynamic_cast<const TPaperQuestion*>(&question))
    texts.push_back(paper->Question().GetSearchText());
  if (const auto* choice = dynamic_cast<const TTestQuestion*>(&question))
    for (int i = 0; i < choice->AnswerCount(); ++i)
      texts.push_back(choice->GetAnswer(i).Paper().GetSearchText());
  if (const auto* typed = dynamic_cast<const TSimpleQuestion*>(&question))
    AddPatterns(typed->RightAnswer(), texts);
  if (const auto* ordering = dynamic_cast<const TSequenceQuestion*>(&question)) {
    AddPackage(ordering->Sequence(), texts);
    AddPackage(ordering->Trash(), texts);
  }
  if (const auto* matching = dynamic_cast<const TBindQuestion*>(&question)) {
    AddPackage(matching->Left(), texts);
    AddPackage(matching->Right(), texts);
  }
  if (const auto* arrange = dynamic_cast<const TArrangeQuestion*>(&question))
    for (int i = 0; i < arrange->CategoryCount(); ++i) {
      texts.push_back(arrange->Category(i).Title().Content().GetSearchText());
      AddPackage(arrange->Category(i).Data(), texts);
    }
  return texts;
}

// In "x$(ab)y" the marker is at 1 and the bracket at 5, so the name is the 2 characters from 3,
// and the search resumes at 6. "$()" yields an empty name.
std::vector<AnsiString> PlaceholdersIn(const AnsiString& text) {
  std::vector<AnsiString> names;
  size_t start = 0;
  while ((start = text.find("$(", start)) != AnsiString::npos) {
    const size_t end = text.find(')', start + 2);
    // Without a closing bracket from here on, no later marker can be complete either, so the
    // search ends.
    if (end == AnsiString::npos) break;
    names.push_back(text.substr(start + 2, end - start - 2));
    start = end + 1;
  }
  return names;
}

// Appends to `out` without clearing it, which the recursion relies on. The pointers belong to the
// pattern tree and are valid only while it lives.
void CollectBasicPatterns(const TTextPattern& pattern, std::vector<const TBasicTextPattern*>& out) {
  if (const auto* basic = dynamic_cast<const TBasicTextPattern*>(&pattern)) out.push_back(basic);
  if (const auto* composite = dynamic_cast<const TCompositeTextPattern*>(&pattern))
    for (int i = 0; i < composite->Count(); ++i) CollectBasicPatterns(composite->Get(i), out);
}

void CollectRegExpPatterns(const TTextPattern& pattern,
                           std::vector<const TRegExpTextPattern*>& out) {
  if (const auto* regexp = dynamic_cast<const TRegExpTextPattern*>(&pattern)) out.push_back(regexp);
  if (const auto* composite = dynamic_cast<const TCompositeTextPattern*>(&pattern))
    for (int i = 0; i < composite->Count(); ++i) CollectRegExpPatterns(composite->Get(i), out);
}

}  // namespace kv
