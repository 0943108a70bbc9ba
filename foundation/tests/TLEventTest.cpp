#include "thread/TLEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/ThreadStartBarrier.h"

using namespace pendrel;
using testsupport::ThreadStartBarrier;
using testsupport::WaitUntil;

namespace {

class Event {
 public:
  explicit Event(long manualReset = 0) : handle(TL_CreateEvent(manualReset, 0, nullptr)) {}
  ~Event() { TL_DestoryEvent(handle); }
  void* const handle;
};

}  // namespace

TEST(TLEvent, CountsSignalsWhenNobodyWaits) {
  Event event;
  EXPECT_EQ(TL_SetEvent(event.handle), 1);
  EXPECT_EQ(TL_SetEvent(event.handle), 1);
  EXPECT_EQ(TL_WaitForSingleObject(event.handle, 0), 0u);
  EXPECT_EQ(TL_WaitForSingleObject(event.handle, 0), 0u);
  EXPECT_EQ(TL_WaitForSingleObject(event.handle, 0), 258u);
  EXPECT_EQ(TL_WaitForSingleObject(event.handle, 5), 258u) << "a finite time-out passes";

  TL_SetEvent(event.handle);
  TL_SetEvent(event.handle);
  EXPECT_EQ(TL_ResetEvent(event.handle), 1);
  EXPECT_EQ(TL_WaitForSingleObject(event.handle, 0), 258u) << "a reset leaves no signal";
}

TEST(TLEvent, NeverStartsSignalled) {
  Event manual(1);
  void* initiallySet = TL_CreateEvent(0, 1, "name");
  EXPECT_EQ(TL_WaitForSingleObject(manual.handle, 0), 258u);
  EXPECT_EQ(TL_WaitForSingleObject(initiallySet, 0), 258u);
  TL_DestoryEvent(initiallySet);
}

TEST(TLEvent, NullAndInvalidHandles) {
  EXPECT_EQ(TL_WaitForSingleObject(nullptr, 0), 0xFFFFFFFFu);
  EXPECT_EQ(TL_WaitForSingleObject(nullptr, 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(TL_SetEvent(nullptr), 0);
  EXPECT_EQ(TL_CloseHandle(nullptr), 0);
  EXPECT_EQ(TL_CloseHandle(reinterpret_cast<void*>(-1L)), 0);
  int anything = 0;
  EXPECT_EQ(TL_CloseHandle(&anything), 1);
  EXPECT_EQ(PulseEvent(nullptr), 1);
  EXPECT_EQ(CreateSemaphore(nullptr, 1, 1, nullptr), nullptr);
  EXPECT_EQ(ReleaseSemaphore(nullptr, 1, nullptr), 1);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, 0, 1000, 0), 0u);
}

TEST(TLEvent, NSetsLetExactlyNOfMoreWaitersPass) {
  constexpr int kWaiters = 6;
  constexpr int kSets = 3;
  Event event;
  std::atomic<int> passed{0};
  ThreadStartBarrier waiters(kWaiters);
  waiters.Run([&](int) {
    if (TL_WaitForSingleObject(event.handle, 0xFFFFFFFFu) == 0) ++passed;
  });
  for (int i = 0; i < kSets; ++i) TL_SetEvent(event.handle);
  ASSERT_TRUE(WaitUntil([&] { return passed.load() == kSets; }));
  EXPECT_FALSE(WaitUntil([&] { return passed.load() > kSets; }, std::chrono::milliseconds(20)));
  EXPECT_EQ(TL_WaitForSingleObject(event.handle, 0), 258u) << "every signal was taken once";
  for (int i = kSets; i < kWaiters; ++i) TL_SetEvent(event.handle);
  ASSERT_TRUE(waiters.JoinFor());
  EXPECT_EQ(passed.load(), kWaiters);
}

// A waiter woken for a signal that another thread took first must wait on, not pass: every
// pass, the waiter's or the main thread's, takes a signal of its own.
TEST(TLEvent, AWakeUpWithoutASignalDoesNotPass) {
  Event event;
  std::atomic<bool> stop{false};
  std::atomic<bool> aboutToWait{false};
  std::atomic<int> passed{0};
  ThreadStartBarrier waiter(1);
  waiter.Run([&](int) {
    while (!stop.load()) {
      aboutToWait = true;
      if (TL_WaitForSingleObject(event.handle, 0xFFFFFFFFu) == 0) ++passed;
    }
  });
  int sets = 0;
  int takes = 0;
  for (int round = 0; round < 100; ++round) {
    // Give the waiter the chance to block before the signal arrives.
    WaitUntil([&] { return aboutToWait.exchange(false); }, std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    TL_SetEvent(event.handle);
    ++sets;
    if (TL_WaitForSingleObject(event.handle, 0) == 0) ++takes;
  }
  stop = true;
  TL_SetEvent(event.handle);
  ++sets;
  ASSERT_TRUE(waiter.JoinFor());
  while (TL_WaitForSingleObject(event.handle, 0) == 0) ++takes;
  EXPECT_EQ(takes + passed.load(), sets);
}

TEST(TLEvent, ManualResetSetWakesEveryWaiter) {
  constexpr int kWaiters = 4;
  Event event(1);
  std::atomic<int> started{0};
  std::atomic<int> passed{0};
  ThreadStartBarrier waiters(kWaiters);
  waiters.Run([&](int) {
    ++started;
    if (TL_WaitForSingleObject(event.handle, 0xFFFFFFFFu) == 0) ++passed;
  });
  ASSERT_TRUE(WaitUntil([&] { return started.load() == kWaiters; }));
  WaitUntil([] { return false; }, std::chrono::milliseconds(20));  // let them block
  TL_SetEvent(event.handle);
  // Waiters that had not blocked yet took the count below zero or are woken by later sets.
  for (int round = 0; round < 100 && passed.load() < kWaiters; ++round)
    if (!WaitUntil([&] { return passed.load() == kWaiters; }, std::chrono::milliseconds(50)))
      TL_SetEvent(event.handle);
  ASSERT_TRUE(waiters.JoinFor());
  TL_ResetEvent(event.handle);
  EXPECT_EQ(TL_WaitForSingleObject(event.handle, 0), 258u);
}
