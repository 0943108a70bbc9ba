/*
 * Tests CClientModule together with ScriptedClientModule, which builds ScriptedSession objects
 * over shared scripted links. The cases cover initialisation, connecting through the handle's
 * PreConnect, the OperateSession codes, and how session events and data reach the handle. They
 * also cover how a close waits for a fast-connect report, timed removal of sessions, order and
 * overflow in the receive thread pool, and the timer thread. The fixture initialises module_ with
 * handle_ in SetUp and closes it in TearDown. A ManualTickClock starting at 100000 stands in for
 * the tick, so timed steps move only when a test advances it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientinterface/CClientModule.h"
#include "clientinterface/CClientReceiveThread.h"
#include "clientinterface/CQovanNetHandle.h"
#include "clientinterface/CTemplateSession.h"
#include "support/FastConnectDelay.h"
#include "support/ManualTickClock.h"
#include "support/ScriptedClientHandle.h"
#include "support/ScriptedNetHandle.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"

namespace {

using pendrel::CTLRefPtr;
using testsupport::ScriptedClientHandle;
using testsupport::ScriptedNetHandles;
using testsupport::ScriptedSession;

// A client module whose sessions run over scripted links.
class ScriptedClientModule : public ::CClientModule {
 public:
  // Holds a reference to the fixture's links, so those links must outlive the module. In the
  // fixture, links_ is declared before module_ and so is destroyed after it.
  explicit ScriptedClientModule(ScriptedNetHandles& links) : links_(links) {}
  // Every session the module creates is a ScriptedSession over the shared links, so the links'
  // logs show each link in the order it was made.
  CClientSession* _CreateNewSession() override { return new ScriptedSession(links_); }
  using ::CClientModule::_CreateReceiveThread;

 private:
  ScriptedNetHandles& links_;
};

class CClientModule : public ::testing::Test {
 protected:
  // Flags 0x3 with handle_ must succeed, because every fixture test relies on an initialised
  // module with handle_ attached.
  void SetUp() override { ASSERT_EQ(module_.InitModule(tree_.root().c_str(), 0x3, 0, &handle_), 0); }
  void TearDown() override { module_.CloseModule(); }

  // Connects through the handle; the comm id it chose.
  unsigned int Connect(int sessions = 1, unsigned int commId = 0) {
    handle_.sessionsPerConnect = sessions;
    EXPECT_GE(module_.ConnectSession(commId, 0, 0, "server", "h:1001", ""), 1);
    return commId;
  }

  // Declared first, the clock is constructed before the other members and destroyed after them.
  testsupport::ManualTickClock clock_{100000};
  testsupport::TempTree tree_;
  ScriptedNetHandles links_;
  ScriptedClientHandle handle_;
  ScriptedClientModule module_{links_};
};

TEST_F(CClientModule, InitialisationRefusals) {
  ScriptedClientModule fresh(links_);
  ScriptedClientHandle handle;
  // An empty or null base path is refused with -1 before anything else is checked.
  EXPECT_EQ(fresh.InitModule("", 0x3, 0, &handle), -1);
  EXPECT_EQ(fresh.InitModule(nullptr, 0x3, 0, &handle), -1);
  EXPECT_EQ(fresh.InitModule(tree_.root().c_str(), 0x2, 0, nullptr), -3) << "the base module makes no handle";
  // An already initialised module refuses a second init with these flags with -2 and keeps the
  // handle it has.
  EXPECT_EQ(module_.InitModule(tree_.root().c_str(), 0x2, 0, &handle), -2);
  EXPECT_EQ(module_.GetClientHandle(), &handle_);
}

TEST_F(CClientModule, ReinitialisingClosesTheSessionsOfIdZero) {
  struct Closing : ScriptedClientHandle {
    std::vector<unsigned int> asked;
    int PreClose(unsigned int id, unsigned int* ids, int capacity) override {
      asked.push_back(id);
      return ScriptedClientHandle::PreClose(id, ids, capacity);
    }
  } handle;
  ScriptedClientModule module(links_);
  // Each InitModule call asks the handle to PreClose id 0: two inits give {0, 0}. A null handle on
  // the second init keeps the first handle.
  ASSERT_EQ(module.InitModule(tree_.root().c_str(), 0x3, 0, &handle), 0);
  EXPECT_EQ(module.InitModule(tree_.root().c_str(), 0x3, 0, nullptr), 0);
  EXPECT_EQ(handle.asked, (std::vector<unsigned int>{0, 0}));
  EXPECT_EQ(module.GetClientHandle(), &handle);
}

TEST_F(CClientModule, ConnectingStartsTheSessionsTheHandleNames) {
  const unsigned int commId = Connect(3);
  // The returned comm id has low 16 bits of zero, and its sessions are commId + 1 onwards.
  EXPECT_EQ(CClientHandle::GetCommID(commId), commId);
  EXPECT_EQ(module_.GetSessionCount(), 3);
  EXPECT_EQ(links_.Count(), 3);
  EXPECT_EQ(module_.GetSessionStatus(commId + 1), 2) << "connecting";
  // A session id the module does not know gives status -1.
  EXPECT_EQ(module_.GetSessionStatus(0x7FFF0001), -1);
}

TEST_F(CClientModule, AConnectOnAKnownCommIdReplacesItsSessions) {
  const unsigned int first = Connect(2);
  unsigned int commId = first;
  handle_.sessionsPerConnect = 1;
  // Connecting on a known comm id closes each old link with code 2, marks the old sessions to
  // death and returns a new comm id.
  EXPECT_EQ(module_.ConnectSession(commId, 0, 0, "server", "h:1001", ""), 1);
  EXPECT_NE(commId, first);
  EXPECT_EQ(links_.Log(0).closes, std::vector<unsigned int>{2});
  EXPECT_EQ(links_.Log(1).closes, std::vector<unsigned int>{2});
  EXPECT_TRUE(module_.FindSession(first + 1)->IsToDeath());
}

TEST_F(CClientModule, SessionsThatFailToStartAreMarkedForDeathAndNotCounted) {
  handle_.sessionAddresses = {"h:1001", "", "h:1003"};
  unsigned int commId = 0;
  handle_.sessionsPerConnect = 3;
  // The empty middle address fails to start, so only 2 of the 3 sessions count, though PreClose
  // still lists all 3.
  EXPECT_EQ(module_.ConnectSession(commId, 0, 0, "server", "", ""), 2);
  unsigned int ids[32] = {};
  ASSERT_EQ(handle_.PreClose(commId, ids, 32), 3);
  std::vector<bool> dead;
  for (int index = 0; index < 3; ++index) dead.push_back(module_.FindSession(ids[index])->IsToDeath());
  EXPECT_EQ(dead, (std::vector<bool>{false, true, false}));
}

TEST_F(CClientModule, OperateSessionActsOnTheNamedSession) {
  const unsigned int commId = Connect(2);
  const unsigned int first = commId + 1;
  CTLRefPtr<CClientSession> session = module_.FindSession(first);
  // Code 0x1000000 from the link makes the session connected; the results below are for a
  // connected session.
  links_.Link(0)->Event(0x1000000);
  ASSERT_TRUE(session->IsConnected());

  EXPECT_EQ(module_.OperateSession(first, 6, nullptr, 0), 1);
  // Code 1 sends the data through the link with send flag 1 and returns the length, 3.
  EXPECT_EQ(module_.OperateSession(first, 1, const_cast<char*>("pkt"), 3), 3);
  EXPECT_EQ(links_.Log(0).sent, std::vector<std::string>{"pkt"});
  EXPECT_EQ(links_.Log(0).sendFlags, std::vector<unsigned int>{1});
  EXPECT_EQ(module_.OperateSession(first, 2, nullptr, 0), 0);
  // After code 2, code 6 returns 0 where it returned 1 before.
  EXPECT_EQ(module_.OperateSession(first, 6, nullptr, 0), 0);
  EXPECT_EQ(module_.OperateSession(first, 4 | (2 << 8), const_cast<char*>("h:1009"), 0), 0);
  unsigned int group = 5;
  EXPECT_EQ(module_.OperateSession(first, 5, &group, 0), 1);
  EXPECT_EQ(module_.OperateSession(first, 7, nullptr, 0), 1);

  ::CClientModule::ConnectOne one{0, 0, "h:2001", ""};
  const unsigned int extra = commId | 0x7777;
  // Code 3 adds a session under the given id from a ConnectOne, even an id that is not the comm's
  // next one.
  EXPECT_EQ(module_.OperateSession(extra, 3, &one, 0), 1);
  EXPECT_NE(module_.FindSession(extra), nullptr);

  // Codes 0, 8 and 0xFF are refused on a known session, and each other code is refused on an
  // unknown one.
  for (unsigned int code : {0u, 8u, 0xFFu}) EXPECT_EQ(module_.OperateSession(first, code, nullptr, 0), -1);
  for (unsigned int code : {1u, 2u, 4u, 5u, 6u, 7u}) EXPECT_EQ(module_.OperateSession(0x7FFF0001, code, nullptr, 0), -1);
  // Through the handle, as derived handles reach it.
  EXPECT_EQ(handle_.OperateSession(first, 6, nullptr, 0), 0);
}

TEST_F(CClientModule, SessionEventsAndDataReachTheHandleWithTheSessionId) {
  const unsigned int session = Connect() + 1;
  links_.Link(0)->Event(0x1000000);
  // Data reaches the handle as a record with code 0, carrying the link's receive parameter.
  links_.Link(0)->Receive("quote", 21);
  const auto connected = handle_.EventsOf(0x1000000);
  ASSERT_EQ(connected.size(), 1u);
  EXPECT_EQ(connected[0].sessionId, session);
  const auto data = handle_.EventsOf(0);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].data, "quote");
  EXPECT_EQ(data[0].parameter, 21u);
}

TEST_F(CClientModule, ClosingWaitsForAFastConnectReportOnItsWayIntoTheHandle) {
  const testsupport::FastConnectDelay manual(0xFFFFFFFF);  // waits for WakeFastConnect
  struct HoldingHandle : ScriptedClientHandle {
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    // Blocks the first report inside the handle until the test releases it, so the close below
    // starts while a report is in progress.
    int HandleEvent(unsigned int sessionId, unsigned int code, unsigned int parameter, CAddressInfo* address,
                    void* extra) override {
      held = true;
      testsupport::WaitUntil([this] { return released.load(); });
      return ScriptedClientHandle::HandleEvent(sessionId, code, parameter, address, extra);
    }
  } handle;
  ScriptedClientModule module(links_);
  ASSERT_EQ(module.InitModule(tree_.root().c_str(), 0x3, 0, &handle), 0);
  unsigned int commId = 0;
  // Mode 1 with two addresses starts two links. One fails with 0x2000000 and the other with
  // 0x7000000 before the decision is woken.
  ASSERT_EQ(module.ConnectSession(commId, 1, 0, "server", "a:1|b:2", ""), 1);
  const CTLRefPtr<CClientSession> session = module.FindSession(commId + 1);
  ASSERT_NE(session, nullptr);
  links_.Link(0)->Event(0x2000000);
  links_.Link(1)->Event(0x7000000);
  session->WakeFastConnect();  // every answer failed: the decision reports that to the handle
  ASSERT_TRUE(testsupport::WaitUntil([&] { return handle.held.load(); }));

  std::atomic<bool> closed{false};
  std::thread closing([&] {
    module.CloseModule();
    closed = true;
  });
  // All three checks are taken while the report is still held, before release.
  const bool asked = testsupport::WaitUntil([&] { return session->IsFastConnectEnded(); });
  const bool waited = !closed;
  const bool handleKept = module.GetClientHandle() == &handle;
  handle.released = true;
  const bool ended = testsupport::WaitUntil([&] { return closed.load(); });
  // Detaching a thread that never finished keeps std::thread's destructor from calling
  // std::terminate when the failing assertion returns.
  if (!ended) closing.detach();
  ASSERT_TRUE(ended) << "the close hangs";
  closing.join();
  EXPECT_TRUE(asked) << "the close ends the decision";
  EXPECT_TRUE(waited) << "the close waits for the report to leave the handle";
  EXPECT_TRUE(handleKept);
  EXPECT_EQ(module.GetClientHandle(), nullptr);
  // No third link means the close ended the decision before it connected anything.
  EXPECT_EQ(links_.Count(), 2) << "no decision is taken after the close";
}

TEST_F(CClientModule, ARemovedSessionIsReportedOnceWhileStillInTheTable) {
  const unsigned int session = Connect() + 1;
  int inTable = -1;
  // Runs when the removal record arrives and notes whether the session could still be found at
  // that moment.
  handle_.onRemoved = [&](const ScriptedClientHandle::Record& record) {
    inTable = module_.FindSession(record.sessionId) != nullptr ? 1 : 0;
  };
  // Close code 2 is only the start: the module removes the session from its table on a later timer
  // pass.
  EXPECT_EQ(module_.CloseSession(session, 2), 1);
  module_.HandleTimer(100);
  EXPECT_EQ(module_.GetSessionCount(), 1) << "not before 10000 ms";
  clock_.Advance(10001);
  // Two passes after the clock moves past 10000 ms must still give exactly one removal record.
  module_.HandleTimer(200);
  module_.HandleTimer(300);
  const auto removed = handle_.EventsOf(0x40000000);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].sessionId, session);
  EXPECT_EQ(inTable, 1);
  EXPECT_EQ(module_.GetSessionCount(), 0);
}

TEST_F(CClientModule, OneSessionsBlocksStayInOrderInTheReceivePool) {
  // Four receive workers; blocks of one session must still reach the handle in the order they were
  // sent.
  module_._CreateReceiveThread(4);
  const unsigned int session = Connect() + 1;
  links_.Link(0)->Event(0x1000000);
  for (int block = 0; block < 1000; ++block) links_.Link(0)->Receive(std::to_string(block));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return handle_.EventsOf(0).size() == 1000; }));
  const auto data = handle_.EventsOf(0);
  for (int block = 0; block < 1000; ++block) {
    ASSERT_EQ(data[block].data, std::to_string(block));
    ASSERT_EQ(data[block].sessionId, session);
  }
}

TEST_F(CClientModule, WhenEveryWorkerIsBusyAOneShotWorkerTakesTheBlockAndGoes) {
  module_._CreateReceiveThread(2);
  handle_.sessionsPerConnect = 3;
  unsigned int commId = 0;
  ASSERT_EQ(module_.ConnectSession(commId, 0, 0, "server", "h:1001", ""), 3);
  for (int index = 0; index < 3; ++index) links_.Link(index)->Event(0x1000000);

  // Sessions 0 and 1 hold both workers until released.
  std::mutex mutex;
  std::condition_variable released;
  // open is set under the mutex before notify_all, so a waiter cannot check it and then miss the
  // wakeup.
  bool open = false;
  std::atomic<int> held{0};
  std::atomic<int> handled{0};
  struct Gate {
    std::mutex* mutex;
    std::condition_variable* released;
    bool* open;
    std::atomic<int>* held;
    std::atomic<int>* handled;
    int Receive(CH_COMM_EVENT*, const char* data, int length) {
      if (std::string(data, length) == "hold") {
        ++*held;
        std::unique_lock<std::mutex> lock(*mutex);
        // The 10-second bound keeps a worker from waiting forever if the test fails before it
        // opens the gate.
        released->wait_for(lock, std::chrono::seconds(10), [&] { return *open; });
      }
      ++*handled;
      return 0;
    }
  } gate{&mutex, &released, &open, &held, &handled};
  handle_.m_fnReceive.bind(&gate, &Gate::Receive);

  links_.Link(0)->Receive("hold");
  links_.Link(1)->Receive("hold");
  ASSERT_TRUE(testsupport::WaitUntil([&] { return held == 2; }));
  links_.Link(2)->Receive("free");
  // Both pool workers are held, so the third block can only be handled by a one-shot worker.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return handled == 1; })) << "a one-shot worker handled it";
  // The one-shot worker ends after its single block, so the count goes back to 0 while the pool
  // workers are still held.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return module_.GetOneShotCount() == 0; }));
  {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
  }
  released.notify_all();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return handled == 3; }));
}

TEST_F(CClientModule, TheTimerThreadStopsWithinItsPass) {
  EXPECT_EQ(module_.StartTimerThread(), 0);
  module_.StopTimerThread();
  // A second stop on a stopped timer thread must return rather than block.
  module_.StopTimerThread();
}

TEST(CTemplateSession, MakesLinksOfItsClassAndPresetsTheMode) {
  // The template's second argument presets the session's link mode.
  CTLRefPtr<CTemplateSession<CQovanNetHandle, 0x10000000u>> session(new CTemplateSession<CQovanNetHandle, 0x10000000u>);
  EXPECT_EQ(session->GetLinkMode(), 0x10000000u);
  // CreateNewNotify returns a new link of the template's handle class; the test deletes it itself.
  CNetBaseHandle* link = session->CreateNewNotify();
  EXPECT_NE(dynamic_cast<CQovanNetHandle*>(link), nullptr);
  delete link;
}

}  // namespace
