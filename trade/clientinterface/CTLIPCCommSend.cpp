/*
 * Picks the sending transport from a receiver's endpoint id and creates it. Ids below the mailbox
 * base get UDP, the rest up to the no-transport bound get a shared-memory mailbox. The base sender
 * refuses every operation with -1.
 */
#include "clientinterface/CTLIPCCommSend.h"

#include "clientinterface/CTLIPCCommRecv.h"
#include "clientinterface/IPCSend_ShareMemory.h"
#include "clientinterface/IPCSend_UDP.h"

CTLIPCCommSend* CTLIPCCommSend::CreateForEndpoint(unsigned int endpointId) {
  if (endpointId >= CTLIPCCommRecv::NO_TRANSPORT_ENDPOINT) return nullptr;
  CTLIPCCommSend* sender = nullptr;
  if (endpointId < CTLIPCCommRecv::MAILBOX_ENDPOINT)
    sender = new IPCSend_UDP;
  else
    sender = new IPCSend_ShareMemory;
  // Create returns 0 only when the endpoint was reached; on any other result the sender is freed,
  // so callers get either a working sender or null.
  if (sender->Create(endpointId) == 0) return sender;
  delete sender;
  return nullptr;
}

int CTLIPCCommSend::Create(unsigned int) { return -1; }

int CTLIPCCommSend::IPC_Send(const char*, int, unsigned int) { return -1; }

int CTLIPCCommSend::GetMaxDataSize() { return -1; }
