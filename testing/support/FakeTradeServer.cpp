#include "support/FakeTradeServer.h"

#include <cstdio>
#include <cstdlib>

#include "support/ThreadStartBarrier.h"

namespace testsupport {

namespace {

constexpr std::size_t kHeader = 13;

}  // namespace

FakeTradeServer::FakeTradeServer(Mode mode, std::string replyText) : mode_(mode), replyText_(std::move(replyText)) {}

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
