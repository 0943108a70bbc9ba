#include "support/HeldUdpPorts.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kSearchedPorts = 1000;
constexpr uint32_t kHolderAddress = 0x7F000002;  // 127.0.0.2

// A UDP socket bound to host:port, or -1.
int BoundUdpSocket(uint32_t host, int port) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(host);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return fd;
  close(fd);
  return -1;
}

// Whether 127.0.0.1 has the port free: a user that does not hold ports this way may have it.
bool LoopbackFree(int port) {
  const int fd = BoundUdpSocket(INADDR_LOOPBACK, port);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

HeldUdpPorts::HeldUdpPorts(int start, int count) {
  for (int port = start; port + count - 1 < start + kSearchedPorts; port += count) {
    if (HoldFrom(port, count)) return;
  }
}

HeldUdpPorts::~HeldUdpPorts() { Release(); }

bool HeldUdpPorts::HoldFrom(int port, int count) {
  for (int offset = 0; offset < count; ++offset) {
    // The hold comes first: once it is ours, a later user of the port is none of ours.
    const int fd = BoundUdpSocket(kHolderAddress, port + offset);
    if (fd >= 0) fds_.push_back(fd);
    if (fd < 0 || !LoopbackFree(port + offset)) {
      Release();
      return false;
    }
  }
  first_ = port;
  return true;
}

void HeldUdpPorts::Release() {
  for (const int fd : fds_) close(fd);
  fds_.clear();
  first_ = 0;
}

}  // namespace testsupport
