// Start and stop of the network and the [TCP] settings, read from temporary files while the
// workers keep running.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/ForkRunner.h"
#include "support/LogTestSetup.h"
#include "support/LoopbackServer.h"
#include "support/ManualTickClock.h"
#include "support/NetTestSetup.h"
#include "support/SanitizerBuild.h"
#include "support/SendDelayCounters.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"
#include "util/TLLogEvent.h"
#include "util/TLMachineInfo.h"
#include "util/xml/CTLClientNotify.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetwork.h"
#include "util/xml/TLSendDelayStat.h"
#include "util/xml/socket_link.h"

using namespace pendrel;
using testsupport::LogTestSetup;
using testsupport::LoopbackServer;
using testsupport::ManualTickClock;
using testsupport::NetTestSetup;
using testsupport::SendDelayCounters;
using testsupport::TempTree;

namespace {

int CountEntries(const char* folder) {
  int count = 0;
  if (DIR* dir = opendir(folder)) {
    while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(dir);
  }
  return count;
}

int ThreadsOfThisProcess() { return CountEntries("/proc/self/task"); }

// The descriptor limit below which exactly `free` numbers are unused.
rlim_t LimitLeavingFree(int free) {
  int fd = 0;
  for (; free > 0; ++fd) free -= fcntl(fd, F_GETFD) == -1 ? 1 : 0;
  return static_cast<rlim_t>(fd);
}

// Every log line written into one folder of the test's tree, all files together.
std::string FolderText(const LogTestSetup& logs, const std::string& folder) {
  TL_CheckLogChannels();
  std::string text;
  for (const std::string& name : logs.tree().Names(folder)) text += logs.tree().Read(folder + "/" + name);
  return text;
}

}  // namespace

TEST(TL_NetConfig, ThreadCountZeroOrAbsentGivesTheProcessorCount) {
  NetTestSetup net("ThreadCount=2\n");
  ASSERT_EQ(net.result(), 0);
  EXPECT_EQ(TL_NetWorkerCount(), 2);
  struct Case {
    const char* lines;
    int expected;
  };
  const int cpus = TL_GetNumberOfCpu();
  for (const Case& c : {Case{"", cpus}, Case{"ThreadCount=0\n", cpus}, Case{"ThreadCount=-3\n", cpus},
                        Case{"ThreadCount=\n", cpus}, Case{"ThreadCount=3\n", 3}}) {
    SCOPED_TRACE(c.lines);
    net.RewriteIni(c.lines);
    EXPECT_EQ(CTLSocketLink::ReadThreadCount(), c.expected);
  }
  EXPECT_EQ(TL_NetWorkerCount(), 2);
}

TEST(TL_NetConfig, NonagleOfExactlyOneSetsNoDelay) {
  NetTestSetup net;
  ASSERT_EQ(net.result(), 0);
  struct Case {
    const char* lines;
    unsigned int options;
  };
  for (const Case& c : {Case{"", TL_TCP_NODELAY_OPTION}, Case{"Nonagle=1\n", TL_TCP_NODELAY_OPTION},
                        Case{"Nonagle=0\n", 0}, Case{"Nonagle=2\n", 0}}) {
    SCOPED_TRACE(c.lines);
    net.RewriteIni(c.lines);
    EXPECT_EQ(TL_NetConfig(), 0);
    EXPECT_EQ(TL_NetTcpOptions(), c.options);
  }
}

