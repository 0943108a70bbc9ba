/*
 * Tests the lock objects. CMutex locks recursively and times out against another thread's
 * ownership. CEvent's Lock takes one signal however many SetEvent calls were made, and SetEvent
 * wakes a waiting thread. CSemaphore has a null handle and fails every Lock at once.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "support/LockHolder.h"
#include "support/RetrySleepRecorder.h"
#include "support/ThreadStartBarrier.h"
#include "thread/CEvent.h"
#include "thread/CMutex.h"
#include "thread/CSemaphore.h"
#include "thread/CSingleLock.h"
#include "thread/TLEvent.h"

using namespace pendrel;
using testsupport::LockHolder;
using testsupport::RetrySleepRecorder;

// Two Locks need two Unlocks. While LockHolder keeps the mutex on another thread, Lock(5) must
// fail, and the recorder checks the elapsed totals {1, 3, 6} of the retry sleeps taken before it
// gives up.
TEST(CMutex, LocksRecursivelyAndTimesOutAgainstAnotherOwner) {
  CMutex mutex;
  ASSERT_NE(static_cast<void*>(mutex), nullptr);
  EXPECT_EQ(mutex.Lock(0xFFFFFFFFu), 1);
  EXPECT_EQ(mutex.Lock(0), 1);
  EXPECT_EQ(mutex.Unlock(), 1);
  EXPECT_EQ(mutex.Unlock(), 1);
  LockHolder other([&] { mutex.Lock(0xFFFFFFFFu); }, [&] { mutex.Unlock(); });
  RetrySleepRecorder sleeps;
  EXPECT_EQ(mutex.Lock(5), 0);
  EXPECT_EQ(sleeps.Elapsed(), (std::vector<unsigned int>{1, 3, 6}));
}

TEST(CEvent, LockTakesOneSignal) {
  CEvent event;
  EXPECT_EQ(event.Lock(0), 0);
  EXPECT_EQ(event.SetEvent(), 1);
  EXPECT_EQ(event.SetEvent(), 1);
  EXPECT_EQ(event.Lock(0), 1);
  EXPECT_EQ(event.ResetEvent(), 1);
  EXPECT_EQ(event.Lock(0), 0);
  // PulseEvent returns 1 but leaves no signal behind for the next Lock(0) to take.
  EXPECT_EQ(event.PulseEvent(), 1);
  EXPECT_EQ(event.Lock(0), 0) << "a pulse does nothing";
  EXPECT_EQ(event.Unlock(), 1);
}

TEST(CEvent, WakesAWaitingThread) {
  CEvent event(0, 1);
  std::atomic<int> result{-1};
  testsupport::ThreadStartBarrier waiter(1);
  waiter.Run([&](int) { result = CSingleLock(&event).Lock(0xFFFFFFFFu); });
  event.SetEvent();
  ASSERT_TRUE(waiter.JoinFor());
  EXPECT_EQ(result.load(), 1);
}

// Both Unlock forms report success without writing to previous, and a CSingleLock that never
// acquired still unlocks with 1.
TEST(CSemaphore, NeverLocks) {
  CSemaphore semaphore(3, 5);
  EXPECT_EQ(static_cast<void*>(semaphore), nullptr);
  EXPECT_EQ(semaphore.Lock(0), 0);
  EXPECT_EQ(semaphore.Lock(0xFFFFFFFFu), 0) << "fails at once, never waits";
  EXPECT_EQ(semaphore.Unlock(), 1);
  int previous = -7;
  EXPECT_EQ(semaphore.Unlock(2, &previous), 1);
  EXPECT_EQ(previous, -7);
  CSingleLock lock(&semaphore, 1);
  EXPECT_EQ(lock.Unlock(), 1) << "never acquired";
}
