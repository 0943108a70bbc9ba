#pragma once
// A run of consecutive UDP ports held for the object's lifetime, for code under test that must bind
// them on 127.0.0.1 itself and cannot be told to take port 0. Sockets on 127.0.0.2 hold them: the
// test's own binds on 127.0.0.1 still succeed, while another process looking for ports the same way
// (or binding every address) finds them taken, so test processes side by side never share them.

#include <vector>

namespace testsupport {

class HeldUdpPorts {
 public:
  // Looks from start upwards (at most 1000 ports) for count free ports in a row.
  HeldUdpPorts(int start, int count);
  ~HeldUdpPorts();
  HeldUdpPorts(const HeldUdpPorts&) = delete;
  HeldUdpPorts& operator=(const HeldUdpPorts&) = delete;

  // The first of the ports; 0 when none could be held.
  int first() const { return first_; }

 private:
  bool HoldFrom(int port, int count);
  void Release();

  std::vector<int> fds_;
  int first_ = 0;
};

}  // namespace testsupport
