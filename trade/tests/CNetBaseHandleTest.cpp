#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientinterface/CClientSession.h"
#include "clientinterface/CQovanNetHandle.h"
#include "support/FastConnectDelay.h"
#include "support/HeldHandshakeFilter.h"
#include "support/LoopbackListener.h"
#include "support/NetNotifyRecorder.h"
#include "support/NetTestSetup.h"
#include "support/ScriptedNetHandle.h"
#include "support/ThreadStartBarrier.h"
#include "util/CTLRefPtr.h"
#include "util/CTLSmartBuffer.h"
#include "util/xml/CTLClientNotify.h"

namespace {

using pendrel::CTLRefPtr;
using testsupport::ScriptedNetHandles;
using testsupport::ScriptedSession;
using testsupport::WaitUntil;

// What a session reported, kept by the test so it outlives the session; the first-packet step may
// hold its caller until released.
class SessionRecord {
 public:
  void Bind(CClientSession& session) {
    session.m_fnEventNotify.bind(this, &SessionRecord::OnEvent);
    session.m_fnConnect.bind(this, &SessionRecord::OnFirstPacket);
  }
  std::vector<unsigned int> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  void HoldFirstPacket() { holdFirstPacket_ = true; }
  bool WaitUntilHeld() { return WaitFor(held_); }
  void Release() { Set(released_); }
  void SessionGoing() { Set(going_); }
  bool WaitUntilSessionGoing() { return WaitFor(going_); }

 private:
  int OnEvent(CClientSession*, unsigned int event, unsigned int, CAddressInfo*, void*) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
    return 0;
  }
  int OnFirstPacket(CClientSession*, int, pendrel::CTLSmartBuffer&) {
    if (holdFirstPacket_) {
      Set(held_);
      WaitFor(released_);
    }
    return 0;
  }
  void Set(bool& flag) {
    std::lock_guard<std::mutex> lock(mutex_);
    flag = true;
    changed_.notify_all();
  }
  bool WaitFor(const bool& flag) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return flag; });
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<unsigned int> events_;
  bool holdFirstPacket_ = false;
  bool held_ = false;
  bool released_ = false;
  bool going_ = false;
};

// A real net handle that tells the test when it goes.
class TracedNetHandle : public ::CQovanNetHandle {
 public:
  explicit TracedNetHandle(std::shared_ptr<std::atomic<bool>> deleted) : deleted_(std::move(deleted)) {}
  ~TracedNetHandle() override { *deleted_ = true; }

 private:
  std::shared_ptr<std::atomic<bool>> deleted_;
};

// A session over traced net handles, reporting to a record.
class TracedSession : public ::CClientSession {
 public:
  explicit TracedSession(SessionRecord& record) { record.Bind(*this); }
  CNetBaseHandle* CreateNewNotify() override { return new TracedNetHandle(handleDeleted); }
  std::shared_ptr<std::atomic<bool>> handleDeleted = std::make_shared<std::atomic<bool>>(false);
};

// A scripted session that tells the record when it starts to go.
class GoingSession : public ScriptedSession {
 public:
  GoingSession(ScriptedNetHandles& links, SessionRecord& record) : ScriptedSession(links), record_(record) {
    record.Bind(*this);
  }
  ~GoingSession() override { record_.SessionGoing(); }

 private:
  SessionRecord& record_;
};

// Starts a session reporting to the record, delivers its first link's connect notice on a thread
// of its own and, while the notice is held in the first-packet step, lets the session go on
// another; the notice goes on once the session has started to go. False when either hangs.
bool ConnectNoticeWhileTheSessionGoes(ScriptedNetHandles& links, SessionRecord& record, unsigned int mode,
                                      const char* addresses) {
  record.HoldFirstPacket();
  CTLRefPtr<ScriptedSession> session(new GoingSession(links, record));
  if (session->StartConnect(mode, 0, addresses, "") < 1) return false;
  testsupport::ScriptedNetHandle* link = links.Link(0);
  struct Progress {
    std::atomic<bool> noticeDone{false};
    std::atomic<bool> sessionGone{false};
  };
  const auto progress = std::make_shared<Progress>();
  std::thread notice([progress, link] {
    link->Event(0x1000000);
    progress->noticeDone = true;
  });
  if (!record.WaitUntilHeld()) {
    notice.detach();
    return false;
  }
  auto* last = new CTLRefPtr<ScriptedSession>(session);
  session = nullptr;
  std::thread going([progress, last] {
    delete last;
    progress->sessionGone = true;
  });
  const bool goingStarted = record.WaitUntilSessionGoing();
  record.Release();
  if (!goingStarted || !WaitUntil([&] { return progress->noticeDone && progress->sessionGone; })) {
    notice.detach();
    going.detach();
    return false;
  }
  notice.join();
  going.join();
  return true;
}

