#include "clientinterface/IPCSend_ShareMemory.h"

#include "clientinterface/CTLIPCCommRecv.h"
#include "clientinterface/CTLIPCShareMemory.h"

IPCSend_ShareMemory::~IPCSend_ShareMemory() { delete m_pMailbox; }

int IPCSend_ShareMemory::Create(unsigned int endpointId) {
  if (m_pMailbox != nullptr) return -4;
  if (endpointId < CTLIPCCommRecv::MAILBOX_ENDPOINT ||
      endpointId >= CTLIPCCommRecv::NO_TRANSPORT_ENDPOINT)
    return -5;
  m_pMailbox = new CTLIPCShareMemory;
  if (m_pMailbox->Create(endpointId & 0xFFFF, 0) == 0) return 0;
  delete m_pMailbox;
  m_pMailbox = nullptr;
  return -5;
}

int IPCSend_ShareMemory::IPC_Send(const char* data, int length, unsigned int wait) {
  if (m_pMailbox == nullptr) return -5;
  const int written = m_pMailbox->Write(data, length, wait);
  return written >= 0 ? written : -41;
}

int IPCSend_ShareMemory::GetMaxDataSize() {
  return m_pMailbox != nullptr ? m_pMailbox->GetMaxDataSize() : 0;
}
