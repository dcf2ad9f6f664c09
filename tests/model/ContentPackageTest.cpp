/*
 * Exercises a package of content items: saving and loading it, bounds of item access, change
 * notifications, taking items out, text replacement, copying and stripping editor data. Tests fill
 * a package through AddItem, then compare its saved bytes with a record written by hand, or its
 * joined item texts with a literal. A counting listener checks how many changes an operation
 * reports, so the point at which a test attaches it decides what is counted: setup done earlier
 * stays out of the total.
 */
#include "model/ContentPackage.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "model/ContentItem.h"
#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/Paper.h"
#include "paper/TPO.h"
#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "support/PaperPictures.h"

namespace kv {
namespace {

using modeltest::BuildRecord;
using modeltest::ErrorOf;
using modeltest::kUnknownFormat;
using modeltest::LoadRecord;
using modeltest::RecordOf;
using modeltest::TCountingListener;

// The item joins the package before its text is set, so a listener already on the package hears
// two changes. The package owns the item; the returned reference is good only while that item
// lives.
TContentItem& AddItem(TContentPackage& package, const AnsiString& text) {
  TContentItem& item = package.Add(std::make_unique<TContentItem>());
  item.Content().AppendText(text);
  return item;
}

// Ends each text with ";" rather than putting it between texts, so an empty item still shows up
// and the order and number of items can be read from one string.
std::string Texts(const TContentPackage& package) {
  std::string texts;
  for (int i = 0; i < package.Count(); ++i) texts += package.Items(i).Content().GetText() + ";";
  return texts;
}

// An item whose paper holds a text run, a line break and a picture with a source document.
void AddRichItem(TContentPackage& package) {
  TContentItem& item = AddItem(package, "first line");
  item.Content().SetPlainText("first line\rsecond line");
  // Keep the picture last: the test of StripEditorData looks for it at Count() - 1.
  item.Content().Add(testutil::PictureWithSource());
}

TEST(ContentPackageTest, RecordLayoutAndRoundTrip) {
  TContentPackage package;
  AddItem(package, "one");
  AddRichItem(package);
  AddItem(package, "three");

  // The items are written here by their own code, so this comparison pins down just the package's
  // layer: format, count, then the items named by index. The item's layer is pinned separately
  // below.
  const std::string expected = BuildRecord("ContentPackage", [&](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteInteger(3, "Count");
    for (int i = 0; i < 3; ++i) writer.WriteObject(package.Items(i), fmt::format("Items[{}]", i));
  });
  const std::string record = RecordOf(package);
  EXPECT_EQ(expected, record);
  const std::string item = BuildRecord("ContentItem", [&](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteObject(package.Items(1).Content(), "Content");
  });
  EXPECT_EQ(item, RecordOf(package.Items(1)));

  // Read into a package that held other items: exactly the three written, in order.
  TContentPackage loaded;
  // Must be gone after the read. If loading appended instead of replacing, Count() would be 4.
  AddItem(loaded, "old");
  TCountingListener listener;
  loaded.AddListener(listener);
  LoadRecord(record, loaded);
  ASSERT_EQ(3, loaded.Count());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(loaded.Items(i).Content().ContentEquals(package.Items(i).Content()));
  }
  EXPECT_EQ(record, RecordOf(loaded));
  EXPECT_EQ(1, listener.count);  // one change for the whole read
}

TEST(ContentPackageTest, Format0RecordsAreReadAndNewerOnesRejected) {
  TPaper paper;
  paper.AppendText("item");
  const std::string oldItem = BuildRecord("ContentItem", [&](TBagWriter& writer) {
    writer.WriteFormat(0);
    writer.WriteObject(paper, "Content");
  });
  const std::string oldPackage = BuildRecord("ContentPackage", [&](TBagWriter& writer) {
    writer.WriteFormat(0);
    writer.WriteInteger(1, "Count");
    // The child is opened and committed by hand because WriteObject on a real item would give it
    // format 1, as the layout test shows. The fields are the same in both formats; only the number
    // differs.
    auto child = writer.BeginObject("ContentItem", "Items[0]");
    child->WriteFormat(0);
    child->WriteObject(paper, "Content");
    child->Commit();
  });
  TContentPackage package;
  LoadRecord(oldPackage, package);
  ASSERT_EQ(1, package.Count());
  EXPECT_EQ("item;", Texts(package));
  TContentItem item;
  LoadRecord(oldItem, item);
  EXPECT_EQ(RecordOf(package.Items(0)), RecordOf(item));  // re-saved in the current format

  // Nothing follows the format number, so the expected error can come only from checking that
  // number first. A reader that went on to the count would run out of data and report something
  // else.
  const std::string newerPackage =
      BuildRecord("ContentPackage", [](TBagWriter& writer) { writer.WriteFormat(2); });
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newerPackage, package); }));
  const std::string newerItem =
      BuildRecord("ContentItem", [](TBagWriter& writer) { writer.WriteFormat(2); });
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newerItem, item); }));
}

