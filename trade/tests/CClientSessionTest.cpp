#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientinterface/CClientSession.h"
#include "clientinterface/qv_balance.h"
#include "support/FastConnectDelay.h"
#include "support/ManualTickClock.h"
#include "support/ScriptedNetHandle.h"
#include "support/ThreadStartBarrier.h"
#include "util/CTLRefPtr.h"

namespace {

using pendrel::CTLRefPtr;
using testsupport::ScriptedNetHandle;
using testsupport::ScriptedNetHandles;
using testsupport::ScriptedSession;

constexpr const char* kTwoGroups = "h1:1001:0:1|h2:1002:0:2";

// A session over scripted links, the tick clock in the test's hands.
class CClientSession : public ::testing::Test {
 protected:
  unsigned int State() const { return session_->GetStatus() & 0xF; }
  ScriptedNetHandle* Link(int index) { return links_.Link(index); }
  // Starts a normal connect to h1:1001 and reports the link connected.
  void Connected() {
    ASSERT_EQ(session_->StartConnect(0, 0, "h1:1001", ""), 1);
    Link(0)->Event(0x1000000);
    ASSERT_TRUE(session_->IsConnected());
  }
  void Advance(unsigned int ms) { clock_.Advance(ms); }

  testsupport::ManualTickClock clock_{100000};
  ScriptedNetHandles links_;
  CTLRefPtr<ScriptedSession> session_{new ScriptedSession(links_)};
};

TEST_F(CClientSession, TheAskedGroupConnectsFirst) {
  EXPECT_EQ(session_->StartConnect(0, 2, kTwoGroups, ""), 1);
  ASSERT_EQ(links_.Count(), 1);
  EXPECT_EQ(links_.Log(0).port, 1002);
  EXPECT_EQ(State(), 2u);
  EXPECT_EQ(session_->StartConnect(0, 2, kTwoGroups, ""), -4);
}

TEST_F(CClientSession, AProxyMakesTheFirstStateProxyUntilTheProxyStep) {
  EXPECT_EQ(session_->StartConnect(0, 0, "h1:1001", "socks5:p:1080"), 1);
  EXPECT_EQ(links_.Log(0).proxy, "socks5:p:1080");
  EXPECT_EQ(State(), 1u);
  Link(0)->Event(0xA000000);
  EXPECT_EQ(State(), 2u);
}

TEST_F(CClientSession, ALinkThatCannotStartLeavesTheSessionIdleForMoreThan10000Ms) {
  links_.ScriptConnect(1001, -1);
  EXPECT_EQ(session_->StartConnect(0, 0, kTwoGroups, ""), -9);
  EXPECT_TRUE(session_->IsIdle());
  Advance(10000);
  session_->OnTimer();
  EXPECT_EQ(links_.Count(), 1);
  EXPECT_TRUE(links_.Log(0).deleted) << "the failed link goes at the timer";
  Advance(1);
  session_->OnTimer();
  ASSERT_EQ(links_.Count(), 2);
  EXPECT_EQ(links_.Log(1).port, 1002);
}

TEST_F(CClientSession, WhenEveryCandidateFailedTheAdviceDecides) {
  links_.ScriptConnect(1001, -1);
  links_.ScriptConnect(1002, -1);
  session_->advice = 2;
  session_->StartConnect(0, 0, kTwoGroups, "");
  Advance(10001);
  session_->OnTimer();  // the second candidate fails too
  Advance(10001);
  session_->OnTimer();  // nothing untried is left
  ASSERT_EQ(session_->events.size(), 1u);
  EXPECT_EQ(session_->events[0].event, 0x7000000u);
  EXPECT_EQ(session_->events[0].value, 4u);
  EXPECT_EQ(links_.Count(), 2);

  // Advice 2 starts the list again, at the next attempt 10000 ms later.
  Advance(10000);
  session_->OnTimer();
  EXPECT_EQ(links_.Count(), 2);
  Advance(1);
  session_->OnTimer();
  ASSERT_EQ(links_.Count(), 3);
  EXPECT_EQ(links_.Log(2).port, 1001);

  // Advice -1 stops every attempt until ReConnect.
  session_->advice = -1;
  Advance(10001);
  session_->OnTimer();  // 1002 fails
  Advance(10001);
  session_->OnTimer();  // none left: told, and told to stop
  const int made = links_.Count();
  for (int second = 0; second < 40; ++second) {
    Advance(1000);
    session_->OnTimer();
  }
  EXPECT_EQ(links_.Count(), made);
  links_.ScriptConnect(1001, 0);
  EXPECT_EQ(session_->ReConnect(), 1);
  EXPECT_EQ(links_.Count(), made + 1);
}

TEST_F(CClientSession, ALinkConnectingForMoreThan6000MsMakesWayForTheNext) {
  session_->StartConnect(0, 0, kTwoGroups, "");
  Advance(6000);
  session_->OnTimer();
  EXPECT_EQ(links_.Count(), 1);
  Advance(1);
  session_->OnTimer();
  ASSERT_EQ(links_.Count(), 2);
  EXPECT_EQ(links_.Log(0).closes, std::vector<unsigned int>{2});
  EXPECT_EQ(links_.Log(1).port, 1002);
  EXPECT_TRUE(session_->IsConnecting());
}

// A link dropped long after its state's tick was set, and the link that follows it: started by
// the handle on hearing of the drop, or by the timer once the idle wait is over.
struct Restart {
  const char* name;
  bool byHandle;
};

class LinkAfterADrop : public CClientSession, public ::testing::WithParamInterface<Restart> {};

TEST_P(LinkAfterADrop, HasItsOwn6000Ms) {
  ASSERT_EQ(session_->StartConnect(0, 0, kTwoGroups, ""), 1);
  Link(0)->Event(0x1000000);
  Advance(20000);
  if (GetParam().byHandle) session_->onNextEvent = [&] { EXPECT_EQ(session_->ReConnect(), 1); };
  Link(0)->Event(0x4000000);
  if (!GetParam().byHandle) session_->OnTimer();
  ASSERT_EQ(links_.Count(), 2);
  ASSERT_TRUE(session_->IsConnecting());

  Advance(6000);
  session_->OnTimer();
  EXPECT_TRUE(links_.Log(1).closes.empty()) << "given up by the tick of the link before";
  EXPECT_EQ(session_->GetActiveLink(), Link(1));
  Advance(1);
  session_->OnTimer();
  EXPECT_EQ(links_.Log(1).closes, std::vector<unsigned int>{2});
}

INSTANTIATE_TEST_SUITE_P(CClientSession, LinkAfterADrop,
                         ::testing::Values(Restart{"ByTheHandle", true}, Restart{"ByTheTimer", false}),
                         [](const ::testing::TestParamInfo<Restart>& info) { return std::string(info.param.name); });

TEST_F(CClientSession, AFirstPacketWaitsForTheServersReply) {
  session_->ScriptFirstPacket("HELLO", -5, "no such account");
  session_->StartConnect(0, 0, "h1:1001", "");
  EXPECT_EQ(Link(0)->Event(0x1000000), 0);
  EXPECT_EQ(links_.Log(0).sent, std::vector<std::string>{"HELLO"});
  EXPECT_EQ(links_.Log(0).sendFlags, std::vector<unsigned int>{1});
  EXPECT_TRUE(session_->IsConnecting());
  EXPECT_TRUE(session_->events.empty());

  EXPECT_EQ(Link(0)->Receive("refusal"), -1);
  EXPECT_STREQ(session_->GetLastError().c_str(), "no such account");
  ASSERT_EQ(session_->events.size(), 1u);
  EXPECT_EQ(session_->events[0].event, 0x3000000u);
  EXPECT_EQ(static_cast<int>(session_->events[0].value), -5);
  EXPECT_EQ(session_->events[0].address, "h1:1001");
  EXPECT_TRUE(session_->IsIdle());
}

// The handle hears of a refusal outside the session's lock and may reconnect at once, as the
// program's reconnect button does: the refusal's advice to stop was for the refused link, and the
// link started since goes on.
TEST_F(CClientSession, ARefusalsAdviceLeavesTheLinkStartedOnHearingOfIt) {
  session_->ScriptFirstPacket("HELLO", -5, "no such account");
  session_->StartConnect(0, 0, "h1:1001", "");
  Link(0)->Event(0x1000000);
  session_->advice = -1;
  session_->onNextEvent = [&] { EXPECT_EQ(session_->ReConnect(), 1); };

  EXPECT_EQ(Link(0)->Receive("refusal"), -1);

  ASSERT_EQ(links_.Count(), 2);
  EXPECT_EQ(session_->GetStatus() & ScriptedSession::STATUS_STOP, 0u);
  EXPECT_TRUE(session_->IsConnecting());
  EXPECT_EQ(session_->GetActiveLink(), Link(1));
}

TEST_F(CClientSession, AnAllFailedAdviceLeavesTheLinkStartedOnHearingOfIt) {
  links_.ScriptConnect(1001, -1);
  session_->StartConnect(0, 0, "h1:1001", "");
  session_->advice = -1;
  session_->onNextEvent = [&] {
    links_.ScriptConnect(1001, 0);
    EXPECT_EQ(session_->ReConnect(), 1);
  };
  Advance(10001);
  session_->OnTimer();  // nothing untried is left: told, and the handle reconnects

  ASSERT_EQ(session_->events.size(), 1u);
  EXPECT_EQ(session_->GetStatus() & ScriptedSession::STATUS_STOP, 0u);
  EXPECT_TRUE(session_->IsConnecting());
}

TEST_F(CClientSession, AnAcceptedReplyConnectsAndPassesANoticeText) {
  session_->ScriptFirstPacket("HELLO", 3, "\x07" "maintenance tonight");
  session_->StartConnect(0, 0, "h1:1001", "");
  Link(0)->Event(0x1000000);
  EXPECT_EQ(Link(0)->Receive("welcome"), 1);
  EXPECT_TRUE(session_->IsConnected());
  ASSERT_EQ(session_->events.size(), 1u);
  EXPECT_EQ(session_->events[0].event, 0x1000000u);
  EXPECT_EQ(session_->events[0].value, 3u);
  EXPECT_EQ(session_->events[0].data, "\x07" "maintenance tonight");
  // Once connected, packets go to the data callback with their parameter.
  Link(0)->Receive("quote", 17);
  EXPECT_EQ(session_->received, std::vector<std::string>{"quote"});
  EXPECT_EQ(session_->receiveParameters, std::vector<int>{17});
}

TEST_F(CClientSession, ThirtySecondsWithoutASendSendsAnIdlePacket) {
  Connected();
  Link(0)->Event(0x5000000, 10);  // a completed send
  const unsigned int sentAt = 100000;
  Advance(30000);
  session_->OnTimer();
  EXPECT_TRUE(links_.Log(0).sent.empty());
  Advance(1);
  session_->OnTimer();
  ASSERT_EQ(links_.Log(0).sent.size(), 1u);
  unsigned int stamp = 0;
  ASSERT_EQ(links_.Log(0).sent[0].size(), sizeof(stamp));
  std::memcpy(&stamp, links_.Log(0).sent[0].data(), sizeof(stamp));
  EXPECT_EQ(stamp, sentAt);
  EXPECT_EQ(links_.Log(0).sendFlags[0], 0u);

  Link(0)->Event(0x5000000, 4);  // the idle packet's send restarts the 30 s
  Advance(30000);
  session_->OnTimer();
  EXPECT_EQ(links_.Log(0).sent.size(), 1u);
  Advance(1);
  session_->OnTimer();
  EXPECT_EQ(links_.Log(0).sent.size(), 2u);
}

TEST_F(CClientSession, TestModeReportsEveryAnswerAndTheLastOneApart) {
  EXPECT_EQ(session_->StartConnect(3, 0, "a:1|b:2|c:3", ""), 3);
  Advance(7);
  Link(1)->Event(0x2000000);
  Link(0)->Event(0x1000000);
  Advance(5);
  Link(2)->Event(0x4000000);
  ASSERT_EQ(session_->events.size(), 3u);
  EXPECT_EQ(session_->events[0].event, 0x8000000u);
  EXPECT_EQ(session_->events[0].value, (0x7001u << 16) | 7);
  EXPECT_EQ(session_->events[1].event, 0x8000000u);
  EXPECT_EQ(session_->events[1].value, 7u);
  EXPECT_EQ(session_->events[2].event, 0x8000020u);
  EXPECT_EQ(session_->events[2].value, (0x7003u << 16) | 12);
  EXPECT_EQ(session_->ReConnect(), -3);
  EXPECT_EQ(session_->SetGroup(4), -3);
  for (int index = 0; index < 3; ++index) EXPECT_EQ(links_.Log(index).closes, std::vector<unsigned int>{2});
}

TEST_F(CClientSession, FastModeGoesOnWithTheLowestScore) {
  const testsupport::FastConnectDelay manual(0xFFFFFFFF);  // waits for WakeFastConnect
  session_->ScriptFirstPacket("PING", 0);
  EXPECT_EQ(session_->StartConnect(1, 0, "a:1:50|b:2:0:3|c:3", ""), 3);
  Advance(4);
  Link(0)->Event(0x1000000);  // sends its first packet: the reply answers for it
  Link(2)->Event(0x2000000);  // failed
  Link(1)->Event(0x1000000);
  Advance(6);
  Link(0)->Receive("pong");   // 10 ms + weight 50
  Link(1)->Receive("pong");   // 10 ms
  session_->WakeFastConnect();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return links_.Count() == 4 && links_.Log(3).connects == 1; }));
  EXPECT_EQ(links_.Log(3).host, "b");
  EXPECT_EQ(links_.Log(3).port, 2);
  EXPECT_EQ(session_->GetLinkMode() & 0xF, 0u);
}