// Links of sessions gone while busy are freed when another session goes.
void LetAnotherSessionGo() {
  ScriptedNetHandles links;
  CTLRefPtr<ScriptedSession> another(new ScriptedSession(links));
  another = nullptr;
}

TEST(CNetBaseHandle, ASessionGoneWhileItsConnectNoticeIsOnTheWayNeverSeesIt) {
  testsupport::NetTestSetup net("ThreadCount=1\n");
  ASSERT_EQ(net.result(), 0);
  unsigned short port = 0;
  const int listener = ListenOnLoopback(&port);  // never accepts: connects complete in its backlog
  ASSERT_GE(listener, 0);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  testsupport::HeldHandshakeFilter filter;
  SessionRecord record;
  CTLRefPtr<TracedSession> session(new TracedSession(record));
  const std::shared_ptr<std::atomic<bool>> handleDeleted = session->handleDeleted;
  session->SetPackFilter(&filter, 0);
  ASSERT_EQ(session->StartConnect(0, 0, address.c_str(), ""), 1);
  ASSERT_TRUE(filter.WaitUntilHeld()) << "the only worker holds the connect notice";

  session = nullptr;
  EXPECT_FALSE(*handleDeleted) << "its callback is still running";
  filter.Release();

  {
    // The worker gets through the notice: the next connect on it is reported.
    testsupport::NetNotifyRecorder probeRecorder;
    pendrel::CTLClientNotify probe;
    testsupport::DetachOnExit detachProbe(probe);
    probeRecorder.Bind(probe);
    ASSERT_EQ(probe.Connect("127.0.0.1", port, nullptr), 0);
    EXPECT_TRUE(probeRecorder.WaitFor(testsupport::NetEvent::Connect));
  }
  EXPECT_TRUE(record.Events().empty());
  LetAnotherSessionGo();
  EXPECT_TRUE(*handleDeleted);
  close(listener);
}

TEST(CNetBaseHandle, ALinkBusyWhenItsSessionGoesDropsLateNoticesUntilItIsFreed) {
  ScriptedNetHandles links;
  SessionRecord record;
  CTLRefPtr<ScriptedSession> session(new GoingSession(links, record));
  ASSERT_EQ(session->StartConnect(0, 0, "h1:1001", ""), 1);
  testsupport::ScriptedNetHandle* link = links.Link(0);
  links.Log(0).busy = true;

  session = nullptr;
  ASSERT_FALSE(links.Log(0).deleted) << "a callback of it may still run";
  EXPECT_EQ(link->Event(0x1000000), 0);
  EXPECT_EQ(link->Receive("late"), 0);
  EXPECT_TRUE(record.Events().empty());

  LetAnotherSessionGo();
  EXPECT_FALSE(links.Log(0).deleted);
  links.Log(0).busy = false;
  LetAnotherSessionGo();
  EXPECT_TRUE(links.Log(0).deleted);
}

TEST(CNetBaseHandle, ASessionGoingWaitsForANoticeInsideIt) {
  ScriptedNetHandles links;
  SessionRecord record;
  ASSERT_TRUE(ConnectNoticeWhileTheSessionGoes(links, record, 0, "h1:1001"))
      << "the notice or the session's going hangs";
  // The notice finished inside the whole session, and its link went with the session.
  EXPECT_EQ(record.Events(), std::vector<unsigned int>{CClientSession::EVENT_CONNECTED});
  EXPECT_TRUE(links.Log(0).deleted);
}

TEST(CNetBaseHandle, AFirstFastAnswerInsideASessionThatGoesStartsNoDecisionThread) {
  // A thread started then would decide at once, in the session that goes, and free it again.
  const testsupport::FastConnectDelay immediate(0);
  ScriptedNetHandles links;
  SessionRecord record;
  // Fast mode: without a first packet the connect notice is the link's answer, the first one.
  ASSERT_TRUE(ConnectNoticeWhileTheSessionGoes(links, record, 1, "a:1|b:2"))
      << "the notice or the session's going hangs";
  EXPECT_TRUE(record.Events().empty()) << "nothing was decided";
  EXPECT_EQ(links.Count(), 2) << "no winner was connected";
  EXPECT_TRUE(links.Log(0).deleted);
  EXPECT_TRUE(links.Log(1).deleted);
}

}  // namespace
