/*
 * Runs a scripted proxy on a loopback port for tests. One background thread accepts clients one at
 * a time and plays an HTTP CONNECT, SOCKS5 or SOCKS4 handshake, answering with the script's bytes.
 * When the scripted reply means success, it connects to the requested port on loopback and relays
 * bytes both ways. `State` sits behind a shared_ptr that the thread also holds. Its mutex guards
 * what tests read back: the handshake bytes received, the requested target, and counts of accepted
 * clients and finished handshakes. Each poll loop checks the atomic stop flag once per slice,
 * which is how the destructor ends the thread.
 */
#include "support/FakeProxy.h"
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "support/ThreadStartBarrier.h"

namespace testsupport {
namespace {

// Poll slice length; it bounds how long each loop takes to notice `stop`.
constexpr int kSliceMs = 20;
// Total idle time `ReadExact` waits for data before giving up; time spent receiving does not
// count.
constexpr int kReadLimitMs = 5000;

}  // namespace

struct FakeProxy::State {
  explicit State(Script s) : script(std::move(s)) {}

  Script script;
  mutable std::mutex mutex;
  // Every byte read during handshakes, in order; relayed traffic is not recorded here.
  std::string received;
  std::string targetHost;
  unsigned short targetPort = 0;
  int accepted = 0;
  // Incremented once per client when its handshake returns, whether it succeeded or failed.
  int exchangesEnded = 0;
  int listenFd = -1;
  unsigned short port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;

  void Run();
  void Serve(int client);
  bool Exchange(int client);
  bool HttpExchange(int client);
  bool Socks5Exchange(int client);
  bool Socks4Exchange(int client);
  bool ReadExact(int fd, std::size_t n, std::string& out);
  bool ReadUntilZero(int fd, std::string& out);
  bool Reply(int fd, std::string bytes, bool last);
  void Relay(int client, int target);
  void SetTarget(const std::string& host, unsigned short port);
};

bool FakeProxy::State::ReadExact(int fd, std::size_t n, std::string& out) {
  out.clear();
  // Only poll timeouts add to `waited`, so a slow trickle of bytes can keep the read going past
  // five seconds.
  for (int waited = 0; out.size() < n && waited < kReadLimitMs && !stop.load();) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kSliceMs) <= 0) {
      waited += kSliceMs;
      continue;
    }
    char buffer[512];
    const std::size_t want = std::min(sizeof(buffer), n - out.size());
    // Reads at most what is still missing, so bytes past `n` stay in the socket for the next read.
    const ssize_t got = recv(fd, buffer, want, 0);
    // A result of 0 means the peer closed; that and an error both fail the read.
    if (got <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(got));
    std::lock_guard<std::mutex> lock(mutex);
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return out.size() == n;
}

bool FakeProxy::State::ReadUntilZero(int fd, std::string& out) {
  out.clear();
  std::string byte;
  while (out.size() < 1024) {
    // Reads one byte at a time so nothing past the terminator is consumed; more than 1024 bytes
    // without a zero fails.
    if (!ReadExact(fd, 1, byte)) return false;
    if (byte[0] == '\0') return true;
    out += byte;
  }
  return false;
}

bool FakeProxy::State::Reply(int fd, std::string bytes, bool last) {
  // `serverBytes` follow only the reply of a successful handshake, so the client sees them right
  // after the reply and before any relayed data.
  if (last) bytes += script.serverBytes;
  // `writeSize` splits the reply into separate sends: 10 bytes with `writeSize` 3 go as 3, 3, 3,
  // 1. A size of 0 sends everything at once.
  const std::size_t step = script.writeSize == 0 ? bytes.size() : script.writeSize;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    const std::size_t n = std::min(step, bytes.size() - at);
    if (send(fd, bytes.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) return false;
  }
  return true;
}

void FakeProxy::State::SetTarget(const std::string& host, unsigned short targetPortValue) {
  std::lock_guard<std::mutex> lock(mutex);
  targetHost = host;
  targetPort = targetPortValue;
}

