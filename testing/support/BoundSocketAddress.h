#pragma once
// The local address of this process's IPv4 socket bound to a port, read with getsockname, for
// tests that check what an endpoint is reachable on.

#include <string>

namespace testsupport {

// Dotted address text; empty when no socket of this process is bound to the port.
std::string BoundAddressOfPort(int port);

}  // namespace testsupport
