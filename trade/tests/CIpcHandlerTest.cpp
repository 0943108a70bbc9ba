/*
 * Tests the UDP peer messaging behind IPC_Startup, SendInterMessage and IPC_CheckIPC. These read a
 * peer table of name=port lines under [IPCTab] and pass each datagram they receive to the global
 * g_funcInterMessage callback. The fixture points that callback at a DatagramRecorder, whose mutex
 * and condition variable let a test wait up to ten seconds for datagrams that arrive on the
 * handler's own thread. Two UDP ports held for the whole test supply the table's numbers, and
 * PlainSocket plays a process that holds a port or sends from a port no table entry names.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "IPCTestEnvironment.h"
#include "clientinterface/ipccommhandle.h"
#include "support/BoundSocketAddress.h"
#include "support/HeldUdpPorts.h"
#include "support/TempTree.h"

namespace {

struct Datagram {
  std::string peer;
  std::string data;
};

// Records what g_funcInterMessage is called with, for a bounded wait.
class DatagramRecorder {
 public:
  // Runs on the handler's receive thread. The payload is copied by length because it need not end
  // in a null byte, and every waiter is woken so that each WaitFor checks the count again.
  void Record(const char* peer, const char* data, int length) {
    std::lock_guard<std::mutex> hold(mutex_);
    got_.push_back({peer, std::string(data, static_cast<std::size_t>(length))});
    arrived_.notify_all();
  }
  bool WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> hold(mutex_);
    // True once at least count datagrams have come in all, not count new ones; false after ten
    // seconds without them.
    return arrived_.wait_for(hold, std::chrono::seconds(10), [&] { return got_.size() >= count; });
  }
  std::vector<Datagram> Got() {
    std::lock_guard<std::mutex> hold(mutex_);
    // Returns a copy taken under the lock, so the caller can index it while more datagrams arrive.
    return got_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Datagram> got_;
};

// A plain UDP socket on 127.0.0.1 at port (0: any free one).
class PlainSocket {
 public:
  // The bind result is stored rather than asserted, so a failed bind only leaves Bound() false and
  // the test decides what to do; the destructor closes the socket either way.
  explicit PlainSocket(int port = 0) : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~PlainSocket() { close(fd_); }
  bool Bound() const { return bound_; }
  bool SendTo(int port, const std::string& data) const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // True only if the whole string went out as one datagram.
    return sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address)) ==
           static_cast<ssize_t>(data.size());
  }

 private:
  int fd_;
  bool bound_ = false;
};

class CIpcHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second ::CIpcHandler made in DatagramsReachTheCallbackWithTheSendersPeerName reports
    // here too, and that test relies on it.
    g_funcInterMessage = InterMessageFunc(&recorder_, &DatagramRecorder::Record);
    first_ = ports_.first();
    // A first_ of 0 would mean no port could be held, and every table below would name port 0.
    ASSERT_NE(first_, 0);
  }
  void TearDown() override {
    // Shutting down first leaves no global handler that could call the recorder after the callback
    // is emptied.
    IPC_Shutdown();
    g_funcInterMessage = InterMessageFunc();
  }

  std::string Table(const std::vector<std::pair<std::string, int>>& peers) {
    std::string text = "[IPCTab]\n";
    // For {{"me", 5000}} the file reads "[IPCTab]\nme=5000\n".
    for (const auto& peer : peers) text += peer.first + "=" + std::to_string(peer.second) + "\n";
    EXPECT_TRUE(tree_.MakeFile("ipc.ini", text));
    return tree_.Path("ipc.ini");
  }

  // Declared before ports_ because members are built in declaration order, and ports_ takes its
  // base from env_.FirstPort().
  IPCTestEnvironment env_;
  // Held for the whole test, so that tests running side by side never pick the same two.
  testsupport::HeldUdpPorts ports_{static_cast<int>(env_.FirstPort()) + 16, 2};
  testsupport::TempTree tree_;
  DatagramRecorder recorder_;
  // The first of the two held ports; tests use first_ + 1 as the second.
  int first_ = 0;
};

TEST_F(CIpcHandler, ANameMissingFromTheTableStartsNothing) {
  const std::string table = Table({{"other", first_}});
  // Before any startup there is no handler, and the check reports 0.
  EXPECT_EQ(IPC_CheckIPC(), 0);
  // A table without the own name makes startup return 1, not 0, yet a handler object is still left
  // in place without a socket.
  EXPECT_EQ(IPC_Startup("me", table.c_str(), 1), 1);
  ASSERT_NE(g_pIpcHandler, nullptr);
  EXPECT_FALSE(g_pIpcHandler->IsSocketOpen());
  EXPECT_EQ(SendInterMessage("other", "x", 1), 0);
  // With a handler that has no socket the check reports 1, unlike 0 for no handler and -1 in the
  // taken-port test.
  EXPECT_EQ(IPC_CheckIPC(), 1);
  // An empty table path gets the same answer as a missing name.
  EXPECT_EQ(IPC_Startup("me", "", 1), 1);
}

TEST_F(CIpcHandler, ATakenOwnPortBindsTheNextOneOnLoopback) {
  // Holding first_ before startup pushes the handler off the port its table entry names.
  PlainSocket squatter(first_);
  ASSERT_TRUE(squatter.Bound());
  const std::string table = Table({{"me", first_}});
  ASSERT_EQ(IPC_Startup("me", table.c_str(), 1), 0);
  // With first_ taken, the handler moves up by one to first_ + 1.
  ASSERT_EQ(g_pIpcHandler->GetOwnPort(), first_ + 1);
  // The handler on loopback beside the port's holder; a handler on every address could not share it.
  EXPECT_EQ(testsupport::BoundAddressesOfPort(g_pIpcHandler->GetOwnPort()),
            (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
  // A handler bound to a port other than its table entry makes the check report -1.
  EXPECT_EQ(IPC_CheckIPC(), -1);
}

TEST_F(CIpcHandler, DatagramsReachTheCallbackWithTheSendersPeerName) {
  // Bound to a free port that no table entry names, so its datagrams arrive with no peer name.
  PlainSocket stranger;
  const std::string table = Table({{"me", first_}, {"you", first_ + 1}});
  ASSERT_EQ(IPC_Startup("me", table.c_str(), 1), 0);
  ASSERT_EQ(g_pIpcHandler->GetOwnPort(), first_);
  ::CIpcHandler you;
  ASSERT_EQ(you.Startup("you", table.c_str(), 1), 0);
  // Returns the number of bytes sent: 6 for "to you".
  EXPECT_EQ(SendInterMessage("you", "to you", 6), 6);
  ASSERT_TRUE(recorder_.WaitFor(1));
  // The recorded peer is the sender's table name, "me", even though the datagram went to "you".
  EXPECT_EQ(recorder_.Got()[0].peer, "me");
  EXPECT_EQ(recorder_.Got()[0].data, "to you");
  ASSERT_TRUE(stranger.SendTo(first_, "who am I"));
  ASSERT_TRUE(recorder_.WaitFor(2));
  // A sender whose port is in no table entry is reported with an empty peer name.
  EXPECT_EQ(recorder_.Got()[1].peer, "");
  EXPECT_EQ(recorder_.Got()[1].data, "who am I");
  // A name absent from the table sends nothing and returns 0.
  EXPECT_EQ(SendInterMessage("nobody", "x", 1), 0);
  // Stopped here because TearDown only shuts down the global handler.
  you.Stop();
}

TEST_F(CIpcHandler, ASecondStartupStopsTheFirstHandlerBeforeReplacingIt) {
  const std::string table = Table({{"me", first_}});
  ASSERT_EQ(IPC_Startup("me", table.c_str(), 1), 0);
  ASSERT_EQ(g_pIpcHandler->GetOwnPort(), first_);
  // The second startup can bind first_ again only because the first handler let go of it
  // beforehand.
  ASSERT_EQ(IPC_Startup("me", table.c_str(), 1), 0);
  EXPECT_EQ(g_pIpcHandler->GetOwnPort(), first_);
  IPC_Shutdown();
  // IPC_Shutdown clears the global pointer; after that, sends return 0 and the check is back to 0.
  EXPECT_EQ(g_pIpcHandler, nullptr);
  EXPECT_EQ(SendInterMessage("me", "x", 1), 0);
  EXPECT_EQ(IPC_CheckIPC(), 0);
}

}  // namespace
