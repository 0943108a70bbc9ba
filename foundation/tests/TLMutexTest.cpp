#include "thread/TLMutex.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <vector>

#include "support/LockHolder.h"
#include "support/RetrySleepRecorder.h"

using namespace pendrel;
using testsupport::LockHolder;
using testsupport::RetrySleepRecorder;

namespace {

class MutexHandle {
 public:
  MutexHandle() : handle(CreateMutex(nullptr, 1, "ignored")) {}
  ~MutexHandle() { DestoryMutex(handle); }
  void* const handle;
};

}  // namespace

TEST(TLMutex, RetriesWithGrowingSleepsWhileBusy) {
  const struct {
    unsigned int ms;
    std::vector<unsigned int> elapsed;  // time slept when each retry ends
  } cases[] = {
      {0, {}},
      {1, {1, 3}},
      {5, {1, 3, 6}},
      {6, {1, 3, 6, 10}},
      {60, {1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 65}},
  };
  MutexHandle mutex;
  LockHolder other([&] { LockMutex(mutex.handle, 0xFFFFFFFFu); },
                   [&] { ReleaseMutex(mutex.handle); });
  for (const auto& c : cases) {
    RetrySleepRecorder sleeps;
    EXPECT_EQ(LockMutex(mutex.handle, c.ms), 0) << c.ms;
    EXPECT_EQ(sleeps.Elapsed(), c.elapsed) << c.ms;
  }
}

TEST(TLMutex, IsRecursiveForItsOwner) {
  MutexHandle mutex;
  RetrySleepRecorder sleeps;
  EXPECT_EQ(LockMutex(mutex.handle, 0xFFFFFFFFu), 1);
  EXPECT_EQ(LockMutex(mutex.handle, 0), 1);
  EXPECT_EQ(LockMutex(mutex.handle, 5), 1);
  EXPECT_TRUE(sleeps.Sleeps().empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReleaseMutex(mutex.handle), 1);
  // Free again: another thread takes it at once.
  int taken = -1;
  LockHolder other([&] { taken = LockMutex(mutex.handle, 0); }, [&] { ReleaseMutex(mutex.handle); });
  EXPECT_EQ(taken, 1);
}

TEST(TLMutex, GetsTheMutexOnceTheOwnerReleases) {
  MutexHandle mutex;
  auto other = std::make_unique<LockHolder>([&] { LockMutex(mutex.handle, 0xFFFFFFFFu); },
                                            [&] { ReleaseMutex(mutex.handle); });
  EXPECT_EQ(LockMutex(mutex.handle, 0), 0);
  ASSERT_TRUE(other->Release());
  EXPECT_EQ(LockMutex(mutex.handle, 0), 1);
  ReleaseMutex(mutex.handle);
}

TEST(TLMutex, ReleasesOnlyWhatTheCallerHolds) {
  MutexHandle mutex;
  LockHolder other([&] { LockMutex(mutex.handle, 0xFFFFFFFFu); }, [&] { ReleaseMutex(mutex.handle); });
  EXPECT_EQ(ReleaseMutex(mutex.handle), 1);
  EXPECT_EQ(LockMutex(mutex.handle, 0), 0) << "still the other thread's";
  ASSERT_TRUE(other.Release());
  // Destroyed while held twice: both holds are let go first.
  void* held = CreateMutex(nullptr, 0, nullptr);
  ASSERT_EQ(LockMutex(held, 0xFFFFFFFFu), 1);
  ASSERT_EQ(LockMutex(held, 0), 1);
  EXPECT_EQ(DestoryMutex(held), 1);
}

TEST(TLMutex, ToleratesNullHandles) {
  EXPECT_EQ(LockMutex(nullptr, 0), 0);
  EXPECT_EQ(ReleaseMutex(nullptr), 0);
  EXPECT_EQ(DestoryMutex(nullptr), 0);
}

TEST(TLMutex, WaitingTakesTheMutexOnceTheOwnerReleasesWithoutRetrySleeps) {
  MutexHandle mutex;
  RetrySleepRecorder sleeps;
  auto other = std::make_unique<LockHolder>([&] { LockMutex(mutex.handle, 0xFFFFFFFFu); },
                                            [&] { ReleaseMutex(mutex.handle); });
  // Released while the waiter waits or before it starts: either way it takes the mutex.
  auto waiter = std::async(std::launch::async, [&] {
    const int taken = WaitForMutex(mutex.handle, 60000);
    if (taken != 0) ReleaseMutex(mutex.handle);
    return taken;
  });
  ASSERT_TRUE(other->Release());
  EXPECT_EQ(waiter.get(), 1);
  EXPECT_TRUE(sleeps.Sleeps().empty());
}

TEST(TLMutex, WaitingGivesUpOnceItsTimeIsOutAndIsRecursiveForTheOwner) {
  MutexHandle mutex;
  {
    LockHolder other([&] { LockMutex(mutex.handle, 0xFFFFFFFFu); }, [&] { ReleaseMutex(mutex.handle); });
    RetrySleepRecorder sleeps;
    EXPECT_EQ(WaitForMutex(mutex.handle, 0), 0);
    EXPECT_EQ(WaitForMutex(mutex.handle, 1), 0);
    EXPECT_TRUE(sleeps.Sleeps().empty());
  }
  EXPECT_EQ(WaitForMutex(mutex.handle, 0), 1);
  EXPECT_EQ(WaitForMutex(mutex.handle, 5), 1);
  EXPECT_EQ(ReleaseMutex(mutex.handle), 1);
  EXPECT_EQ(ReleaseMutex(mutex.handle), 1);
  EXPECT_EQ(WaitForMutex(nullptr, 5), 0);
}