TEST(TL_NetConfig, SendDelayKeepsFourteenThresholdsAndAZeroEndsTheScan) {
  NetTestSetup net;
  ASSERT_EQ(net.result(), 0);
  std::string twenty = "SendDelay=";
  for (int i = 1; i <= 20; ++i) twenty += std::to_string(i * 10) + (i < 20 ? "," : "\n");
  SendDelayCounters counters;

  net.RewriteIni(twenty);
  TL_NetConfig();
  EXPECT_EQ(TL_GetSendDelayThresholdCount(), 14);

  const SendDelayCounters fresh;
  net.RewriteIni("SendDelay=10,0,50\n");
  TL_NetConfig();
  for (unsigned int delay : {5u, 10u, 30u, 100u}) StatSendDelay(delay, 0);
  EXPECT_EQ(fresh.Count(1), 2);
  EXPECT_EQ(fresh.Count(2), 2);
  EXPECT_EQ(fresh.Total(), 4);

  net.RewriteIni("");
  TL_NetConfig();
  EXPECT_EQ(TL_GetSendDelayThresholdCount(), 0);
}

TEST(TL_NetConfig, StatisticsLinesNeedSendDelayLogFileAndInterval) {
  LogTestSetup logs;
  ManualTickClock clock;
  NetTestSetup net;
  ASSERT_EQ(net.result(), 0);
  struct Case {
    bool sendDelay;
    bool logFile;
    bool interval;
  };
  int row = 0;
  for (const Case& c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true},
                        Case{true, true, false}}) {
    SCOPED_TRACE(row);
    const std::string folder = "row" + std::to_string(row++);
    ASSERT_TRUE(logs.tree().Make({folder + "/"}));
    std::string lines;
    if (c.sendDelay) lines += "SendDelay=10,50\n";
    if (c.logFile) lines += "LogFileName=" + logs.Path(folder + "/net.log") + "\n";
    if (c.interval) lines += "WriteSendDelayTime=5\n";
    SendDelayCounters counters;  // clears the thresholds again when the row ends
    net.RewriteIni(lines);
    TL_NetConfig();

    WriteSendDelay();  // remembers the time
    clock.Advance(4999);
    WriteSendDelay();
    EXPECT_EQ(FolderText(logs, folder).find("Delay,"), std::string::npos);
    clock.Advance(1);
    WriteSendDelay();
    const std::string text = FolderText(logs, folder);

    const bool expected = c.sendDelay && c.logFile && c.interval;
    EXPECT_EQ(TL_NetWriteSendDelayTime(), expected ? 5 : 0);
    EXPECT_EQ(std::regex_search(text, std::regex("Delay,(\\d+,\\d+,){3}\r\n")), expected) << text;
  }
}

TEST(TL_NetConfig, ALogFileNameOpensOneChannelPerName) {
  LogTestSetup logs;
  NetTestSetup net;
  ASSERT_EQ(net.result(), 0);
  EXPECT_EQ(TL_NetLogChannel(), -1);
  net.RewriteIni("LogFileName=" + logs.Path("net.log") + "\n");
  TL_NetConfig();
  const int channel = TL_NetLogChannel();
  EXPECT_GE(channel, 1);
  TL_NetConfig();
  EXPECT_EQ(TL_NetLogChannel(), channel);

  WriteNetErrorData("link %d failed with %s", 7, "reset");
  const std::string text = FolderText(logs, "");
  EXPECT_NE(text.find("link 7 failed with reset"), std::string::npos);

  net.RewriteIni("");
  TL_NetConfig();
  EXPECT_EQ(TL_NetLogChannel(), -1);
}

TEST(TL_NetInitialize, ALongSettingsPathIsCutTo259Characters) {
  const std::string path = "/tmp/" + std::string(400, 'p');
  EXPECT_EQ(testsupport::RunInChild([&] {
              TL_NetSetCheckTiming(10, 0);
              if (TL_NetInitialize(path.c_str()) != 0) return 1;
              const bool cut = std::string(TL_NetSettingsPath()) == path.substr(0, 259);
              TL_NetClose();
              return cut ? 0 : 2;
            }).ExitCode(),
            0);
}