TEST(ContentPackageTest, DamagedRecordsFail) {
  const std::string negative = BuildRecord("ContentPackage", [](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteInteger(-1, "Count");
  });
  TContentPackage package;
  EXPECT_EQ("ContentPackage: Invalid item count: -1.",
            ErrorOf([&] { LoadRecord(negative, package); }));

  // A count promising more items than the record holds fails on the first missing one; the
  // items read before it stay.
  TPaper paper;
  paper.AppendText("x");
  const std::string truncated = BuildRecord("ContentPackage", [&](TBagWriter& writer) {
    writer.WriteFormat(1);
    writer.WriteInteger(2, "Count");
    auto child = writer.BeginObject("ContentItem", "Items[0]");
    child->WriteFormat(1);
    child->WriteObject(paper, "Content");
    child->Commit();
  });
  EXPECT_EQ("Insufficient data: 4 byte(s) needed, 0 available.",
            ErrorOf([&] { LoadRecord(truncated, package); }));
  EXPECT_EQ("x;", Texts(package));
}

TEST(ContentPackageTest, BadItemIndex) {
  TContentPackage package;
  AddItem(package, "a");
  AddItem(package, "b");
  // With two items the valid indexes are 0 and 1, so 2 is the first one past the end. The const
  // reference below puts access to a read-only package through the same check.
  EXPECT_EQ("ContentPackage: Bad item index 2 (count = 2).", ErrorOf([&] { package.Items(2); }));
  const TContentPackage& constant = package;
  EXPECT_EQ("ContentPackage: Bad item index -1 (count = 2).", ErrorOf([&] { constant.Items(-1); }));
}

TEST(ContentPackageTest, ChangesOfItemsReachThePackage) {
  TContentPackage package;
  TCountingListener listener;
  package.AddListener(listener);

  TContentItem& item = AddItem(package, "a");  // the addition and the text: two changes
  EXPECT_EQ(2, listener.count);
  item.Content().AppendText("b");
  EXPECT_EQ(3, listener.count);
  package.Clear();
  package.Clear();  // an empty package still tells of the clearing
  // The three changes so far plus one for each Clear: 3 + 2 = 5.
  EXPECT_EQ(5, listener.count);
  EXPECT_EQ(0, package.Count());
}

TEST(ContentPackageTest, TakenItemsKeepTheirOrderAndNoLongerReachThePackage) {
  TContentPackage package;
  AddItem(package, "a");
  AddItem(package, "b");
  TCountingListener listener;
  package.AddListener(listener);

  // Ownership moves to the vector, so the items live on outside the package and can be edited or
  // added again.
  std::vector<std::unique_ptr<TContentItem>> taken = package.TakeItems();
  EXPECT_EQ(1, listener.count);  // one change, as Clear
  EXPECT_EQ(0, package.Count());
  ASSERT_EQ(2u, taken.size());
  EXPECT_EQ("a", taken[0]->Content().GetText());
  EXPECT_EQ("b", taken[1]->Content().GetText());
  taken[0]->Content().AppendText("x");
  // Still the one change from TakeItems: the "x" went to an item the package had let go.
  EXPECT_EQ(1, listener.count);

  // Put back in another order, each item is listened to once again.
  package.Add(std::move(taken[1]));
  package.Add(std::move(taken[0]));
  EXPECT_EQ("b;ax;", Texts(package));
  // Adding the items back raised the count too, so the check is made against a fresh starting
  // point. Exactly one more change shows that the item is not listened to twice after its return.
  const int before = listener.count;
  package.Items(1).Content().AppendText("y");
  EXPECT_EQ(before + 1, listener.count);
}

TEST(ContentPackageTest, ReplaceTextSumsOverTheItemsInOneChange) {
  TContentPackage package;
  AddItem(package, "$(x) and $(X)");
  AddItem(package, "nothing");
  AddItem(package, "at $(x)");
  TCountingListener listener;
  package.AddListener(listener);

  // Letter case does not count in the search: the first item gives two replacements, "$(x)" and
  // "$(X)", the second none and the third one, so 2 + 0 + 1 = 3. Two items change, yet the
  // listener hears of it once.
  EXPECT_EQ(3, package.ReplaceText("$(x)", "7"));
  EXPECT_EQ("7 and 7;nothing;at 7;", Texts(package));
  EXPECT_EQ(1, listener.count);
  // The first pass left no match, so both the package and a single item return 0.
  EXPECT_EQ(0, package.ReplaceText("$(x)", "7"));
  EXPECT_EQ(0, package.Items(0).ReplaceText("$(x)", "7"));
}

