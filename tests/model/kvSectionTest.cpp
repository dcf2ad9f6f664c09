/*
 * Exercises the tree of sections and questions inside a test: how tags are handed out, how the
 * flattened question list and the parent links follow additions, and how changes are reported
 * upwards. Further tests build records by hand to load older formats, reject unknown ones and
 * refuse foreign classes. The last group uses chains of sections so deep that recursion without a
 * limit would exhaust the stack, and expects an error from each walk but a normal release of the
 * memory. Helpers hand out references to objects the tree owns, so these are valid only while the
 * tree lives.
 */
#include "model/kvSection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/MarkScale.h"
#include "model/ModifierList.h"
#include "model/kvTest.h"
#include "model/kvmodSetWeight.h"
#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"

namespace kv::modeltest {
namespace {

constexpr const char* kTooDeep = "Превышена допустимая глубина вложенности.";

class kvSectionTest : public ::testing::Test {
 protected:
  // Loading creates nested objects by class name, so the classes must be registered before a test
  // reads a record.
  void SetUp() override { EnsureClassesRegistered(); }

  // Adds a new question to `section` and returns it.
  static TQuestion& AddQuestion(TkvSection& section) {
    auto question = std::make_unique<TSimpleQuestion>();
    // Taken before the move: afterwards the pointer is empty, but the question stays at the same
    // address, owned by the section.
    TQuestion& added = *question;
    section.AddQuestion(std::move(question));
    return added;
  }
  static TkvSection& AddSection(TkvSection& parent, const AnsiString& name = "") {
    auto section = std::make_unique<TkvSection>();
    section->SetName(name);
    TkvSection& added = *section;
    parent.AddSection(std::move(section));
    return added;
  }
  static std::vector<TQuestion*> FlatList(const TkvSection& section) {
    std::vector<TQuestion*> list;
    // Goes through the public index access, so it also makes the section build its flattened list
    // if that isn't there yet.
    for (int i = 0; i < section.FlatQuestionCount(); ++i) list.push_back(&section.FlatQuestions(i));
    return list;
  }
};

TEST_F(kvSectionTest, TagsAreHandedOutInTreeOrderWhenASubtreeIsAdded) {
  TkvTest test;
  EXPECT_EQ(Ansi("Тест"), test.Section().Name());
  // These take tags 1 to 10, so the subtree below must continue at 11.
  for (int i = 0; i < 10; ++i) AddQuestion(test.Section());
  ASSERT_EQ(10, test.LastUsedQuestionTag());

  // The subtree is filled while it belongs to no test. Its questions get their tags when it joins
  // one, in one walk: the section's own questions first (11, 12), then those of its subsection
  // (13).
  auto subsection = std::make_unique<TkvSection>();
  TQuestion& first = AddQuestion(*subsection);
  TQuestion& second = AddQuestion(*subsection);
  TQuestion& third = AddQuestion(AddSection(*subsection));
  TkvSection& added = *subsection;
  test.Section().AddSection(std::move(subsection));
  EXPECT_EQ(11, first.Tag());
  EXPECT_EQ(12, second.Tag());
  EXPECT_EQ(13, third.Tag());
  EXPECT_EQ(13, test.LastUsedQuestionTag());

  // A question added deep in the tree reaches the test too.
  EXPECT_EQ(14, AddQuestion(added.Sections(0)).Tag());
}

TEST_F(kvSectionTest, TheFlattenedListFollowsEveryAddition) {
  TkvSection root;
  TQuestion* q0 = &AddQuestion(root);
  TkvSection& a = AddSection(root);
  TQuestion* q1 = &AddQuestion(a);
  TkvSection& b = AddSection(a);
  TQuestion* q2 = &AddQuestion(b);
  TQuestion* q3 = &AddQuestion(AddSection(root));
  // A section's own questions come before those of its subsections, and each subsection is
  // finished before the next begins.
  EXPECT_EQ((std::vector<TQuestion*>{q0, q1, q2, q3}), FlatList(root));
  EXPECT_EQ((std::vector<TQuestion*>{q1, q2}), FlatList(a));

  // Both lists are built now; an addition two levels down must drop them.
  TQuestion* q4 = &AddQuestion(b);
  EXPECT_EQ((std::vector<TQuestion*>{q0, q1, q2, q4, q3}), FlatList(root));
  EXPECT_EQ((std::vector<TQuestion*>{q1, q2, q4}), FlatList(a));
  // The new section hangs below b, so its question follows q4 and pushes q3 back: q0, q1, q2, q4,
  // q5, q3 puts q5 at index 4 and q3 at 5.
  TQuestion* q5 = &AddQuestion(AddSection(b));
  EXPECT_EQ(4, root.IndexOfFlatQuestion(*q5));
  EXPECT_EQ(5, root.IndexOfFlatQuestion(*q3));
  EXPECT_EQ(-1, a.IndexOfFlatQuestion(*q0));
  EXPECT_EQ("Bad flat question index 6 (count=6).", ErrorOf([&] { root.FlatQuestions(6); }));
  EXPECT_EQ("Bad flat question index -1 (count=6).", ErrorOf([&] { root.FlatQuestions(-1); }));
}

TEST_F(kvSectionTest, CollectSectionsIsPreOrder) {
  TkvSection root;
  TkvSection& a = AddSection(root);
  TkvSection& a1 = AddSection(a);
  TkvSection& a2 = AddSection(a);
  TkvSection& b = AddSection(root);
  // Added last on purpose: the expected list has a11 ahead of a2 and b, so an order of creation
  // would not pass.
  TkvSection& a11 = AddSection(a1);
  std::vector<TkvSection*> list;
  // With false the starting section itself is left out; with true, below, it comes first.
  root.CollectSections(list, false);
  EXPECT_EQ((std::vector<TkvSection*>{&a, &a1, &a11, &a2, &b}), list);
  list.clear();
  a.CollectSections(list, true);
  EXPECT_EQ((std::vector<TkvSection*>{&a, &a1, &a11, &a2}), list);
  EXPECT_EQ(&a, a1.Parent());
  EXPECT_EQ(nullptr, root.Parent());
}

TEST_F(kvSectionTest, AddingSomethingThatBelongsElsewhereChangesNothing) {
  TkvSection root;
  TkvSection& a = AddSection(root);
  TkvSection& b = AddSection(root);
  TQuestion& question = AddQuestion(a);
  const std::vector<TQuestion*> flat = FlatList(root);

  // A second owner of a question that section a already owns. The call must fail before it takes
  // the pointer over, and the alias must be released afterwards, or the question would be deleted
  // twice.
  std::unique_ptr<TQuestion> alias(&question);
  EXPECT_EQ("Can't add question to section: this question is already contained in some section.",
            ErrorOf([&] { b.AddQuestion(std::move(alias)); }));
  ASSERT_EQ(&question, alias.release());  // left to the caller
  // The same arrangement for a section: the alias may not outlive this check as an owner.
  std::unique_ptr<TkvSection> sectionAlias(&a);
  EXPECT_EQ("Section already has parent.", ErrorOf([&] { b.AddSection(std::move(sectionAlias)); }));
  ASSERT_EQ(&a, sectionAlias.release());

  EXPECT_EQ(1, a.QuestionCount());
  EXPECT_EQ(0, b.QuestionCount());
  EXPECT_EQ(0, b.SectionCount());
  EXPECT_EQ(2, root.SectionCount());
  EXPECT_EQ(&a, question.OwnerSection());
  EXPECT_EQ(&root, a.Parent());
  EXPECT_EQ(flat, FlatList(root));

  // Nor can a section be taken in below itself.
  auto top = std::make_unique<TkvSection>();
  TkvSection& child = AddSection(*top);
  // If this went through, child would own its own ancestor, and the ring would have no owner
  // outside it. The pointer has to remain with the caller, which then frees both sections.
  EXPECT_THAT(ErrorOf([&] { child.AddSection(std::move(top)); }),
              ::testing::StartsWith("Assertion failure"));
  ASSERT_NE(nullptr, top);
  EXPECT_EQ(0, child.SectionCount());
}

TEST_F(kvSectionTest, BadIndexesAndDisplayName) {
  TkvSection section;
  AddQuestion(section);
  EXPECT_EQ("Bad question index 1 (count=1).", ErrorOf([&] { section.Questions(1); }));
  EXPECT_EQ("Bad section index 0 (count=0).", ErrorOf([&] { section.Sections(0); }));
  EXPECT_EQ(Ansi("<безымянный>"), TkvSection::DisplayName(""));
  EXPECT_EQ(Ansi("Алгебра"), TkvSection::DisplayName(Ansi("Алгебра")));
}

TEST_F(kvSectionTest, ChangesTravelUpToTheTestAndALoadIsOneChange) {
  TkvTest test;
  TCountingListener listener;
  test.AddListener(listener);
  TQuestion& question = AddQuestion(AddSection(AddSection(test.Section())));
  // Building the tree may have been reported already; only the change of points is to be counted.
  listener.count = 0;
  question.SetPoints(7);
  EXPECT_EQ(1, listener.count);

  TkvSection source;
  AddQuestion(AddSection(source));
  AddQuestion(source);
  TkvSection target;
  TCountingListener sectionListener;
  target.AddListener(sectionListener);
  LoadRecord(RecordOf(source), target);
  // Loading adds two questions and a section to the target, yet its listener hears of it once.
  EXPECT_EQ(1, sectionListener.count);
}

// A small test with every kind of content: named sections, questions with tags, modifiers.
std::unique_ptr<TkvTest> SampleTest() {
  auto test = std::make_unique<TkvTest>();
  test->Section().SetName(Ansi("Алгебра"));
  auto weight = std::make_unique<TkvmodSetWeight>();
  weight->SetNewWeight(7);
  test->Section().Modifiers().Add(std::move(weight));
  test->Section().AddQuestion(std::make_unique<TSimpleQuestion>());
  auto part = std::make_unique<TkvSection>();
  part->SetName(Ansi("Часть 1"));
  part->AddQuestion(std::make_unique<TSequenceQuestion>());
  part->AddQuestion(std::make_unique<TSimpleQuestion>());
  // Joining the test gives the part's two questions tags 2 and 3; the question added directly to
  // the root already has tag 1.
  test->Section().AddSection(std::move(part));
  return test;
}

TEST_F(kvSectionTest, TestRecordRoundTripsAndLoadedTagsAreKept) {
  const std::unique_ptr<TkvTest> test = SampleTest();
  // The test still counts 3 as its last used tag, as the loaded copy shows below: the counter is
  // stored and kept, not worked out from the highest tag present.
  test->Section().Questions(0).SetTag(50);  // out of the handed-out order on purpose
  const std::string record = RecordOf(*test);

  TkvTest loaded;
  LoadRecord(record, loaded);
  EXPECT_EQ(record, RecordOf(loaded));
  EXPECT_EQ(3, loaded.LastUsedQuestionTag());
  EXPECT_EQ(Ansi("Алгебра"), loaded.Section().Name());
  ASSERT_EQ(3, loaded.Section().FlatQuestionCount());
  EXPECT_EQ(50, loaded.Section().FlatQuestions(0).Tag());
  EXPECT_EQ(2, loaded.Section().FlatQuestions(1).Tag());
  EXPECT_EQ(&ClassOf<TSequenceQuestion>(), &loaded.Section().FlatQuestions(1).ClassType());
  EXPECT_EQ(&loaded.Section().Sections(0), loaded.Section().FlatQuestions(2).OwnerSection());
  EXPECT_EQ(1, loaded.Section().Modifiers().Count());
}

// The test record as format `format` wrote it, around the sample test's root section.
std::string OldTestRecord(uint16_t format, uint16_t secondFormat = 1) {
  const std::unique_ptr<TkvTest> sample = SampleTest();
  return BuildRecord("kvTest", [&](TBagWriter& w) {
    w.WriteFormat(2);  // the stored-object level
    w.WriteFormat(format);
    // Format 1 alone is followed by a second format number. Only 1 is accepted there;
    // OlderTestFormatsLoad also tries 2 and expects a refusal.
    if (format == 1) w.WriteFormat(secondFormat);
    w.WriteObject(sample->Section(), "Section");
    // Formats 3 to 5 keep modifiers beside the root section, and 4 and 5 a mark scale as well.
    // Format 6 has neither at this place, so the loader must know which fields to read past.
    if (format >= 3 && format <= 5) {
      TkvModifierList modifiers;
      modifiers.Add(std::make_unique<TkvmodSetWeight>());
      w.WriteObject(modifiers, "Modifiers");
    }
    if (format >= 4 && format <= 5) w.WriteObject(TkvMarkScale(), "MarkScale");
    // The tag counter is present from format 5 on. The value 99 is far from the sample's own 3, so
    // it can only have come from the record.
    if (format >= 5) w.WriteInt64(99, "LastUsedQuestionTag");
  });
}

TEST_F(kvSectionTest, OlderTestFormatsLoad) {
  for (uint16_t format = 0; format <= 6; ++format) {
    SCOPED_TRACE(format);
    TkvTest test;
    LoadRecord(OldTestRecord(format), test);
    EXPECT_EQ(Ansi("Алгебра"), test.Section().Name());
    EXPECT_EQ(3, test.Section().FlatQuestionCount());
    EXPECT_EQ(3, test.Section().FlatQuestions(2).Tag());
    // Records before format 5 carry no counter, and loading leaves it at 0 although the questions
    // have tags up to 3.
    EXPECT_EQ(format >= 5 ? 99 : 0, test.LastUsedQuestionTag());
  }
  TkvTest test;
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(OldTestRecord(1, 2), test); }));
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(OldTestRecord(7), test); }));
}

