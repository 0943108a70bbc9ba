/*
 * Implements library thread ids, sleeps, and thread start, join and cancel over POSIX threads.
 * Each started thread gets a heap start record with its body, argument and a pre-drawn id; the
 * trampoline stores the id in thread-local storage, frees the record and runs the body. Other
 * threads draw an id lazily. The retry sleep is an atomic function pointer, so tests can swap it
 * while lock retries run.
 */
#include "thread/TLThread.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "thread/TLThreadStart.h"

namespace pendrel {
namespace {

std::atomic<unsigned int> g_nextThreadId{1};
thread_local unsigned int t_threadId = 0;
std::atomic<TLSleepFunction> g_retrySleep{&TL_Sleep};

unsigned int DrawThreadId() {
  unsigned int id = 0;
  while (id == 0) id = g_nextThreadId.fetch_add(1, std::memory_order_relaxed);
  return id;
}

// Lives on the system heap from the creator until the new thread has read it.
struct StartRecord {
  TLThreadFunction function;
  void* argument;
  unsigned int id;
};

void* RunWithId(void* raw) {
  StartRecord* record = static_cast<StartRecord*>(raw);
  t_threadId = record->id;
  const TLThreadFunction function = record->function;
  void* argument = record->argument;
  // The fields are copied out first, so the record is freed before the body runs, however long it
  // lasts.
  std::free(record);
  return function(argument);
}

pthread_t ToPosix(void* thread) { return reinterpret_cast<pthread_t>(thread); }

}  // namespace

void TL_Sleep(unsigned int ms) {
  timespec delay{};
  delay.tv_sec = ms / 1000;
  delay.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  nanosleep(&delay, nullptr);
}

TLSleepFunction TL_SetRetrySleep(TLSleepFunction sleep) {
  // Replacing null with TL_Sleep means TL_RetrySleep never calls through a null pointer.
  return g_retrySleep.exchange(sleep != nullptr ? sleep : &TL_Sleep);
}

void TL_RetrySleep(unsigned int ms) { g_retrySleep.load()(ms); }

int TL_StartThread(TLThreadFunction function, void* argument, unsigned long* thread,
                   unsigned int* id) {
  StartRecord* record = static_cast<StartRecord*>(std::malloc(sizeof(StartRecord)));
  if (record == nullptr) return ENOMEM;
  *record = StartRecord{function, argument, DrawThreadId()};
  const unsigned int newId = record->id;
  pthread_t posix{};
  const int result = pthread_create(&posix, nullptr, &RunWithId, record);
  if (result != 0) {
    // On failure the new thread never ran, so the record is freed here; on success RunWithId frees
    // it.
    std::free(record);
    return result;
  }
  *thread = posix;
  if (id != nullptr) *id = newId;
  return 0;
}

void* TL_CreateThread(TLThreadFunction function, void* argument, unsigned int* id) {
  unsigned long thread = 0;
  if (TL_StartThread(function, argument, &thread, id) != 0) return nullptr;
  return reinterpret_cast<void*>(thread);
}

int TL_WaitThread(void* thread, unsigned int) {
  if (thread == nullptr) return 0;
  pthread_join(ToPosix(thread), nullptr);
  return 1;
}

bool TL_WaitThread(void* thread, bool volatile& done, unsigned int ms) {
  if (thread == nullptr) return true;
  const pthread_t posix = ToPosix(thread);
  // A thread that has already ended is joined at once, without any sleep.
  if (pthread_tryjoin_np(posix, nullptr) == 0) return true;
  // Checks the flag with an acquire load between 20 ms sleeps: for ms = 50 it sleeps at 0, 20 and
  // 40, three times in all, before it gives up.
  for (unsigned int slept = 0; !TL_ReadThreadFlag(done) && slept < ms; slept += 20) TL_RetrySleep(20);
  if (TL_ReadThreadFlag(done)) {
    pthread_join(posix, nullptr);
    return true;
  }
  // Last resort: the thread ignored its flag. Detached, it frees itself whenever it ends.
  pthread_cancel(posix);
  pthread_detach(posix);
  return false;
}

int TL_TerminateThread(void* thread) {
  if (thread == nullptr) return ESRCH;
  return pthread_cancel(ToPosix(thread));
}

unsigned int TL_GetCurrentThreadId() {
  if (t_threadId == 0) t_threadId = DrawThreadId();
  return t_threadId;
}

unsigned int TL_GetCurrentThreadId2() { return TL_GetCurrentThreadId(); }

unsigned int TL_GetCurrentThread() { return TL_GetCurrentThreadId(); }

unsigned int TL_GetCurrentProcessId() { return static_cast<unsigned int>(getpid()); }

}  // namespace pendrel
