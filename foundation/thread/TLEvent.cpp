/*
 * Implements counting events on a heap block with a recursive mutex, a monotonic-clock condition,
 * a pending count and a generation counter. A set raises both counters and signals one waiter or
 * broadcasts to all. A waiter passes on a pending signal or, when the event is manual-reset, on a
 * generation change since it began, then takes one from the count. A reset only zeroes the count,
 * so a manual-reset waiter that was already set free still passes.
 */
#include "thread/TLEvent.h"

#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "thread/TLCriticalSection.h"

namespace pendrel {
namespace {

// One block from the system heap per event handle.
struct EventBlock {
  pthread_mutex_t mutex;
  pthread_cond_t condition;
  int pending;               // signals not yet taken; may go below 0 after a manual set
  unsigned long generation;  // sets so far: a woken manual-reset waiter passes on a new one
  bool manualReset;
};

EventBlock* BlockOf(void* event) { return static_cast<EventBlock*>(event); }

// Unlocks on every way out, cancellation of the waiting thread included.
class BlockLock {
 public:
  explicit BlockLock(EventBlock* block) : block_(block) {
    locked_ = pthread_mutex_lock(&block_->mutex) == 0;
  }
  ~BlockLock() {
    if (locked_) pthread_mutex_unlock(&block_->mutex);
  }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;
  bool locked() const { return locked_; }

 private:
  EventBlock* block_;
  bool locked_;
};

// Carries nanoseconds into seconds: 1500 ms from 2 s + 700000000 ns gives 3 s + 1200000000 ns,
// then 4 s + 200000000 ns.
timespec DeadlineAfter(unsigned int ms) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += ms / 1000;
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

// Automatic-reset waiters pass only while pending > 0; a manual-reset waiter also passes on any
// set made after it began, even when earlier waiters drove pending to 0 or below.
bool MayPass(const EventBlock* block, unsigned long generationAtStart) {
  if (block->pending > 0) return true;
  return block->manualReset && block->generation != generationAtStart;
}

bool InitCondition(pthread_cond_t* condition) {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  // DeadlineAfter measures deadlines on the monotonic clock, so the condition must use that clock
  // too, or timed waits would be judged against the wall clock.
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  const int result = pthread_cond_init(condition, &attributes);
  pthread_condattr_destroy(&attributes);
  return result == 0;
}

}  // namespace

void* TL_CreateEvent(long manualReset, long, const char*) {
  EventBlock* block = static_cast<EventBlock*>(std::malloc(sizeof(EventBlock)));
  if (block == nullptr) return nullptr;
  if (pthread_mutex_init_np(&block->mutex) != 0) {
    std::free(block);
    return nullptr;
  }
  if (!InitCondition(&block->condition)) {
    pthread_mutex_destroy(&block->mutex);
    std::free(block);
    return nullptr;
  }
  block->pending = 0;
  block->generation = 0;
  block->manualReset = manualReset != 0;
  return block;
}

int TL_SetEvent(void* event) {
  if (event == nullptr) return 0;
  EventBlock* block = BlockOf(event);
  BlockLock lock(block);
  ++block->pending;
  ++block->generation;
  if (block->manualReset)
    pthread_cond_broadcast(&block->condition);
  else
    pthread_cond_signal(&block->condition);
  return 1;
}

int TL_ResetEvent(void* event) {
  if (event == nullptr) return 0;
  EventBlock* block = BlockOf(event);
  BlockLock lock(block);
  block->pending = 0;
  return 1;
}

int PulseEvent(void*) { return 1; }

int TL_DestoryEvent(void* event) {
  if (event == nullptr) return 0;
  EventBlock* block = BlockOf(event);
  pthread_cond_destroy(&block->condition);
  pthread_mutex_destroy(&block->mutex);
  std::free(block);
  return 1;
}

unsigned int TL_WaitForSingleObject(void* event, unsigned int ms) {
  if (event == nullptr) return TL_WAIT_FAILED;
  EventBlock* block = BlockOf(event);
  // The deadline goes unused for TL_INFINITE; it is computed before locking, so time spent waiting
  // for the mutex counts toward ms.
  const timespec deadline = DeadlineAfter(ms == TL_INFINITE ? 0 : ms);
  BlockLock lock(block);
  if (!lock.locked()) return TL_WAIT_FAILED;
  // Captured under the mutex, so a manual-reset set made after this point, even one reset later,
  // still releases this waiter.
  const unsigned long generationAtStart = block->generation;
  // Every wake-up re-checks: a spurious one, or one whose signal another thread took, waits on.
  while (!MayPass(block, generationAtStart)) {
    const int result = ms == TL_INFINITE
                           ? pthread_cond_wait(&block->condition, &block->mutex)
                           : pthread_cond_timedwait(&block->condition, &block->mutex, &deadline);
    // A time-out that races with a set still passes when the signal arrived by the deadline.
    if (result == ETIMEDOUT && !MayPass(block, generationAtStart)) return TL_WAIT_TIMEOUT;
    if (result != 0 && result != ETIMEDOUT) return TL_WAIT_FAILED;
  }
  // Each passing waiter subtracts one, so after one manual-reset set with three waiters, pending
  // ends at -2.
  --block->pending;
  return TL_WAIT_OBJECT_0;
}

unsigned int MsgWaitForMultipleObjects(unsigned int, void**, long, unsigned int, unsigned int) {
  return 0;
}

void* CreateSemaphore(void*, long, long, const char*) { return nullptr; }

int ReleaseSemaphore(void*, long, long*) { return 1; }

int TL_CloseHandle(void* handle) {
  if (handle == nullptr || handle == reinterpret_cast<void*>(-1L)) return 0;
  return 1;
}

}  // namespace pendrel
