/*
 * Implements the critical-section functions over a heap-allocated recursive pthread mutex, with
 * the owner field holding the caller's library thread id. Enter and TryEnter record the owner
 * after locking, Leave checks it before unlocking, and Delete releases a recorded hold before
 * destroying the mutex.
 */
#include "thread/TLCriticalSection.h"

#include <pthread.h>

#include <cstdlib>

#include "debug/TLDebug.h"
#include "thread/TLThread.h"

namespace pendrel {
namespace {

pthread_mutex_t* MutexOf(_RTL_CRITICAL_SECTION* section) {
  return static_cast<pthread_mutex_t*>(section->mutex);
}

int OwnerId(const _RTL_CRITICAL_SECTION* section) {
  // Only the low 32 bits are compared, matching the 32-bit ids that TL_GetCurrentThreadId hands
  // out.
  return static_cast<int>(section->owner & 0xFFFFFFFFu);
}

}  // namespace

int pthread_mutex_init_np(void* mutex) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // The recursive type lets the owning thread enter again without deadlocking on itself.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  const int result = pthread_mutex_init(static_cast<pthread_mutex_t*>(mutex), &attributes);
  pthread_mutexattr_destroy(&attributes);
  return result;
}

void InitializeCriticalSection(_RTL_CRITICAL_SECTION* section) {
  if (section == nullptr) return;
  section->owner = 0;
  section->mutex = std::malloc(sizeof(pthread_mutex_t));
  TL_VERIFY(section->mutex != nullptr);
  pthread_mutex_init_np(section->mutex);
}

void EnterCriticalSection(_RTL_CRITICAL_SECTION* section) {
  pthread_mutex_lock(MutexOf(section));
  section->owner = TL_GetCurrentThreadId();
}

int TryEnterCriticalSection(_RTL_CRITICAL_SECTION* section) {
  if (pthread_mutex_trylock(MutexOf(section)) != 0) return 0;
  section->owner = TL_GetCurrentThreadId();
  return 1;
}

void LeaveCriticalSection(_RTL_CRITICAL_SECTION* section) {
  const int owner = OwnerId(section);
  const int caller = static_cast<int>(TL_GetCurrentThreadId());
  if (owner != 0 && owner != caller) {
    TLTrace("pthread_mutex_unlock fail owner:%d,this:%d \n", owner, caller);
    return;
  }
  // Cleared before unlocking: clearing afterwards could erase the id of a thread that takes the
  // mutex in between.
  section->owner = 0;
  const int result = pthread_mutex_unlock(MutexOf(section));
  // A failure with no recorded owner is not traced.
  if (result != 0 && owner != 0) TLTrace("pthread_mutex_unlock fail(%d) owner:%d \n", result, owner);
}

void DeleteCriticalSection(_RTL_CRITICAL_SECTION* section) {
  if (section == nullptr || section->mutex == nullptr) return;
  if (section->owner != 0) {
    TLTrace("DeleteCritcalSection (%d) \n", OwnerId(section));
    LeaveCriticalSection(section);
  }
  pthread_mutex_destroy(MutexOf(section));
  std::free(section->mutex);
  section->mutex = nullptr;
}

}  // namespace pendrel
