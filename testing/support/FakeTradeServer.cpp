#include "support/FakeTradeServer.h"

#include <cstdio>
#include <cstdlib>

#include "support/ThreadStartBarrier.h"

namespace testsupport {

namespace {

constexpr std::size_t kHeader = 13;

}  // namespace

FakeTradeServer::FakeTradeServer(Mode mode, std::string replyText) : mode_(mode), replyText_(std::move(replyText)) {}

FakeTradeServer::FakeTradeServer(FrameHandler handler) : mode_(Mode::Handler), handler_(std::move(handler)) {
  server_.SetHandler([this](int connection, std::string& unread) { return AnswerFrames(connection, unread); });
}

// Whole frames only; a partial one waits for its rest, a malformed head closes the connection.
std::string FakeTradeServer::AnswerFrames(int connection, std::string& unread) {
  std::string answer;
  std::size_t at = 0;
  while (unread.size() - at >= kHeader) {
    const std::string lengthText = unread.substr(at + 4, 8);
    char* end = nullptr;
    const unsigned long length = std::strtoul(lengthText.c_str(), &end, 16);
    if (unread.compare(at, 4, std::string(4, '\xFD')) != 0 || end != lengthText.c_str() + 8 || length > kMaxFrameBody) {
      server_.CloseConnection(connection);
      unread.clear();
      return answer;
    }
    if (unread.size() - at - kHeader < length) break;
    const std::string body = unread.substr(at + kHeader, length);
    at += kHeader + length;
    if (body.size() == 4) continue;  // idle
    for (const std::string& reply : handler_(connection, body)) answer += Frame(reply);
  }
  unread.erase(0, at);
  return answer;
}

bool FakeTradeServer::Start() {
  switch (mode_) {
    case Mode::Echo:
      return server_.Start(LoopbackServer::Mode::Echo);
    case Mode::Reply:
      server_.SetReply(Frame(replyText_));
      return server_.Start(LoopbackServer::Mode::Script);
    case Mode::Silent:
      return server_.Start(LoopbackServer::Mode::Silent);
    case Mode::Refuse:
      refused_ = std::make_unique<RefusingPort>();
      return refused_->port() != 0;
    case Mode::Handler:
      return server_.Start(LoopbackServer::Mode::Handler);
  }
  return false;
}

unsigned short FakeTradeServer::port() const {
  return mode_ == Mode::Refuse && refused_ ? refused_->port() : server_.port();
}

void FakeTradeServer::SendPacket(const std::string& body, unsigned char kind) { SendBytes(Frame(body, kind)); }

void FakeTradeServer::SendBytes(const std::string& bytes) { server_.Send(bytes); }

std::string FakeTradeServer::Frame(const std::string& body, unsigned char kind) {
  char length[9];
  std::snprintf(length, sizeof(length), "%08x", static_cast<unsigned int>(body.size()));
  return std::string(4, '\xFD') + length + static_cast<char>(kind) + body;
}

std::vector<std::string> FakeTradeServer::Packets(const std::string& bytes, bool skipIdle) {
  std::vector<std::string> packets;
  std::size_t at = 0;
  while (bytes.size() - at >= kHeader && bytes.compare(at, 4, std::string(4, '\xFD')) == 0) {
    const std::size_t length = std::strtoul(bytes.substr(at + 4, 8).c_str(), nullptr, 16);
    if (bytes.size() - at - kHeader < length) break;
    std::string body = bytes.substr(at + kHeader, length);
    if (!(skipIdle && body.size() == 4)) packets.push_back(std::move(body));
    at += kHeader + length;
  }
  return packets;
}

std::vector<std::string> FakeTradeServer::ReceivedPackets(int connection, bool skipIdle) const {
  return Packets(server_.Received(connection), skipIdle);
}

bool FakeTradeServer::WaitForPackets(std::size_t count, int connection, bool skipIdle,
                                     std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return ReceivedPackets(connection, skipIdle).size() >= count; }, limit);
}

}  // namespace testsupport
