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

// The first listener is kept apart from the others: removing any of them keeps the order of the
// rest, and a listener that is not there is no error.
TEST(VersionedObjectTest, RemovedListenersHearNothingAndTheOthersKeepTheirOrder) {
  TPart part;
  TCountingListener a;
  TCountingListener b;
  TCountingListener c;
  std::vector<TCountingListener*> told;
  class TOrderListener : public IChangeListener {
   public:
    TOrderListener(std::vector<TCountingListener*>& order, TCountingListener& self)
        : order_(order), self_(self) {}
    void ObjectChanged(TObject& sender) override {
      order_.push_back(&self_);
      self_.ObjectChanged(sender);
    }

   private:
    std::vector<TCountingListener*>& order_;
    TCountingListener& self_;
  };
  TOrderListener la(told, a);
  TOrderListener lb(told, b);
  TOrderListener lc(told, c);
  part.AddListener(la);
  part.AddListener(lb);
  part.AddListener(lc);
  part.RemoveListener(la);  // the first one
  part.Changed();
  EXPECT_EQ((std::vector<TCountingListener*>{&b, &c}), told);
  part.AddListener(la);  // now the last one
  part.RemoveListener(lc);
  part.RemoveListener(lc);  // no longer there
  told.clear();
  part.Changed();
  EXPECT_EQ((std::vector<TCountingListener*>{&b, &a}), told);
  part.RemoveListener(lb);
  part.RemoveListener(la);
  part.Changed();
  EXPECT_EQ(0, part.MainAspect().ListenerCount());
  EXPECT_EQ(1u, a.senders.size());
  EXPECT_EQ(2u, b.senders.size());
  EXPECT_EQ(1u, c.senders.size());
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

// A listener that, on its first notification, adds another listener to what it listens to.
class TRecruitingListener : public IChangeListener {
 public:
  TRecruitingListener(TVersionedObjectEx& subject, IChangeListener& recruit)
      : subject_(subject), recruit_(recruit) {}
  void ObjectChanged(TObject&) override {
    ++count;
    if (count == 1) subject_.AddListener(recruit_);
  }
  int count = 0;

 private:
  TVersionedObjectEx& subject_;
  IChangeListener& recruit_;
};

// Both below and above the number of listeners that are told without an allocation.
TEST(VersionedObjectTest, ListenersAddedWhileNotifiedHearTheNextChange) {
  for (const int others : {0, 2, 3, 7}) {
    TPart part;
    TCountingListener recruit;
    TRecruitingListener recruiter(part, recruit);
    part.AddListener(recruiter);
    std::vector<TCountingListener> listeners(static_cast<size_t>(others));
    for (TCountingListener& listener : listeners) part.AddListener(listener);
    part.Changed();
    EXPECT_TRUE(recruit.senders.empty()) << others;
    for (const TCountingListener& listener : listeners) EXPECT_EQ(1u, listener.senders.size());
    part.Changed();
    EXPECT_EQ(1u, recruit.senders.size()) << others;
    EXPECT_EQ(2, recruiter.count);
    for (const TCountingListener& listener : listeners) EXPECT_EQ(2u, listener.senders.size());
  }
}

// The first aspect and those added after it keep their creation order when a bracket ends.
TEST(VersionedObjectTest, AspectsNotifyInCreationOrder) {
  TPart part;
  TAspectController& second = part.AddAspect();
  TAspectController& third = part.AddAspect();
  std::vector<int> heard;
  struct TNoting : IChangeListener {
    TNoting(std::vector<int>& list, int number) : heard(list), id(number) {}
    void ObjectChanged(TObject&) override { heard.push_back(id); }
    std::vector<int>& heard;
    int id;
  };
  TNoting one(heard, 1), two(heard, 2), three(heard, 3);
  third.AddListener(three);
  second.AddListener(two);
  part.AddListener(one);
  part.BeginModify();
  third.Changed();
  part.Changed();
  second.Changed();
  part.EndModify();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), heard);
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
