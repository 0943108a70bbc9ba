#pragma once
// A fake TCP peer on 127.0.0.1 for library tests: plain POSIX sockets and one thread, Qt-free.
// It listens on an ephemeral port, accepts any number of connections and, per connection:
//   Echo   sends back what it receives;
//   Script sends the reply bytes right after accepting, one chunk per write;
//   Silent sends nothing;
//   Handler hands the bytes a connection sent and nobody consumed yet to a callback on the
//           server's thread, and sends what it answers back on that connection.
// Every mode records the bytes received per connection (unless told not to) and notices the
// peer's close. A
// connection can be closed after N received bytes or on command, and reading can be paused so a
// sender fills its socket buffer. Every wait is bounded.
// Thread safety: any thread may call the accessors and commands while the server runs.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/SanitizerBuild.h"

namespace testsupport {

class LoopbackServer {
 public:
  enum class Mode { Echo, Script, Silent, Handler };
  // Handler mode: unread holds the connection's bytes not consumed before; the handler erases
  // what it consumed and returns the bytes to send on that connection. It runs without the
  // server's lock, so it may call the commands below.
  using Handler = std::function<std::string(int connection, std::string& unread)>;

  LoopbackServer();
  // Stops the thread and closes every socket.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Before Start: the bytes Script mode sends, cut into chunks of the given sizes (the rest, or
  // everything when chunks is empty, in one last write).
  void SetReply(const std::string& bytes, const std::vector<std::size_t>& chunks = {});
  // Before Start: a connection is closed once it has received at least this many bytes (0: never).
  void SetCloseAfter(std::size_t bytes);

  // Before Start: the receive buffer of accepted sockets (0: the system's), so a paused reader
  // makes a sender meet a full socket sooner.
  void SetReceiveBuffer(int bytes);

  // Before Start: the handler of Handler mode.
  void SetHandler(Handler handler);
  // Before Start: called on the server's thread at every turn (at least every 50 ms), without
  // its lock, for work that waits for its time.
  void SetIdle(std::function<void()> idle);
  // Before Start: the port to listen on (0, the default: one the system picks).
  void SetPort(unsigned short port);
  // Before Start: false keeps no received bytes (Received stays empty, ReceivedSize counts them),
  // for a server that runs for hours.
  void SetKeepReceived(bool keep);

  // Listens on 127.0.0.1 and starts the thread; false when it cannot.
  bool Start(Mode mode);
  unsigned short port() const;

  // Commands, applied by the server's thread.
  void Send(const std::string& bytes);   // to every open connection
  void CloseConnections();               // closes every open connection
  void SendTo(int connection, const std::string& bytes);
  void CloseConnection(int connection);
  void SetReading(bool reading);         // false: received bytes wait in the kernel

  int Accepted() const;
  // Bytes received on one connection (index in accepting order), empty when there is none.
  std::string Received(int connection = 0) const;
  std::size_t ReceivedSize(int connection = 0) const;
  // True once the peer of that connection has closed its end (end of file seen).
  bool PeerClosed(int connection = 0) const;

  // Polls until the condition holds or the limit passes.
  bool WaitForAccepted(int count, std::chrono::milliseconds limit = kReplyLimit) const;
  bool WaitForReceived(std::size_t bytes, int connection = 0,
                       std::chrono::milliseconds limit = kReplyLimit) const;
  bool WaitForPeerClosed(int connection = 0, std::chrono::milliseconds limit = kReplyLimit) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace testsupport