TEST_F(CClientSession, FastModeReportsAFailedBestAnswer) {
  const testsupport::FastConnectDelay manual(0xFFFFFFFF);  // waits for WakeFastConnect
  session_->StartConnect(1, 0, "a:1|b:2", "");
  Link(0)->Event(0x2000000);
  Link(1)->Event(0x7000000);
  session_->WakeFastConnect();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !session_->IsTestMode(); }));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return session_->Events().size() == 1; }));
  EXPECT_EQ(session_->events[0].event, 0x2000000u);
  EXPECT_EQ(session_->events[0].value, 7u);
}

TEST_F(CClientSession, AFastSessionLetGoAfterItsFirstAnswerEndsWithoutAnyWait) {
  const testsupport::FastConnectDelay manual(0xFFFFFFFF);  // waits for WakeFastConnect
  CTLRefPtr<ScriptedSession> held(new ScriptedSession(links_));
  held->StartConnect(1, 0, "a:1|b:2", "");
  Link(0)->Event(0x1000000);
  // What the client module does with a session it removes: close it and let it go.
  held->Close(2);
  held = nullptr;
  // The fast-connect thread held the last reference; it ends on its own without deciding.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return links_.Log(1).deleted.load(); }));
  EXPECT_EQ(links_.Count(), 2) << "no winner was connected";
}

