#pragma once
// The link of the system's own protocol family: one TCP link over a client notify with the link
// framing filter (V1 by default, no handshake), whose notifications become session events:
// 0x1000000 connected, 0xA000000 connected to the proxy, 0x2000000 connect failed (0 attempt
// failed, 2 proxy unreachable, 1 and 3-6 proxy errors), 0x4000000 lost (0x10 peer closed, 0x20
// during the proxy handshake), 0x5000000 sent, 0x7000000 link error (1 other, 2 outgoing data
// refused, 3 incoming data rejected), 0x9000000 receive progress, and received packets with their
// wire length as the receive parameter.
// Thread safety: the session serialises Connect, Send and Close; notifications come from the
// foundation's network threads once the link exists.

#include "clientinterface/CNetBaseHandle.h"

namespace pendrel {
class CTLClientNotify;
class CTLNetNotify;
}

class CQovanNetHandle : public CNetBaseHandle {
 public:
  CQovanNetHandle() = default;
  // Deletes the link with its filter.
  ~CQovanNetHandle() override;

  int Send(const char* data, int length, unsigned int flags) override;
  // Makes the link on the first call (filter: the given one, else a V1 framing filter); later
  // calls reuse it.
  int Connect(const char* host, unsigned short port, const char* proxy, pendrel::CTLPackFilter* filter) override;
  int Close(unsigned int mode) override;
  // 0 without a link; 6 while it closes; else 2.
  int GetNetStatus() override;
  // Also after the link was closed or lost: the handle keeps its last link allocated.
  bool IsCallbackRunning() override;

  int _handle_rece(pendrel::CTLNetNotify* link, unsigned int flags, int length, const char* data);
  void _handle_send(pendrel::CTLNetNotify* link, unsigned int flags, int count);
  void _handle_onrece(pendrel::CTLNetNotify* link, unsigned int flags, int count, int value);
  int _handle_connect(pendrel::CTLNetNotify* link, unsigned int flags);
  void _handle_disconnect(pendrel::CTLNetNotify* link, unsigned int flags);
  void _handle_idle(pendrel::CTLNetNotify* link, int count);
  void _handle_error(pendrel::CTLNetNotify* link, unsigned int flags, int code);

  pendrel::CTLClientNotify* GetLink() const { return m_pLink; }

 private:
  void MakeLink(pendrel::CTLPackFilter* filter);

  pendrel::CTLClientNotify* m_pLink = nullptr;
};
