#include "util/xml/socket_link.h"

#include <event2/event.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "thread/CSingleLock.h"
#include "thread/TLInterlocked.h"
#include "util/xml/CTLEventThread.h"
#include "util/xml/CTLSendBuffer.h"
#include "util/xml/CTLNetNotify.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetState.h"

namespace pendrel {

bool TL_SetNonBlocking(int socket) {
  const int flags = fcntl(socket, F_GETFL, 0);
  return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

CTLSocketLink::CTLSocketLink(CTLNetNotify* notify) : m_pNotify(notify) {}

CTLSocketLink::~CTLSocketLink() {
  // A worker that left the link dead may still be on its way out of the link's lock.
  { CSingleLock last(&m_lock, 1); }
  FreeEvents();
  const int socket = m_socket.exchange(-1);
  if (socket >= 0) close(socket);
}

unsigned int CTLSocketLink::GetLinkStatus() const {
  const unsigned int status = Status();
  const unsigned int closing = status & TL_LINK_CLOSE_MASK;
  return closing != 0 ? closing : (status & TL_LINK_STATE_MASK);
}

void CTLSocketLink::SetConnectionState(unsigned int state) {
  unsigned int status = m_dwStatus.load();
  while (!m_dwStatus.compare_exchange_weak(status, (status & ~TL_LINK_STATE_MASK) | state)) {
  }
}

void CTLSocketLink::SetCloseState(unsigned int state) {
  unsigned int status = m_dwStatus.load();
  while (!m_dwStatus.compare_exchange_weak(status, (status & ~TL_LINK_CLOSE_MASK) | state)) {
  }
}

CTLNetNotify* CTLSocketLink::GetNotify() {
  if ((Status() & TL_LINK_DETACHED) != 0) m_pNotify = nullptr;
  return m_pNotify;
}

void CTLSocketLink::SetNotify(CTLNetNotify* notify) {
  CSingleLock lock(&m_lock, 1);
  m_pNotify = notify;
}

CTLNetNotify* CTLSocketLink::NotifyForCallback() { return GetNotify(); }

bool CTLSocketLink::IsEventThread() const {
  const int worker = m_nWorker.load();
  if (worker < 0 || worker >= g_netWorkers.count) return false;
  return g_netWorkers.workers[worker]->IsCurrentThread();
}

void CTLSocketLink::RegEvent(unsigned int bits, bool on) {
  if (on)
    m_dwEventFlags.fetch_or(bits);
  else
    m_dwEventFlags.fetch_and(~bits);
}

void CTLSocketLink::FreeEvents() {
  if (m_pReadEvent != nullptr) event_free(m_pReadEvent);
  if (m_pWriteEvent != nullptr) event_free(m_pWriteEvent);
  m_pReadEvent = m_pWriteEvent = nullptr;
  RegEvent(TL_LINK_READ_ADDED | TL_LINK_WRITE_ADDED, false);
}

void CTLSocketLink::BindToWorker() {
  FreeEvents();
  m_nWorker.store(-1);
  const int count = g_netWorkers.count;
  if (count <= 0) return;
  const long turn = g_netWorkers.lastIndex.fetch_add(1) + 1;
  const int index = static_cast<int>(((turn % count) + count) % count);
  event_base* base = g_netWorkers.workers[index]->GetBase();
  const int socket = m_socket.load();
  m_pReadEvent = event_new(base, socket, EV_READ | EV_PERSIST, &OnLinkRead, this);
  m_pWriteEvent = event_new(base, socket, EV_WRITE, &OnLinkWrite, this);
  m_nWorker.store(index);
}

void CTLSocketLink::SetEvent(unsigned int word, bool force) {
  const int worker = m_nWorker.load();
  if (worker < 0 || worker >= g_netWorkers.count) return;
  CTLEventThread* thread = g_netWorkers.workers[worker];
  if (thread->IsCurrentThread() && !force)
    SetEvent2(word);
  else
    thread->Post(this, word);
}

void CTLSocketLink::SetEvent2(unsigned int word) {
  if (word == TL_EVENT_CLOSE) {
    RegEvent(TL_LINK_CLOSE_POSTED, false);
    CloseOnWorker();
    return;
  }
  const unsigned int bit = word & 3;
  event* target = bit == TL_LINK_READ_ADDED ? m_pReadEvent : m_pWriteEvent;
  if (target == nullptr || (bit != TL_LINK_READ_ADDED && bit != TL_LINK_WRITE_ADDED)) return;
  if ((word & 0xF00) == 0x100 && !HasEvent(bit)) {
    if (event_add(target, nullptr) == 0) RegEvent(bit, true);
  } else if ((word & 0xF00) == 0x200 && HasEvent(bit)) {
    event_del(target);
    RegEvent(bit, false);
  }
}

void CTLSocketLink::StopEvents() {
  if (m_pReadEvent != nullptr && HasEvent(TL_LINK_READ_ADDED)) event_del(m_pReadEvent);
  if (m_pWriteEvent != nullptr && HasEvent(TL_LINK_WRITE_ADDED)) event_del(m_pWriteEvent);
  FreeEvents();
}

void CTLSocketLink::StopSocket() {
  StopEvents();
  const int socket = m_socket.exchange(-1);
  if (socket >= 0) close(socket);
}

void CTLSocketLink::ClearPeer() {
  m_szPeerAddress[0] = 0;
  m_nPeerPort = 0;
  m_nIdleCount = 0;
}

int CTLSocketLink::Connect(const char* host, unsigned short port) {
  if ((Status() & TL_LINK_CLOSE_MASK) != 0) return TL_NET_CLOSING;
  if ((Status() & TL_LINK_STATE_MASK) != 0) return TL_NET_CONNECTING;
  return SOCKET_Connect(host, port);
}

int CTLSocketLink::SOCKET_Connect(const char* host, unsigned short port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return TL_NET_SOCKET_FAILED;
  sockaddr_in address{};
  if (!TL_SetNonBlocking(socket) || TL_set_socket_address(&address, host, port) != 0) {
    close(socket);
    return TL_NET_HOST_NOT_RESOLVED;
  }
  // Outgoing links skip Nagle's algorithm as accepted ones do: a request written in two sends
  // would otherwise wait for the peer's delayed acknowledgement.
  TL_ApplyTcpOptions(socket);
  m_socket.store(socket);
  const int result =
      TL_NetCalls().connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  if (result == 0) {
    SOCKET_OnConnect(true);
    return 0;
  }
  if (errno == EINPROGRESS) {
    SetConnectionState(TL_LINK_CONNECTING);
    BindToWorker();
    SetEvent(TL_EVENT_ADD_WRITE, false);
    return 0;
  }
  m_socket.store(-1);
  close(socket);
  return TL_NET_CONNECT_FAILED;
}

void CTLSocketLink::OnLinkRead(int, short, void* link) { static_cast<CTLSocketLink*>(link)->OnReadEvent(); }

void CTLSocketLink::OnLinkWrite(int, short, void* link) {
  static_cast<CTLSocketLink*>(link)->OnWriteEvent();
}

void CTLSocketLink::OnWriteEvent() {
  RegEvent(TL_LINK_WRITE_ADDED, false);
  const unsigned int state = Status() & TL_LINK_STATE_MASK;
  if (state == TL_LINK_CONNECTED) {
    // The loop that met EAGAIN kept the busy flag for this continuation.
    TL_InterlockedExchange(&m_lSendBusy, 1);
    SOCKET_OnSendData();
  } else if (state == TL_LINK_CONNECTING) {
    SOCKET_OnConnect(TL_NetCalls().pendingError(m_socket.load()) == 0);
  }
}

void CTLSocketLink::SOCKET_OnConnect(bool success) {
  if (success) {
    BindToWorker();
    SetEvent(TL_EVENT_ADD_READ, false);
  }
  OnConnect(success);
}

void CTLSocketLink::OnConnect(bool success) {
  CSingleLock lock(&m_lock, 1);
  if (success) {
    SetConnectionState(TL_LINK_CONNECTED);
  } else {
    NotifyForCallback();
    StopSocket();
    TL_InterlockedExchange(&m_lSendBusy, 0);
    ClearPeer();
    m_dwStatus.store(TL_LINK_CLOSING | (Status() & TL_LINK_DETACHED));
  }
  CallNotify([success](CTLNetNotify* notify) { notify->_on_connect(success ? TL_NET_FLAG_SUCCESS : 0); });
  if (!success) {
    m_pNotify = nullptr;
    if (!HasEvent(TL_LINK_READ_ADDED | TL_LINK_WRITE_ADDED | TL_LINK_CLOSE_POSTED)) SetCloseState(TL_LINK_DEAD);
  }
}

void CTLSocketLink::OnReadEvent() {
  if (IsListen()) {
    Accept();
    return;
  }
  if (!IsConnected()) return;
  char buffer[TL_LINK_READ_SIZE];
  for (;;) {
    const int socket = m_socket.load();
    if (socket < 0) return;
    const ssize_t n = recv(socket, buffer, sizeof(buffer), 0);
    if (n > 0) {
      OnReceiveData(buffer, static_cast<int>(n));
    } else if (n == 0) {
      _Disconnect();
      return;
    } else if (errno != EINTR) {
      return;
    }
  }
}

void CTLSocketLink::OnReceiveData(const char* data, int length) {
  if (length == 0) {
    _Disconnect();
    return;
  }
  CSingleLock lock(&m_lock, 1);
  CallNotify([&](CTLNetNotify* notify) { notify->_on_receive(TL_NET_FLAG_SUCCESS, data, length); });
  NoticeSent();
}

int CTLSocketLink::Send(const char* data, int length, unsigned int flags) {
  if ((Status() & TL_LINK_CLOSE_MASK) != 0) return TL_NET_CLOSING;
  if (!IsConnected()) return TL_NET_NOT_CONNECTED;
  if (length <= 0) return 0;
  if ((flags & TL_SENDBUF_DEFER) == 0 && TryEnterSendLoop()) return SendAtOnce(data, length, flags);
  const int result = m_sendQueue.AddSendBuffer(data, length, flags);
  if ((flags & TL_SENDBUF_DEFER) == 0 && result > 0 && TryEnterSendLoop()) SOCKET_OnSendData();
  return result;
}

bool CTLSocketLink::TryEnterSendLoop() { return TL_InterlockedCompareExchange(&m_lSendBusy, 1, 0) == 0; }

void CTLSocketLink::RunSendLoopIfIdle() {
  if (TryEnterSendLoop()) SOCKET_OnSendData();
}

bool CTLSocketLink::IsCanSendData() {
  if (IsConnected() && (Status() & TL_LINK_CLOSE_MASK) == 0) return true;
  TL_InterlockedExchange(&m_lSendBusy, 0);
  return false;
}

// One send straight from the queue: 1 sent some, 0 the socket would block, -1 failed,
// 2 the queue is empty.
int CTLSocketLink::SendQueued(int& total) {
  const long n = m_sendQueue.SendFront(m_socket.load());
  if (n > 0) {
    total += static_cast<int>(n);
    return 1;
  }
  if (n == 0) return 2;
  return n == -EAGAIN || n == -EWOULDBLOCK ? 0 : -1;
}

namespace {

struct SenderInside {
  explicit SenderInside(std::atomic<int>& count) : count_(count) { count_.fetch_add(1); }
  ~SenderInside() { count_.fetch_sub(1); }
  std::atomic<int>& count_;
};

}  // namespace

void CTLSocketLink::SOCKET_OnSendData() {
  const SenderInside inside(m_nSendersInside);
  if (IsCanSendData()) SendLoop(0);
}

int CTLSocketLink::SendAtOnce(const char* data, int length, unsigned int flags) {
  const SenderInside inside(m_nSendersInside);
  if (!IsCanSendData()) return m_sendQueue.AddSendBuffer(data, length, flags);
  int sent = 0;
  const int result = m_sendQueue.SendOrAddSendBuffer(m_socket.load(), data, length, flags, sent);
  // Even when this message was refused, another sender may have queued one meanwhile.
  SendLoop(sent);
  return result;
}

void CTLSocketLink::SendLoop(int total) {
  for (;;) {
    TL_InterlockedExchange(&m_lSendBusy, 1);
    const int sent = SendQueued(total);
    if (sent == 2) {
      TL_InterlockedExchange(&m_lSendBusy, 0);
      break;
    }
    if (sent == 1) continue;
    if (sent == 0) {
      SetEvent(TL_EVENT_ADD_WRITE, false);
      break;
    }
    if (IsEventThread() || m_nWorker.load() < 0) {
      OnSendError();
      return;
    }
    // Off the worker: the worker meets the same error when the socket reports it, and takes
    // the error path there with the busy flag still held.
    SetEvent(TL_EVENT_ADD_WRITE, false);
    break;
  }
  if (total > 0) OnSendData(total);
  if (TL_InterlockedRead(&m_lSendBusy) == 0 && (Status() & TL_LINK_CLOSE_AFTER_SEND) != 0) SOCKET_CloseDelay();
}

void CTLSocketLink::OnSendError() {
  // The close completes when a read sees the connection end (or the check thread asks again).
  m_dwCloseReason.store(TL_NET_FLAG_PEER_CLOSED);
  m_sendQueue.EmptySendBuffer();
  TL_InterlockedExchange(&m_lSendBusy, 0);
  SetCloseState(TL_LINK_CLOSING);
}

void CTLSocketLink::OnSendData(int total) {
  if (!IsConnected()) {
    TL_InterlockedExchange(&m_lSendBusy, 0);
    return;
  }
  m_nSentUnnoticed.fetch_add(total);
  // The lock's holder (a receive callback) gives the notice when it lets the lock go.
  if (m_lock.WaitLock(0) == 0) return;
  NoticeSent();
  m_lock.Unlock();
}

void CTLSocketLink::NoticeSent() {
  if ((Status() & TL_LINK_IN_CALLBACK) != 0) return;
  const int total = m_nSentUnnoticed.exchange(0);
  if (total == 0) return;
  CTLNetNotify* notify = NotifyForCallback();
  if (notify != nullptr && !notify->m_dgSend.empty())
    CallNotify([total](CTLNetNotify* target) { target->_on_send(TL_NET_FLAG_SUCCESS, total); });
}

void CTLSocketLink::ForceSendData() {
  if (!m_sendQueue.IsEmpty()) RunSendLoopIfIdle();
}

bool CTLSocketLink::CheckSendBusy() { return IsSendBusy(); }

void CTLSocketLink::FlushFromCheckThread() {
  if (!m_sendQueue.IsEmpty()) RunSendLoopIfIdle();
}

int CTLSocketLink::SetLinkOptions(int option, void* value) {
  if (value == nullptr) return TL_NET_BAD_OPTION;
  if (option == TL_LINK_OPTION_QUEUE_INFO) {
    int* out = static_cast<int*>(value);
    out[0] = static_cast<int>(m_sendQueue.GetSendBufferMemory());
    out[1] = m_sendQueue.GetSendBufferCount();
    return 0;
  }
  if (option == TL_LINK_OPTION_WAIT_BUDGET) {
    const int budget = *static_cast<const int*>(value);
    if (budget > 0) m_sendQueue.SetWaitBudget(budget);
    return 0;
  }
  return TL_NET_BAD_OPTION;
}

}  // namespace pendrel
