/*
 * Serves HTTP/1.1 on a loopback port from canned routes, so tests can watch what a client sends
 * and stall the answers. Start opens the listener and an acceptor thread, which polls in 20 ms
 * slices and gives each connection a worker thread running Serve. Serve reads one request, records
 * it, answers from the route of its exact path (404 otherwise), then closes. All threads share
 * State under one mutex, and changed wakes both the tests' waits and the gates workers hold at.
 * The destructor sets stop, which ends every loop within a slice, and joins the threads.
 */
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace testsupport {
namespace {

constexpr int kSliceMs = 20;
constexpr std::size_t kLongestHead = 64 * 1024;
constexpr std::size_t kLongestBody = 4 * 1024 * 1024;

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE; a send of 0 bytes or an
    // error returns false.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Lower(const std::string& text) {
  std::string lower;
  for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower;
}

std::size_t ContentLength(const std::string& head) {
  const std::size_t at = Lower(head).find("\r\ncontent-length:");
  // 17 is the length of the searched text, so strtoul starts at the value; the lowercased copy
  // keeps the head's offsets. With no such header the length is 0.
  return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
}

// The body of a chunked request once its last chunk is in; false while more is to come.
bool DecodeChunks(const std::string& data, std::string& body) {
  body.clear();
  std::size_t at = 0;
  // Trace for 3\r\nabc\r\n0\r\n\r\n: the size line ends at 1, the 3 bytes need data up to 8, abc
  // is appended, the next line at 8 reads 0, and the CRLF after it must have arrived too.
  for (;;) {
    const std::size_t lineEnd = data.find("\r\n", at);
    if (lineEnd == std::string::npos) return false;
    // strtoul stops at the first character that is not hex, so anything after the size on that
    // line is ignored.
    const std::size_t size = std::strtoul(data.c_str() + at, nullptr, 16);
    if (size == 0) return data.find("\r\n", lineEnd + 2) != std::string::npos;
    if (data.size() < lineEnd + 2 + size + 2) return false;
    body.append(data, lineEnd + 2, size);
    at = lineEnd + 2 + size + 2;
  }
}

std::string Head(const LoopbackHttpServer::Route& route) {
  std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
  for (const auto& [name, value] : route.headers) head += name + ": " + value + "\r\n";
  // Chunked routes send no Content-Length; the others declare the larger of the body's size and
  // declaredLength, so a route can promise more than it sends.
  if (route.chunked)
    head += "Transfer-Encoding: chunked\r\n";
  else
    head += "Content-Length: " + std::to_string(std::max(route.body.size(), route.declaredLength)) + "\r\n";
  return head + "Connection: close\r\n\r\n";
}

std::string Body(const LoopbackHttpServer::Route& route) {
  if (!route.chunked) return route.body;
  // The body goes as up to two chunks split at half its size: hello gives 2\r\nhe\r\n3\r\nllo\r\n,
  // then the closing 0\r\n\r\n; an empty body sends only the closing chunk.
  const std::size_t half = route.body.size() / 2;
  std::string chunks;
  for (const std::string& piece : {route.body.substr(0, half), route.body.substr(half)}) {
    if (piece.empty()) continue;
    char size[32];
    std::snprintf(size, sizeof(size), "%zx\r\n", piece.size());
    chunks += size + piece + "\r\n";
  }
  return chunks + "0\r\n\r\n";
}

// The newline keeps the body's gate apart from the path's own gate, so Release(path) and
// ReleaseBody(path) open different holds.
std::string BodyGate(const std::string& path) { return path + "\nbody"; }

}  // namespace

struct LoopbackHttpServer::State {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, Route> routes;
  // Nothing removes a gate from here, so after a release, later requests to the same path pass
  // too.
  std::set<std::string> released;
  std::vector<Request> requests;
  // One entry for each held request whose client left.
  std::multiset<std::string> clientClosed;
  int listenFd = -1;
  unsigned short port = 0;
  std::atomic<bool> stop{false};
  std::thread acceptor;
  std::vector<std::thread> workers;

  void Accept();
  void Serve(int fd);
  bool ReadRequest(int fd, Request& request);
  void Answer(int fd, const Request& request);
  // Waits for Release(gate) while the client stays; false when the client left (noted under the
  // path) or the server stops.
  bool Hold(int fd, const std::string& gate, const std::string& path);
  bool ClientLeft(int fd);
};

void LoopbackHttpServer::State::Accept() {
  while (!stop.load()) {
    pollfd entry{listenFd, POLLIN, 0};
    // The short poll lets the loop see stop within a slice.
    if (poll(&entry, 1, kSliceMs) <= 0) continue;
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex);
    // Workers are added under the mutex, so the destructor can take the whole list once the
    // acceptor is joined.
    workers.emplace_back([this, fd] { Serve(fd); });
  }
}

void LoopbackHttpServer::State::Serve(int fd) {
  Request request;
  if (ReadRequest(fd, request)) {
    {
      // The request is recorded before the answer starts, so WaitForRequests sees it while the
      // answer is still held.
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(request);
    }
    changed.notify_all();
    Answer(fd, request);
  }
  // shutdown before close ends the write side, so the client reads the end of the stream.
  shutdown(fd, SHUT_WR);
  close(fd);
}

