#include "thread/CTLSyncObject.h"

#include "thread/TLEvent.h"

namespace pendrel {

CTLSyncObject::CTLSyncObject(const char*) {}

// Every derived class has freed and cleared its handle by now.
CTLSyncObject::~CTLSyncObject() = default;

int CTLSyncObject::Lock(unsigned int ms) {
  return TL_WaitForSingleObject(m_hObject, ms) == TL_WAIT_OBJECT_0 ? 1 : 0;
}

}  // namespace pendrel
