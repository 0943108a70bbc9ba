#pragma once
// Mutex handles: recursive mutexes private to the process (names and attributes have no effect).
// The mutex comes from the system heap. Null handles are tolerated (the call fails).
// Thread safety: any thread; the owner may lock again and must release as often.

namespace pendrel {

void* CreateMutex(void* attributes, long initialOwner, const char* name);

// 0xFFFFFFFF waits without limit. Otherwise tries, and while the mutex is busy sleeps 1, 2, ...
// 10, 10, ... ms between tries (through TL_RetrySleep) until more than ms has been slept;
// ms = 0 tries once. 1 when locked, else 0.
int LockMutex(void* mutex, unsigned int ms);

// Waits on the mutex for at most ms, taking it the moment its owner releases it (no retry
// sleeps, so no caller waits a scheduler tick for a lock freed sooner). 1 when locked, else 0.
int WaitForMutex(void* mutex, unsigned int ms);

// Unlocks one hold of the caller; a caller that holds nothing changes nothing. Returns 1.
int ReleaseMutex(void* mutex);

// Releases every hold of the caller (none when it holds nothing), destroys and frees the mutex;
// returns 1.
int DestoryMutex(void* mutex);

}  // namespace pendrel
