#pragma once
// What a sender of inter-process messages keeps per receiving process: the sending endpoint
// made from the receiver's register record, its process id and key, and its message key.
//
// The message key is 8 bytes: the message authentication code (TL_GetMessageAuth) of the
// record's 16-byte product-mark field, then the record's process key widened to 32 bits, both in
// host order. It is derived from data any local process can read, so the RC5 coding under it is
// obfuscation between local peers, not protection; it is never logged.
// Held through CTLRefPtr; the owner's context lock guards the liveness fields.

#include <cstdint>

#include "clientinterface/IPCRegRecord.h"
#include "file/CTLObject.h"
#include "util/EnableRefPtr.h"

class CTLIPCCommSend;
struct CIPCPacket;

class CTLSendContext : public pendrel::CTLObject, public pendrel::EnableRefPtr<CTLSendContext*> {
 public:
  static constexpr int KEY_BYTES = 8;

  CTLSendContext() = default;
  ~CTLSendContext() override;
  CTLSendContext(const CTLSendContext&) = delete;
  CTLSendContext& operator=(const CTLSendContext&) = delete;

  static void MakeMessageKey(const IPCRegRecord& record, unsigned char key[KEY_BYTES]);

  // Makes the sender for the record's endpoint and takes its key, process key and process id.
  // 0; -1 when the endpoint names no transport or cannot be reached.
  int CreateCommSend(const IPCRegRecord& record);
  // Copies length bytes into target, zero-fills it to targetSize (a multiple of 8) and
  // enciphers it in place under the message key.
  void EncryptBuffer(const char* source, int length, char* target, int targetSize) const;
  // The endpoint's send of the whole packet.
  int SendPacket(const CIPCPacket& packet, unsigned int wait);
  // True once the process is known to have ended (process id 0).
  bool IsProcessTerminated() const { return m_dwProcessID == 0; }
  // Room for one packet, head included; 0 without endpoint.
  int GetMaxDataSize() const;

  uint32_t m_dwProcessID = 0;
  uint32_t m_dwProcessKey = 0;
  uint32_t m_dwLastCheck = 0;

 private:
  CTLIPCCommSend* m_pSend = nullptr;
  unsigned char m_key[KEY_BYTES] = {};
};
