/*
 * Forwards each CEvent call to the free event functions, on the handle created in the constructor
 * and destroyed in the destructor.
 */
#include "thread/CEvent.h"

#include "thread/TLEvent.h"

namespace pendrel {

CEvent::CEvent(long initiallyOwn, long manualReset, const char* name) : CTLSyncObject(name) {
  // TL_CreateEvent takes the manual-reset flag first, so the first two constructor arguments are
  // passed in swapped order.
  m_hObject = TL_CreateEvent(manualReset, initiallyOwn, name);
}

CEvent::~CEvent() {
  TL_DestoryEvent(m_hObject);
  m_hObject = nullptr;
}

int CEvent::Unlock() { return 1; }

int CEvent::SetEvent() { return TL_SetEvent(m_hObject); }

int CEvent::ResetEvent() { return TL_ResetEvent(m_hObject); }

// The pendrel:: qualifier calls the free function; unqualified, the name would resolve to this
// member.
int CEvent::PulseEvent() { return pendrel::PulseEvent(m_hObject); }

}  // namespace pendrel
