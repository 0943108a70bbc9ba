#include "support/NetTestSetup.h"

#include "support/ThreadStartBarrier.h"
#include "util/xml/CTLNetNotify.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetwork.h"
#include "util/xml/socket_link.h"

namespace testsupport {

DetachOnExit::~DetachOnExit() {
  pendrel::CTLSocketLink* link = notify_.GetLink();
  if (link == nullptr) return;
  notify_.Close(pendrel::TL_CLOSE_DETACH);
  // Detached links make no new callbacks and live on until the check thread frees them.
  WaitUntil([link] { return !link->IsCallbackRunning(); });
}

NetTestSetup::NetTestSetup(const std::string& tcpLines) {
  RewriteIni(tcpLines);
  pendrel::TL_NetSetCheckTiming(10, 0);
  result_ = pendrel::TL_NetInitialize(IniPath().c_str());
}

NetTestSetup::~NetTestSetup() {
  // Dead links are freed some passes after they die: free them here, so the next test in the
  // same process starts without links of this one.
  for (int pass = 0; pass < 64 && pendrel::CTLSocketLink::GetLinkCount() > 0; ++pass) pendrel::TL_NetCheckPass();
  pendrel::TL_NetClose();
  pendrel::TL_NetSetSystemCalls(nullptr);
  pendrel::TL_NetSetCheckTiming(10, 100);
}

void NetTestSetup::RewriteIni(const std::string& tcpLines) const {
  tree_.MakeFile("client_tcp.ini", "[TCP]\n" + tcpLines);
}

void NetTestSetup::RunPasses(int n) {
  for (int i = 0; i < n; ++i) pendrel::TL_NetCheckPass();
}

}  // namespace testsupport
