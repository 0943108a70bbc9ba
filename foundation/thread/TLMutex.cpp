#include "thread/TLMutex.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>

#include "thread/TLCriticalSection.h"
#include "thread/TLThread.h"
#include "thread/TLThreadSanitizer.h"

namespace pendrel {
namespace {

// The owner and its depth let a destroyer release exactly the holds it has, and never unlock a
// mutex that it does not hold.
struct MutexBlock {
  pthread_mutex_t mutex;
  std::atomic<pthread_t> owner;  // set while held; only the owner sets it to itself
  unsigned int depth;            // the owner's holds; touched only by the owner
};

MutexBlock* BlockOf(void* handle) { return static_cast<MutexBlock*>(handle); }

bool HeldByCaller(const MutexBlock* block) {
  return pthread_equal(block->owner.load(), pthread_self()) != 0;
}

int Taken(MutexBlock* block) {
  if (!HeldByCaller(block)) block->owner = pthread_self();
  ++block->depth;
  return 1;
}

int LockWithRetries(pthread_mutex_t* mutex, unsigned int ms) {
  unsigned int step = 0;
  unsigned long slept = 0;
  for (;;) {
    const int result = pthread_mutex_trylock(mutex);
    if (result == 0) return 1;
    if (result != EBUSY || ms == 0) return 0;
    step = std::min(step + 1, 10u);
    TL_RetrySleep(step);
    slept += step;
    if (slept > ms) return 0;
  }
}

// The thread sanitizer of this toolchain sees timed locks only through pthread_mutex_timedlock,
// which waits on the wall clock; other builds wait on the monotonic clock.
#if defined(PENDREL_THREAD_SANITIZER)
constexpr clockid_t kDeadlineClock = CLOCK_REALTIME;
#else
constexpr clockid_t kDeadlineClock = CLOCK_MONOTONIC;
#endif

// Blocks on the mutex itself until the deadline, so the caller wakes as soon as the owner
// releases it.
int LockBefore(pthread_mutex_t* mutex, unsigned int ms) {
  timespec deadline{};
  clock_gettime(kDeadlineClock, &deadline);
  deadline.tv_sec += static_cast<time_t>(ms / 1000);
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    ++deadline.tv_sec;
    deadline.tv_nsec -= 1000000000L;
  }
#if defined(PENDREL_THREAD_SANITIZER)
  return pthread_mutex_timedlock(mutex, &deadline) == 0 ? 1 : 0;
#else
  return pthread_mutex_clocklock(mutex, kDeadlineClock, &deadline) == 0 ? 1 : 0;
#endif
}

}  // namespace

void* CreateMutex(void*, long, const char*) {
  void* memory = std::malloc(sizeof(MutexBlock));
  if (memory == nullptr) return nullptr;
  MutexBlock* block = new (memory) MutexBlock{{}, {pthread_t{}}, 0};
  if (pthread_mutex_init_np(&block->mutex) != 0) {
    block->~MutexBlock();
    std::free(memory);
    return nullptr;
  }
  return block;
}

int LockMutex(void* mutex, unsigned int ms) {
  if (mutex == nullptr) return 0;
  MutexBlock* block = BlockOf(mutex);
  if (ms == 0xFFFFFFFFu) return pthread_mutex_lock(&block->mutex) == 0 ? Taken(block) : 0;
  return LockWithRetries(&block->mutex, ms) != 0 ? Taken(block) : 0;
}

int WaitForMutex(void* mutex, unsigned int ms) {
  if (mutex == nullptr) return 0;
  MutexBlock* block = BlockOf(mutex);
  return LockBefore(&block->mutex, ms) != 0 ? Taken(block) : 0;
}

int ReleaseMutex(void* mutex) {
  if (mutex == nullptr) return 0;
  MutexBlock* block = BlockOf(mutex);
  // Another thread's mutex is not the caller's to unlock.
  if (!HeldByCaller(block)) return 1;
  if (--block->depth == 0) block->owner = pthread_t{};
  pthread_mutex_unlock(&block->mutex);
  return 1;
}

int DestoryMutex(void* mutex) {
  if (mutex == nullptr) return 0;
  MutexBlock* block = BlockOf(mutex);
  while (HeldByCaller(block)) ReleaseMutex(block);
  pthread_mutex_destroy(&block->mutex);
  block->~MutexBlock();
  std::free(block);
  return 1;
}

}  // namespace pendrel
