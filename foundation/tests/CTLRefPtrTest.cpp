#include <gtest/gtest.h>

#include <atomic>

#include "file/CTLObject.h"
#include "mem/CTLMemoryPool.h"
#include "support/PoolHookRecorder.h"
#include "support/ThreadStartBarrier.h"
#include "util/CTLRefPtr.h"

using namespace pendrel;

namespace {

// A counted object that reports its deletion; the count base is its only base.
class Counted : public EnableRefPtr<Counted*> {
 public:
  explicit Counted(std::atomic<int>& deletions) : deletions_(deletions) {}
  ~Counted() override { ++deletions_; }
  long Count() const { return RefCount(); }

 private:
  std::atomic<int>& deletions_;
};

// A pooled object whose count base is its second base, as the trade sessions are.
class PooledSession : public CTLObject, public EnableRefPtr<PooledSession*> {
 public:
  explicit PooledSession(std::atomic<int>& deletions) : deletions_(deletions) {}
  ~PooledSession() override { ++deletions_; }
  long Count() const { return RefCount(); }
  double balance = 1.5;

 private:
  std::atomic<int>& deletions_;
};

}  // namespace

TEST(CTLRefPtr, CountsHoldersAndDeletesOnceWithTheLast) {
  std::atomic<int> deletions{0};
  auto* object = new Counted(deletions);
  EXPECT_EQ(object->Count(), 0);
  {
    CTLRefPtr<Counted> first(object);
    EXPECT_EQ(object->Count(), 1);
    {
      CTLRefPtr<Counted> second(first);
      EXPECT_EQ(object->Count(), 2);
      EXPECT_EQ(static_cast<Counted*>(second), object);
    }
    EXPECT_EQ(object->Count(), 1);
    EXPECT_EQ(deletions.load(), 0);
  }
  EXPECT_EQ(deletions.load(), 1);
}

TEST(CTLRefPtr, AssigningTheHeldObjectKeepsItAlive) {
  std::atomic<int> deletions{0};
  auto* object = new Counted(deletions);
  CTLRefPtr<Counted> holder(object);
  CTLRefPtr<Counted>& alias = holder;
  holder = alias;
  holder = object;
  EXPECT_EQ(deletions.load(), 0);
  EXPECT_EQ(object->Count(), 1);
  EXPECT_EQ(holder->Count(), 1);
}

TEST(CTLRefPtr, AssignmentTakesTheNewReferenceBeforeDroppingTheOld) {
  std::atomic<int> deletions{0};
  CTLRefPtr<Counted> holder(new Counted(deletions));
  auto* next = new Counted(deletions);
  holder = next;
  EXPECT_EQ(deletions.load(), 1) << "the first object had no other holder";
  EXPECT_EQ(next->Count(), 1);
  holder = nullptr;
  EXPECT_EQ(deletions.load(), 2);
  EXPECT_EQ(static_cast<Counted*>(holder), nullptr);
}

TEST(CTLRefPtr, ReachesACountBaseThatIsNotFirstAndFreesThroughThePool) {
  std::atomic<int> deletions{0};
  testsupport::PoolHookRecorder hook;
  auto* session = new PooledSession(deletions);
  EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED, session), 1) << "CTLObject allocates from the pool";
  {
    CTLRefPtr<PooledSession> holder(session);
    CTLRefPtr<PooledSession> copy = holder;
    EXPECT_EQ(session->Count(), 2);
    EXPECT_EQ(copy->balance, 1.5);
  }
  EXPECT_EQ(deletions.load(), 1);
  EXPECT_EQ(hook.Count(TL_HOOK_RELEASED, session), 1) << "the whole object went back";
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0);
}

TEST(CTLRefPtr, CopiesOnManyThreadsDeleteTheObjectExactlyOnce) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  std::atomic<int> deletions{0};
  CTLRefPtr<Counted> shared(new Counted(deletions));
  testsupport::ThreadStartBarrier gang(kThreads);
  gang.Run([&](int) {
    for (int i = 0; i < kRounds; ++i) {
      CTLRefPtr<Counted> copy(shared);
      CTLRefPtr<Counted> another;
      another = copy;
    }
  });
  ASSERT_TRUE(gang.JoinFor(std::chrono::seconds(60)));
  EXPECT_EQ(shared->Count(), 1);
  EXPECT_EQ(deletions.load(), 0);
  shared = nullptr;
  EXPECT_EQ(deletions.load(), 1);
}

TEST(CTLRefPtr, TryRetainRefusesAnObjectWhoseLastReferenceIsGone) {
  std::atomic<int> deletions{0};
  bool refusedWhileGoing = false;
  // Asks for a new reference to itself while it goes, as a notice arriving then would.
  struct Going : Counted {
    Going(std::atomic<int>& deletions, bool& refused) : Counted(deletions), refused_(refused) {}
    ~Going() override { refused_ = CTLRefPtr<Going>::TryRetain(this) == nullptr; }
    bool& refused_;
  };
  auto* object = new Going(deletions, refusedWhileGoing);
  {
    const CTLRefPtr<Going> held(object);
    const CTLRefPtr<Going> again = CTLRefPtr<Going>::TryRetain(object);
    EXPECT_EQ(again, object);
    EXPECT_EQ(object->Count(), 2);
  }
  EXPECT_TRUE(refusedWhileGoing);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(CTLRefPtr<Going>::TryRetain(nullptr), nullptr);
}
