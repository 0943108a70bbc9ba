/*
 * Semaphore stubs: construction only passes the name to the base, and both forms of Unlock report
 * success without releasing anything.
 */
#include "thread/CSemaphore.h"

namespace pendrel {

CSemaphore::CSemaphore(int, int, const char* name) : CTLSyncObject(name) {}

CSemaphore::~CSemaphore() = default;

int CSemaphore::Unlock() { return Unlock(1, nullptr); }

int CSemaphore::Unlock(int, int*) { return 1; }

}  // namespace pendrel
