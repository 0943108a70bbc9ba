#pragma once
// A packet filter that passes data unchanged and whose opening handshake holds the link's thread
// until the test releases it (or ten seconds pass), so a test can act while a connect notice is
// on its way to the notify's user. The copies Construct makes share the hold; a copy may be
// deleted while it holds a thread.

#include <memory>

#include "util/xml/CTLPackFilter.h"

namespace testsupport {

class HeldHandshakeFilter : public pendrel::CTLPackFilter {
 public:
  HeldHandshakeFilter();

  int OnReadData(const char* data, int length, pendrel::CTLSmartBuffer& out) override;
  int OnWriteData(const char* data, int length, unsigned int flags, pendrel::CTLSmartBuffer& out) override;
  // Holds the calling thread; then no handshake.
  int OnHandshake(pendrel::CTLSmartBuffer& out) override;
  pendrel::CTLPackFilter* Construct() override;

  // True once a handshake holds a thread (false after the bound).
  bool WaitUntilHeld();
  void Release();

 private:
  struct Hold;
  std::shared_ptr<Hold> hold_;
};

}  // namespace testsupport
