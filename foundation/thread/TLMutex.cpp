#include "thread/TLMutex.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "thread/TLCriticalSection.h"
#include "thread/TLThread.h"

namespace pendrel {
namespace {

pthread_mutex_t* MutexOf(void* handle) { return static_cast<pthread_mutex_t*>(handle); }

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

}  // namespace

void* CreateMutex(void*, long, const char*) {
  void* mutex = std::malloc(sizeof(pthread_mutex_t));
  if (mutex != nullptr && pthread_mutex_init_np(mutex) != 0) {
    std::free(mutex);
    return nullptr;
  }
  return mutex;
}

int LockMutex(void* mutex, unsigned int ms) {
  if (mutex == nullptr) return 0;
  if (ms == 0xFFFFFFFFu) return pthread_mutex_lock(MutexOf(mutex)) == 0 ? 1 : 0;
  return LockWithRetries(MutexOf(mutex), ms);
}

int ReleaseMutex(void* mutex) {
  if (mutex == nullptr) return 0;
  pthread_mutex_unlock(MutexOf(mutex));
  return 1;
}

int DestoryMutex(void* mutex) {
  if (mutex == nullptr) return 0;
  pthread_mutex_unlock(MutexOf(mutex));
  pthread_mutex_destroy(MutexOf(mutex));
  std::free(mutex);
  return 1;
}

}  // namespace pendrel
