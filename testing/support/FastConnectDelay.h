#pragma once
// Sets how long a client session's fast-connect thread waits after the first answer
// (trade/clientinterface/CClientSession.h) for one test: 0xFFFFFFFF waits for WakeFastConnect,
// 0 decides at once. The usual 100 ms come back afterwards.
// Header only: the support library does not link the trade library.

#include "clientinterface/CClientSession.h"

namespace testsupport {

class FastConnectDelay {
 public:
  explicit FastConnectDelay(unsigned int ms) { CClientSession::SetFastConnectDelay(ms); }
  ~FastConnectDelay() { CClientSession::SetFastConnectDelay(100); }
  FastConnectDelay(const FastConnectDelay&) = delete;
  FastConnectDelay& operator=(const FastConnectDelay&) = delete;
};

}  // namespace testsupport
