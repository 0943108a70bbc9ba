#include "util/xml/CTLNetNotify.h"

#include <cstring>

#include "util/CTLSmartBuffer.h"
#include "util/xml/CTLPackFilter.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/socket_link.h"

namespace pendrel {

void AppendRawLength(CTLSmartBuffer& buffer, int n) {
  int length = 0;
  buffer.GetDataBuffer(length);
  const int value = length - n;
  // Room behind the data; the length stays where it is.
  char* behind = buffer.AllocBuffer(static_cast<int>(sizeof(value)), -1);
  if (behind != nullptr) std::memcpy(behind, &value, sizeof(value));
}

CTLNetNotify::CTLNetNotify() = default;

CTLNetNotify::~CTLNetNotify() {
  if (m_pLink.load() != nullptr) CloseLink(TL_CLOSE_DETACH);
  if (CTLSocketLink* held = m_pHeldLink.exchange(nullptr)) held->Release();
  delete m_pFilter;
}

CTLSocketLink* CTLNetNotify::OpenLink() {
  CTLSocketLink* link = CreateNewLink(this);
  if (m_bHoldLinks) {
    link->Hold();
    if (CTLSocketLink* previous = m_pHeldLink.exchange(link)) previous->Release();
  }
  m_pLink.store(link);
  return link;
}

bool CTLNetNotify::IsCallbackRunning() {
  CTLSocketLink* held = m_pHeldLink.load();
  return held != nullptr && held->IsCallbackRunning();
}

int CTLNetNotify::Send(const char* data, int length, unsigned int flags) {
  if (m_pFilter == nullptr) return SendData(data, length, flags);
  CTLSmartBuffer buffer;
  const int result = m_pFilter->OnWriteData(data, length, flags, buffer);
  if (result == 0) return SendData(data, length, flags);
  if (result == 2 || result == 3) {
    int filtered = 0;
    const char* bytes = buffer.GetDataBuffer(filtered);
    return SendData(bytes, filtered, flags);
  }
  ReportError(TL_NET_FLAG_FILTER_ERROR, TL_NET_FILTER_REFUSED_SEND);
  return TL_NET_FILTER_REFUSED_SEND;
}

int CTLNetNotify::SendData(const char* data, int length, unsigned int flags) {
  CTLSocketLink* link = m_pLink.load();
  if (link == nullptr) return TL_NET_NO_LINK;
  return link->Send(data, length, flags);
}

int CTLNetNotify::Close(unsigned int flags) { return CloseLink(flags); }

int CTLNetNotify::CloseLink(unsigned int flags) {
  CTLSocketLink* link = m_pLink.load();
  if (link == nullptr) return TL_NET_NO_LINK;
  const int result = link->Disconnect(flags, 0);
  if ((flags & TL_CLOSE_DETACH) != 0 || result == 0) ForgetLink();
  return result;
}

int CTLNetNotify::RegisteFilter(CTLPackFilter* filter, unsigned int flags) {
  if (filter == nullptr) return 1;
  if (m_pFilter != nullptr) {
    if ((flags & 1) == 0) {
      m_pFilter->Clone(filter);
      return 1;
    }
    delete m_pFilter;
    m_pFilter = nullptr;
  }
  m_pFilter = (flags & 2) != 0 ? filter : filter->Construct();
  return 1;
}

void CTLNetNotify::ResetFilter() {
  if (m_pFilter != nullptr) m_pFilter->ResetFilter();
}

int CTLNetNotify::FilterHandshake() {
  if (m_pFilter == nullptr) return 0;
  CTLSmartBuffer buffer;
  const int result = m_pFilter->OnHandshake(buffer);
  int length = 0;
  const char* bytes = buffer.GetDataBuffer(length);
  if (result == TL_FILTER_SEND_BACK && length > 0) SendData(bytes, length, 1);
  return result;
}

int CTLNetNotify::SetLinkOptions(int option, void* value) {
  CTLSocketLink* link = m_pLink.load();
  if (link == nullptr) return TL_NET_NO_LINK;
  return link->SetLinkOptions(option, value);
}

int CTLNetNotify::GetLinkStatus(unsigned int& status) {
  CTLSocketLink* link = m_pLink.load();
  status = link != nullptr ? link->GetLinkStatus() : 0;
  return link != nullptr ? 0 : TL_NET_NO_LINK;
}

unsigned int CTLNetNotify::GetNetStatus() {
  CTLSocketLink* link = m_pLink.load();
  if (link == nullptr) return TL_LINK_IDLE;
  const unsigned int status = link->GetLinkStatus();
  if (status == TL_LINK_CONNECTED && IsReady()) return TL_LINK_READY;
  return status;
}

bool CTLNetNotify::IsConnected() { return GetNetStatus() > 1; }

int CTLNetNotify::GetNetStatInfo(TLNetStat& stat) const {
  stat = m_stat;
  return 0;
}

int CTLNetNotify::GetPeerAddress(CString& address) {
  CTLSocketLink* link = m_pLink.load();
  if (link == nullptr) return TL_NET_NO_LINK;
  address = link->GetPeerAddress();
  return 0;
}

CString CTLNetNotify::GetNetAddress() {
  CString address;
  GetPeerAddress(address);
  return address;
}

int CTLNetNotify::_connect(const char* host, unsigned short port) {
  if (m_pLink.load() != nullptr) return TL_NET_ALREADY_CONNECTED;
  CTLSocketLink* link = OpenLink();
  const int result = link->Connect(host, port);
  if (result != 0) {
    link->Disconnect(TL_CLOSE_DETACH, 0);
    ForgetLink();
  }
  return result;
}

int CTLNetNotify::_listen(unsigned short port, const char* address) {
  if (m_pLink.load() != nullptr) return TL_NET_ALREADY_LISTENING;
  CTLSocketLink* link = OpenLink();
  const int result = link->Listen(port, address);
  if (result != 0) {
    link->Disconnect(TL_CLOSE_DETACH, 0);
    ForgetLink();
  }
  return result;
}

void CTLNetNotify::ForgetLink() {
  m_pLink.store(nullptr);
  m_dwState.store(0);
}

void CTLNetNotify::ReportError(unsigned int flags, int code) {
  if (!m_dgError.empty())
    m_dgError(this, flags, code);
  else
    m_dgNetEvent(this, flags | TL_NET_EVENT_ERROR, 0, code, nullptr);
}

int CTLNetNotify::NotifyConnect(unsigned int flags) {
  if (!m_dgConnect.empty()) return m_dgConnect(this, flags);
  if (!m_dgNetEvent.empty()) return m_dgNetEvent(this, flags | TL_NET_EVENT_CONNECT, 0, 0, nullptr);
  return 0;
}

int CTLNetNotify::_on_connect(unsigned int flags) {
  if ((flags & TL_NET_FLAG_SUCCESS) == 0) {
    ForgetLink();
    OnDisconnect(flags | TL_NET_FLAG_CONNECT_FAILED);
    return 0;
  }
  m_stat = TLNetStat();
  const int pre = OnPreConnectSucc();
  if (pre != 0) return pre;
  const int handshake = FilterHandshake();
  if (handshake != 0) return handshake;
  return OnConnect(flags);
}

int CTLNetNotify::OnConnect(unsigned int flags) {
  ResetFilter();
  const int result = NotifyConnect(flags);
  if ((result & 1) == 0) m_dwState.store((m_dwState.load() & ~0xFu) | 3);
  return result;
}

int CTLNetNotify::OnPreConnectSucc() { return 0; }

int CTLNetNotify::OnPreReceive(unsigned int, const char*, int) { return 0; }

int CTLNetNotify::_on_receive(unsigned int flags, const char* data, int length) {
  const int pre = OnPreReceive(flags, data, length);
  if (pre != 0) return pre;
  if (length > 0) {
    m_stat.m_nReceiveBytes += length;
    ++m_stat.m_nReceiveCount;
  }
  if (m_pFilter == nullptr) return OnReceive(flags, data, length);
  return RunFilterLoop(flags, data, length);
}

int CTLNetNotify::DeliverPacket(unsigned int flags, CTLSmartBuffer& buffer) {
  AppendRawLength(buffer, m_pFilter->GetProperty(TL_FILTER_PROP_LENGTH_BIAS));
  int length = 0;
  const char* bytes = buffer.GetDataBuffer(length);
  return OnReceive(flags | TL_NET_FLAG_PACKET, bytes, length);
}

// A refused frame is reported and the loop asks on for the frames behind it, as long as each
// refusal leaves the filter holding fewer bytes, so a filter that drops nothing cannot spin.
int CTLNetNotify::RunFilterLoop(unsigned int flags, const char* data, int length) {
  CTLSmartBuffer buffer;
  long long held = static_cast<long long>(m_pFilter->GetProperty(TL_FILTER_PROP_BUFFERED)) + length;
  int answer = 0;  // the refusal code once a frame was refused
  int result = m_pFilter->OnReadData(data, length, buffer);
  for (bool again = false;; again = true) {
    switch (result) {
      case TL_FILTER_PASS:
        // Only bytes the filter has not taken pass on unchanged.
        return again ? answer : OnReceive(flags, data, length);
      case TL_FILTER_PACKET: {
        const int delivered = DeliverPacket(flags, buffer);
        if (delivered < 0) return delivered;
        buffer.Free();
        result = m_pFilter->OnReadData(nullptr, 0, buffer);
        break;
      }
      case TL_FILTER_INCOMPLETE:
        ReportProgress(flags);
        return answer;
      case TL_FILTER_LAST_PACKET: {
        const int delivered = DeliverPacket(flags, buffer);
        return delivered < 0 || answer == 0 ? delivered : answer;
      }
      case TL_FILTER_HANDSHAKE_DONE:
        return OnConnect(TL_NET_FLAG_SUCCESS | TL_NET_FLAG_PACKET);
      case TL_FILTER_SEND_BACK: {
        int back = 0;
        const char* bytes = buffer.GetDataBuffer(back);
        return SendData(bytes, back, 1);
      }
      default: {
        ReportError(flags | TL_NET_FLAG_FILTER_ERROR, TL_NET_FILTER_REFUSED_RECEIVE);
        answer = TL_NET_FILTER_REFUSED_RECEIVE;
        const int left = m_pFilter->GetProperty(TL_FILTER_PROP_BUFFERED);
        if (left <= 0 || left >= held) return answer;
        held = left;
        buffer.Free();
        result = m_pFilter->OnReadData(nullptr, 0, buffer);
      }
    }
  }
}

void CTLNetNotify::ReportProgress(unsigned int flags) {
  const int sofar = m_pFilter->GetProperty(TL_FILTER_PROP_BUFFERED);
  const int expected = m_pFilter->GetProperty(TL_FILTER_PROP_EXPECTED);
  if (!m_dgReceiving.empty())
    m_dgReceiving(this, flags, sofar, expected);
  else
    m_dgNetEvent(this, flags | TL_NET_EVENT_RECEIVING, sofar, expected, nullptr);
}

int CTLNetNotify::OnReceive(unsigned int flags, const char* data, int length) {
  int result = 0;
  if (!m_dgReceive.empty())
    result = m_dgReceive(this, flags, length, data);
  else if (!m_dgNetEvent.empty())
    result = m_dgNetEvent(this, flags | TL_NET_EVENT_RECEIVE, 0, length, const_cast<char*>(data));
  if ((result & 1) != 0) m_dwState.store((m_dwState.load() & ~0xFu) | 3);
  return result;
}

void CTLNetNotify::_on_send(unsigned int flags, int length) {
  if (length > 0) {
    m_stat.m_nSendBytes += length;
    ++m_stat.m_nSendCount;
  }
  OnSend(flags, length);
}

void CTLNetNotify::OnSend(unsigned int flags, int length) {
  if (!m_dgSend.empty())
    m_dgSend(this, flags, length);
  else
    m_dgNetEvent(this, flags | TL_NET_EVENT_SEND, 0, length, nullptr);
}

int CTLNetNotify::_on_idle(int count) {
  CTLSocketLink* link = m_pLink.load();
  if (count >= 30 && !IsReady() && link != nullptr && link->GetLinkStatus() == TL_LINK_CONNECTED) {
    // A peer that never became ready within 30 idle checks is dropped.
    Close(0);
    return 0;
  }
  OnIdle(count);
  return 0;
}

void CTLNetNotify::OnIdle(int count) {
  if (!m_dgIdle.empty())
    m_dgIdle(this, count);
  else
    m_dgNetEvent(this, static_cast<unsigned int>(count) | TL_NET_EVENT_IDLE, 0, 0, nullptr);
}

void CTLNetNotify::_on_disconnect(unsigned int flags) {
  ForgetLink();
  OnDisconnect(flags);
}

void CTLNetNotify::OnDisconnect(unsigned int flags) {
  if (!m_dgDisconnect.empty())
    m_dgDisconnect(this, flags);
  else
    m_dgNetEvent(this, flags | TL_NET_EVENT_DISCONNECT, 0, 0, nullptr);
}

int CTLNetNotify::_construct_session(CTLSocketLink* link) {
  CTLNetNotify* session = ConstructSession();
  if (session == nullptr) return TL_NET_ACCEPT_FAILED;
  session->m_pLink.store(link);
  session->m_dgNetEvent = m_dgNetEvent;
  session->m_dgReceive = m_dgReceive;
  session->m_dgSend = m_dgSend;
  session->m_dgConnect = m_dgConnect;
  session->m_dgDisconnect = m_dgDisconnect;
  session->m_dgIdle = m_dgIdle;
  session->m_dgError = m_dgError;
  if (m_pFilter != nullptr) {
    if (session->m_pFilter != nullptr)
      session->m_pFilter->Clone(m_pFilter);
    else
      session->m_pFilter = m_pFilter->Construct();
  }
  link->SetNotify(session);
  return 0;
}

}  // namespace pendrel
