#pragma once
// The critical-section record and its functions: a recursive POSIX mutex with its owner's id.
//
// The mutex comes from the system heap, never from the pool, so the pool's own locks can use
// these records. InitializeCriticalSection and DeleteCriticalSection ignore a null record; the
// other functions expect an initialised one. Recursive: the owner may enter again and must leave
// as often. Thread safety: any thread.

namespace pendrel {

struct _RTL_CRITICAL_SECTION {
  unsigned long owner;  // owner's thread id (low 32 bits), 0 when not owned
  void* mutex;          // recursive pthread_mutex_t owned by the record
};

void InitializeCriticalSection(_RTL_CRITICAL_SECTION* section);

// Waits without limit, then records the caller as owner.
void EnterCriticalSection(_RTL_CRITICAL_SECTION* section);

// 1 and the caller recorded as owner when the section could be taken at once, else 0.
int TryEnterCriticalSection(_RTL_CRITICAL_SECTION* section);

// A caller that is not the recorded owner is traced and the section stays locked. The owner is
// cleared at the first leave, so a recursive holder's later leaves are not compared with it.
void LeaveCriticalSection(_RTL_CRITICAL_SECTION* section);

// Leaves once when an owner is recorded (traced), then destroys and frees the mutex.
void DeleteCriticalSection(_RTL_CRITICAL_SECTION* section);

// Initialises a caller-supplied pthread_mutex_t as recursive; returns the POSIX result.
int pthread_mutex_init_np(void* mutex);

}  // namespace pendrel
