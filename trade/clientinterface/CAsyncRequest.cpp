#include "clientinterface/CAsyncRequest.h"

#include "clientinterface/CTLHttpRequest.h"

// Joined here, while the owner that Run reaches is still whole.
CAsyncRequest::~CAsyncRequest() { Stop(0); }

void CAsyncRequest::Run() {
  if (m_pOwner != nullptr) m_pOwner->RequestByAll();
}
