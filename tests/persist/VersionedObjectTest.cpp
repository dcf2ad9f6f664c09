#include "persist/VersionedObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "persist/Exception.h"

namespace kv {
namespace {

class TCountingListener : public IChangeListener {
 public:
  void ObjectChanged(TObject& sender) override { senders.push_back(&sender); }
  std::vector<TObject*> senders;
};

class TPart : public TVersionedObjectEx {
  KV_CLASS(TPart, TVersionedObjectEx)
};

// An owner that listens to its part and reports the part's changes as its own.
class TOwner : public TVersionedObjectEx, public IChangeListener {
  KV_CLASS(TOwner, TVersionedObjectEx)

 public:
  TOwner() { part.AddListener(*this); }
  void ObjectChanged(TObject&) override { Changed(); }
  TPart part;
};

TEST(VersionedObjectTest, ChangedRaisesTheVersionAndTellsListenersInOrder) {
  TPart part;
  TCountingListener first;
  TCountingListener second;
  part.AddListener(first);
  part.AddListener(second);
  EXPECT_EQ(1u, part.Version());
  part.Changed();
  EXPECT_EQ(2u, part.Version());
  ASSERT_EQ(1u, first.senders.size());
  EXPECT_EQ(&part, first.senders[0]);
  EXPECT_EQ(1u, second.senders.size());
}

TEST(VersionedObjectTest, ModifyBracketsNotifyOnceAtTheOutermostEnd) {
  TPart part;
  TCountingListener listener;
  part.AddListener(listener);
  part.BeginModify();
  part.Changed();
  part.BeginModify();
  part.Changed();
  part.Changed();
  part.EndModify();
  EXPECT_TRUE(listener.senders.empty());
  part.EndModify();
  EXPECT_EQ(1u, listener.senders.size());
  EXPECT_EQ(4u, part.Version());
}

TEST(VersionedObjectTest, BracketWithoutChangesNotifiesNobody) {
  TPart part;
  TCountingListener listener;
  part.AddListener(listener);
  part.BeginModify();
  part.EndModify();
  EXPECT_TRUE(listener.senders.empty());
}

TEST(VersionedObjectTest, UnbalancedEndModifyFailsItsCheck) {
  TPart part;
  try {
    part.EndModify();
    FAIL() << "EndModify without BeginModify passed";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(0, std::string(e.what()).find("EndModify: ModifyLockCount is already 0. ("))
        << e.what();
  }
}

TEST(VersionedObjectTest, ChangesTravelUpToTheOwnerAndAreDeferredThere) {
  TOwner owner;
  TCountingListener listener;
  owner.AddListener(listener);
  owner.part.Changed();
  EXPECT_EQ(1u, listener.senders.size());
  EXPECT_EQ(&owner, listener.senders[0]);

  owner.BeginModify();
  owner.part.Changed();
  owner.part.Changed();
  owner.EndModify();
  EXPECT_EQ(2u, listener.senders.size());
}

TEST(VersionedObjectTest, EveryAspectThatMovedNotifiesItsOwnListeners) {
  TPart part;
  TAspectController& second = part.AddAspect();
  TCountingListener mainListener;
  TCountingListener secondListener;
  part.AddListener(mainListener);
  second.AddListener(secondListener);
  part.BeginModify();
  second.Changed();
  part.EndModify();
  EXPECT_TRUE(mainListener.senders.empty());
  EXPECT_EQ(1u, secondListener.senders.size());
}

TEST(VersionedObjectTest, ModifyBracketIsReleasedWhenAnErrorPasses) {
  TPart part;
  TCountingListener listener;
  part.AddListener(listener);
  try {
    TModifyBracket bracket(part);
    part.Changed();
    throw Exception("reading failed");
  } catch (const Exception&) {
  }
  EXPECT_EQ(0, part.ModifyLockCount());
  EXPECT_EQ(1u, listener.senders.size());
}

}  // namespace
}  // namespace kv
