/*
 * Checks that objects survive being saved as records and loaded back, and that the clone, copy,
 * compare and class-checked creation calls agree with that. Most tests build a nested document
 * with Tree, run one operation on it, and compare the bytes Record gives for source and result, so
 * a lost or changed field shows up without a comparison per field. The sample classes cover the
 * cases that matter: a subclass with the same content, names with unusual first letters, a class
 * without storage, and an interface that is not the first base. Failures are checked by their full
 * message text.
 */
#include "persist/ObjectStreaming.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/Cp1251.h"
#include "persist/FastMemoryStream.h"
#include "persist/StoredObject.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"

namespace kv {
namespace {

using testutil::ErrorOf;
using testutil::TCountingListener;

// A small document tree: a number, a text and any number of nested documents.
class TTreeDoc : public TStoredObject {
  KV_CLASS(TTreeDoc, TStoredObject)

 public:
  // Writes the parent's part, then this class's own format number and fields. LoadFromBag reads by
  // position and passes no names, so the two methods must keep the same order and the same value
  // types.
  void SaveToBag(TBagWriter& writer) const override {
    TStoredObject::SaveToBag(writer);
    writer.WriteFormat(1);
    writer.WriteInteger(value, "Value");
    writer.WriteString(text, "Text");
    // The count comes before the children because LoadFromBag takes from it how many times to call
    // ReadObject.
    writer.WriteInteger(static_cast<int32_t>(children.size()), "ChildCount");
    for (size_t i = 0; i < children.size(); ++i)
      writer.WriteObject(*children[i], fmt::format("Children[{}]", i));
  }
  void LoadFromBag(TBagReader& reader) override {
    TStoredObject::LoadFromBag(reader);
    // The format is checked before any field of this class is replaced.
    CheckFormat(reader.ReadFormat() <= 1);
    value = reader.ReadInteger();
    text = reader.ReadString();
    // Loading replaces the old children. Without this, copying into a document already in use
    // would append to them.
    children.clear();
    const int32_t count = reader.ReadInteger();
    for (int32_t i = 0; i < count; ++i) {
      // ReadObject fills an object that already exists, so each child is made here first, and as a
      // plain TTreeDoc.
      auto child = std::make_unique<TTreeDoc>();
      reader.ReadObject(*child);
      children.push_back(std::move(child));
    }
  }

