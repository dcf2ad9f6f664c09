/*
 * Turns the raw outcome of a session into the result a student may see, and streams that result to
 * and from a bag record. Build works in stages: overall figures, then one line per question with
 * running sums per section, then packing of the sections that were used, and last the blanking of
 * whatever the policy withholds. The sums need the full values, so the blanking has to stay last.
 * Save and Load must keep the same field order, because the reads pass no names.
 */
#include "session/kvStudentSessionResult.h"

#include <fmt/format.h>

#include <map>

#include "model/Question.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"
#include "session/kvSessionOutcome.h"

namespace kv {

namespace {

// Replaces the list with the stored count of items. Each item is appended only after it has been
// read completely, so an error midway leaves just the finished ones. A count of zero or less gives
// an empty list.
template <typename T>
void ReadList(TBagReader& reader, std::vector<std::unique_ptr<T>>& list) {
  list.clear();
  const int32_t count = reader.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<T>();
    reader.ReadObject(*item);
    list.push_back(std::move(item));
  }
}

// Writes the count first, since ReadList needs it to know how many objects follow, and then each
// item under an indexed element name.
template <typename T>
void WriteList(TBagWriter& writer, const std::vector<std::unique_ptr<T>>& list,
               const char* countName, const char* itemName) {
  writer.WriteInteger(static_cast<int32_t>(list.size()), countName);
  for (size_t i = 0; i < list.size(); ++i)
    writer.WriteObject(*list[i], ElementName(writer, itemName, i));
}

}  // namespace

const TkvStudentQuestionResult& TkvStudentSessionResult::QuestionResults(int index) const {
  KV_ASSERT(index >= 0 && index < QuestionResultCount());
  return *question_results_[static_cast<size_t>(index)];
}

const TkvStudentSectionResult& TkvStudentSessionResult::SectionResults(int index) const {
  KV_ASSERT(index >= 0 && index < SectionResultCount());
  return *section_results_[static_cast<size_t>(index)];
}

