/*
 * Runs the layer's one-time start and its end under a single mutex. Once the flag is set, a second
 * hcryptInit returns at once. The flag is cleared again when a lock cannot be made, so a later
 * call starts over.
 */
#include "trade_client/hcrypt.h"

#include <cstdlib>
#include <mutex>

#include "trade_client/HcryptProviders.h"
#include "trade_client/hcryptrand.h"

osLockHandle randLock = nullptr;
osLockHandle rsaLock = nullptr;

namespace {

osLockHandle dhLock = nullptr;
bool initialised = false;
// Guards the flag and the handles against concurrent init and end.
std::mutex initMutex;

void destroyLocks() {
  for (osLockHandle* lock : {&randLock, &rsaLock, &dhLock}) {
    osDestroyLock(*lock);
    *lock = nullptr;
  }
}

int createLocks() {
  for (osLockHandle* lock : {&randLock, &rsaLock, &dhLock}) {
    const int result = osCreateLock(lock);
    // On failure only the failing handle is nulled here; the handles made before it are destroyed
    // by destroyLocks in hcryptInit.
    if (result != 0) {
      *lock = nullptr;
      return result;
    }
  }
  return HCRYPT_OK;
}

}  // namespace

extern "C" {

int hcryptInit(void) {
  std::lock_guard<std::mutex> guard(initMutex);
  if (initialised) return HCRYPT_OK;
  initialised = true;
  randInit();
  const int result = createLocks();
  if (result != HCRYPT_OK) {
    initialised = false;
    randCleanup();
    destroyLocks();
    return result;
  }
  hcrypt::loadProviders();
  return HCRYPT_OK;
}

void hcryptEnd(void) {
  std::lock_guard<std::mutex> guard(initMutex);
  if (!initialised) return;
  initialised = false;
  randCleanup();
  destroyLocks();
}

void hcryptFree(void* memory) { std::free(memory); }

}
