#pragma once
// A mutex and a condition shared by every process of the user that opens the same name, kept in
// a named shared block of the foundation (TL_AllocShareMem). The foundation's CMutex and CEvent
// are private to one process; the inter-process register and mailboxes need these instead.
//
// The first process to attach initialises the block (a state word taken by compare-and-swap);
// the others wait a bounded time for it to be ready. The mutex is robust: a process that dies
// while holding it hands it on to the next one instead of blocking it forever. The block goes
// away with its last user. Thread safety: any thread of any process.

#include <cstdint>
#include <ctime>

class CIPCSharedSync {
 public:
  static constexpr unsigned int INFINITE_WAIT = 0xFFFFFFFFu;

  explicit CIPCSharedSync(const char* name);
  virtual ~CIPCSharedSync();
  CIPCSharedSync(const CIPCSharedSync&) = delete;
  CIPCSharedSync& operator=(const CIPCSharedSync&) = delete;

  // False when the block could not be had or was never made ready.
  bool IsOpen() const { return m_shared != nullptr; }
  // Whether the last lock taken came from a holder that died holding it: what it guarded may be
  // half-written. Read by the holder.
  bool InheritedFromDeadHolder() const { return m_inheritedFromDeadHolder; }

 protected:
  struct Shared;

  // The moment ms milliseconds from now on the monotonic clock.
  static timespec DeadlineAfter(unsigned int ms);
  // Locks within ms (INFINITE_WAIT: without limit); false when not obtained or not open.
  bool LockWithin(unsigned int ms, const timespec& deadline);
  void Unlock();
  // Waits on the condition with the mutex held; false once the deadline has passed.
  bool WaitUntil(unsigned int ms, const timespec& deadline);
  void WakeAll();
  // The shared flag that the condition watches; touch only with the mutex held.
  uint32_t& Flag();

 private:
  bool Attach(const char* name);
  bool AwaitReady();
  void Initialise();

  void* m_block = nullptr;
  Shared* m_shared = nullptr;
  bool m_inheritedFromDeadHolder = false;
};
