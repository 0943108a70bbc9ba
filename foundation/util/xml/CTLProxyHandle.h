#pragma once
// Stand-in until the proxy connection lands: a proxy that is always empty and builds no request.

#include "file/CTLObject.h"

namespace pendrel {

class CTLProxyHandle : public CTLObject {
 public:
  bool IsEmpty() const { return true; }
  bool IsHandshakeFinished() const { return true; }
  const char* GetProxyAddress() const { return ""; }
  unsigned short GetProxyPort() const { return 0; }
  int OpenProxy(char*, int, const char*, unsigned short) { return 0; }
  int OnServerReply(const char*, int, char*, int, const char*, unsigned short) { return 0; }
};

}  // namespace pendrel