TEST_F(kvSectionTest, OlderAndNewerSectionFormats) {
  // Writes the fields of a format 1 section, which end with the questions: there is no modifier
  // list.
  const auto sectionRecord = [](uint16_t format) {
    return BuildRecord("kvSection", [&](TBagWriter& w) {
      w.WriteFormat(format);
      w.WriteString("Old", "Name");
      w.WriteInteger(0, "SectionCount");
      w.WriteInteger(1, "QuestionCount");
      w.WriteObject(TSimpleQuestion(), "Questions[0]");
    });
  };
  TkvSection section;
  // The target is given a modifier and a subsection first, since loading must replace the old
  // contents. The modifier has to go even though a format 1 record says nothing about modifiers.
  section.Modifiers().Add(std::make_unique<TkvmodSetWeight>());
  AddSection(section);
  LoadRecord(sectionRecord(1), section);
  EXPECT_EQ("Old", section.Name());
  EXPECT_EQ(0, section.SectionCount());
  EXPECT_EQ(1, section.QuestionCount());
  EXPECT_EQ(0, section.Modifiers().Count());
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(sectionRecord(3), section); }));
}

TEST_F(kvSectionTest, NestedRecordsOfUnknownOrForeignClassesFail) {
  const auto withQuestionNamed = [](std::string_view typeName) {
    return BuildRecord("kvSection", [&](TBagWriter& w) {
      w.WriteFormat(2);
      w.WriteString("", "Name");
      w.WriteInteger(0, "SectionCount");
      w.WriteInteger(1, "QuestionCount");
      // The nested record is left without fields, because the class name alone must make the load
      // fail. "kvTest" is a known class but no question; "OpenQuestion" is not known at all.
      auto question = w.BeginObject(typeName, "Questions[0]");
      question->Commit();
    });
  };
  TkvSection section;
  EXPECT_EQ("Can't convert class \"kvTest\" to \"Question\".",
            ErrorOf([&] { LoadRecord(withQuestionNamed("kvTest"), section); }));
  EXPECT_EQ("Can't find class \"OpenQuestion\".",
            ErrorOf([&] { LoadRecord(withQuestionNamed("OpenQuestion"), section); }));

  const std::string withModifier = BuildRecord("kvSection", [](TBagWriter& w) {
    w.WriteFormat(2);
    w.WriteString("", "Name");
    w.WriteInteger(0, "SectionCount");
    w.WriteInteger(0, "QuestionCount");
    auto list = w.BeginObject("kvModifierList", "Modifiers");
    list->WriteFormat(1);
    list->WriteInteger(1, "ModifierCount");
    // A class that is registered but is no modifier, so the failure comes from the conversion and
    // not from the lookup.
    auto modifier = list->BeginObject("evmLax", "Modifiers[0]");
    modifier->Commit();
    list->Commit();
  });
  EXPECT_EQ("Can't convert class \"evmLax\" to \"kvModifier\".",
            ErrorOf([&] { LoadRecord(withModifier, section); }));
}

