#include "clientinterface/CIPCSharedSync.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "mem/TLShareMem.h"

#include "thread/TLThreadSanitizer.h"

#if defined(PENDREL_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

struct CIPCSharedSync::Shared {
  uint32_t state;  // kNew, kInitialising, kReady
  uint32_t flag;
  pthread_mutex_t mutex;
  pthread_cond_t cond;
};

namespace {

constexpr uint32_t kNew = 0;
constexpr uint32_t kInitialising = 1;
constexpr uint32_t kReady = 2;
// How long an opener waits for the first process to finish the initialisation.
constexpr unsigned int kReadyWaitMs = 2000;

// A robust mutex that a dead holder leaves to the next one; false when it cannot be recovered.
bool Recovered(pthread_mutex_t& mutex, int result) {
  if (result == EOWNERDEAD) return pthread_mutex_consistent(&mutex) == 0;
  return result == 0;
}

// The thread sanitizer of this toolchain sees timed locks only through pthread_mutex_timedlock,
// which waits on the wall clock: there the monotonic deadline is moved onto it. It counts such a
// lock as taken only when the call returns 0, so a lock handed on by a dead holder (EOWNERDEAD)
// is told to it here; else it reports the taker's unlock as the unlock of an unlocked mutex.
int LockBefore(pthread_mutex_t& mutex, const timespec& deadline) {
#if defined(PENDREL_THREAD_SANITIZER)
  timespec monotonicNow;
  timespec wallDeadline;
  clock_gettime(CLOCK_MONOTONIC, &monotonicNow);
  clock_gettime(CLOCK_REALTIME, &wallDeadline);
  wallDeadline.tv_sec += deadline.tv_sec - monotonicNow.tv_sec;
  wallDeadline.tv_nsec += deadline.tv_nsec - monotonicNow.tv_nsec;
  if (wallDeadline.tv_nsec >= 1000000000L) {
    wallDeadline.tv_sec += 1;
    wallDeadline.tv_nsec -= 1000000000L;
  } else if (wallDeadline.tv_nsec < 0) {
    wallDeadline.tv_sec -= 1;
    wallDeadline.tv_nsec += 1000000000L;
  }
  const int result = pthread_mutex_timedlock(&mutex, &wallDeadline);
  if (result == EOWNERDEAD) {
    __tsan_mutex_pre_lock(&mutex, __tsan_mutex_try_lock);
    __tsan_mutex_post_lock(&mutex, __tsan_mutex_try_lock, 0);
  }
  return result;
#else
  return pthread_mutex_clocklock(&mutex, CLOCK_MONOTONIC, &deadline);
#endif
}

}  // namespace

CIPCSharedSync::CIPCSharedSync(const char* name) {
  if (name != nullptr && *name != '\0') Attach(name);
}

CIPCSharedSync::~CIPCSharedSync() { pendrel::TL_DeleteShareMem(m_block); }

bool CIPCSharedSync::Attach(const char* name) {
  const std::size_t bytes = sizeof(Shared) + alignof(Shared);
  m_block = pendrel::TL_AllocShareMem(bytes, name);
  if (m_block == nullptr) return false;
  // Segments start on a page, so every process finds the aligned place at the same offset.
  void* place = m_block;
  std::size_t room = bytes;
  m_shared = static_cast<Shared*>(std::align(alignof(Shared), sizeof(Shared), place, room));
  std::atomic_ref<uint32_t> state(m_shared->state);
  uint32_t expected = kNew;
  if (state.compare_exchange_strong(expected, kInitialising)) {
    Initialise();
    state.store(kReady, std::memory_order_release);
    return true;
  }
  if (AwaitReady()) return true;
  pendrel::TL_DeleteShareMem(m_block);
  m_block = nullptr;
  m_shared = nullptr;
  return false;
}

void CIPCSharedSync::Initialise() {
  pthread_mutexattr_t mutexAttributes;
  pthread_mutexattr_init(&mutexAttributes);
  pthread_mutexattr_setpshared(&mutexAttributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&mutexAttributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&m_shared->mutex, &mutexAttributes);
  pthread_mutexattr_destroy(&mutexAttributes);
  pthread_condattr_t condAttributes;
  pthread_condattr_init(&condAttributes);
  pthread_condattr_setpshared(&condAttributes, PTHREAD_PROCESS_SHARED);
  pthread_condattr_setclock(&condAttributes, CLOCK_MONOTONIC);
  pthread_cond_init(&m_shared->cond, &condAttributes);
  pthread_condattr_destroy(&condAttributes);
  m_shared->flag = 0;
}

bool CIPCSharedSync::AwaitReady() {
  std::atomic_ref<uint32_t> state(m_shared->state);
  const timespec deadline = DeadlineAfter(kReadyWaitMs);
  for (;;) {
    if (state.load(std::memory_order_acquire) == kReady) return true;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec > deadline.tv_sec ||
        (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec))
      return false;
    sched_yield();
  }
}

timespec CIPCSharedSync::DeadlineAfter(unsigned int ms) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += static_cast<time_t>(ms / 1000);
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

bool CIPCSharedSync::LockWithin(unsigned int ms, const timespec& deadline) {
  if (m_shared == nullptr) return false;
  pthread_mutex_t& mutex = m_shared->mutex;
  const int result = ms == INFINITE_WAIT ? pthread_mutex_lock(&mutex) : LockBefore(mutex, deadline);
  if (!Recovered(mutex, result)) return false;
  m_inheritedFromDeadHolder = result == EOWNERDEAD;
  return true;
}

void CIPCSharedSync::Unlock() {
  if (m_shared != nullptr) pthread_mutex_unlock(&m_shared->mutex);
}

bool CIPCSharedSync::WaitUntil(unsigned int ms, const timespec& deadline) {
  pthread_mutex_t& mutex = m_shared->mutex;
  // The condition waits on the monotonic clock (its attribute, set at initialisation).
  const int result = ms == INFINITE_WAIT ? pthread_cond_wait(&m_shared->cond, &mutex)
                                         : pthread_cond_timedwait(&m_shared->cond, &mutex, &deadline);
  if (result == EOWNERDEAD) {
    pthread_mutex_consistent(&mutex);
    m_inheritedFromDeadHolder = true;
  }
  return result != ETIMEDOUT;
}

void CIPCSharedSync::WakeAll() { pthread_cond_broadcast(&m_shared->cond); }

uint32_t& CIPCSharedSync::Flag() { return m_shared->flag; }
