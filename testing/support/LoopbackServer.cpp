#include "support/LoopbackServer.h"
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>

#include "support/ThreadStartBarrier.h"

namespace testsupport {
namespace {

struct Connection {
  int fd = -1;
  std::string received;          // empty when the server keeps none
  std::size_t receivedBytes = 0;
  std::string unread;            // Handler mode: received, not yet consumed by the handler
  std::string pending;           // bytes waiting to be written
  std::vector<std::size_t> cuts; // sizes of the next writes out of pending
  bool peerClosed = false;
};

}  // namespace

struct LoopbackServer::State {
  mutable std::mutex mutex;
  Mode mode = Mode::Silent;
  std::string reply;
  std::vector<std::size_t> replyCuts;
  Handler handler;
  std::function<void()> idle;
  std::size_t closeAfter = 0;
  bool keepReceived = true;
  int receiveBuffer = 0;
  bool reading = true;
  bool closeAll = false;
  std::string broadcast;
  std::vector<std::pair<int, std::string>> directed;  // connection, bytes
  std::vector<int> toClose;
  std::vector<Connection> connections;
  int listenFd = -1;
  int wake[2] = {-1, -1};
  unsigned short port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;

  void Wake() const {
    const char byte = 0;
    (void)!write(wake[1], &byte, 1);
  }
  void Run();
  void Turn(std::vector<pollfd>& polls, const std::vector<std::size_t>& indexes);
  void RunHandler();
  void AcceptAll();
  void ApplyCommands();
  void ReadFrom(Connection& connection);
  void WriteTo(Connection& connection);
  void CloseConnection(Connection& connection) {
    if (connection.fd >= 0) close(connection.fd);
    connection.fd = -1;
  }
};

void LoopbackServer::State::AcceptAll() {
  for (;;) {
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    Connection connection;
    connection.fd = fd;
    if (mode == Mode::Script) {
      connection.pending = reply;
      connection.cuts = replyCuts;
    }
    connections.push_back(std::move(connection));
  }
}

void LoopbackServer::State::ApplyCommands() {
  for (Connection& connection : connections) {
    if (connection.fd < 0) continue;
    if (closeAll) CloseConnection(connection);
    else if (!broadcast.empty()) connection.pending += broadcast;
  }
  for (auto& [index, bytes] : directed)
    if (index >= 0 && index < static_cast<int>(connections.size()) && connections[index].fd >= 0)
      connections[index].pending += bytes;
  for (int index : toClose)
    if (index >= 0 && index < static_cast<int>(connections.size())) CloseConnection(connections[index]);
  closeAll = false;
  broadcast.clear();
  directed.clear();
  toClose.clear();
}

// The handler sees each connection's unread bytes without the lock held, so it may send,
// close or read the records; what it leaves unconsumed waits for the next bytes.
void LoopbackServer::State::RunHandler() {
  std::vector<std::pair<int, std::string>> work;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t i = 0; i < connections.size(); ++i)
      if (!connections[i].unread.empty()) work.emplace_back(static_cast<int>(i), std::exchange(connections[i].unread, {}));
  }
  for (auto& [index, unread] : work) {
    const std::string answer = handler(index, unread);
    std::lock_guard<std::mutex> lock(mutex);
    Connection& connection = connections[static_cast<std::size_t>(index)];
    connection.unread = std::move(unread);  // only this thread reads, so nothing came in between
    if (connection.fd >= 0) connection.pending += answer;
  }
}