// A test record whose root section holds a chain of `depth` nested sections, written level by
// level without recursion.
std::string DeepTestRecord(int depth) {
  TFastMemoryStream stream;
  {
    TBagWriter test(stream, "kvTest");
    test.SetOmitPocket(true);
    test.WriteFormat(2);
    test.WriteFormat(6);
    // Takes the place of the call stack: one open writer for each section on the path from the
    // root to the current level.
    std::vector<std::unique_ptr<TBagWriter>> open;
    open.push_back(test.BeginObject("kvSection", "Section"));
    for (int level = 0; level < depth; ++level) {
      TBagWriter& section = *open.back();
      section.WriteFormat(2);
      section.WriteString("", "Name");
      // Each level announces one subsection and opens it. Its remaining fields come after the
      // subsection in the record, so they must wait until that one is committed.
      section.WriteInteger(1, "SectionCount");
      open.push_back(section.BeginObject("kvSection", "Sections[0]"));
    }
    TBagWriter& innermost = *open.back();
    innermost.WriteFormat(2);
    innermost.WriteString("", "Name");
    innermost.WriteInteger(0, "SectionCount");
    innermost.WriteInteger(0, "QuestionCount");
    innermost.WriteObject(TkvModifierList(), "Modifiers");
    // Closes the sections from the innermost outwards. The innermost has its last fields already;
    // after each commit the section around it gets the question count and modifiers that were
    // still owed. The loop stops once the root section is closed, because the test itself has no
    // such fields here.
    while (!open.empty()) {
      open.back()->Commit();
      open.pop_back();
      if (open.empty()) break;
      open.back()->WriteInteger(0, "QuestionCount");
      open.back()->WriteObject(TkvModifierList(), "Modifiers");
    }
    test.WriteInt64(0, "LastUsedQuestionTag");
    test.Commit();
  }
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// One stack frame for each of this many levels is more than the small stack of
// RunOnProgramSizedStack is meant to hold.
constexpr int kDeep = 100000;

TEST_F(kvSectionTest, APathologicallyDeepTreeFailsToLoad) {
  // The builder itself is sound: a shallow tree of the same shape loads.
  TkvTest shallow;
  LoadRecord(DeepTestRecord(3), shallow);
  // Depth 3 means three sections below the root, so the second of them still has one subsection.
  EXPECT_EQ(1, shallow.Section().Sections(0).Sections(0).SectionCount());

  // Built outside the small stack; only the loading has to manage within it.
  const std::string record = DeepTestRecord(kDeep);
  RunOnProgramSizedStack([&] {
    TkvTest test;
    EXPECT_EQ(kTooDeep, ErrorOf([&] { LoadRecord(record, test); }));
  });
}

TEST_F(kvSectionTest, APathologicallyDeepTreeFailsEveryWalkAndIsFreedWithoutRecursion) {
  // Built from the bottom up, so that no addition walks a long chain.
  auto top = std::make_unique<TkvSection>();
  AddQuestion(*top);
  for (int level = 0; level < kDeep; ++level) {
    auto parent = std::make_unique<TkvSection>();
    parent->AddSection(std::move(top));
    top = std::move(parent);
  }
  RunOnProgramSizedStack([&] {
    // Declared inside the lambda, so its destructor runs on the small stack too.
    TkvTest test;
    EXPECT_EQ(kTooDeep, ErrorOf([&] { top->FlatQuestionCount(); }));
    std::vector<TkvSection*> sections;
    EXPECT_EQ(kTooDeep, ErrorOf([&] { top->CollectSections(sections, true); }));
    EXPECT_EQ(kTooDeep, ErrorOf([&] { RecordOf(*top); }));
    // Handing out the tags of the added subtree walks it too.
    EXPECT_EQ(kTooDeep, ErrorOf([&] { test.Section().AddSection(std::move(top)); }));
    // Unlike a refused section, this one has changed hands: the call takes ownership first and
    // fails afterwards, while handing out tags.
    ASSERT_EQ(nullptr, top);
    // The test owns the chain now and frees it here, on the small stack: without recursion.
  });
}

}  // namespace
}  // namespace kv::modeltest
