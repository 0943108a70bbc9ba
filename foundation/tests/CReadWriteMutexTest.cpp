/*
 * Tests a reentrant reader-writer lock that tracks holds per thread. New readers queue behind a
 * waiting writer, while threads that already hold re-enter; a sole reader can upgrade, a writer
 * can read and re-enter, and each lock call needs its own Unlock. GetState exposes mode (0 free, 1
 * reading, 2 writing as the checks show), readHolds, waitingReaders and waitingWriters.
 * OnAnotherThread, ThreadStartBarrier and LockHolder place holders on separate threads so
 * contention is real. The load tests count torn reads and overlapping writes rather than relying
 * on timing.
 */
#include "thread/CReadWriteMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <memory>

#include "support/LockHolder.h"
#include "support/SanitizerBuild.h"
#include "support/ThreadStartBarrier.h"

using namespace pendrel;
using testsupport::LockHolder;
using testsupport::ThreadStartBarrier;
using testsupport::WaitUntil;

namespace {

// Runs one call on a thread of its own and returns its result.
int OnAnotherThread(const std::function<int()>& call) {
  // Stays -1 if the call never ran; a failed join is reported, but the value is still returned.
  int result = -1;
  ThreadStartBarrier other(1);
  other.Run([&](int) { result = call(); });
  EXPECT_TRUE(other.JoinFor());
  return result;
}

}  // namespace

TEST(CReadWriteMutex, NewReadersQueueBehindAWaitingWriterWhileHoldersReenter) {
  CReadWriteMutex lock;
  ASSERT_EQ(lock.ReadLock(), 1);
  std::atomic<bool> writing{false};
  ThreadStartBarrier writer(1);
  writer.Run([&](int) {
    // Blocks while the main thread holds its read lock, so writing turns true only after both
    // Unlocks below.
    if (lock.WriteLock() == 1) {
      writing = true;
      lock.Unlock();
    }
  });
  // The writer must be registered as waiting before probing; otherwise the new reader could enter
  // ahead of it.
  ASSERT_TRUE(WaitUntil([&] { return lock.GetState().waitingWriters == 1; }));

  // With a writer waiting, a thread without a hold times out at once with 0. This thread, already
  // holding, re-enters, and its count rises to 2.
  EXPECT_EQ(OnAnotherThread([&] { return lock.ReadLock(0); }), 0) << "a new reader waits";
  EXPECT_EQ(lock.GetState().waitingReaders, 0) << "its time-out left no trace";
  EXPECT_EQ(lock.ReadLock(0), 1) << "a holder re-enters at once";
  EXPECT_EQ(lock.GetState().readHolds, 2);
  EXPECT_FALSE(writing.load());

  lock.Unlock();
  // One hold still remains, so the writer must stay blocked throughout the 10 ms window.
  EXPECT_FALSE(WaitUntil([&] { return writing.load(); }, std::chrono::milliseconds(10)));
  lock.Unlock();
  ASSERT_TRUE(writer.JoinFor());
  EXPECT_TRUE(writing.load());
  EXPECT_EQ(lock.GetState().mode, 0);
}

TEST(CReadWriteMutex, SoleReaderUpgradesAndNeedsTwoUnlocks) {
  CReadWriteMutex lock;
  ASSERT_EQ(lock.ReadLock(), 1);
  // With no other reader, the upgrade succeeds at once. The read hold is kept beside the write, so
  // two Unlocks are needed.
  EXPECT_EQ(lock.WriteLock(0), 1);
  EXPECT_EQ(lock.GetState().mode, 2);
  EXPECT_EQ(lock.Unlock(), 1);
  EXPECT_EQ(lock.GetState().mode, 2) << "still writing until the second Unlock";
  // Other threads stay shut out between the two Unlocks.
  EXPECT_EQ(OnAnotherThread([&] { return lock.ReadLock(0); }), 0);
  EXPECT_EQ(lock.Unlock(), 1);
  EXPECT_EQ(lock.GetState().mode, 0);
  EXPECT_EQ(lock.GetState().readHolds, 0);
  EXPECT_EQ(OnAnotherThread([&] {
              const int got = lock.WriteLock(0);
              if (got) lock.Unlock();
              return got;
            }),
            1);
}

TEST(CReadWriteMutex, WriterMayReadAndReenter) {
  CReadWriteMutex lock;
  ASSERT_EQ(lock.WriteLock(), 1);
  // A writer's ReadLock and second WriteLock both succeed at once, with one read hold counted
  // beside the write; three Unlocks undo the three calls.
  EXPECT_EQ(lock.ReadLock(0), 1);
  EXPECT_EQ(lock.WriteLock(0), 1);
  const CReadWriteMutex::State state = lock.GetState();
  EXPECT_EQ(state.mode, 2);
  EXPECT_EQ(state.readHolds, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lock.Unlock(), 1);
  EXPECT_EQ(lock.GetState().mode, 0);
}

TEST(CReadWriteMutex, TimedOutWriteLockRestoresTheWaitingCount) {
  // Zero exercises the immediate-failure path and 2 a real timed wait; both must leave no waiting
  // count behind.
  const unsigned int timeouts[] = {0, 2};
  CReadWriteMutex lock;
  LockHolder writer([&] { lock.WriteLock(); }, [&] { lock.Unlock(); });
  for (unsigned int ms : timeouts) {
    EXPECT_EQ(lock.WriteLock(ms), 0) << ms;
    EXPECT_EQ(lock.ReadLock(ms), 0) << ms;
    const CReadWriteMutex::State state = lock.GetState();
    EXPECT_EQ(state.waitingWriters, 0) << ms;
    EXPECT_EQ(state.waitingReaders, 0) << ms;
    EXPECT_EQ(state.mode, 2) << ms;
  }
  ASSERT_TRUE(writer.Release());
  EXPECT_EQ(lock.WriteLock(0), 1);
  lock.Unlock();
}