TEST(TL_NetInitialize, AFailedStartLeavesNothingRunningAndMayBeRepeated) {
  if (testsupport::UnderThreadSanitizer())
    GTEST_SKIP() << "the sanitizer adds a thread of its own to the forked child";
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=3\n"));
  const std::string path = tree.Path("client_tcp.ini");
  const testsupport::ChildResult child = testsupport::RunInChild([&] {
    const int threads = ThreadsOfThisProcess();
    rlimit original{};
    getrlimit(RLIMIT_NOFILE, &original);
    // Room for the first worker's descriptors only.
    rlimit tight = original;
    tight.rlim_cur = LimitLeavingFree(5);
    setrlimit(RLIMIT_NOFILE, &tight);
    if (TL_NetInitialize(path.c_str()) != TL_NET_START_FAILED) return 1;
    if (TL_NetWorkerCount() != 0 || ThreadsOfThisProcess() != threads) return 2;
    setrlimit(RLIMIT_NOFILE, &original);
    if (TL_NetInitialize(path.c_str()) != 0) return 3;
    if (TL_NetWorkerCount() != 3 || ThreadsOfThisProcess() != threads + 4) return 4;
    TL_NetClose();
    return TL_NetWorkerCount() == 0 && ThreadsOfThisProcess() == threads ? 0 : 5;
  });
  ASSERT_TRUE(child.finished);
  EXPECT_EQ(child.ExitCode(), 0);
}

TEST(TL_NetClose, AChildThatConnectsAndExitsNormallyEndsWithStatusZero) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=2\n"));
  const std::string path = tree.Path("client_tcp.ini");

  // The child makes its own server: a fork never copies a thread that might hold a lock.
  const testsupport::ChildResult child = testsupport::RunInChild([&] {
    LoopbackServer server;
    if (!server.Start(LoopbackServer::Mode::Echo)) return 1;
    if (TL_NetInitialize(path.c_str()) != 0) return 2;
    CTLClientNotify notify;
    if (notify.Connect("127.0.0.1", server.port(), nullptr) != 0) return 3;
    if (!testsupport::WaitUntil([&] { return notify.IsConnected(); })) return 4;
    if (notify.Send("bye", 3, 0) != 3 || !server.WaitForReceived(3)) return 5;
    TL_NetClose();
    std::exit(0);  // the normal exit path, static destructors included
  });

  ASSERT_TRUE(child.finished);
  EXPECT_TRUE(child.Exited());
  EXPECT_EQ(child.ExitCode(), 0);
}

TEST(TL_set_socket_address, FillsAnyDottedAndLookedUpAddresses) {
  TLNetSystemCalls calls;
  calls.lookup = [](const char* host, unsigned int* address) {
    if (std::string(host) != "fake.host") return -1;
    *address = htonl(0x0A000001);
    return 0;
  };
  TL_NetSetSystemCalls(&calls);
  struct Case {
    const char* host;
    int answer;
    unsigned int address;
  };
  for (const Case& c : {Case{nullptr, 1, INADDR_ANY}, Case{"", 1, INADDR_ANY}, Case{"127.0.0.1", 0, 0x7F000001},
                        Case{"fake.host", 0, 0x0A000001}, Case{"other.host", TL_NET_HOST_NOT_RESOLVED, 0}}) {
    SCOPED_TRACE(c.host == nullptr ? "null" : c.host);
    sockaddr_in address{};
    EXPECT_EQ(TL_set_socket_address(&address, c.host, 8080), c.answer);
    EXPECT_EQ(address.sin_family, AF_INET);
    EXPECT_EQ(address.sin_port, htons(8080));
    if (c.answer >= 0) {
      EXPECT_EQ(ntohl(address.sin_addr.s_addr), c.address);
    }
  }
  EXPECT_EQ(TL_gethostbyname("fake.host"), htonl(0x0A000001));
  EXPECT_EQ(TL_gethostbyname("other.host"), 0u);
  EXPECT_EQ(TL_htons(0x1234), htons(0x1234));
  EXPECT_EQ(TL_htonl(0x12345678), htonl(0x12345678));
  EXPECT_EQ(TL_inet_addr("10.0.0.1"), htonl(0x0A000001));
  TL_NetSetSystemCalls(nullptr);
}
