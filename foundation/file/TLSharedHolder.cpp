#include "file/TLSharedHolder.h"

#include "thread/TLInterlocked.h"

namespace pendrel {

TLSharedHolder::TLSharedHolder(void* pointer, ReleaseFunction release)
    : m_pointer(pointer), m_nRefCount(1), m_pfnRelease(release) {}

TLSharedHolder* TLSharedHolder::Create(void* pointer, ReleaseFunction release) {
  return new TLSharedHolder(pointer, release);
}

void TLSharedHolder::AddRef() { TL_InterlockedIncrement(&m_nRefCount); }

void TLSharedHolder::Release() {
  if (TL_InterlockedDecrement(&m_nRefCount) != 0) return;
  if (m_pfnRelease != nullptr) m_pfnRelease(m_pointer);
  delete this;
}

}  // namespace pendrel