bool LoopbackHttpServer::State::ReadRequest(int fd, Request& request) {
  std::string received;
  std::size_t headEnd = std::string::npos;
  while (!stop.load()) {
    // The head keeps its last CRLF (headEnd + 2), so every header, searched as CRLF plus its name,
    // can be found; 100 Continue goes out once, when the head first becomes complete.
    if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
      request.head = received.substr(0, headEnd + 2);
      if (Lower(request.head).find("\r\nexpect: 100-continue") != std::string::npos)
        SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    if (headEnd != std::string::npos) {
      const bool chunked = Lower(request.head).find("\r\ntransfer-encoding: chunked") != std::string::npos;
      const std::size_t length = ContentLength(request.head);
      // More than 4 MiB of body, declared or received, or a 64 KiB head with no end, ends the
      // request with no answer.
      if (length > kLongestBody || received.size() > headEnd + 4 + kLongestBody) return false;
      const std::string rest = received.substr(headEnd + 4);
      if (chunked ? DecodeChunks(rest, request.body) : rest.size() >= length) {
        if (!chunked) request.body = rest.substr(0, length);
        const std::size_t space = request.head.find(' ');
        const std::size_t end = request.head.find(' ', space + 1);
        // method and path are the first two space-separated words of the request line.
        request.method = request.head.substr(0, space);
        request.path = request.head.substr(space + 1, end - space - 1);
        return space != std::string::npos && end != std::string::npos;
      }
    } else if (received.size() > kLongestHead) {
      return false;
    }
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, kSliceMs) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    // A client that closes or fails before the request is complete gives false.
    if (n <= 0) return false;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  return false;
}

bool LoopbackHttpServer::State::ClientLeft(int fd) {
  pollfd entry{fd, POLLIN, 0};
  // The zero timeout never blocks; readable with nothing to peek means the client closed or
  // failed, and MSG_PEEK leaves any waiting byte unread.
  if (poll(&entry, 1, 0) <= 0) return false;
  char byte;
  return recv(fd, &byte, 1, MSG_PEEK) <= 0;
}

bool LoopbackHttpServer::State::Hold(int fd, const std::string& gate, const std::string& path) {
  // The mutex is held for each check, and wait_for drops it for up to a slice, so a Release or
  // stop is seen within 20 ms.
  std::unique_lock<std::mutex> lock(mutex);
  while (!stop.load() && released.count(gate) == 0) {
    if (ClientLeft(fd)) {
      clientClosed.insert(path);
      changed.notify_all();
      return false;
    }
    changed.wait_for(lock, std::chrono::milliseconds(kSliceMs));
  }
  // True only when the gate was released while the server kept running.
  return !stop.load();
}

void LoopbackHttpServer::State::Answer(int fd, const Request& request) {
  // The route is copied under the lock, so a SetRoute during an answer affects only later
  // requests.
  Route route;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = routes.find(request.path);
    if (found != routes.end()) {
      route = found->second;
    } else {
      route.status = 404;
      route.body = "not found";
    }
  }
  // A silent route never answers; its hold ends only when the client leaves (noted in
  // clientClosed) or the server stops.
  if (route.silent) {
    Hold(fd, "\n", request.path);  // a gate no one releases
    return;
  }
  // holdBeforeHeaders waits on the path itself, opened by Release(path); raw bytes then go out as
  // they are, with no head or body built.
  if (route.holdBeforeHeaders && !Hold(fd, request.path, request.path)) return;
  if (!route.raw.empty()) {
    SendAll(fd, route.raw);
    return;
  }
  if (!SendAll(fd, Head(route))) return;
  // holdBeforeBody waits after the head is sent and is opened by ReleaseBody(path).
  if (route.holdBeforeBody && !Hold(fd, BodyGate(request.path), request.path)) return;
  SendAll(fd, Body(route));
}

LoopbackHttpServer::LoopbackHttpServer() : state_(std::make_shared<State>()) {}

LoopbackHttpServer::~LoopbackHttpServer() {
  state_->stop.store(true);
  state_->changed.notify_all();
  // The acceptor is joined before the workers are taken, so none can be added after the swap; the
  // listener is closed last.
  if (state_->acceptor.joinable()) state_->acceptor.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    workers.swap(state_->workers);
  }
  for (std::thread& worker : workers) worker.join();
  if (state_->listenFd >= 0) close(state_->listenFd);
}

bool LoopbackHttpServer::Start() {
  const int fd = ListenOnLoopback(&state_->port);
  if (fd < 0) return false;
  state_->listenFd = fd;
  // The acceptor gets a plain pointer to State; the destructor joins it before state_ goes.
  state_->acceptor = std::thread([state = state_.get()] { state->Accept(); });
  return true;
}

unsigned short LoopbackHttpServer::port() const { return state_->port; }

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

void LoopbackHttpServer::SetRoute(const std::string& path, const Route& route) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->routes[path] = route;
}

void LoopbackHttpServer::SetRedirect(const std::string& path, const std::string& location,
                                     const std::vector<std::pair<std::string, std::string>>& headers) {
  Route route;
  route.status = 302;
  route.headers = headers;
  // Location comes after the given headers.
  route.headers.emplace_back("Location", location);
  SetRoute(path, route);
}

void LoopbackHttpServer::Release(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->released.insert(path);
  }
  state_->changed.notify_all();
}

void LoopbackHttpServer::ReleaseBody(const std::string& path) { Release(BodyGate(path)); }

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->requests;
}

int LoopbackHttpServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return static_cast<int>(state_->requests.size());
}

int LoopbackHttpServer::RequestCount(const std::string& path) const {
  int count = 0;
  // Counts over a copy of the list taken under the lock.
  for (const Request& request : Requests()) count += request.path == path ? 1 : 0;
  return count;
}

bool LoopbackHttpServer::WaitForRequests(int count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // Counts requests to every path, including those whose answer is still held.
  return state_->changed.wait_for(lock, limit, [&] { return static_cast<int>(state_->requests.size()) >= count; });
}

bool LoopbackHttpServer::WaitForClientClose(const std::string& path, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->changed.wait_for(lock, limit, [&] { return state_->clientClosed.count(path) > 0; });
}

}  // namespace testsupport
