/*
 * Checks how a paper edits, owns, joins, copies and reports its objects. Most tests build a paper
 * from the short notation with MakePaper, run one operation and compare the notation Describe
 * gives back. Ownership is followed through runs that count their own destruction, and notices
 * through counting listeners. The version number ties these together: it starts at 1 and moves
 * with every single change, while listeners hear an update as one change when its outermost level
 * ends.
 */
#include "paper/Paper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaperTestUtil.h"
#include "persist/Exception.h"

namespace kv {
namespace {

using papertest::A;
using papertest::Describe;
using papertest::MakePaper;
using papertest::Picture;
using papertest::TCountingListener;

// A text run that reports its destruction, to see which objects the paper frees.
class TTracedTPO : public TTPO {
  KV_CLASS(TTracedTPO, TTPO)

 public:
  // A run made this way has no counter, so its destruction goes unreported.
  TTracedTPO() = default;
  explicit TTracedTPO(int* destroyed) : destroyed_(destroyed) {}
  ~TTracedTPO() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }

 private:
  // Not owned: the counter has to outlive the run, so tests declare it before the paper that holds
  // the run. Null means nothing is counted.
  int* destroyed_ = nullptr;
};

TEST(PaperTest, InsertAndDeleteKeepTheListAndTheTextCount) {
  TPaper paper;
  EXPECT_EQ(1u, paper.Version());
  // The references stay good while later insertions shift the objects: b goes in at index 0 and
  // stands at 2 once the break and a are put before it. Four insertions take the version from 1 to
  // 5.
  TPaperObject& b = paper.Add(std::make_unique<TTPO>("b"));
  TPaperObject& line = paper.Insert(std::make_unique<TLPO>(), 0);
  TPaperObject& a = paper.Insert(std::make_unique<TTPO>("a"), 0);
  paper.Add(Picture());
  EXPECT_EQ("[a]/[b]#", Describe(paper));
  EXPECT_EQ(2, paper.TextObjectCount());
  EXPECT_EQ(&paper, b.Paper());
  EXPECT_EQ(2, b.Index());
  EXPECT_EQ(1, paper.IndexOf(&line));
  EXPECT_EQ(5u, paper.Version());

  paper.Delete(0);
  EXPECT_EQ(-1, paper.IndexOf(&a));
  paper.Remove(&line);
  EXPECT_EQ("[b]#", Describe(paper));
  // Of the two removals only the one of the run a lowers the text count, from 2 to 1; the line
  // break leaves it alone.
  EXPECT_EQ(1, paper.TextObjectCount());

  TTPO stranger("x");
  paper.Remove(&stranger);  // not in the paper: nothing happens
  EXPECT_EQ(-1, stranger.Index());
  EXPECT_EQ(nullptr, stranger.Paper());
  EXPECT_EQ(2, paper.Count());

  paper.Clear();
  EXPECT_TRUE(paper.IsEmpty());
  EXPECT_EQ(0, paper.TextObjectCount());
}

TEST(PaperTest, ProgrammingErrorsFailTheInternalCheck) {
  auto paper = MakePaper("[a]");
  // With one object, index 0 is the only valid one for access and deletion, while insertion also
  // accepts 1, the end; 2 and -1 are outside both. The last case closes an update that was never
  // opened.
  const std::vector<std::function<void()>> misuses = {
      [&] { paper->Objects(1); },
      [&] { paper->Objects(-1); },
      [&] { paper->Delete(1); },
      [&] { paper->Insert(std::make_unique<TLPO>(), 2); },
      [&] { paper->Insert(std::make_unique<TLPO>(), -1); },
      [&] { paper->EndUpdate(); },
  };
  // The misuses run in turn on the same paper, so each must fail before it changes anything; the
  // check after the loop would show a half-done edit. A misuse that passes is recorded and the
  // loop goes on.
  for (size_t i = 0; i < misuses.size(); ++i) {
    try {
      misuses[i]();
      ADD_FAILURE() << "misuse " << i << " passed";
    } catch (const EAssertionFailed& e) {
      // rfind with position 0 can match only at the start of the text, so a result of 0 means the
      // message begins with this prefix.
      EXPECT_EQ(0, std::string(e.what()).rfind("Assertion failure (", 0)) << e.what();
    }
  }
  EXPECT_EQ("[a]", Describe(*paper));
}

TEST(PaperTest, AFailedInsertionFreesTheObject) {
  TPaper paper;
  int destroyed = 0;
  // Insertion takes the object over even when the index is refused: the caller's pointer is empty
  // afterwards, so the failing call has to free the run, exactly once.
  auto run = std::make_unique<TTracedTPO>(&destroyed);
  EXPECT_THROW(paper.Insert(std::move(run), 5), EAssertionFailed);
  EXPECT_EQ(nullptr, run);
  EXPECT_EQ(1, destroyed);
  EXPECT_TRUE(paper.IsEmpty());
}

TEST(PaperTest, AnObjectBelongsToOnePaper) {
  TPaper first;
  TPaper second;
  TPaperObject& run = first.Add(std::make_unique<TTPO>("a"));
  // Handing the same object to a second paper is refused before anything is taken over.
  std::unique_ptr<TPaperObject> alias(&run);
  EXPECT_THROW(second.Add(std::move(alias)), EAssertionFailed);
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(&first, run.Paper());
}

TEST(PaperTest, DeletingFreesTheObjectsAndSoDoesThePaper) {
  int destroyed = 0;
  {
    TPaper paper;
    for (int i = 0; i < 4; ++i) paper.Add(std::make_unique<TTracedTPO>(&destroyed));
    paper.Delete(0);
    EXPECT_EQ(1, destroyed);
    // The first object has no left neighbour, so nothing is joined and just one run is freed, the
    // second of four. The remaining two go with the paper at the end of the block.
    paper.RemoveAndMerge(&paper.Objects(0));
    EXPECT_EQ(2, destroyed);
  }
  EXPECT_EQ(4, destroyed);
}

// MergeTexts joins the object at the index with the one after it, and only if both are runs.
// Unlike access or deletion, it accepts an index without a pair: -1, or the last object, leaves
// the paper as it is.
TEST(PaperTest, MergeTextsJoinsTwoNeighbouringRunsOnly) {
  struct Case {
    const char* paper;
    int index;
    const char* expected;
  };
  const Case cases[] = {
      {"[a][b][c]", 0, "[ab][c]"}, {"[a][b][c]", 1, "[a][bc]"}, {"[a][b]", 1, "[a][b]"},
      {"[a][b]", -1, "[a][b]"},    {"[a]/[b]", 0, "[a]/[b]"},   {"#[b]", 0, "#[b]"},
  };
  for (const Case& c : cases) {
    auto paper = MakePaper(c.paper);
    paper->MergeTexts(c.index);
    EXPECT_EQ(c.expected, Describe(*paper)) << c.paper << " at " << c.index;
  }
}

// Once the object is gone, its former neighbours stand side by side and are joined if both are
// runs: [a][b][c] without index 1 gives [ac]. With two breaks between the runs, one remains and
// keeps them apart.
TEST(PaperTest, RemoveAndMergeJoinsTheRunsTheObjectSeparated) {
  struct Case {
    const char* paper;
    int index;
    const char* expected;
  };
  const Case cases[] = {
      {"[a]/[b]", 1, "[ab]"},     {"[a]#[b]", 1, "[ab]"},   {"/[b]", 0, "[b]"},
      {"[a]//[b]", 1, "[a]/[b]"}, {"[a][b][c]", 1, "[ac]"}, {"[a]/", 1, "[a]"},
  };
  for (const Case& c : cases) {
    auto paper = MakePaper(c.paper);
    paper->RemoveAndMerge(&paper->Objects(c.index));
    EXPECT_EQ(c.expected, Describe(*paper)) << c.paper << " at " << c.index;
    const std::string expected = c.expected;
    // Each run is written with one opening bracket, so counting these gives the expected number of
    // runs. This catches a join that frees a run but leaves the text count too high.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '['), paper->TextObjectCount());
  }
}

// Each operation, done on a paper "[ab][cd]/[ab]#" with a listener, is heard exactly as often
// as the table says, however many single changes it makes.
TEST(PaperTest, ListenersHearOneChangePerOperation) {
  struct Case {
    const char* name;
    std::function<void(TPaper&)> operation;
    int heard;
  };
  // In this paper index 2 is the line break and 4 the picture. Replacing b touches the runs at 0
  // and 3, hence 2 replacements but one notice. The second Clear finds an empty paper and is
  // silent, as is a SetText with the text already there.
  const Case cases[] = {
      {"Add", [](TPaper& p) { p.Add(std::make_unique<TLPO>()); }, 1},
      {"Delete", [](TPaper& p) { p.Delete(0); }, 1},
      {"Clear", [](TPaper& p) { p.Clear(); }, 1},
      {"Clear twice",
       [](TPaper& p) {
         p.Clear();
         p.Clear();
       },
       1},
      {"MergeTexts", [](TPaper& p) { p.MergeTexts(0); }, 1},
      {"RemoveAndMerge", [](TPaper& p) { p.RemoveAndMerge(&p.Objects(2)); }, 1},
      {"ReplaceText in two runs", [](TPaper& p) { EXPECT_EQ(2, p.ReplaceText("b", "\r\n")); }, 1},
      {"ReplaceText without match", [](TPaper& p) { EXPECT_EQ(0, p.ReplaceText("z", "y")); }, 0},
      {"SetPlainText", [](TPaper& p) { p.SetPlainText("x\ry\rz"); }, 1},
      {"AppendText", [](TPaper& p) { p.AppendText("z"); }, 1},
      {"StripEditorData", [](TPaper& p) { p.StripEditorData(); }, 1},
      {"Assign", [](TPaper& p) { p.Assign(*MakePaper("[q]/#")); }, 1},
      {"SetText", [](TPaper& p) { dynamic_cast<TTPO&>(p.Objects(0)).SetText("new"); }, 1},
      {"SetText unchanged", [](TPaper& p) { dynamic_cast<TTPO&>(p.Objects(0)).SetText("ab"); }, 0},
      {"SetSourceFormat", [](TPaper& p) { dynamic_cast<TGPO&>(p.Objects(4)).SetSourceFormat("S"); },
       1},
      {"nested updates",
       [](TPaper& p) {
         // The inner EndUpdate only lowers the count from 2 to 1, so the first deletion is still
         // held back; the outer one brings it to 0 and sends a single notice for both.
         p.BeginUpdate();
         p.BeginUpdate();
         p.Delete(0);
         p.EndUpdate();
         p.Delete(0);
         EXPECT_EQ(1, p.UpdateCount());
         p.EndUpdate();
       },
       1},
      {"an empty update", [](TPaper& p) { TPaperUpdate update(p); }, 0},
  };
  for (const Case& c : cases) {
    auto paper = MakePaper("[ab][cd]/[ab]#");
    TCountingListener first;
    TCountingListener second;
    paper->AddListener(first);
    paper->AddListener(second);
    int onChange = 0;
    paper->SetOnChange([&](TPaper& sender) {
      EXPECT_EQ(paper.get(), &sender);
      ++onChange;
    });
    // Taken after the paper is built, so the changes made by filling it don't count.
    const uint64_t version = paper->Version();
    c.operation(*paper);
    EXPECT_EQ(c.heard, first.count) << c.name;
    EXPECT_EQ(c.heard, second.count) << c.name;
    if (c.heard > 0) {
      EXPECT_EQ(paper.get(), first.last) << c.name;
    }
    // OnChange hears every single change, also inside an update, and each moves the version.
    EXPECT_EQ(paper->Version() - version, static_cast<uint64_t>(onChange)) << c.name;
    // A listener can hear less often than OnChange, since an update gathers several changes, but
    // never more often: a notice without a change behind it would be false.
    EXPECT_LE(c.heard, onChange) << c.name;
    EXPECT_EQ(0, paper->UpdateCount()) << c.name;
  }
}

TEST(PaperTest, OutsideAnUpdateEveryChangeIsHeardInListenerOrder) {
  TPaper paper;
  std::vector<int> order;
  // Both listeners write their number into one shared vector, which records the order across them;
  // separate counters could not show it.
  struct TOrderListener : IChangeListener {
    TOrderListener(std::vector<int>& o, int i) : order(o), id(i) {}
    void ObjectChanged(TObject&) override { order.push_back(id); }
    std::vector<int>& order;
    int id;
  };
  TOrderListener one(order, 1);
  TOrderListener two(order, 2);
  paper.AddListener(one);
  paper.AddListener(two);
  paper.Add(std::make_unique<TTPO>("a"));
  // Changed reports a change without any edit, and it counts as one: the version goes from 1 to 2
  // with Add and to 3 here. With no update open, each is heard at once, by the first listener
  // added and then by the second.
  paper.Changed();
  EXPECT_EQ((std::vector<int>{1, 2, 1, 2}), order);
  EXPECT_EQ(3u, paper.Version());
}

TEST(PaperTest, AnUpdateEndsWhenAnErrorPasses) {
  auto paper = MakePaper("[a]");
  TCountingListener listener;
  paper->AddListener(listener);
  EXPECT_THROW(
      {
        TPaperUpdate update(*paper);
        paper->Delete(0);
        paper->Delete(0);  // nothing left: the internal check fails inside the update
      },
      EAssertionFailed);
  // The update object closes the update while the error unwinds the block. The first deletion did
  // happen, so the listener still has to hear of it, once.
  EXPECT_EQ(0, paper->UpdateCount());
  EXPECT_EQ(1, listener.count);
}

TEST(PaperTest, CopiesAndComparisonGoThroughTheRecord) {
  auto source = MakePaper("[" + A("Вопрос") + "]/#[ab]");
  dynamic_cast<TGPO&>(source->Objects(2)).SetSourceData("source document");
  TPaper copy;
  copy.Assign(*source);
  EXPECT_EQ("[" + A("Вопрос") + "]/#[ab]", Describe(copy));
  EXPECT_TRUE(copy.ContentEquals(*source));
  EXPECT_EQ("source document", dynamic_cast<TGPO&>(copy.Objects(2)).GetSourceData());
  // The copied objects belong to the copy, not to the paper they came from.
  EXPECT_EQ(&copy, copy.Objects(2).Paper());

  copy.Assign(copy);  // a paper assigned to itself stays as it is
  EXPECT_TRUE(copy.ContentEquals(*source));

  // One letter in another case is enough to make papers differ, and so, below, is an extra run
  // with no text: content is compared object by object, not as plain text.
  dynamic_cast<TTPO&>(copy.Objects(3)).SetText("aB");
  EXPECT_FALSE(copy.ContentEquals(*source));
  EXPECT_TRUE(TPaper().ContentEquals(TPaper()));
  EXPECT_FALSE(MakePaper("[a]")->ContentEquals(*MakePaper("[a][]")));
}

TEST(PaperTest, ObjectsAreCopiedAndClonedWithinTheirClass) {
  auto paper = MakePaper("[a]#");
  const std::unique_ptr<TPaperObject> clone = paper->Objects(0).Clone();
  // The class descriptions are compared by address, so the clone must be of the very same class.
  // It belongs to no paper until it is added to one.
  EXPECT_EQ(&ClassOf<TTPO>(), &clone->ClassType());
  EXPECT_EQ("a", dynamic_cast<TTPO&>(*clone).Text());
  EXPECT_EQ(nullptr, clone->Paper());

  TCountingListener listener;
  paper->AddListener(listener);
  TTPO source("b");
  // Assign copies the value into the object already in the paper, which keeps its place. The
  // source has to be of a fitting class: a picture refuses a text run.
  paper->Objects(0).Assign(source);
  EXPECT_EQ("[b]#", Describe(*paper));
  EXPECT_EQ(1, listener.count) << "an object in a paper reports a change made by Assign";
  EXPECT_THROW(paper->Objects(1).Assign(source), EAssertionFailed);

  const std::unique_ptr<TPaperObject> picture = paper->Objects(1).Clone();
  EXPECT_TRUE(ObjectsEqual(*picture, paper->Objects(1)));
}

}  // namespace
}  // namespace kv
