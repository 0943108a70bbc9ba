/*
 * Scans this process's open descriptors for IPv4 sockets bound to the port and returns their local
 * addresses sorted, so the result does not depend on descriptor order.
 */
#include "support/BoundSocketAddress.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

std::vector<std::string> BoundAddressesOfPort(int port) {
  std::vector<std::string> found;
  DIR* descriptors = opendir("/proc/self/fd");
  if (descriptors == nullptr) return found;
  while (const dirent* entry = readdir(descriptors)) {
    // The entries "." and ".." parse as 0 and are skipped by fd <= 2, like the standard streams;
    // descriptors that are not sockets fail getsockname.
    const int fd = std::atoi(entry->d_name);
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (fd <= 2 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET || ntohs(address.sin_port) != port)
      continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    found.emplace_back(text);
  }
  closedir(descriptors);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace testsupport
