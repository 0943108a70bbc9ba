#pragma once
// Event handles and the wait on them.
//
// An event counts its signals: each TL_SetEvent lets exactly one later wait pass when nobody
// waits, and wakes one waiter of an automatic-reset event. A set of a manual-reset event wakes
// every current waiter; each of them passes and takes one from the count (which may go below zero
// until the next TL_ResetEvent). A wake-up without a signal never passes a wait. Time-outs run on
// the monotonic clock. Thread safety: any thread; the count changes only under the event's mutex.

namespace pendrel {

constexpr unsigned int TL_WAIT_OBJECT_0 = 0;
constexpr unsigned int TL_WAIT_TIMEOUT = 258;
constexpr unsigned int TL_WAIT_FAILED = 0xFFFFFFFFu;
constexpr unsigned int TL_INFINITE = 0xFFFFFFFFu;

// A new event with no pending signal (never starts signalled; the name has no effect).
// Null when its mutex or condition cannot be made.
void* TL_CreateEvent(long manualReset, long initialState, const char* name);

// Adds one pending signal and wakes one waiter (all for a manual-reset event). 0 for null, else 1.
int TL_SetEvent(void* event);

// Sets the pending-signal count to 0; returns 1 (0 for null).
int TL_ResetEvent(void* event);

// Does nothing; returns 1.
int PulseEvent(void* event);

// Destroys and frees the event; returns 1 (0 for null). Nobody may wait on it any more.
int TL_DestoryEvent(void* event);

// 0 when a signal was taken, 258 when ms passed first (0 never blocks), 0xFFFFFFFF on failure
// (null handle, lock or wait failure). 0xFFFFFFFF as ms waits without limit. Event handles only.
unsigned int TL_WaitForSingleObject(void* event, unsigned int ms);

// Waits for nothing; returns 0.
unsigned int MsgWaitForMultipleObjects(unsigned int count, void** handles, long waitAll,
                                       unsigned int ms, unsigned int wakeMask);

// Semaphores are not provided: the handle is always null and a release does nothing.
void* CreateSemaphore(void* attributes, long initialCount, long maximumCount, const char* name);
int ReleaseSemaphore(void* semaphore, long releaseCount, long* previousCount);

// 0 for null and for -1, else 1. Releases nothing: each kind of handle has its own destroy.
int TL_CloseHandle(void* handle);

}  // namespace pendrel
