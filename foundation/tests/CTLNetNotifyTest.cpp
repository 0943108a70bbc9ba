// The notify objects on their own: the filter loops, the delegate fallbacks, the statistics and
// the filter installation, driven by calling the link's entry points directly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/NetNotifyRecorder.h"
#include "support/ScriptedPackFilter.h"
#include "util/CTLSmartBuffer.h"
#include "util/xml/CTLClientNotify.h"
#include "util/xml/TLNetCodes.h"

using namespace pendrel;
using testsupport::NetEvent;
using testsupport::NetNotifyRecorder;
using testsupport::ScriptedPackFilter;

namespace {

using Steps = std::vector<ScriptedPackFilter::Step>;

// Installs a scripted filter (the notify keeps its own copy) and returns the installed one.
ScriptedPackFilter* InstallFilter(CTLNetNotify& notify, const Steps& reads, std::map<int, int> properties = {}) {
  ScriptedPackFilter script;
  script.reads = reads;
  script.properties = std::move(properties);
  notify.RegisteFilter(&script, 0);
  return dynamic_cast<ScriptedPackFilter*>(notify.GetFilter());
}

}  // namespace

TEST(CTLNetNotify, PacketsOfOneReadArriveInOrderWithTheirHiddenLength) {
  CTLClientNotify notify;
  NetNotifyRecorder recorder;
  recorder.Bind(notify);
  ScriptedPackFilter* filter =
      InstallFilter(notify, {{1, "a"}, {1, "bb"}, {1, "ccc"}, {3, "dddd"}}, {{TL_FILTER_PROP_LENGTH_BIAS, 1}});

  EXPECT_EQ(notify._on_receive(TL_NET_FLAG_SUCCESS, "wire", 4), 0);

  const std::vector<NetEvent> packets = recorder.Events(NetEvent::Receive);
  ASSERT_EQ(packets.size(), 4u);
  const std::vector<std::string> expected{"a", "bb", "ccc", "dddd"};
  for (std::size_t i = 0; i < packets.size(); ++i) {
    EXPECT_EQ(packets[i].flags, 9u);
    EXPECT_EQ(packets[i].data, expected[i]);
    EXPECT_EQ(packets[i].hiddenLength, static_cast<int>(expected[i].size()) - 1);
  }
  EXPECT_EQ(filter->readInputs, (std::vector<std::string>{"wire", "<null>", "<null>", "<null>"}));
}

TEST(CTLNetNotify, ANegativeReceiveAnswerStopsTheRestOfTheBatch) {
  CTLClientNotify notify;
  NetNotifyRecorder recorder;
  recorder.Bind(notify);
  recorder.receiveAnswer = [](int call) { return call == 1 ? -5 : 0; };
  ScriptedPackFilter* filter = InstallFilter(notify, {{1, "a"}, {1, "b"}, {1, "c"}, {3, "d"}});

  EXPECT_EQ(notify._on_receive(TL_NET_FLAG_SUCCESS, "wire", 4), -5);

  EXPECT_EQ(recorder.Count(NetEvent::Receive), 2);
  EXPECT_EQ(filter->readInputs.size(), 2u);
}