TEST(ContentPackageTest, CopiesAreEqualAndIndependent) {
  TContentPackage package;
  AddItem(package, "a");
  AddRichItem(package);

  TContentPackage copy;
  AddItem(copy, "to be replaced");
  copy.Assign(package);
  EXPECT_EQ(RecordOf(package), RecordOf(copy));
  copy.Items(0).Content().AppendText("!");
  EXPECT_EQ("a", package.Items(0).Content().GetText());

  // Item 1 is the one with the picture, so Clone and Assign are tried on more than plain text.
  const std::unique_ptr<TContentItem> clone = package.Items(1).Clone();
  EXPECT_EQ(RecordOf(package.Items(1)), RecordOf(*clone));
  TContentItem assigned;
  assigned.Assign(package.Items(1));
  EXPECT_EQ(RecordOf(package.Items(1)), RecordOf(assigned));
}

// A clone must be what the record copy makes, down to the versions its listeners go by, whether
// it is made object by object (text runs and line breaks) or through the record (pictures).
TEST(ContentPackageTest, CloneIsTheRecordCopyForEveryKindOfContent) {
  // The cases use a plain function pointer, so the lambdas that fill the paper cannot capture
  // anything.
  struct TCase {
    const char* name;
    void (*fill)(TPaper&);
  };
  const TCase cases[] = {
      {"empty", [](TPaper&) {}},
      {"one run", [](TPaper& paper) { paper.AppendText("Term 1"); }},
      {"runs and breaks", [](TPaper& paper) { paper.SetPlainText("first\rsecond\r\rthird"); }},
      {"break first, empty run",
       [](TPaper& paper) {
         // An empty run shows no text, so a copy that dropped it would have the same text; the
         // record and object count comparisons below are what notice the loss.
         paper.Add(std::make_unique<TLPO>());
         paper.Add(std::make_unique<TTPO>(""));
         paper.Add(std::make_unique<TTPO>("after"));
       }},
      {"picture",
       [](TPaper& paper) {
         paper.AppendText("with a picture ");
         paper.Add(testutil::PictureWithSource());
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TContentItem source;
    c.fill(source.Content());
    source.Content().Changed();  // the source's own versions move: the copy's must not follow

    TContentItem recordCopy;
    // The reference for the clone. Versions are compared with this copy and not with the source,
    // whose own were moved by Changed().
    CopyObject(source, recordCopy);
    const std::unique_ptr<TContentItem> clone = source.Clone();

    EXPECT_EQ(RecordOf(source), RecordOf(*clone));
    EXPECT_EQ(recordCopy.Version(), clone->Version());
    EXPECT_EQ(recordCopy.Content().Version(), clone->Content().Version());
    EXPECT_EQ(recordCopy.Content().TextObjectCount(), clone->Content().TextObjectCount());
    ASSERT_EQ(source.Content().Count(), clone->Content().Count());
    for (int i = 0; i < clone->Content().Count(); ++i) {
      // Each object must be a new one and point back to the clone's paper. A pointer left at the
      // source's paper would tie the clone to an object it does not own.
      EXPECT_NE(&source.Content().Objects(i), &clone->Content().Objects(i));
      EXPECT_EQ(&clone->Content(), clone->Content().Objects(i).Paper());
    }

    // The clone's paper reports to the clone, and changing it leaves the source alone.
    TCountingListener listener;
    clone->AddListener(listener);
    // Taken before the clone is edited, so that a shared text would show as a difference
    // afterwards.
    const AnsiString sourceText = source.Content().GetText();
    clone->Content().AppendText("!");
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(sourceText, source.Content().GetText());
  }
}

TEST(ContentPackageTest, StripEditorDataDropsPictureSourcesInOneChange) {
  TContentPackage package;
  AddItem(package, "a");
  AddRichItem(package);
  TCountingListener listener;
  package.AddListener(listener);

  package.StripEditorData();
  const TPaper& paper = package.Items(1).Content();
  // The cast is unchecked and relies on AddRichItem having added its picture last.
  const auto& picture = static_cast<const TGPO&>(paper.Objects(paper.Count() - 1));
  EXPECT_EQ(0, picture.SourceSize());
  EXPECT_EQ("", picture.SourceFormat());
  EXPECT_EQ(1, listener.count);
}

}  // namespace
}  // namespace kv
