#pragma once
// Mutex handles: recursive mutexes private to the process (names and attributes have no effect).
// The mutex comes from the system heap. Null handles are tolerated (the call fails).
// Thread safety: any thread; the owner may lock again and must release as often.

namespace pendrel {

void* CreateMutex(void* attributes, long initialOwner, const char* name);

// 0xFFFFFFFF waits without limit. Otherwise waits at most ms for a busy mutex, taking it the
// moment its owner releases it; ms = 0 tries once. 1 when locked, else 0.
int LockMutex(void* mutex, unsigned int ms);

// Unlocks one hold of the caller; a caller that holds nothing changes nothing. Returns 1.
int ReleaseMutex(void* mutex);

// Releases every hold of the caller (none when it holds nothing), destroys and frees the mutex;
// returns 1.
int DestoryMutex(void* mutex);

}  // namespace pendrel
