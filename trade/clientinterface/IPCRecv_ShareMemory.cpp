#include "clientinterface/IPCRecv_ShareMemory.h"

#include "clientinterface/CTLIPCShareMemory.h"

TL_IMPLEMENT_DYNCREATE(IPCRecv_ShareMemory, CTLIPCCommRecv)

IPCRecv_ShareMemory::~IPCRecv_ShareMemory() { delete m_pMailbox; }

int IPCRecv_ShareMemory::Start() {
  if (m_pMailbox != nullptr) return -4;
  m_pMailbox = new CTLIPCShareMemory;
  for (unsigned int number = FIRST_MAILBOX; number <= LAST_MAILBOX; ++number) {
    if (m_pMailbox->Create(number, MAILBOX_BYTES) == 0) {
      m_nEndpointID = static_cast<int>(MAILBOX_ENDPOINT | number);
      return 0;
    }
  }
  delete m_pMailbox;
  m_pMailbox = nullptr;
  return -5;
}

int IPCRecv_ShareMemory::IPC_Recv(char* buffer, int size, unsigned int wait) {
  if (m_pMailbox == nullptr) return -5;
  const int read = m_pMailbox->Read(buffer, size, wait);
  return read >= 0 ? read : -41;
}

void IPCRecv_ShareMemory::Stop() {
  if (m_pMailbox != nullptr) m_pMailbox->Close();
}

int IPCRecv_ShareMemory::GetMaxDataSize() {
  return m_pMailbox != nullptr ? m_pMailbox->GetMaxDataSize() : 0;
}