TEST(CReadWriteMutex, UpgradeWaitsForTheOtherReaders) {
  CReadWriteMutex lock;
  // Another thread keeps a read hold until released, so this thread is not the sole reader.
  LockHolder reader([&] { lock.ReadLock(); }, [&] { lock.Unlock(); });
  ASSERT_EQ(lock.ReadLock(), 1);
  EXPECT_EQ(lock.WriteLock(0), 0) << "another reader holds";
  EXPECT_EQ(lock.GetState().mode, 1) << "the failed upgrade keeps the read hold";

  std::atomic<int> upgraded{-1};
  ThreadStartBarrier upgrade(1);
  // The upgrade runs on this thread's behalf in a helper that holds its own read lock.
  lock.Unlock();
  // The helper takes its own read hold and then upgrades, waiting as a writer until the other
  // reader releases.
  upgrade.Run([&](int) {
    lock.ReadLock();
    upgraded = lock.WriteLock();
    lock.Unlock();
    lock.Unlock();
  });
  // The upgrade is confirmed waiting before the other reader lets go, so the wake-up path is what
  // gets tested.
  ASSERT_TRUE(WaitUntil([&] { return lock.GetState().waitingWriters == 1; }));
  EXPECT_EQ(upgraded.load(), -1);
  ASSERT_TRUE(reader.Release());
  ASSERT_TRUE(upgrade.JoinFor());
  EXPECT_EQ(upgraded.load(), 1);
  EXPECT_EQ(lock.GetState().mode, 0);
}

TEST(CReadWriteMutex, KeepsWritersApartUnderLoad) {
  CReadWriteMutex lock;
  long shared = 0;
  std::atomic<int> torn{0};
  ThreadStartBarrier gang(6);
  gang.Run([&](int index) {
    for (int i = 0; i < 2000; ++i) {
      // Threads 0 and 3 write and the other four read. Each write adds 2 inside one hold, so a
      // reader seeing an odd value has seen a half-done write.
      if (index % 3 == 0) {
        lock.WriteLock();
        shared += 1;
        shared += 1;
        lock.Unlock();
      } else {
        lock.ReadLock();
        if (shared % 2 != 0) ++torn;
        lock.Unlock();
      }
    }
  });
  ASSERT_TRUE(gang.JoinFor(testsupport::WorkLimit(std::chrono::seconds(30))));
  EXPECT_EQ(torn.load(), 0);
  // Two writers, 2000 iterations each, and 2 per iteration.
  EXPECT_EQ(shared, 2 * 2 * 2000);
  EXPECT_EQ(lock.GetState().mode, 0);
}

TEST(CReadWriteMutex, AnUpgradingReaderAlwaysWakesBesideAReaderAndAWriter) {
  constexpr int kRounds = 10000;
  // Shared with the threads, so a hung one outlives the test without touching freed memory.
  struct Shared {
    CReadWriteMutex lock;
    std::barrier<> round{3};  // the three start each round together, so their waits cross
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> roundsDone{0};
  };
  auto shared = std::make_shared<Shared>();
  ThreadStartBarrier gang(3);
  gang.Run([shared](int index) {
    auto write = [&] {
      // Counts an overlap when another writer or any reader is inside at the same time.
      if (shared->writers++ != 0 || shared->readers.load() != 0) ++shared->overlaps;
      --shared->writers;
    };
    for (int round = 0; round < kRounds; ++round) {
      shared->round.arrive_and_wait();
      CReadWriteMutex& lock = shared->lock;
      // Each round, thread 0 upgrades from a read hold, thread 1 reads and thread 2 writes, so the
      // upgrader's wait meets both kinds of holder.
      if (index == 0) {
        lock.ReadLock();
        lock.WriteLock();
        write();
        lock.Unlock();
        lock.Unlock();
      } else if (index == 1) {
        lock.ReadLock();
        ++shared->readers;
        if (shared->writers.load() != 0) ++shared->overlaps;
        --shared->readers;
        lock.Unlock();
      } else {
        lock.WriteLock();
        write();
        lock.Unlock();
        ++shared->roundsDone;
      }
    }
  });
  // Every round hands the CPU round three threads, which a loaded machine makes slow; a waiter that
  // slept through its wake-up stops the rounds altogether.
  for (int seen = -1; !gang.JoinFor(std::chrono::seconds(20)); seen = shared->roundsDone.load())
    ASSERT_NE(shared->roundsDone.load(), seen) << "a waiter slept through its wake-up";
  EXPECT_EQ(shared->overlaps.load(), 0);
  EXPECT_EQ(shared->lock.GetState().mode, 0);
}

using CReadWriteMutexDeathTest = testing::Test;

TEST(CReadWriteMutexDeathTest, UnlockWithoutAHoldStops) {
  // The threadsafe style re-executes the test binary for the death check instead of forking a
  // process that already runs threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CReadWriteMutex lock;
  // An Unlock from a thread that holds nothing must abort with a message containing this text.
  EXPECT_DEATH(lock.Unlock(), "iter != m_mapThread.end");
}
