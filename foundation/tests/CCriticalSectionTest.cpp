/*
 * Tests the timed and nested locking of CCriticalSection and how CSingleLock passes on its
 * results. A LockHolder keeps the section busy on another thread so that timed locks must fail.
 * RetrySleepRecorder captures each retry sleep, so the retry schedule is checked without real
 * waiting.
 */
#include "thread/CCriticalSection.h"

#include <gtest/gtest.h>

#include "support/LockHolder.h"
#include "support/RetrySleepRecorder.h"
#include "support/ThreadStartBarrier.h"
#include "thread/CSingleLock.h"

using namespace pendrel;
using testsupport::LockHolder;
using testsupport::RetrySleepRecorder;
using testsupport::ThreadStartBarrier;

TEST(CCriticalSection, TimedLockRetriesEveryHundredMilliseconds) {
  const struct {
    unsigned int ms;
    std::size_t sleeps;  // one more try follows each sleep
  } cases[] = {{0, 0}, {1, 1}, {100, 1}, {150, 2}, {200, 2}, {201, 3}};
  CCriticalSection section;
  LockHolder other([&] { section.Lock(); }, [&] { section.Unlock(); });
  for (const auto& c : cases) {
    RetrySleepRecorder sleeps;
    EXPECT_EQ(section.Lock(c.ms), 0) << c.ms;
    EXPECT_EQ(sleeps.Sleeps(), std::vector<unsigned int>(c.sleeps, 100u)) << c.ms;
  }
}

TEST(CCriticalSection, TimedLockSucceedsAtOnceWhenFree) {
  CCriticalSection section;
  RetrySleepRecorder sleeps;
  EXPECT_EQ(section.Lock(0), 1);
  EXPECT_EQ(section.Lock(100), 1);
  EXPECT_EQ(section.Lock(0xFFFFFFFFu), 1);
  EXPECT_TRUE(sleeps.Sleeps().empty());
  // The section is recursive, so each of the three successful Lock calls above needs its own
  // Unlock.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(section.Unlock(), 1);
}

TEST(CCriticalSection, NestedSingleLocksReleaseInTurn) {
  CCriticalSection section;
  auto otherGets = [&] {
    int result = -1;
    ThreadStartBarrier other(1);
    // The probe runs on another thread because the recursive section would let this thread in at
    // once.
    other.Run([&](int) {
      result = section.Lock(0);
      if (result) section.Unlock();
    });
    EXPECT_TRUE(other.JoinFor());
    return result;
  };
  {
    CSingleLock outer(&section, 1);
    {
      CSingleLock inner(&section, 1);
      EXPECT_EQ(otherGets(), 0);
    }
    EXPECT_EQ(otherGets(), 0) << "the outer level is still held";
  }
  EXPECT_EQ(otherGets(), 1);
}

TEST(CCriticalSection, GivesTheRecordForDirectCalls) {
  CCriticalSection section;
  _RTL_CRITICAL_SECTION* record = section;
  ASSERT_NE(record, nullptr);
  // Entering through the raw record is undone by the class's own Unlock, so both paths share one
  // lock state.
  EnterCriticalSection(record);
  EXPECT_EQ(section.Unlock(), 1);
  const CTLSyncObject& base = section;
  EXPECT_EQ(static_cast<void*>(base), nullptr) << "its handle stays null";
}

TEST(CSingleLock, FollowsTheObjectsResults) {
  CCriticalSection section;
  CSingleLock none(nullptr, 1);
  EXPECT_EQ(none.Lock(0), 0);
  EXPECT_EQ(none.Unlock(), 1);

  CSingleLock lazy(&section);
  // Unlock before any Lock returns 1 without releasing anything.
  EXPECT_EQ(lazy.Unlock(), 1) << "not acquired";
  EXPECT_EQ(lazy.Lock(), 1);
  EXPECT_EQ(lazy.Lock(), 1) << "a second level on a recursive object";
  EXPECT_EQ(lazy.Unlock(), 1);
  EXPECT_EQ(lazy.Unlock(), 1) << "not acquired any more: nothing is released";
  EXPECT_EQ(section.Unlock(), 1);  // the second level taken above
}