  int32_t value = 0;
  AnsiString text;
  // Owned by this document; saved and rebuilt in this order.
  std::vector<std::unique_ptr<TTreeDoc>> children;
};

// The same record shape under another class.
class TOtherDoc : public TTreeDoc {
  KV_CLASS(TOtherDoc, TTreeDoc)
};

// Its name starts with a small "t", which StoredClassName has to accept just like a capital one.
class tLowerCaseDoc : public TStoredObject {
  KV_CLASS(tLowerCaseDoc, TStoredObject)
};

// Its name starts with neither "T" nor "t", so it has no stored name and asking for one is an
// error.
class XBadlyNamed : public TStoredObject {
  KV_CLASS(XBadlyNamed, TStoredObject)
};

// Has a class declaration but no storable interface, which makes it the sample for refused saves,
// loads and conversions.
class TPlain : public TObject {
  KV_CLASS(TPlain, TObject)
};

// Returns the whole record of an object as a string. The stream is rewound first because saving
// leaves its position at the end. The stored class name is part of the bytes, so equal records
// mean equal class as well as equal content.
std::string Record(const TObject& object, bool omitPocket = false) {
  TFastMemoryStream stream;
  SaveObject(object, stream, omitPocket);
  stream.SetPosition(0);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Builds a tree with `depth` levels below the root and `width` children per inner node. Tree(2, 2)
// has a root with value 202, two children with 102 and four leaves with 2. The value and text
// depend on the depth, so nodes from different levels cannot be mistaken for one another.
std::unique_ptr<TTreeDoc> Tree(int depth, int width) {
  auto doc = std::make_unique<TTreeDoc>();
  doc->value = depth * 100 + width;
  doc->text = "\xD3\xF0\xEE\xE2\xE5\xED\xFC " + std::to_string(depth);  // "Уровень" in 1251
  if (depth > 0)
    for (int i = 0; i < width; ++i) doc->children.push_back(Tree(depth - 1, width));
  return doc;
}

// The error message quotes the full class name, while the stored name is what remains after its
// first letter.
TEST(ObjectStreamingTest, StoredClassNameDropsTheFirstLetter) {
  EXPECT_EQ("TreeDoc", StoredClassName(ClassOf<TTreeDoc>()));
  EXPECT_EQ("LowerCaseDoc", StoredClassName(ClassOf<tLowerCaseDoc>()));
  EXPECT_EQ("The first character of the name \"XBadlyNamed\" must be \"T\".",
            ErrorOf([] { StoredClassName(ClassOf<XBadlyNamed>()); }));
}

TEST(ObjectStreamingTest, ARecordCarriesTheStoredClassNameAndLoadsBack) {
  const auto source = Tree(2, 2);
  TFastMemoryStream stream;
  SaveObject(*source, stream, true);
  stream.SetPosition(0);
  // This reader moves the stream while it reads the head of the record, so the stream has to be
  // rewound again before the real load.
  EXPECT_EQ("TreeDoc", TBagReader(stream, stream.Size()).TypeName());

  stream.SetPosition(0);
  TTreeDoc target;
  TCountingListener listener;
  target.AddListener(listener);
  LoadObject(stream, stream.Size(), target);
  EXPECT_EQ(1, listener.count) << "a load is heard as one change";
  // The load must use up exactly the size it was given, no less and no more.
  EXPECT_EQ(stream.Size(), stream.Position());
  ASSERT_EQ(2u, target.children.size());
  EXPECT_EQ(source->children[1]->children[0]->text, target.children[1]->children[0]->text);
  EXPECT_EQ(Record(*source), Record(target));
}

TEST(ObjectStreamingTest, CloneGivesAByteIdenticalRecordOfTheSameClass) {
  const auto source = Tree(3, 3);
  const std::unique_ptr<TObject> copy = CloneObject(*source);
  // Class descriptors are compared by address: the copy must refer to the very same descriptor,
  // not to one that looks alike.
  EXPECT_EQ(&ClassOf<TTreeDoc>(), &copy->ClassType());
  EXPECT_EQ(Record(*source), Record(*copy));
  EXPECT_TRUE(ObjectsEqual(*source, *copy));

  TOtherDoc other;
  // CloneObject returns a TObject pointer, whereas Clone keeps the static type of its argument, so
  // no cast is needed here.
  const std::unique_ptr<TOtherDoc> otherCopy = Clone(other);
  EXPECT_EQ(&ClassOf<TOtherDoc>(), &otherCopy->ClassType());
}

TEST(ObjectStreamingTest, ObjectsEqualComparesClassAndContent) {
  TTreeDoc a;
  TTreeDoc b;
  EXPECT_TRUE(ObjectsEqual(a, b)) << "two fresh objects of one class";
  b.text = "x";
  EXPECT_FALSE(ObjectsEqual(a, b));
  // Puts b back to the content of a, so that the child added next is the only difference left to
  // find.
  b.text.clear();
  b.children.push_back(std::make_unique<TTreeDoc>());
  EXPECT_FALSE(ObjectsEqual(a, b));

  TOtherDoc other;
  EXPECT_FALSE(ObjectsEqual(a, other)) << "same content, different classes";
  // The offsets differ by one because "OtherDoc" is one letter longer than "TreeDoc". Each cuts
  // off the name and five more bytes (7 + 5 = 12, 8 + 5 = 13), leaving the parts that must match.
  EXPECT_EQ(Record(a).substr(12), Record(other).substr(13)) << "the content is the same indeed";
}

TEST(ObjectStreamingTest, CopyAndAssign) {
  const auto source = Tree(1, 4);
  TTreeDoc target;
  // A leftover value that the copy has to overwrite; a fresh target would not show whether it
  // does.
  target.text = "old";
  CopyObject(*source, target);
  EXPECT_TRUE(ObjectsEqual(*source, target));

  TOtherDoc other;
  CopyObject(*source, other);  // CopyObject takes any storable target
  EXPECT_EQ(4u, other.children.size());
  // AssignObject refuses the same pair of classes that CopyObject has just accepted.
  EXPECT_THROW(AssignObject(other, *source), EAssertionFailed);
}

// A document whose saving makes a copy of its first child, as a Save that copies would.
class TCopyingDoc : public TTreeDoc {
  KV_CLASS(TCopyingDoc, TTreeDoc)

 public:
  // The clone is made while the writer of the outer record is already open, so one copy runs
  // inside another. It must finish without changing what the outer writer has produced or will
  // add.
  void SaveToBag(TBagWriter& writer) const override {
    if (!children.empty()) copied_child = Clone(*children.front());
    TTreeDoc::SaveToBag(writer);
  }
  // Mutable because SaveToBag is const. It is not written to the record, and each save of a
  // document with children replaces it.
  mutable std::unique_ptr<TTreeDoc> copied_child;
};

// Copies one after another reuse the stream of their records: a small copy after a large one
// must read its own record only, and a copy made while another is written must not disturb it.
TEST(ObjectStreamingTest, CopiesInTurnAndWithinOneAnother) {
  const auto large = Tree(3, 4);
  const auto small = Tree(1, 1);
  // Large has 1 + 4 + 16 + 64 = 85 documents and small has 2. Taking turns makes a short record
  // follow a long one, where leftover bytes would show.
  for (const TTreeDoc* source : {large.get(), small.get(), large.get(), small.get()}) {
    TTreeDoc target;
    CopyObject(*source, target);
    EXPECT_EQ(Record(*source), Record(target));
  }

  TCopyingDoc outer;
  outer.value = 7;
  outer.children.push_back(Tree(2, 3));
  outer.children.push_back(Tree(0, 0));
  const std::unique_ptr<TCopyingDoc> copy = Clone(outer);
  // Record saves outer once more and so makes copied_child anew; the checks below see that latest
  // copy, which again was made during a save.
  EXPECT_EQ(Record(outer), Record(*copy));
  ASSERT_NE(nullptr, outer.copied_child);
  EXPECT_EQ(Record(*outer.children.front()), Record(*outer.copied_child));
}

// A record larger than one block of the memory stream copies whole.
TEST(ObjectStreamingTest, CopiesARecordOfManyBlocks) {
  const auto source = Tree(1, 3);
  source->children[1]->text = AnsiString(100'000, 'x');
  TTreeDoc target;
  CopyObject(*source, target);
  EXPECT_EQ(Record(*source), Record(target));
  // A minimal copy straight after the long one must not pick up any of its bytes.
  TTreeDoc small;
  CopyObject(*Tree(0, 0), small);
  EXPECT_EQ(Record(*Tree(0, 0)), Record(small));
}

TEST(ObjectStreamingTest, NonStorableObjectsAreRefused) {
  TPlain plain;
  TFastMemoryStream stream;
  EXPECT_EQ("Class TPlain is non-storable.", ErrorOf([&] { SaveObject(plain, stream, false); }));
  // The stream is empty and the size is 0, yet the complaint is about the class: storability is
  // checked before any data is needed.
  EXPECT_EQ("Class TPlain is non-storable.", ErrorOf([&] { LoadObject(stream, 0, plain); }));
  EXPECT_EQ("Class TPlain is non-storable.",
            ErrorOf([&] { TBagWriter(stream, "X").WriteObject(plain, "Part"); }));
}

// The storable interface is reached by the class's own cast; where the interface is not the
// first base the pointer is adjusted exactly as a cross-cast would, and a subclass without a
// class declaration of its own is reached through its declared parent.
class TSecondBaseDoc : public TObject, public IBagStorable {
  KV_CLASS(TSecondBaseDoc, TObject)

 public:
  void Save(TBagWriter& /*writer*/) const override {}
  void Load(TBagReader& /*reader*/) override {}
};
class TUndeclaredSubclass : public TSecondBaseDoc {};

TEST(ObjectStreamingTest, GetStorableFindsTheInterfaceAsACrossCastWould) {
  TTreeDoc tree;
  TSecondBaseDoc second;
  TUndeclaredSubclass undeclared;
  for (TObject* object : std::initializer_list<TObject*>{&tree, &second, &undeclared}) {
    // The descriptor's storable entry is what marks a class as storable; for TPlain it is null, as
    // checked at the end.
    EXPECT_NE(nullptr, object->ClassType().storable);
    EXPECT_EQ(dynamic_cast<IBagStorable*>(object), &GetStorable(*object));
    const TObject& constant = *object;
    EXPECT_EQ(dynamic_cast<const IBagStorable*>(&constant), &GetStorable(constant));
  }
  // Proves that the interface really lies at another address than the object. If both were the
  // same, the checks above would pass even without any pointer adjustment.
  EXPECT_NE(static_cast<void*>(&second), static_cast<void*>(&GetStorable(second)));
  EXPECT_EQ(nullptr, ClassOf<TPlain>().storable);
}

TEST(ObjectStreamingTest, CheckClassPassesTheFamilyAndNull) {
  TOtherDoc other;
  TTreeDoc tree;
  EXPECT_EQ(&other, CheckClass(&other, ClassOf<TTreeDoc>()));
  EXPECT_EQ(&tree, CheckClass(&tree, ClassOf<TStoredObject>()));
  // The casts choose between the object and the class overload, since a bare nullptr would fit
  // both.
  EXPECT_EQ(nullptr, CheckClass(static_cast<TObject*>(nullptr), ClassOf<TTreeDoc>()));
  EXPECT_EQ(nullptr, CheckClass(static_cast<const TClass*>(nullptr), ClassOf<TTreeDoc>()));
  EXPECT_EQ("Can't convert class \"TreeDoc\" to \"OtherDoc\".",
            ErrorOf([&] { CheckClass(&tree, ClassOf<TOtherDoc>()); }));
  EXPECT_EQ("Can't convert class \"Plain\" to \"StoredObject\".",
            ErrorOf([] { CheckClass(&ClassOf<TPlain>(), ClassOf<TStoredObject>()); }));
}

// Metadata texts for a private registry, so the factory can be tried without touching the
// program's own registry.
class TFakeResources : public TResourceSource {
 public:
  // Answers for three stored class names of type CLASSINFO and for nothing else. The returned view
  // points at a string literal, so it stays valid after the call.
  std::optional<std::string_view> Find(std::string_view type,
                                       std::string_view name) const override {
    if (!Cp1251::SameText(type, "CLASSINFO")) return std::nullopt;
    for (const char* known : {"TREEDOC", "OTHERDOC", "PLAIN"})
      if (Cp1251::SameText(name, known)) return std::string_view("[catTest]\r\n");
    return std::nullopt;
  }
};

TEST(ObjectStreamingTest, CreateRegisteredMakesTheNamedClassWithinItsFamily) {
  TFakeResources resources;
  TClassRegistry registry(resources);
  registry.RegisterClasses({&ClassOf<TTreeDoc>(), &ClassOf<TOtherDoc>(), &ClassOf<TPlain>()});

  // The name is given in small letters on purpose: the lookup ignores case, and the result is the
  // subclass TOtherDoc although the family asked for is TTreeDoc.
  const std::unique_ptr<TObject> other =
      CreateRegistered(registry, ClassOf<TTreeDoc>(), "otherdoc");
  EXPECT_EQ(&ClassOf<TOtherDoc>(), &other->ClassType());
  // Plain is registered but outside the family, so it fails the class check; an unregistered name
  // gets a different message.
  EXPECT_EQ("Can't convert class \"Plain\" to \"StoredObject\".",
            ErrorOf([&] { CreateRegistered(registry, ClassOf<TStoredObject>(), "Plain"); }));
  EXPECT_EQ("Can't find class \"Missing\".",
            ErrorOf([&] { CreateRegistered(registry, ClassOf<TStoredObject>(), "Missing"); }));
}

TEST(ObjectStreamingTest, StoredObjectFormats) {
  struct Case {
    const char* what;
    std::function<void(TBagWriter&)> write;
    const char* error;  // null: loads
  };
  const Case cases[] = {
      {"format 0", [](TBagWriter& w) { w.WriteFormat(0); }, nullptr},
      {"format 1 with its unused list",
       [](TBagWriter& w) {
         w.WriteFormat(1);
         w.WriteInteger(2, "Count");
         w.WriteInt64(7, "Item");
         w.WriteInt64(8, "Item");
       },
       nullptr},
      {"format 2", [](TBagWriter& w) { w.WriteFormat(2); }, nullptr},
      {"format 3", [](TBagWriter& w) { w.WriteFormat(3); },
       "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную "
       "версию программы."},
      {"format 1 cut short",
       [](TBagWriter& w) {
         // The count promises two items but only one follows, so reading the second finds 0 of its
         // 8 bytes.
         w.WriteFormat(1);
         w.WriteInteger(2, "Count");
         w.WriteInt64(7, "Item");
       },
       "Insufficient data when reading \"StoredObject\": 8 byte(s) needed, 0 available."},
  };
  for (const Case& c : cases) {
    TFastMemoryStream stream;
    {
      // The name must be the stored name of TStoredObject, without the "T". Commit completes the
      // record, and the scope ends the writer before the stream is read.
      TBagWriter writer(stream, "StoredObject");
      c.write(writer);
      writer.Commit();
    }
    stream.SetPosition(0);
    TStoredObject object;
    const std::string error = ErrorOf([&] { LoadObject(stream, stream.Size(), object); });
    EXPECT_EQ(c.error ? c.error : "", error) << c.what;
    // Checked after failed loads too: an error in the middle must not leave the object locked.
    EXPECT_EQ(0, object.ModifyLockCount()) << c.what << ": the bracket is released";
  }
}

}  // namespace
}  // namespace kv