TEST_F(CClientSession, ABusyCloseIsRetriedByTheTimerAndTheLinkKeptUntilItCloses) {
  Connected();
  session_->ReConnect();  // link 0 waits for deletion behind the new link
  links_.Log(0).busy = true;
  Link(0)->Event(0x9000000);  // a stale link's event gives it up: its close is busy
  session_->OnTimer();
  EXPECT_FALSE(links_.Log(0).deleted);
  const size_t closes = links_.Log(0).closes.size();
  session_->OnTimer();
  EXPECT_GT(links_.Log(0).closes.size(), closes);
  EXPECT_FALSE(links_.Log(0).deleted);
  links_.Log(0).busy = false;
  session_->OnTimer();
  EXPECT_TRUE(links_.Log(0).deleted);
}

TEST_F(CClientSession, SetGroupWithTheCurrentGroupChangesNothing) {
  session_->StartConnect(0, 2, kTwoGroups, "");
  EXPECT_EQ(session_->SetGroup(2), 0);
  EXPECT_EQ(links_.Count(), 1);
  EXPECT_EQ(session_->SetGroup(1), 1);
  ASSERT_EQ(links_.Count(), 2);
  EXPECT_EQ(links_.Log(1).port, 1001);
}

TEST_F(CClientSession, ClosingConnectedSessions) {
  Connected();
  EXPECT_EQ(session_->Close(2), 0);
  EXPECT_TRUE(session_->IsIdle());
  EXPECT_EQ(session_->Send("x", 1, 0), -1);

  ASSERT_EQ(session_->StartConnect(0, 0, "h1:1001", ""), 1);
  Link(1)->Event(0x1000000);
  links_.Log(1).closeAnswer = 1;
  EXPECT_EQ(session_->Close(0), 1);
  EXPECT_EQ(State(), 4u);
  Link(1)->Event(0x4000000, 0x10);
  EXPECT_TRUE(session_->IsIdle());
}

