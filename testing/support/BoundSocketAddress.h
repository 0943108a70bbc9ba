#pragma once
// The local addresses of this process's IPv4 sockets bound to a port, read with getsockname, for
// tests that check what an endpoint is reachable on.

#include <string>
#include <vector>

namespace testsupport {

// Dotted address texts in ascending order; empty when no socket of this process is bound to the port.
std::vector<std::string> BoundAddressesOfPort(int port);

}  // namespace testsupport
