#pragma once
// Inter-process messaging of one process: it registers under a product mark in the machine-wide
// register (CTLIPCRegister.h), opens one receiving endpoint (a shared-memory mailbox or a UDP
// port on 127.0.0.1), and exchanges messages with the other registered processes.
//
// A message goes to one process key or to every process the register finds for a mark; it is
// enciphered under the receiver's message key (CTLSendContext.h: obfuscation, not protection),
// cut into packets that fit the receiver's endpoint and queued for the send thread. The receive
// thread acknowledges each packet, reassembles the message in any order of arrival
// (CIPCRecvBuffer.h), deciphers it and hands it to the bound callback. Unacknowledged packets go
// out again every 100 ms, 15 transmissions in all. Fragments of a message already delivered are
// acknowledged again but not delivered twice. What partial messages may hold is bounded
// (CIPCPartialMessages.h): the port is open to every local user.
//
// Threads: the receive thread (the callback runs there), the send thread, and the callers of
// Send. The send-queue, unacknowledged, context and callback locks are never held together,
// except that the context lock is held while the register is consulted. ClearData signals both
// threads and joins them; it never cancels one.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <unordered_map>

#include "clientinterface/CIPCPartialMessages.h"
#include "clientinterface/CTLSendContext.h"
#include "thread/CCriticalSection.h"
#include "thread/CEvent.h"
#include "thread/CTL_Thread.h"
#include "util/CTLRefPtr.h"
#include "util/FastDelegate.h"

class CTLIPCRegister;
class CTLIPCCommRecv;
struct CIPCPacket;

// (sender's process key, message, its length)
using IPCRecvCallback = fastdelegate::FastDelegate3<unsigned int, const char*, unsigned int, void>;

class CTLIPCNotify {
 public:
  static constexpr unsigned int RESEND_INTERVAL_MS = 100;
  static constexpr unsigned int LIVENESS_INTERVAL_MS = 10000;
  static constexpr unsigned int DEFAULT_WAIT = 2000;
  // FindSendConext flags.
  static constexpr unsigned int CONTEXT_CREATE = 0x1;
  static constexpr unsigned int CONTEXT_NO_LIVENESS = 0x2;

  // Test only, set before Register: a filter that sees every packet the send thread is about
  // to send (false drops it as if lost on the way), a smaller largest packet, a shorter resend
  // interval.
  struct TestHooks {
    std::function<bool(const CIPCPacket&)> sendFilter;
    int maxPacketBytes = 0;  // 0: as the endpoint allows
    unsigned int resendIntervalMs = RESEND_INTERVAL_MS;
  };

  CTLIPCNotify();
  ~CTLIPCNotify();
  CTLIPCNotify(const CTLIPCNotify&) = delete;
  CTLIPCNotify& operator=(const CTLIPCNotify&) = delete;

  // Opens the register: 0; -2 it cannot be opened (an open one counts as opened).
  int Create();
  // kind 0: a mailbox, else UDP; 1: a mailbox only; 2: UDP only. 0; -2 no register; -4 the
  // register refused the record; -5 bad kind or no endpoint started; -7 already registered.
  int Register(const char* productMark, unsigned int kind);
  // To every process the register finds for the mark under queryFlags (CTLIPCRegister.h),
  // except this one. 0; -6 not registered; -10 no data or more than the receivers take
  // (CIPCRecvBuffer::MAX_MESSAGE_BYTES); -9 none found; -11 only this process.
  int Send(const char* productMark, const char* data, int length, unsigned int queryFlags);
  // To one process key: 0; -6; -10; -11 the own key; -9 no context; -1 its endpoint has no room.
  int Send(unsigned int processKey, const char* data, int length);
  // The keys registered under the mark (all for null or empty): their number; -6 no register.
  int QueryProcessRegKey(const char* productMark, unsigned int* keys, int maxKeys);
  // 16 with the mark zero-filled into buffer; 16 alone for a null buffer or a size below 16;
  // -1 the key is not registered by a living process; -6 no register.
  int QueryProductMark(unsigned int processKey, char* buffer, int size);
  bool IsProcessRegKeyExist(unsigned int processKey);
  void Close() { ClearData(); }
  // Removes the own record, stops the endpoint, joins both threads and releases the endpoint,
  // the send contexts and the register. Register may be called again afterwards. Not from the
  // receive callback.
  void ClearData();
  unsigned int GetSendPacketID();
  void StartHanderThread();
  void StopHanderThread();
  static void ConvertTCharToChar(const char* text, char* buffer, int size);
  static void ConvertCharToTChar(const char* text, char* buffer, int size);