// The filter holds 10 bytes before the read of 4; each step sets what it holds after it.
TEST(CTLNetNotify, AfterARefusedFrameTheLoopAsksOnWhileTheFilterDropsBytes) {
  struct Case {
    const char* name;
    Steps reads;
    std::vector<NetEvent::Kind> events;
  };
  using K = NetEvent::Kind;
  const std::vector<Case> cases{
      {"the frames behind it come out", {{-1, "", 8}, {1, "b", 6}, {3, "c", 0}}, {K::Error, K::Receive, K::Receive}},
      {"a frame still incomplete", {{-1, "", 8}, {2, "", 8}}, {K::Error, K::Receiving}},
      {"nothing left", {{-1, "", 0}, {3, "never"}}, {K::Error}},
      {"a filter that drops nothing is asked once more", {{-1, "", 12}, {-1, "", 12}, {-1, ""}}, {K::Error, K::Error}},
      {"bytes taken are not passed on again", {{-1, "", 5}, {0, ""}}, {K::Error}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTLClientNotify notify;
    NetNotifyRecorder recorder;
    recorder.Bind(notify);
    InstallFilter(notify, c.reads, {{TL_FILTER_PROP_BUFFERED, 10}});

    EXPECT_EQ(notify._on_receive(TL_NET_FLAG_SUCCESS, "wire", 4), TL_NET_FILTER_REFUSED_RECEIVE);

    std::vector<NetEvent::Kind> kinds;
    std::vector<std::string> packets;
    for (const NetEvent& event : recorder.Events()) kinds.push_back(event.kind);
    for (const NetEvent& event : recorder.Events(K::Receive)) packets.push_back(event.data);
    EXPECT_EQ(kinds, c.events);
    EXPECT_EQ(packets, (c.events.size() == 3 ? std::vector<std::string>{"b", "c"} : std::vector<std::string>{}));
  }
}

TEST(CTLNetNotify, EachFilterResultReachesTheUserItsOwnWay) {
  struct Case {
    const char* name;
    Steps reads;
    int answer;
    NetEvent::Kind kind;
    unsigned int flags;
    long value1;
    long value2;
  };
  const std::vector<Case> cases{
      {"pass", {{0, ""}}, 0, NetEvent::Receive, 1, 0, 3},
      {"incomplete", {{2, ""}}, 0, NetEvent::Receiving, 1, 40, 100},
      {"handshake reply", {{4, ""}}, 0, NetEvent::Connect, 9, 0, 0},
      {"invalid", {{7, ""}}, TL_NET_FILTER_REFUSED_RECEIVE, NetEvent::Error, 0x11, 0,
       TL_NET_FILTER_REFUSED_RECEIVE},
      {"send back without a link", {{5, "back"}}, TL_NET_NO_LINK, NetEvent::Receive, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTLClientNotify notify;
    NetNotifyRecorder recorder;
    recorder.Bind(notify);
    InstallFilter(notify, c.reads, {{TL_FILTER_PROP_EXPECTED, 100}, {TL_FILTER_PROP_BUFFERED, 40}});

    EXPECT_EQ(notify._on_receive(TL_NET_FLAG_SUCCESS, "raw", 3), c.answer);

    const std::vector<NetEvent> events = recorder.Events();
    if (c.flags == 0) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.kind);
    EXPECT_EQ(events[0].flags, c.flags);
    EXPECT_EQ(events[0].value1, c.value1);
    EXPECT_EQ(events[0].value2, c.value2);
  }
}

TEST(CTLNetNotify, UnboundDelegatesFallBackToTheNetEvent) {
  CTLClientNotify notify;
  NetNotifyRecorder recorder;
  recorder.BindNetEventOnly(notify);

  notify._on_connect(TL_NET_FLAG_SUCCESS);
  notify._on_receive(TL_NET_FLAG_SUCCESS, "xy", 2);
  notify._on_send(TL_NET_FLAG_SUCCESS, 7);
  notify._on_idle(5);
  notify._on_disconnect(TL_NET_FLAG_PEER_CLOSED);
  notify._on_connect(0);

  const std::vector<NetEvent> events = recorder.Events();
  ASSERT_EQ(events.size(), 6u);
  const std::vector<unsigned int> kinds{0x1000001, 0x2000001, 0x4000001, 0x6000005, 0x5000002, 0x5000040};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, NetEvent::NetEventKind);
    EXPECT_EQ(events[i].flags, kinds[i]) << i;
    EXPECT_EQ(events[i].notify, &notify);
  }
  EXPECT_EQ(events[1].value2, 2);
  EXPECT_EQ(events[1].data, "xy");
  EXPECT_EQ(events[2].value2, 7);
}

TEST(CTLNetNotify, StatisticsCountFromTheLastConnect) {
  CTLClientNotify notify;
  notify._on_receive(TL_NET_FLAG_SUCCESS, "abc", 3);
  notify._on_connect(TL_NET_FLAG_SUCCESS);
  notify._on_receive(TL_NET_FLAG_SUCCESS, "abcd", 4);
  notify._on_receive(TL_NET_FLAG_SUCCESS, "ef", 2);
  notify._on_send(TL_NET_FLAG_SUCCESS, 10);
  notify._on_send(TL_NET_FLAG_SUCCESS, 0);

  TLNetStat stat;
  EXPECT_EQ(notify.GetNetStatInfo(stat), 0);
  EXPECT_EQ(stat.m_nSendBytes, 10);
  EXPECT_EQ(stat.m_nSendCount, 1);
  EXPECT_EQ(stat.m_nReceiveBytes, 6);
  EXPECT_EQ(stat.m_nReceiveCount, 2);
}

