#include "thread/TLThread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <set>

#include "support/RetrySleepRecorder.h"
#include "support/ThreadStartBarrier.h"
#include "thread/TLEvent.h"

using namespace pendrel;
using testsupport::RetrySleepRecorder;
using testsupport::WaitUntil;

namespace {

struct IdProbe {
  std::atomic<unsigned int> seen{0};
  void* release = TL_CreateEvent(1, 0, nullptr);
  ~IdProbe() { TL_DestoryEvent(release); }
};

void* ReportId(void* raw) {
  IdProbe* probe = static_cast<IdProbe*>(raw);
  probe->seen = TL_GetCurrentThreadId();
  TL_WaitForSingleObject(probe->release, 0xFFFFFFFFu);
  return nullptr;
}

}  // namespace

TEST(TLThread, CreateThreadHandsOutTheIdTheThreadSees) {
  constexpr int kThreads = 4;
  IdProbe probes[kThreads];
  void* handles[kThreads];
  unsigned int ids[kThreads];
  for (int i = 0; i < kThreads; ++i) {
    handles[i] = TL_CreateThread(&ReportId, &probes[i], &ids[i]);
    ASSERT_NE(handles[i], nullptr);
  }
  std::set<unsigned int> distinct{TL_GetCurrentThreadId()};
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_TRUE(WaitUntil([&] { return probes[i].seen.load() != 0; }));
    EXPECT_EQ(probes[i].seen.load(), ids[i]);
    distinct.insert(ids[i]);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads + 1)) << "live threads differ";
  for (int i = 0; i < kThreads; ++i) {
    TL_SetEvent(probes[i].release);
    EXPECT_EQ(TL_WaitThread(handles[i], 0), 1);
  }
}

TEST(TLThread, OneIdPerThreadEverywhere) {
  const unsigned int id = TL_GetCurrentThreadId();
  EXPECT_NE(id, 0u);
  EXPECT_EQ(TL_GetCurrentThreadId(), id);
  EXPECT_EQ(TL_GetCurrentThreadId2(), id);
  EXPECT_EQ(TL_GetCurrentThread(), id);
  EXPECT_EQ(TL_GetCurrentProcessId(), static_cast<unsigned int>(getpid()));

  // Threads not started here draw theirs on first use.
  std::set<unsigned int> ids;
  std::mutex mutex;
  testsupport::ThreadStartBarrier gang(8);
  gang.Run([&](int) {
    const unsigned int mine = TL_GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(mutex);
    ids.insert(mine);
  });
  ASSERT_TRUE(gang.JoinFor());
  ids.insert(id);
  EXPECT_EQ(ids.size(), 9u);
}

TEST(TLThread, WaitThreadWithoutAFlag) {
  EXPECT_EQ(TL_WaitThread(nullptr, 0), 0);
  std::atomic<bool> ran{false};
  void* thread = TL_CreateThread(
      [](void* raw) -> void* {
        static_cast<std::atomic<bool>*>(raw)->store(true);
        return nullptr;
      },
      &ran, nullptr);
  EXPECT_EQ(TL_WaitThread(thread, 1), 1) << "joins whatever the time";
  EXPECT_TRUE(ran.load());
}

namespace {

struct FlagThread {
  bool volatile done = false;
  std::atomic<bool> finishedNormally{false};
  void* proceed = TL_CreateEvent(0, 0, nullptr);
  ~FlagThread() { TL_DestoryEvent(proceed); }
};

void* SetFlagThenFinish(void* raw) {
  FlagThread* state = static_cast<FlagThread*>(raw);
  TL_SetThreadFlag(state->done, true);
  TL_WaitForSingleObject(state->proceed, 0xFFFFFFFFu);  // a cancellation point
  state->finishedNormally = true;
  return nullptr;
}

void* NeverSetsTheFlag(void*) {
  for (;;) TL_Sleep(1);  // cancellable
  return nullptr;
}

}  // namespace

TEST(TLThread, WaitThreadJoinsAThreadThatSetItsFlag) {
  FlagThread state;
  void* thread = TL_CreateThread(&SetFlagThenFinish, &state, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return TL_ReadThreadFlag(state.done); }));
  // The thread is still inside its wait when TL_WaitThread starts; it proceeds a little later.
  testsupport::ThreadStartBarrier releaser(1);
  releaser.Run([&](int) {
    WaitUntil([] { return false; }, std::chrono::milliseconds(20));
    TL_SetEvent(state.proceed);
  });
  RetrySleepRecorder sleeps;
  EXPECT_TRUE(TL_WaitThread(thread, state.done, 2000));
  EXPECT_TRUE(state.finishedNormally.load()) << "joined, not cancelled";
  EXPECT_TRUE(sleeps.Sleeps().empty());
  ASSERT_TRUE(releaser.JoinFor());
}

TEST(TLThread, WaitThreadGivesUpInTwentyMillisecondSteps) {
  const struct {
    unsigned int ms;
    std::size_t steps;
  } cases[] = {{0, 0}, {1, 1}, {20, 1}, {21, 2}, {100, 5}};
  for (const auto& c : cases) {
    bool volatile done = false;
    void* thread = TL_CreateThread(&NeverSetsTheFlag, nullptr, nullptr);
    RetrySleepRecorder sleeps;
    EXPECT_FALSE(TL_WaitThread(thread, done, c.ms)) << c.ms;
    EXPECT_EQ(sleeps.Sleeps(), std::vector<unsigned int>(c.steps, 20u)) << c.ms;
  }
}

TEST(TLThread, WaitThreadWithAFlagOnNoThreadIsTrue) {
  bool volatile done = false;
  RetrySleepRecorder sleeps;
  EXPECT_TRUE(TL_WaitThread(nullptr, done, 100));
  EXPECT_TRUE(sleeps.Sleeps().empty());
}

TEST(TLThread, TerminateThreadCancelsAndTheThreadCanBeJoined) {
  void* thread = TL_CreateThread(&NeverSetsTheFlag, nullptr, nullptr);
  EXPECT_EQ(TL_TerminateThread(thread), 0);
  EXPECT_EQ(TL_WaitThread(thread, 0), 1);
}