std::unique_ptr<TkvStudentSessionResult> TkvStudentSessionResult::Build(
    TkvTest& test, const TkvTestProfile& profile, const TkvSessionOutcome& outcome) {
  auto result = std::make_unique<TkvStudentSessionResult>();
  // The policy is copied before the first return, so even a result with no figures carries the
  // policy it was made under.
  result->policy_.Assign(profile.ResultPolicy());
  const TkvStudentResultPolicy& policy = result->policy_;
  if (!policy.ResultsAvailable) return result;

  const int64_t totalWeight = outcome.TotalWeight();
  // The total is the divisor of the fraction below, so zero has to be stopped here.
  KV_ASSERT(totalWeight > 0);
  const double weightRight = outcome.WeightRight();
  const double fraction = weightRight / static_cast<double>(totalWeight);
  result->QuestionCount = outcome.Count();
  // The mark is looked up with the same float value that PartRight gets, so the two agree on
  // rounding. It is set even when the part right itself is withheld.
  if (policy.TotalMarkAvailable)
    result->Mark = profile.MarkScale().MarkFor(static_cast<float>(fraction));
  if (policy.TotalWeightRightAvailable) {
    // The narrowing holds because the slots carry the plan's weights, and planning fails when
    // their total exceeds 2147483647.
    result->WeightTotal = static_cast<int32_t>(totalWeight);
    result->WeightRight = weightRight;
  }
  if (policy.TotalPartRightAvailable) result->PartRight = static_cast<float>(fraction);
  // The per-question work is skipped only when neither list is wanted. If just one is, both are
  // still built, because the lines and the section sums come from the same loop, and the other is
  // cleared at the end.
  if (!policy.QuestionResultsAvailable && !policy.SectionResultsAvailable) return result;

  // One place per section of the test, root first, pre-order; filled on first use.
  TkvSection& root = test.Section();
  std::vector<TkvSection*> sections;
  root.CollectSections(sections, true);
  std::map<const TkvSection*, size_t> placeOf;
  for (size_t i = 0; i < sections.size(); ++i) placeOf[sections[i]] = i;
  // Places stay null until a question falls into them, which is how sections without planned
  // questions of their own are recognised when packing.
  std::vector<std::unique_ptr<TkvStudentSectionResult>> places(sections.size());
  std::vector<size_t> placeOfQuestion;

  for (int i = 0; i < outcome.Count(); ++i) {
    const TkvSessionSlot& slot = outcome.Slot(i);
    KV_ASSERT(slot.RightAnswer() != nullptr && slot.EmptyAnswer() != nullptr);
    auto line = std::make_unique<TkvStudentQuestionResult>();
    // The states are cloned because the outcome keeps its own and may be gone before the result
    // is.
    line->SetRightAnswer(slot.RightAnswer()->Clone());
    line->SetEmptyAnswer(slot.EmptyAnswer()->Clone());
    if (slot.UserAnswer()) line->SetUserAnswer(slot.UserAnswer()->Clone());
    line->Weight = slot.Weight;
    line->PartRight = slot.PartRight;

    // The slot's index counts in the root section's flattened list, not in the plan, so the lookup
    // goes through the root. The owner is the section holding the question directly; parent
    // sections get no share of its figures.
    const TkvSection* owner = root.FlatQuestions(slot.QuestionIndex).OwnerSection();
    KV_ASSERT(owner != nullptr && placeOf.count(owner) == 1);
    const size_t place = placeOf[owner];
    auto& section = places[place];
    if (!section) {
      section = std::make_unique<TkvStudentSectionResult>();
      section->Name = owner->Name();
    }
    section->QuestionCount += 1;
    section->WeightTotal += slot.Weight;
    // An unanswered slot adds its weight to the section's total but nothing to the right side, as
    // its -1 would otherwise lower the sum.
    if (line->UserAnswer())
      section->WeightRight += static_cast<double>(slot.Weight) * slot.PartRight;
    // Kept parallel to question_results_, one entry per line, so that the section index can be
    // filled in after packing.
    placeOfQuestion.push_back(place);
    result->question_results_.push_back(std::move(line));
  }

  // Pack the filled places, keeping the test's section order.
  std::vector<int> packedIndex(places.size(), -1);
  // Moves the used places together and records where each went. With questions in the first and
  // third of three sections, packedIndex becomes 0, -1, 1.
  for (size_t p = 0; p < places.size(); ++p) {
    if (!places[p]) continue;
    KV_ASSERT(places[p]->WeightTotal > 0);
    // For example, weights 2 and 3 with a grade of 0.5 on the first and no answer to the second
    // give 1 / 5 = 0.2.
    places[p]->PartRight = static_cast<float>(places[p]->WeightRight / places[p]->WeightTotal);
    packedIndex[p] = static_cast<int>(result->section_results_.size());
    result->section_results_.push_back(std::move(places[p]));
  }
  // Every question's place was filled in the loop above, so no line picks up a -1 here.
  for (size_t q = 0; q < result->question_results_.size(); ++q)
    result->question_results_[q]->SectionIndex = packedIndex[placeOfQuestion[q]];

  const bool weightsShown = profile.Configuration().WeightsAvailable;
  // From here on values are only removed. The section figures are already computed, so hiding a
  // question's grade or weight does not change them.
  if (policy.QuestionResultsAvailable) {
    for (auto& line : result->question_results_) {
      if (!policy.QuestionPartRightAvailable) line->PartRight = 0;
      if (!policy.QuestionRightAnswerAvailable) line->SetRightAnswer(nullptr);
      // The weight stays visible if either the result policy or the profile's configuration shows
      // weights; only when both hide it does it become the neutral 1.
      if (!policy.QuestionWeightAvailable && !weightsShown) line->Weight = 1;
      // With section results off the section list is cleared below, and an index kept here would
      // point into an empty list.
      if (!policy.SectionResultsAvailable || !policy.SectionQuestionsAvailable)
        line->SectionIndex = -1;
    }
  } else {
    result->question_results_.clear();
  }
  if (policy.SectionResultsAvailable) {
    for (auto& section : result->section_results_) {
      if (!policy.SectionPartRightAvailable) section->PartRight = 0;
      if (!policy.SectionWeightRightAvailable) {
        section->WeightRight = 0;
        section->WeightTotal = 0;
      }
      if (!policy.SectionQuestionCountAvailable) section->QuestionCount = 0;
    }
  } else {
    result->section_results_.clear();
  }
  return result;
}

void TkvStudentSessionResult::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteString(LastName, "LastName");
  writer.WriteString(FirstName, "FirstName");
  writer.WriteString(MiddleName, "MiddleName");
  writer.WriteString(GroupName, "GroupName");
  writer.WriteString(TestName, "TestName");
  writer.WriteDateTime(RegDate, "RegDate");
  writer.WriteSingle(PartRight, "PartRight");
  writer.WriteString(Mark, "Mark");
  writer.WriteInteger(QuestionCount, "QuestionCount");
  writer.WriteDouble(WeightRight, "WeightRight");
  writer.WriteInteger(WeightTotal, "WeightTotal");
  WriteList(writer, question_results_, "QuestionResultCount", "QuestionResults");
  WriteList(writer, section_results_, "SectionResultCount", "SectionResults");
  writer.WriteObject(policy_, "Policy");
}

// Fields are taken in the order Save wrote them, with the policy last. Loading does not apply the
// policy again: the figures were already blanked when the result was built.
void TkvStudentSessionResult::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  LastName = reader.ReadString();
  FirstName = reader.ReadString();
  MiddleName = reader.ReadString();
  GroupName = reader.ReadString();
  TestName = reader.ReadString();
  RegDate = reader.ReadDateTime();
  PartRight = reader.ReadSingle();
  Mark = reader.ReadString();
  QuestionCount = reader.ReadInteger();
  WeightRight = reader.ReadDouble();
  WeightTotal = reader.ReadInteger();
  ReadList(reader, question_results_);
  ReadList(reader, section_results_);
  reader.ReadObject(policy_);
}

}  // namespace kv