  void SetRecvCallback(const IPCRecvCallback& callback);
  void SetTestHooks(TestHooks hooks) { m_hooks = std::move(hooks); }
  bool IsRegistered() const { return m_dwProcessID.load() != 0; }
  unsigned int GetProcessKey() const { return m_wProcessKey; }
  // The receiving endpoint's id; 0 while not registered.
  int GetEndpointID() const;

  class __TLRecvThread : public pendrel::CTL_Thread {
   public:
    explicit __TLRecvThread(CTLIPCNotify* owner) : m_pOwner(owner) {}
   protected:
    void Run() override;
   private:
    CTLIPCNotify* m_pOwner;
  };
  class __TLSendThread : public pendrel::CTL_Thread {
   public:
    explicit __TLSendThread(CTLIPCNotify* owner) : m_pOwner(owner) {}
   protected:
    void Run() override;
   private:
    CTLIPCNotify* m_pOwner;
  };

 private:
  using ContextRef = pendrel::CTLRefPtr<CTLSendContext>;

  void RecvHandler();
  void SendHandler();
  void OnRecvData(const char* packet, int length);
  void OnAck(const CIPCPacket& ack);
  void OnDataPacket(const CIPCPacket& packet);
  void Deliver(CIPCRecvBuffer& message);
  bool CheckRecePacket(const CIPCPacket& packet) const;
  static bool IsSendable(const char* data, int length);
  void RememberDelivered(uint16_t senderKey, uint16_t messageId);
  void _SendAckTo(const CIPCPacket& packet);
  int _SendTo(unsigned int key, const char* data, int length, char* buffer, int bufferSize);
  bool QueuePackets(unsigned int key, const char* buffer, int padded, int slice, int length);
  ContextRef FindSendConext(unsigned int key, unsigned int flags);
  void SendWorkList(std::list<CIPCPacket*>& work);
  void SendOne(CIPCPacket* packet, ContextRef& context);
  void FreeAllPackets();
  bool StartReceiver(unsigned int kind);
  static void CopyMark(const char* productMark, char mark[32]);

  CTLIPCRegister* m_pRegister = nullptr;
  CTLIPCCommRecv* m_pRecv = nullptr;
  std::atomic<uint32_t> m_dwMessageCounter;
  std::atomic<uint32_t> m_dwProcessID{0};
  uint16_t m_wProcessKey = 0;
  unsigned char m_messageKey[CTLSendContext::KEY_BYTES] = {};
  IPCRecvCallback m_fnRecv;
  pendrel::CCriticalSection m_callbackLock;
  __TLRecvThread* m_pRecvThread = nullptr;
  __TLSendThread* m_pSendThread = nullptr;
  int m_nRecvWait = 0;
  int m_nSendWait = 0;
  // Receive thread only.
  CIPCPartialMessages m_partial;
  std::unordered_map<uint16_t, std::deque<uint16_t>> m_delivered;
  pendrel::CEvent m_sendEvent;
  pendrel::CCriticalSection m_queueLock;
  std::list<CIPCPacket*> m_sendQueue;
  pendrel::CCriticalSection m_unackLock;
  std::unordered_map<uint32_t, CIPCPacket*> m_unacked;
  pendrel::CCriticalSection m_contextLock;
  std::unordered_map<uint32_t, ContextRef> m_contexts;
  TestHooks m_hooks;
};
