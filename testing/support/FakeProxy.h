#pragma once
// A fake proxy on 127.0.0.1 for link tests: HTTP CONNECT, SOCKS5 or SOCKS4 (with the 4a name
// form). It answers the client's requests from its script, records the request bytes it got,
// and once the tunnel stands relays both ways to 127.0.0.1 at the requested port (any name
// stands for 127.0.0.1). Every reply can be cut into writes of a given size, and server bytes
// can ride on the last reply. One thread, one connection at a time, every wait bounded.
// Thread safety: accessors may be called from any thread while it runs.

#include <chrono>
#include <memory>
#include <string>

#include "support/SanitizerBuild.h"

namespace testsupport {

class FakeProxy {
 public:
  enum class Kind { Http, Socks5, Socks4 };

  struct Script {
    Kind kind = Kind::Socks5;
    std::string httpReply = "HTTP/1.0 200 Connection established\r\n\r\n";
    unsigned char socks5Method = 0x00;  // 00 none, 02 user and password, FF none acceptable
    std::string user;                   // the login the SOCKS5 proxy accepts (method 02)
    std::string password;
    unsigned char socks5Reply = 0x00;   // reply code of the SOCKS5 connect
    unsigned char socks4Reply = 90;
    std::size_t writeSize = 0;          // cut every reply into writes of this many bytes (0: whole)
    std::string serverBytes;            // appended to the last reply before the tunnel
  };

  explicit FakeProxy(Script script);
  ~FakeProxy();
  FakeProxy(const FakeProxy&) = delete;
  FakeProxy& operator=(const FakeProxy&) = delete;

  bool Start();
  unsigned short port() const;

  // The bytes the client sent before the tunnel stood (or before the proxy gave up).
  std::string Received() const;
  // The target as the client named it: a dotted address or a host name, and the port.
  std::string TargetHost() const;
  unsigned short TargetPort() const;
  int Accepted() const;
  bool WaitForAccepted(int count, std::chrono::milliseconds limit = kReplyLimit) const;
  // True once a connection's exchange ended (tunnel open or refused).
  bool WaitForExchangeEnd(std::chrono::milliseconds limit = kReplyLimit) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace testsupport