TEST(CTLNetNotify, RegisteFilterKeepsOrReplacesByItsFlags) {
  struct Case {
    const char* name;
    bool installFirst;
    bool offerNull;
    unsigned int flags;
    bool keepsOld;
    bool adoptsOffered;
    int expectedSetting;
  };
  const std::vector<Case> cases{
      {"null keeps the filter", true, true, 0, true, false, 1},
      {"flags 0 keeps the old one with the new settings", true, false, 0, true, false, 2},
      {"flags 1 replaces it by a copy", true, false, 1, false, false, 2},
      {"flags 3 replaces it by the object itself", true, false, 3, false, true, 2},
      {"flags 2 adopts the object when none is installed", false, false, 2, false, true, 2},
      {"flags 0 installs a copy when none is installed", false, false, 0, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTLClientNotify notify;
    if (c.installFirst) {
      ScriptedPackFilter first;
      first.setting = 1;
      notify.RegisteFilter(&first, 0);
    }
    auto* offered = new ScriptedPackFilter();
    offered->setting = 2;

    EXPECT_EQ(notify.RegisteFilter(c.offerNull ? nullptr : offered, c.flags), 1);

    CTLPackFilter* now = notify.GetFilter();
    ASSERT_NE(now, nullptr);
    // The pool may hand a replaced filter's block to its successor: Clone marks the kept one.
    EXPECT_EQ(dynamic_cast<ScriptedPackFilter*>(now)->clones, c.keepsOld && !c.offerNull ? 1 : 0);
    EXPECT_EQ(now == offered, c.adoptsOffered);
    EXPECT_EQ(dynamic_cast<ScriptedPackFilter*>(now)->setting, c.expectedSetting);
    if (!c.adoptsOffered) delete offered;
  }
}

TEST(CTLNetNotify, FilteredSendsAreRefusedOrTransformedBeforeTheLink) {
  struct Case {
    int writeResult;
    int answer;
    int errors;
  };
  // Without a link an accepted send still fails at the link; a refused one never gets there.
  for (const Case& c : {Case{0, TL_NET_NO_LINK, 0}, Case{2, TL_NET_NO_LINK, 0}, Case{3, TL_NET_NO_LINK, 0},
                        Case{1, TL_NET_FILTER_REFUSED_SEND, 1}, Case{-1, TL_NET_FILTER_REFUSED_SEND, 1}}) {
    SCOPED_TRACE(c.writeResult);
    CTLClientNotify notify;
    NetNotifyRecorder recorder;
    recorder.Bind(notify);
    ScriptedPackFilter script;
    script.writes = {{c.writeResult, "framed"}};
    notify.RegisteFilter(&script, 0);

    EXPECT_EQ(notify.Send("data", 4, 0), c.answer);

    const std::vector<NetEvent> errors = recorder.Events(NetEvent::Error);
    ASSERT_EQ(static_cast<int>(errors.size()), c.errors);
    if (c.errors != 0) {
      EXPECT_EQ(errors[0].flags, TL_NET_FLAG_FILTER_ERROR);
      EXPECT_EQ(errors[0].value2, TL_NET_FILTER_REFUSED_SEND);
    }
  }
}

TEST(CTLNetNotify, WithoutALinkEveryLinkOperationAnswersNoLink) {
  CTLClientNotify notify;
  unsigned int status = 99;
  CString peer;
  int option = 1;
  EXPECT_EQ(notify.SendData("x", 1, 0), TL_NET_NO_LINK);
  EXPECT_EQ(notify.Close(0), TL_NET_NO_LINK);
  EXPECT_EQ(notify.SetLinkOptions(TL_LINK_OPTION_WAIT_BUDGET, &option), TL_NET_NO_LINK);
  EXPECT_EQ(notify.GetLinkStatus(status), TL_NET_NO_LINK);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(notify.GetPeerAddress(peer), TL_NET_NO_LINK);
  EXPECT_EQ(notify.GetNetStatus(), 0u);
  EXPECT_FALSE(notify.IsConnected());
  EXPECT_EQ(notify.FilterHandshake(), 0);
}

TEST(CTLNetNotify, AppendRawLengthWritesBehindTheDataAndKeepsTheLength) {
  CTLSmartBuffer buffer;
  buffer.AppendData("packet", 6, 0);
  AppendRawLength(buffer, 2);
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  int hidden = 0;
  std::memcpy(&hidden, data + length, sizeof(hidden));
  EXPECT_EQ(length, 6);
  EXPECT_EQ(hidden, 4);
  EXPECT_EQ(std::string(data, 6), "packet");
}

TEST(CTLClientNotify, ConnectRefusesBadArgumentsAndProxyTextsBeforeMakingALink) {
  struct Case {
    const char* host;
    unsigned short port;
    const char* proxy;
    int answer;
  };
  for (const Case& c : {Case{"127.0.0.1", 0, nullptr, TL_NET_ZERO_PORT}, Case{"", 80, nullptr, TL_NET_EMPTY_HOST},
                        Case{nullptr, 80, "", TL_NET_EMPTY_HOST},
                        Case{"127.0.0.1", 80, "10.0.0.1:0:http", TL_NET_NO_PROXY},
                        Case{"127.0.0.1", 80, "proxy_addr=x", TL_NET_NO_PROXY}}) {
    SCOPED_TRACE(c.answer);
    CTLClientNotify notify;
    EXPECT_EQ(notify.Connect(c.host, c.port, c.proxy), c.answer);
    EXPECT_EQ(notify.GetLink(), nullptr);
  }
  CTLClientNotify notify;
  EXPECT_EQ(notify.do_connect(), TL_NET_EMPTY_HOST);
  EXPECT_EQ(notify.SetAddress("host", 0), TL_NET_ZERO_PORT);
  EXPECT_EQ(notify.SetAddress("host", 7), 0);
  EXPECT_EQ(notify.GetHost(), CString("host"));
  EXPECT_EQ(notify.GetPort(), 7);
  EXPECT_EQ(notify.SetProxy(nullptr), 0);
  EXPECT_EQ(notify.SetProxy("proxy_addr=10.0.0.1&proxy_port=1080&proxy_ops=socks5"), 0);
}