void LoopbackServer::State::ReadFrom(Connection& connection) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(connection.fd, buffer, sizeof(buffer), 0);
    if (n > 0) {
      connection.receivedBytes += static_cast<std::size_t>(n);
      if (keepReceived) connection.received.append(buffer, static_cast<std::size_t>(n));
      if (mode == Mode::Echo) connection.pending.append(buffer, static_cast<std::size_t>(n));
      if (mode == Mode::Handler) connection.unread.append(buffer, static_cast<std::size_t>(n));
      if (closeAfter != 0 && connection.receivedBytes >= closeAfter) {
        CloseConnection(connection);
        return;
      }
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      connection.peerClosed = true;
      CloseConnection(connection);
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

void LoopbackServer::State::WriteTo(Connection& connection) {
  while (connection.fd >= 0 && !connection.pending.empty()) {
    std::size_t size = connection.pending.size();
    if (!connection.cuts.empty()) size = std::min(size, connection.cuts.front());
    const ssize_t n = send(connection.fd, connection.pending.data(), size, MSG_NOSIGNAL);
    if (n <= 0) {
      if (n < 0 && errno != EAGAIN && errno != EINTR) CloseConnection(connection);
      return;
    }
    connection.pending.erase(0, static_cast<std::size_t>(n));
    if (!connection.cuts.empty()) {
      if (static_cast<std::size_t>(n) >= connection.cuts.front())
        connection.cuts.erase(connection.cuts.begin());
      else
        connection.cuts.front() -= static_cast<std::size_t>(n);
      return;  // one chunk per turn, so chunks leave in separate writes
    }
  }
}

void LoopbackServer::State::Run() {
  while (!stop.load()) {
    std::vector<pollfd> polls{{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
    std::vector<std::size_t> indexes;
    {
      std::lock_guard<std::mutex> lock(mutex);
      for (std::size_t i = 0; i < connections.size(); ++i) {
        const Connection& connection = connections[i];
        if (connection.fd < 0) continue;
        short events = reading ? POLLIN : 0;
        if (!connection.pending.empty()) events |= POLLOUT;
        polls.push_back({connection.fd, events, 0});
        indexes.push_back(i);
      }
    }
    if (poll(polls.data(), polls.size(), 50) < 0 && errno != EINTR) return;
    char drain[64];
    while (read(wake[0], drain, sizeof(drain)) > 0) {
    }
    Turn(polls, indexes);
    if (mode == Mode::Handler) {
      RunHandler();
      if (idle) idle();
      std::lock_guard<std::mutex> lock(mutex);
      ApplyCommands();
      for (Connection& connection : connections)
        if (connection.fd >= 0) WriteTo(connection);
    }
  }
}

void LoopbackServer::State::Turn(std::vector<pollfd>& polls, const std::vector<std::size_t>& indexes) {
  std::lock_guard<std::mutex> lock(mutex);
  if ((polls[0].revents & POLLIN) != 0) AcceptAll();
  for (std::size_t k = 0; k < indexes.size(); ++k) {
    Connection& connection = connections[indexes[k]];
    const short revents = polls[k + 2].revents;
    if (connection.fd >= 0 && reading && (revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadFrom(connection);
    if (connection.fd >= 0 && (revents & POLLOUT) != 0) WriteTo(connection);
  }
  ApplyCommands();
}

LoopbackServer::LoopbackServer() : state_(std::make_shared<State>()) {}

LoopbackServer::~LoopbackServer() {
  state_->stop.store(true);
  if (state_->wake[1] >= 0) state_->Wake();
  if (state_->thread.joinable()) state_->thread.join();
  for (Connection& connection : state_->connections) state_->CloseConnection(connection);
  for (int fd : {state_->listenFd, state_->wake[0], state_->wake[1]})
    if (fd >= 0) close(fd);
}

void LoopbackServer::SetReply(const std::string& bytes, const std::vector<std::size_t>& chunks) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->reply = bytes;
  state_->replyCuts = chunks;
}

void LoopbackServer::SetCloseAfter(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->closeAfter = bytes;
}

void LoopbackServer::SetHandler(Handler handler) { state_->handler = std::move(handler); }

void LoopbackServer::SetIdle(std::function<void()> idle) { state_->idle = std::move(idle); }

void LoopbackServer::SetPort(unsigned short port) { state_->port = port; }

void LoopbackServer::SetKeepReceived(bool keep) { state_->keepReceived = keep; }

void LoopbackServer::SetReceiveBuffer(int bytes) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->receiveBuffer = bytes;
}

bool LoopbackServer::Start(Mode mode) {
  State& state = *state_;
  state.mode = mode;
  if (mode == Mode::Handler && !state.handler) return false;
  if (pipe2(state.wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  state.listenFd = ListenOnLoopback(&state.port, SOCK_NONBLOCK, 64, state.receiveBuffer);
  if (state.listenFd < 0) return false;
  state.thread = std::thread([&state] { state.Run(); });
  return true;
}

unsigned short LoopbackServer::port() const { return state_->port; }

void LoopbackServer::Send(const std::string& bytes) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->broadcast += bytes;
  }
  state_->Wake();
}

void LoopbackServer::CloseConnections() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->closeAll = true;
  }
  state_->Wake();
}

void LoopbackServer::SendTo(int connection, const std::string& bytes) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->directed.emplace_back(connection, bytes);
  }
  state_->Wake();
}

void LoopbackServer::CloseConnection(int connection) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->toClose.push_back(connection);
  }
  state_->Wake();
}

void LoopbackServer::SetReading(bool reading) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->reading = reading;
  }
  state_->Wake();
}

int LoopbackServer::Accepted() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return static_cast<int>(state_->connections.size());
}

std::string LoopbackServer::Received(int connection) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (connection < 0 || connection >= static_cast<int>(state_->connections.size())) return std::string();
  return state_->connections[static_cast<std::size_t>(connection)].received;
}

std::size_t LoopbackServer::ReceivedSize(int connection) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (connection < 0 || connection >= static_cast<int>(state_->connections.size())) return 0;
  return state_->connections[static_cast<std::size_t>(connection)].receivedBytes;
}

bool LoopbackServer::PeerClosed(int connection) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (connection < 0 || connection >= static_cast<int>(state_->connections.size())) return false;
  return state_->connections[static_cast<std::size_t>(connection)].peerClosed;
}

bool LoopbackServer::WaitForAccepted(int count, std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return Accepted() >= count; }, limit);
}

bool LoopbackServer::WaitForReceived(std::size_t bytes, int connection, std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return ReceivedSize(connection) >= bytes; }, limit);
}

bool LoopbackServer::WaitForPeerClosed(int connection, std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return PeerClosed(connection); }, limit);
}

}  // namespace testsupport
