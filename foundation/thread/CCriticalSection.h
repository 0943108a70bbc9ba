#pragma once
// The usual lock of the libraries: a recursive critical section, normally taken through a
// CSingleLock on the stack. Its record comes from the system heap (never from the pool), so the
// pool's singleton can use one. Thread safety: any thread; the owner may lock again and must
// unlock as often.

#include "thread/CTLSyncObject.h"
#include "thread/TLCriticalSection.h"

namespace pendrel {

class CCriticalSection : public CTLSyncObject {
 public:
  CCriticalSection();
  ~CCriticalSection() override;

  // Enters, waiting without limit; returns 1.
  int Lock();
  // 0xFFFFFFFF waits without limit. Otherwise tries, then retries every 100 ms (through
  // TL_RetrySleep) while less than ms has passed: 0 tries once, 100 twice, 150 three times.
  int Lock(unsigned int ms) override;
  int Unlock() override;

  operator _RTL_CRITICAL_SECTION*() { return m_sect; }

 private:
  _RTL_CRITICAL_SECTION* m_sect;
};

}  // namespace pendrel
