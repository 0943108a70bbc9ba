/*
 * Checks three CTLSingleton behaviours for slot 0. First, eight threads calling Instance at once
 * build exactly one object. Second, Destroy empties the slot, so the next Instance builds a new
 * object. Third, each instantiated type gets its own creation lock. Instance, Peek and Destroy all
 * act on the one stored pointer per type. The tests therefore measure construction and live counts
 * as differences from values read when each test starts.
 */
#include "util/CTLSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "mem/TLAllocator.h"
#include "support/CTLTestObject.h"
#include "support/ThreadStartBarrier.h"

using namespace pendrel;

namespace {

// Raised by every Counted constructor in the binary; tests read it only as a difference from a
// value taken at their start.
std::atomic<int> g_made{0};

class Counted : public CTLObject {
 public:
  Counted() {
    // Counts before the delay loop, so a second constructor that got past the creation lock would
    // already show in g_made.
    ++g_made;
    // Widen the window in which a second creator could slip in.
    for (int i = 0; i < 1000; ++i) std::atomic_signal_fence(std::memory_order_seq_cst);
  }
};

}  // namespace

TEST(CTLSingleton, EightThreadsAtOnceMakeOneObject) {
  using Single = CTLSingleton<Counted, 0>;
  const int madeBefore = g_made.load();
  // Each thread adds the pointer it got under the mutex; a set of size one shows that all eight
  // threads saw the same object.
  std::set<Counted*> seen;
  std::mutex mutex;
  testsupport::ThreadStartBarrier gang(8);
  gang.Run([&](int) {
    Counted* instance = Single::Instance();
    std::lock_guard<std::mutex> lock(mutex);
    seen.insert(instance);
  });
  ASSERT_TRUE(gang.JoinFor());
  EXPECT_EQ(g_made.load() - madeBefore, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(Single::Peek(), *seen.begin());
  // The block size reported for the instance must equal sizeof(Counted), as the failure message
  // expects of an object made by T's own new.
  EXPECT_EQ(TL_GetMemorySize(*seen.begin()), sizeof(Counted)) << "made with T's own new";
}

TEST(CTLSingleton, DestroyThenInstanceMakesAFreshObject) {
  using Single = CTLSingleton<testsupport::CTLTestObject, 0>;
  const int live = testsupport::CTLTestObject::LiveCount();
  testsupport::CTLTestObject* first = Single::Instance();
  EXPECT_EQ(Single::Instance(), first);
  EXPECT_EQ(testsupport::CTLTestObject::LiveCount(), live + 1);
  Single::Destroy();
  EXPECT_EQ(Single::Peek(), nullptr);
  EXPECT_EQ(testsupport::CTLTestObject::LiveCount(), live);
  // A Destroy with an empty slot must do nothing; the next Instance then raises the live count
  // from live to live + 1 again.
  Single::Destroy();  // nothing to destroy
  EXPECT_NE(Single::Instance(), nullptr);
  EXPECT_EQ(testsupport::CTLTestObject::LiveCount(), live + 1);
}

TEST(CTLSingleton, EachClassHasItsOwnCreationLock) {
  using First = CTLSingleton<Counted, 0>;
  using Second = CTLSingleton<testsupport::CTLTestObject, 0>;
  CCriticalSection& a = First::GetMutex();
  EXPECT_NE(&a, &Second::GetMutex());
  // Repeated GetMutex calls return the same lock object for one type, and a different object than
  // the other type's lock.
  EXPECT_EQ(&a, &First::GetMutex());
  // No thread holds the lock here, so a zero-wait Lock succeeds with 1 and Unlock answers 1.
  EXPECT_EQ(a.Lock(0), 1);
  EXPECT_EQ(a.Unlock(), 1);
}
