#include "clientinterface/CTLSendContext.h"

#include <cstring>

#include "clientinterface/CIPCPacket.h"
#include "clientinterface/CTLIPCCommSend.h"
#include "util/TLMessageAuth.h"
#include "util/TLRC5.h"
#include "util/TLSysClock.h"

CTLSendContext::~CTLSendContext() { delete m_pSend; }

void CTLSendContext::MakeMessageKey(const IPCRegRecord& record, unsigned char key[KEY_BYTES]) {
  const uint32_t auth = pendrel::TL_GetMessageAuth(record.szProductMark, IPC_MARK_BYTES);
  const uint32_t processKey = record.wRegKey;
  std::memcpy(key, &auth, sizeof(auth));
  std::memcpy(key + sizeof(auth), &processKey, sizeof(processKey));
}

int CTLSendContext::CreateCommSend(const IPCRegRecord& record) {
  CTLIPCCommSend* sender = CTLIPCCommSend::CreateForEndpoint(record.dwEndpointID);
  if (sender == nullptr) return -1;
  delete m_pSend;
  m_pSend = sender;
  MakeMessageKey(record, m_key);
  m_dwProcessKey = record.wRegKey;
  m_dwProcessID = record.dwProcessID;
  m_dwLastCheck = pendrel::TL_GetTickTime();
  return 0;
}

void CTLSendContext::EncryptBuffer(const char* source, int length, char* target, int targetSize) const {
  if (length > 0) std::memcpy(target, source, static_cast<std::size_t>(length));
  if (targetSize > length) std::memset(target + length, 0, static_cast<std::size_t>(targetSize - length));
  pendrel::TL_RC5_ecb_encrypt(target, target, targetSize, reinterpret_cast<const char*>(m_key),
                              KEY_BYTES, 1, 0);
}

int CTLSendContext::SendPacket(const CIPCPacket& packet, unsigned int wait) {
  if (m_pSend == nullptr) return -1;
  return m_pSend->IPC_Send(reinterpret_cast<const char*>(&packet), packet.nTotalLength, wait);
}

int CTLSendContext::GetMaxDataSize() const { return m_pSend != nullptr ? m_pSend->GetMaxDataSize() : 0; }
