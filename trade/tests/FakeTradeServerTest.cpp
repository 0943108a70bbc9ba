#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "support/FakeTradeServer.h"

using testsupport::FakeTradeServer;

namespace {

// A client socket on the fake's port.
class Client {
 public:
  explicit Client(unsigned short port) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~Client() { close(fd_); }
  bool Connected() const { return connected_; }
  bool Write(const std::string& bytes) const {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Reads until size bytes came, the peer closed or the limit passed.
  std::string Read(std::size_t size, std::chrono::milliseconds limit = testsupport::kReplyLimit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (received_.size() < size && !closed_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd readable{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) closed_ = true;
      else received_.append(buffer, static_cast<std::size_t>(n));
    }
    return received_;
  }
  bool Closed() const { return closed_; }

 private:
  int fd_;
  bool connected_ = false;
  bool closed_ = false;
  std::string received_;
};

}  // namespace

TEST(FakeTradeServer, HandlerAnswersEachWholeFrameOnItsOwnConnection) {
  FakeTradeServer server([](int connection, const std::string& body) {
    return std::vector<std::string>{std::to_string(connection) + ":" + body};
  });
  ASSERT_TRUE(server.Start());
  Client first(server.port());
  ASSERT_TRUE(first.Connected());
  ASSERT_TRUE(server.WaitForAccepted(1));
  Client second(server.port());
  ASSERT_TRUE(second.Connected());
  ASSERT_TRUE(server.WaitForAccepted(2));

  // A frame cut in two writes, an idle frame, another frame; and one on the other connection.
  const std::string hello = FakeTradeServer::Frame("hello", 0x01);
  ASSERT_TRUE(first.Write(hello.substr(0, 9)));
  ASSERT_TRUE(second.Write(FakeTradeServer::Frame("b")));
  const std::string expectedSecond = FakeTradeServer::Frame("1:b");
  EXPECT_EQ(second.Read(expectedSecond.size()), expectedSecond);
  ASSERT_TRUE(first.Write(hello.substr(9) + FakeTradeServer::Frame(std::string(4, '\0')) + FakeTradeServer::Frame("x")));
  const std::string expectedFirst = FakeTradeServer::Frame("0:hello") + FakeTradeServer::Frame("0:x");
  EXPECT_EQ(first.Read(expectedFirst.size()), expectedFirst);
  EXPECT_EQ(server.ReceivedPackets(0, true), (std::vector<std::string>{"hello", "x"}));
}

// A server that runs for hours keeps none of the bytes its connections send, yet answers them all.
TEST(FakeTradeServer, WithoutKeptBytesTheHandlerStillAnswersEveryFrame) {
  FakeTradeServer server([](int, const std::string& body) { return std::vector<std::string>{body + "!"}; });
  server.SetKeepReceived(false);
  ASSERT_TRUE(server.Start());
  Client client(server.port());
  ASSERT_TRUE(client.Connected());
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    const std::string body = "request " + std::to_string(i) + std::string(1000, 'x');
    ASSERT_TRUE(client.Write(FakeTradeServer::Frame(body)));
    expected += FakeTradeServer::Frame(body + "!");
  }
  EXPECT_EQ(client.Read(expected.size()), expected);
  EXPECT_TRUE(server.ReceivedPackets().empty());
}

TEST(FakeTradeServer, HandlerClosesAConnectionWhoseFrameHeadIsMalformed) {
  const std::vector<std::string> heads = {
      "XXXX00000001\x09" "a",                            // no marker
      std::string(4, '\xFD') + "0000000g\x09" "a",       // not hexadecimal
      std::string(4, '\xFD') + "7fffffff\x09",           // beyond the bound
  };
  for (const std::string& head : heads) {
    std::atomic<int> calls{0};
    FakeTradeServer server([&calls](int, const std::string&) {
      ++calls;
      return std::vector<std::string>{};
    });
    ASSERT_TRUE(server.Start());
    Client client(server.port());
    ASSERT_TRUE(client.Write(head));
    client.Read(1);
    EXPECT_TRUE(client.Closed()) << head;
    EXPECT_EQ(calls, 0);
  }
}

TEST(FakeTradeServer, HandlerListensOnTheGivenPort) {
  unsigned short freed = 0;
  {
    FakeTradeServer probe([](int, const std::string&) { return std::vector<std::string>{}; });
    ASSERT_TRUE(probe.Start());
    freed = probe.port();
  }
  FakeTradeServer server([](int, const std::string& body) { return std::vector<std::string>{body}; });
  server.SetPort(freed);
  ASSERT_TRUE(server.Start());
  EXPECT_EQ(server.port(), freed);
  Client client(freed);
  ASSERT_TRUE(client.Write(FakeTradeServer::Frame("hello")));
  EXPECT_EQ(client.Read(FakeTradeServer::Frame("hello").size()), FakeTradeServer::Frame("hello"));
}
