#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>

#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetState.h"
#include "util/xml/TLNetwork.h"

namespace pendrel {
namespace {

int LookupHost(const char* host, unsigned int* address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) return -1;
  *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return 0;
}

int ConnectSocket(int socket, const sockaddr* address, unsigned int length) {
  return connect(socket, address, length);
}

int PendingError(int socket) {
  int error = 0;
  socklen_t length = sizeof(error);
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return -1;
  return error;
}

const TLNetSystemCalls kSystemCalls{&LookupHost, &ConnectSocket, &PendingError};
TLNetSystemCalls g_calls = kSystemCalls;

}  // namespace

const TLNetSystemCalls& TL_NetCalls() { return g_calls; }

void TL_NetSetSystemCalls(const TLNetSystemCalls* calls) {
  const TLNetSystemCalls wanted = calls != nullptr ? *calls : kSystemCalls;
  g_calls.lookup = wanted.lookup != nullptr ? wanted.lookup : kSystemCalls.lookup;
  g_calls.connect = wanted.connect != nullptr ? wanted.connect : kSystemCalls.connect;
  g_calls.pendingError = wanted.pendingError != nullptr ? wanted.pendingError : kSystemCalls.pendingError;
}

int TL_set_socket_address(sockaddr_in* address, const char* host, unsigned short port) {
  std::memset(address, 0, sizeof(*address));
  address->sin_family = AF_INET;
  address->sin_port = htons(port);
  if (host == nullptr || *host == 0) {
    address->sin_addr.s_addr = htonl(INADDR_ANY);
    return 1;
  }
  if (inet_pton(AF_INET, host, &address->sin_addr) == 1) return 0;
  unsigned int resolved = 0;
  if (TL_NetCalls().lookup(host, &resolved) != 0) return TL_NET_HOST_NOT_RESOLVED;
  address->sin_addr.s_addr = resolved;
  return 0;
}

unsigned short TL_htons(unsigned short value) { return htons(value); }

unsigned int TL_htonl(unsigned int value) { return htonl(value); }

unsigned int TL_inet_addr(const char* text) { return inet_addr(text); }

unsigned int TL_gethostbyname(const char* host) {
  unsigned int address = 0;
  return host != nullptr && TL_NetCalls().lookup(host, &address) == 0 ? address : 0;
}

}  // namespace pendrel
