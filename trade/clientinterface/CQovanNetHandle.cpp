#include "clientinterface/CQovanNetHandle.h"

#include <cstring>

#include "clientinterface/CFDProtoFilter.h"
#include "util/xml/CTLClientNotify.h"

namespace {

constexpr unsigned int kPacketFlag = 0x8;
constexpr unsigned int kConnectedFlag = 0x1;
constexpr unsigned int kProxyStepFlag = 0x400;
constexpr unsigned int kConnectFailedFlag = 0x40;
constexpr unsigned int kProxyUnreachableFlag = 0x100;
constexpr unsigned int kProxyHandshakeFlag = 0x200;
constexpr unsigned int kPeerClosedFlag = 0x2;
constexpr unsigned int kProxyErrorFlag = 0x4;
constexpr unsigned int kFilterErrorFlag = 0x10;
constexpr unsigned int kClosingStatus = 0x10;

unsigned int ProxyErrorReason(int code) {
  switch (static_cast<unsigned int>(code)) {
    case 0x80070019u: return 3;
    case 0x80070030u: return 4;
    case 0x80070031u: return 5;
    case 0x80070054u: return 6;
    default: return 1;
  }
}

unsigned int LinkErrorReason(unsigned int flags, int code) {
  if ((flags & kFilterErrorFlag) == 0) return 1;
  if (static_cast<unsigned int>(code) == 0x8007001Bu) return 3;
  if (static_cast<unsigned int>(code) == 0x8007001Au) return 2;
  return 1;
}

}  // namespace

CQovanNetHandle::~CQovanNetHandle() { delete m_pLink; }

void CQovanNetHandle::MakeLink(pendrel::CTLPackFilter* filter) {
  m_pLink = new pendrel::CTLClientNotify;
  m_pLink->SetHoldLinks(true);
  CFDProtoFilter framing;
  if (filter == nullptr) {
    framing.SetDefaultProto(CFDProtoFilter::FD_PROTO_V1);
    filter = &framing;
  }
  m_pLink->RegisteFilter(filter, 0);  // the link keeps a Construct() of it
  m_pLink->m_dgReceive.bind(this, &CQovanNetHandle::_handle_rece);
  m_pLink->m_dgSend.bind(this, &CQovanNetHandle::_handle_send);
  m_pLink->m_dgReceiving.bind(this, &CQovanNetHandle::_handle_onrece);
  m_pLink->m_dgConnect.bind(this, &CQovanNetHandle::_handle_connect);
  m_pLink->m_dgDisconnect.bind(this, &CQovanNetHandle::_handle_disconnect);
  m_pLink->m_dgIdle.bind(this, &CQovanNetHandle::_handle_idle);
  m_pLink->m_dgError.bind(this, &CQovanNetHandle::_handle_error);
}

int CQovanNetHandle::Connect(const char* host, unsigned short port, const char* proxy, pendrel::CTLPackFilter* filter) {
  if (m_pLink == nullptr) MakeLink(filter);
  return m_pLink->Connect(host, port, proxy);
}

int CQovanNetHandle::Send(const char* data, int length, unsigned int flags) {
  return m_pLink != nullptr ? m_pLink->Send(data, length, flags) : -1;
}

int CQovanNetHandle::Close(unsigned int mode) { return m_pLink != nullptr ? m_pLink->Close(mode) : 0; }

int CQovanNetHandle::GetNetStatus() {
  if (m_pLink == nullptr) return 0;
  unsigned int status = 0;
  m_pLink->GetLinkStatus(status);
  return (status & kClosingStatus) != 0 ? 6 : 2;
}

bool CQovanNetHandle::IsCallbackRunning() { return m_pLink != nullptr && m_pLink->IsCallbackRunning(); }

int CQovanNetHandle::_handle_rece(pendrel::CTLNetNotify*, unsigned int flags, int length, const char* data) {
  int parameter = length;
  if ((flags & kPacketFlag) != 0) std::memcpy(&parameter, data + length, sizeof(parameter));
  return SendReceiveDataEvent(data, length, parameter);
}

void CQovanNetHandle::_handle_send(pendrel::CTLNetNotify*, unsigned int, int count) {
  SendSessionEvent(0x5000000, static_cast<unsigned int>(count), nullptr);
}

void CQovanNetHandle::_handle_onrece(pendrel::CTLNetNotify*, unsigned int, int count, int value) {
  SendSessionEvent(0x9000000, static_cast<unsigned int>(count), &value);
}

int CQovanNetHandle::_handle_connect(pendrel::CTLNetNotify*, unsigned int flags) {
  if ((flags & kConnectedFlag) != 0) return SendSessionEvent(0x1000000, 0, nullptr);
  if ((flags & kProxyStepFlag) != 0) return SendSessionEvent(0xA000000, 0, nullptr);
  return 0;
}

void CQovanNetHandle::_handle_disconnect(pendrel::CTLNetNotify*, unsigned int flags) {
  if ((flags & kConnectFailedFlag) != 0) {
    SendSessionEvent(0x2000000, (flags & kProxyUnreachableFlag) != 0 ? 2 : 0, nullptr);
    return;
  }
  unsigned int reason = 0;
  if ((flags & kProxyHandshakeFlag) != 0) reason |= 0x20;
  if ((flags & kPeerClosedFlag) != 0) reason |= 0x10;
  SendSessionEvent(0x4000000, reason, nullptr);
}

void CQovanNetHandle::_handle_idle(pendrel::CTLNetNotify*, int) {}

void CQovanNetHandle::_handle_error(pendrel::CTLNetNotify*, unsigned int flags, int code) {
  if ((flags & kProxyErrorFlag) == 0) {
    SendSessionEvent(0x7000000, LinkErrorReason(flags, code), nullptr);
    return;
  }
  Close(2);
  SendSessionEvent(0x2000000, ProxyErrorReason(code), nullptr);
}
