#pragma once
// A fake trade server on 127.0.0.1 for library tests, on top of LoopbackServer: it speaks V1
// link frames (four 0xFD bytes, the body length as 8 hexadecimal digits, a kind byte, the body)
// with its own few lines of framing, so that a fault of the library's framing cannot cancel out.
// Modes: Echo sends every received frame back unchanged; Reply sends one frame of kind 0x09 with
// the given text as soon as a client connects; Silent accepts and says nothing; Refuse listens
// nowhere (connections are refused); Handler hands every whole frame a connection sends (4-byte
// idle bodies left out) to a callback on the server's thread and sends the bodies it answers back
// on that connection as frames of kind 0x09. It records the bytes each connection sent and cuts them
// into packets, 4-byte idle packets left out when asked.
// Thread safety: as LoopbackServer.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"
#include "support/RefusingPort.h"
#include "support/SanitizerBuild.h"

namespace testsupport {

class FakeTradeServer {
 public:
  enum class Mode { Echo, Reply, Silent, Refuse, Handler };
  // The bodies to answer one frame's body with.
  using FrameHandler = std::function<std::vector<std::string>(int connection, const std::string& body)>;
  // A frame claiming more than this closes its connection.
  static constexpr std::size_t kMaxFrameBody = 4 * 1024 * 1024;

  explicit FakeTradeServer(Mode mode, std::string replyText = std::string());
  // Handler mode.
  explicit FakeTradeServer(FrameHandler handler);
  FakeTradeServer(const FakeTradeServer&) = delete;
  FakeTradeServer& operator=(const FakeTradeServer&) = delete;

  // Before Start: as LoopbackServer's.
  void SetPort(unsigned short port) { server_.SetPort(port); }
  void SetIdle(std::function<void()> idle) { server_.SetIdle(std::move(idle)); }
  // Before Start: false keeps none of the bytes the connections send (ReceivedPackets is empty).
  void SetKeepReceived(bool keep) { server_.SetKeepReceived(keep); }

  bool Start();
  unsigned short port() const;

  // One frame of the kind to every open connection.
  void SendPacket(const std::string& body, unsigned char kind = 0x09);
  // Bytes as they are (frames built with Frame, say) to every open connection, in one write.
  void SendBytes(const std::string& bytes);
  void CloseConnections() { server_.CloseConnections(); }
  // One frame of kind 0x09 to one connection; closing one connection.
  void SendPacketTo(int connection, const std::string& body) { server_.SendTo(connection, Frame(body)); }
  void CloseConnection(int connection) { server_.CloseConnection(connection); }
  // Bytes as they are to one connection: part of a frame, say.
  void SendBytesTo(int connection, const std::string& bytes) { server_.SendTo(connection, bytes); }

  int Accepted() const { return server_.Accepted(); }
  bool WaitForAccepted(int count, std::chrono::milliseconds limit = kReplyLimit) const {
    return server_.WaitForAccepted(count, limit);
  }
  // The bodies of the whole frames a connection sent, in order.
  std::vector<std::string> ReceivedPackets(int connection = 0, bool skipIdle = false) const;
  bool WaitForPackets(std::size_t count, int connection = 0, bool skipIdle = false,
                      std::chrono::milliseconds limit = kReplyLimit) const;

  static std::string Frame(const std::string& body, unsigned char kind = 0x09);
  // The bodies of the whole frames at the start of bytes; a partial frame at the end is left out.
  static std::vector<std::string> Packets(const std::string& bytes, bool skipIdle);

 private:
  Mode mode_;
  std::string AnswerFrames(int connection, std::string& unread);

  std::string replyText_;
  FrameHandler handler_;
  LoopbackServer server_;
  std::unique_ptr<RefusingPort> refused_;  // Refuse mode only
};

}  // namespace testsupport
