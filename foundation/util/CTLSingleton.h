#pragma once
// A process-wide object of class T made on first use.
//
// Instance() is safe from any thread: creation happens once under the class's creation lock;
// later calls read the pointer without locking (acquire load). The object is made with T's own
// allocation and destroyed by Destroy, which runs at process exit (atexit) unless called before;
// a later Instance() makes a fresh one. The creation lock is a CCriticalSection whose record comes
// from the system heap and which is never torn down, so Instance() stays usable while the
// process exits. Singletons of libpendrel are reached through its exported functions only.

#include <atomic>
#include <cstdlib>
#include <new>

#include "thread/CCriticalSection.h"
#include "thread/CSingleLock.h"

namespace pendrel {

template <class T, int N = 0>
class CTLSingleton {
 public:
  static T* Instance() {
    T* instance = _instance.load(std::memory_order_acquire);
    if (instance != nullptr) return instance;
    CSingleLock lock(&GetMutex(), 1);
    instance = _instance.load(std::memory_order_relaxed);
    if (instance == nullptr) {
      instance = new T;
      std::atexit(&CTLSingleton::Destroy);
      _instance.store(instance, std::memory_order_release);
    }
    return instance;
  }

  // The object when it exists, else null; never creates it.
  static T* Peek() { return _instance.load(std::memory_order_acquire); }

  static void Destroy() {
    CSingleLock lock(&GetMutex(), 1);
    delete _instance.exchange(nullptr, std::memory_order_acq_rel);
  }

  static CCriticalSection& GetMutex() {
    alignas(CCriticalSection) static unsigned char storage[sizeof(CCriticalSection)];
    static CCriticalSection* const mutex = ::new (storage) CCriticalSection;
    return *mutex;
  }

 private:
  static inline std::atomic<T*> _instance{nullptr};
};

}  // namespace pendrel
