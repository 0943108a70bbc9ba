#pragma once
// Sleeping, threads and ids in the libraries' Windows-style layer over POSIX threads.
//
// Thread ids: every thread has one 32-bit id, never 0, drawn from a process-wide counter; two
// live threads never share one. Threads started here get theirs before their body runs; other
// threads get one on their first TL_GetCurrentThreadId call. Owner fields of locks, lock keys and
// log lines all use this id.
// Thread handles are the POSIX thread identifiers as untyped pointers; null means no thread.
// Thread safety: every function may be called from any thread.

namespace pendrel {

using TLThreadFunction = void* (*)(void* argument);
using TLSleepFunction = void (*)(unsigned int ms);

// Sleeps ms milliseconds; a signal may end the sleep early.
void TL_Sleep(unsigned int ms);

// The sleep between the retries of LockMutex, CCriticalSection::Lock(ms) and the flag form of
// TL_WaitThread. Tests install a recorder to count attempts instead of timing them; null
// restores TL_Sleep. Returns the function installed before.
TLSleepFunction TL_SetRetrySleep(TLSleepFunction sleep);
void TL_RetrySleep(unsigned int ms);

// Starts a joinable thread running function(argument); stores its id through id when non-null.
// Returns the thread handle, null when the thread cannot be created. The creator joins it
// (TL_WaitThread) or lets it run until the process ends.
void* TL_CreateThread(TLThreadFunction function, void* argument, unsigned int* id);

// Joins the thread, waiting without limit (ms has no effect). 0 for a null handle, else 1.
int TL_WaitThread(void* thread, unsigned int ms);

// Waits in 20 ms steps, up to ms, for the thread to set done. A thread that set it is joined;
// one that still has not after the wait is cancelled as a last resort and detached. True at once
// for a null handle or a thread that has already ended (which is then joined). Returns done.
bool TL_WaitThread(void* thread, bool volatile& done, unsigned int ms);

// The flags a thread and its stopper share (done above, stop requests): read and set
// atomically, so neither side races the other.
inline bool TL_ReadThreadFlag(const bool volatile& flag) { return __atomic_load_n(&flag, __ATOMIC_ACQUIRE); }
inline void TL_SetThreadFlag(bool volatile& flag, bool value) {
  __atomic_store_n(&flag, value, __ATOMIC_RELEASE);
}

// Requests cancellation of the thread; returns the POSIX result.
int TL_TerminateThread(void* thread);

unsigned int TL_GetCurrentThreadId();
unsigned int TL_GetCurrentThreadId2();
unsigned int TL_GetCurrentThread();
unsigned int TL_GetCurrentProcessId();

}  // namespace pendrel