bool FakeProxy::State::HttpExchange(int client) {
  std::string request;
  std::string byte;
  // Reads byte by byte up to the blank line that ends the headers, so no tunnel bytes are
  // consumed; more than 8192 bytes fails.
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (request.size() > 8192 || !ReadExact(client, 1, byte)) return false;
    request += byte;
  }
  // Parses the request line: in "CONNECT h:443 HTTP/1.1" the host "h" lies between the first space
  // and the colon, and the port 443 runs up to the next space.
  const std::size_t start = request.find(' ');
  const std::size_t colon = request.find(':', start);
  const std::size_t end = request.find(' ', colon);
  if (start == std::string::npos || colon == std::string::npos || end == std::string::npos) return false;
  SetTarget(request.substr(start + 1, colon - start - 1),
            static_cast<unsigned short>(std::stoi(request.substr(colon + 1, end - colon - 1))));
  // Any reply containing " 200 " opens the tunnel; any other reply is sent and then the exchange
  // ends.
  const bool open = script.httpReply.find(" 200 ") != std::string::npos;
  return Reply(client, script.httpReply, open) && open;
}

bool FakeProxy::State::Socks5Exchange(int client) {
  std::string head;
  std::string methods;
  // Greeting: the version and a method count, then that many method bytes, which are read and
  // ignored.
  if (!ReadExact(client, 2, head) || !ReadExact(client, static_cast<unsigned char>(head[1]), methods)) return false;
  // The script chooses the method whatever the client offered; 0xFF ends the exchange after this
  // reply.
  if (!Reply(client, std::string{'\x05', static_cast<char>(script.socks5Method)}, false)) return false;
  if (script.socks5Method == 0xFF) return false;
  // Method 0x02 reads a version byte, a user length and the user, then a password length and the
  // password, and compares both with the script.
  if (script.socks5Method == 0x02) {
    std::string version, length, user, password;
    if (!ReadExact(client, 1, version) || !ReadExact(client, 1, length) ||
        !ReadExact(client, static_cast<unsigned char>(length[0]), user) || !ReadExact(client, 1, length) ||
        !ReadExact(client, static_cast<unsigned char>(length[0]), password))
      return false;
    const bool accepted = user == script.user && password == script.password;
    // A mismatch still sends status 1 before the exchange fails.
    if (!Reply(client, std::string{'\x01', accepted ? '\x00' : '\x01'}, false) || !accepted) return false;
  }
  std::string connect, address, portBytes;
  // Request header of four bytes; the fourth selects the address form. Type 1 reads four address
  // bytes, and every other type reads a length-prefixed name.
  if (!ReadExact(client, 4, connect)) return false;
  std::string host;
  if (connect[3] == '\x01') {
    if (!ReadExact(client, 4, address)) return false;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, address.data(), text, sizeof(text));
    host = text;
  } else {
    std::string length;
    if (!ReadExact(client, 1, length) || !ReadExact(client, static_cast<unsigned char>(length[0]), host)) return false;
  }
  if (!ReadExact(client, 2, portBytes)) return false;
  // The port is big-endian: bytes 0x01 0xBB give 443.
  SetTarget(host, static_cast<unsigned short>((static_cast<unsigned char>(portBytes[0]) << 8) |
                                              static_cast<unsigned char>(portBytes[1])));
  const bool open = script.socks5Reply == 0;
  // The reply carries a fixed IPv4 bound address, followed by the client's own requested port
  // bytes.
  std::string reply{'\x05', static_cast<char>(script.socks5Reply), '\x00', '\x01', '\x7f', '\x00', '\x00', '\x01'};
  reply += portBytes;
  return Reply(client, reply, open) && open;
}

bool FakeProxy::State::Socks4Exchange(int client) {
  std::string head, user, host;
  if (!ReadExact(client, 8, head) || !ReadUntilZero(client, user)) return false;
  // A destination address of three zero bytes and a nonzero fourth marks the form in which a host
  // name follows the user id.
  const bool byName = head[4] == 0 && head[5] == 0 && head[6] == 0 && head[7] != 0;
  if (byName) {
    if (!ReadUntilZero(client, host)) return false;
  } else {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, head.data() + 4, text, sizeof(text));
    host = text;
  }
  SetTarget(host, static_cast<unsigned short>((static_cast<unsigned char>(head[2]) << 8) |
                                              static_cast<unsigned char>(head[3])));
  // Only code 90 opens the tunnel; any other scripted code ends the exchange after the reply.
  const bool open = script.socks4Reply == 90;
  std::string reply{'\x00', static_cast<char>(script.socks4Reply)};
  // Echoes the request's port and address bytes (offsets 2 to 7) after the zero byte and the code.
  reply += head.substr(2, 6);
  return Reply(client, reply, open) && open;
}

