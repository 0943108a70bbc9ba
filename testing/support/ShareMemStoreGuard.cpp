#include "support/ShareMemStoreGuard.h"

#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "mem/TLShareMem.h"
#include "util/xml/registryapi.h"

namespace testsupport {

namespace {

constexpr unsigned int kRangeNumbers = 64;
constexpr unsigned int kLowestBase = 2048;
constexpr unsigned int kBases = 990;  // the last range ends below 65535

bool KeyTaken(unsigned int number) {
  return shmget(pendrel::TL_ShareMemSystemKey(number), 0, 0) >= 0 || errno != ENOENT;
}

bool RangeFree(unsigned int base) {
  for (unsigned int number = base + 1; number <= base + kRangeNumbers; ++number)
    if (KeyTaken(number)) return false;
  return true;
}

unsigned int Counter() {
  pendrel::CTLRegistry store;
  unsigned int counter = 0;
  if (store.OpenKey(pendrel::TL_REG_CURRENT_USER, pendrel::TL_SHAREMEM_KEY_PATH, 0) == 0)
    store.GetDWORD(pendrel::TL_SHAREMEM_COUNTER, counter);
  return counter;
}

}  // namespace

ShareMemStoreGuard::ShareMemStoreGuard()
    : firstNumber_(pendrel::TL_SHAREMEM_FIRST_COUNTER + 1) {
  if (const char* value = std::getenv("XDG_DATA_HOME")) {
    hadValue_ = true;
    saved_ = value;
  }
  setenv("XDG_DATA_HOME", home_.root().c_str(), 1);
}

ShareMemStoreGuard::~ShareMemStoreGuard() {
  RemoveUnattachedSegments();
  if (hadValue_)
    setenv("XDG_DATA_HOME", saved_.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

unsigned int ShareMemStoreGuard::SeedCounter() {
  unsigned int slot = static_cast<unsigned int>(getpid()) % kBases;
  for (unsigned int tries = 0; tries < kBases && !RangeFree(kLowestBase + slot * kRangeNumbers); ++tries)
    slot = (slot + 1) % kBases;
  const unsigned int base = kLowestBase + slot * kRangeNumbers;
  pendrel::CTLRegistry store;
  if (store.OpenKey(pendrel::TL_REG_CURRENT_USER, pendrel::TL_SHAREMEM_KEY_PATH, 1) != 0 ||
      store.SetDWORD(pendrel::TL_SHAREMEM_COUNTER, base) != 0 || store.FlushKey() != 0)
    return 0;
  firstNumber_ = base + 1;
  return base;
}

unsigned int ShareMemStoreGuard::NumberOf(const std::string& name) {
  pendrel::CTLRegistry store;
  unsigned int number = 0;
  if (store.OpenKey(pendrel::TL_REG_CURRENT_USER, pendrel::TL_SHAREMEM_KEY_PATH, 0) == 0)
    store.GetDWORD(name.c_str(), number);
  return number;
}

void ShareMemStoreGuard::RemoveUnattachedSegments() const {
  const unsigned int counter = Counter();
  for (unsigned int number = firstNumber_; number <= counter && number <= 0xFFFF; ++number) {
    const int id = shmget(pendrel::TL_ShareMemSystemKey(number), 0, 0);
    shmid_ds status;
    if (id >= 0 && shmctl(id, IPC_STAT, &status) == 0 && status.shm_nattch == 0 &&
        status.shm_perm.uid == geteuid())
      shmctl(id, IPC_RMID, nullptr);
  }
}

std::string UniqueBlockName(const std::string& tag) {
  static std::atomic<unsigned int> serial{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return "test-" + std::to_string(getpid()) + "-" + std::to_string(now) + "-" +
         std::to_string(++serial) + "-" + tag;
}

}  // namespace testsupport