TEST_F(CClientSession, ABalanceEntryRedirectsTheConnect) {
  ASSERT_EQ(SetClientBalance("h1", 1001, "alt.host:2002"), 0);
  session_->StartConnect(0, 0, "h1:1001", "");
  EXPECT_EQ(links_.Log(0).host, "alt.host");
  EXPECT_EQ(links_.Log(0).port, 2002);
  SetClientBalance("h1", 1001, nullptr);
}

TEST_F(CClientSession, BytesOfAnEarlierLinkNeverReachTheHandle) {
  Connected();
  EXPECT_EQ(session_->ReConnect(), 1);
  Link(1)->Event(0x1000000);
  ASSERT_TRUE(session_->IsConnected());
  EXPECT_EQ(Link(0)->Receive("from the old server"), 0);
  Link(1)->Receive("current");
  EXPECT_EQ(session_->received, std::vector<std::string>{"current"});
}

// The owner tells its requests and losses apart by link: each event names the link it is about,
// and a link closed by a reconnect tells its end once (its own close event reaches nobody).
TEST_F(CClientSession, EachLinkIsNumberedAndAReconnectTellsTheEndOfTheLinkItCloses) {
  Connected();
  const unsigned int first = session_->Events().back().linkSerial;
  ASSERT_NE(first, 0u);
  unsigned int closed = 99;
  EXPECT_EQ(session_->ReConnect(&closed), 1);
  EXPECT_EQ(closed, first);
  Link(0)->Event(0x4000000, 0x10);  // the closed link's own late event
  Link(1)->Event(0x1000000);
  Link(1)->Event(0x4000000, 0x10);
  EXPECT_EQ(session_->ReConnect(&closed), 1);
  EXPECT_EQ(closed, 0u) << "no link was up: nothing closed, nothing told";

  struct Told {
    unsigned int event;
    unsigned int value;
    unsigned int link;
    bool operator==(const Told&) const = default;
  };
  std::vector<Told> told;
  for (const ScriptedSession::Event& event : session_->Events())
    told.push_back({event.event, event.value, event.linkSerial});
  const unsigned int byReconnect = ::CClientSession::DISCONNECT_BY_RECONNECT;
  const std::vector<Told> expected{{0x1000000, 0, first},
                                    {0x4000000, byReconnect, first},
                                    {0x1000000, 0, first + 1},
                                    {0x4000000, 0x10, first + 1}};
  EXPECT_EQ(told, expected);
  EXPECT_EQ(::CClientSession::ToldLinkSerial(), 0u) << "outside a call nothing is told";
}

// A handle that reconnects on hearing of a drop is not told that link's end a second time.
TEST_F(CClientSession, AReconnectInsideALinksEndTellsThatEndOnce) {
  Connected();
  unsigned int closed = 99;
  session_->onNextEvent = [&] { EXPECT_EQ(session_->ReConnect(&closed), 1); };
  Link(0)->Event(0x4000000, 0x10);
  EXPECT_EQ(closed, 0u);
  ASSERT_EQ(session_->Events().size(), 2u);
  EXPECT_EQ(session_->Events().back().linkSerial, session_->Events().front().linkSerial);
  EXPECT_EQ(session_->Events().back().value, 0x10u);
}

TEST_F(CClientSession, ASessionToDeathRefusesWorkAndMayGoAfter10000IdleMs) {
  session_->SetToDeath();
  EXPECT_EQ(session_->StartConnect(0, 0, "h1:1001", ""), -5);
  EXPECT_EQ(session_->ReConnect(), -5);
  EXPECT_EQ(session_->SetAddressInfo("h1:1", 0), -5);
  Advance(10000);
  EXPECT_FALSE(session_->IsCanDelete());
  Advance(1);
  EXPECT_TRUE(session_->IsCanDelete());
}

}  // namespace