bool FakeProxy::State::Exchange(int client) {
  switch (script.kind) {
    case Kind::Http:
      return HttpExchange(client);
    case Kind::Socks5:
      return Socks5Exchange(client);
    default:
      // Every kind other than Http and Socks5 takes the SOCKS4 path.
      return Socks4Exchange(client);
  }
}

void FakeProxy::State::Relay(int client, int target) {
  pollfd fds[2] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
  while (!stop.load()) {
    // Timeouts and poll errors both just retry until `stop` is set.
    if (poll(fds, 2, kSliceMs) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // Hangups and errors also lead to a read, whose 0 or -1 result ends the relay.
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      const ssize_t got = recv(fds[i].fd, buffer, sizeof(buffer), 0);
      // A short or failed send to the other side ends the relay in both directions.
      if (got <= 0 || send(fds[1 - i].fd, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) != got) return;
    }
  }
}

void FakeProxy::State::Serve(int client) {
  const int one = 1;
  // Turns off send coalescing so each small scripted send goes out without delay.
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  const bool open = Exchange(client);
  {
    std::lock_guard<std::mutex> lock(mutex);
    ++exchangesEnded;
  }
  // A failed or refused handshake closes the client without connecting to any target.
  if (!open) return;
  const int target = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Always connects to loopback; the requested host is only recorded, and only the port is used.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  {
    std::lock_guard<std::mutex> lock(mutex);
    address.sin_port = htons(targetPort);
  }
  // If the target connect fails, the client is closed once `Serve` returns.
  if (target >= 0 && connect(target, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) Relay(client, target);
  if (target >= 0) close(target);
}

void FakeProxy::State::Run() {
  while (!stop.load()) {
    pollfd p{listenFd, POLLIN, 0};
    if (poll(&p, 1, kSliceMs) <= 0) continue;
    const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++accepted;
    }
    // Clients are served one at a time on this thread, so a second client is not accepted until
    // the first one's relay ends.
    Serve(client);
    close(client);
  }
}

FakeProxy::FakeProxy(Script script) : state_(std::make_shared<State>(std::move(script))) {}

FakeProxy::~FakeProxy() {
  state_->stop.store(true);
  if (state_->thread.joinable()) state_->thread.join();
  // The listening socket is closed only after the thread that polls it has exited.
  if (state_->listenFd >= 0) close(state_->listenFd);
}

bool FakeProxy::Start() {
  const int fd = ListenOnLoopback(&state_->port, 0, 8);
  if (fd < 0) return false;
  state_->listenFd = fd;
  // The lambda captures the shared_ptr by value, so the thread holds `State` for as long as it
  // runs.
  state_->thread = std::thread([state = state_] { state->Run(); });
  return true;
}

// Read without the mutex; it is set in `Start` before the thread exists.
unsigned short FakeProxy::port() const { return state_->port; }

std::string FakeProxy::Received() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->received;
}

std::string FakeProxy::TargetHost() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->targetHost;
}

unsigned short FakeProxy::TargetPort() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->targetPort;
}

int FakeProxy::Accepted() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->accepted;
}

bool FakeProxy::WaitForAccepted(int count, std::chrono::milliseconds limit) const {
  // Counts all clients accepted since `Start`, not only new ones, so `count` is a running total.
  return WaitUntil([&] { return Accepted() >= count; }, limit);
}

bool FakeProxy::WaitForExchangeEnd(std::chrono::milliseconds limit) const {
  return WaitUntil(
      [&] {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Any finished handshake counts, successful or not.
        return state_->exchangesEnded > 0;
      },
      limit);
}

}  // namespace testsupport
