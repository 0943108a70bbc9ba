#pragma once
// A port on 127.0.0.1 held for the object's lifetime: a socket is bound to it and never listens, so
// connections are refused and no other process (tests run side by side) can take the port. A
// listener that sets SO_REUSEADDR may still bind it, for a test that needs a port number before it
// listens.

namespace testsupport {

class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  // 0 when no port could be bound.
  unsigned short port() const { return port_; }

 private:
  int fd_ = -1;
  unsigned short port_ = 0;
};

}  // namespace testsupport
