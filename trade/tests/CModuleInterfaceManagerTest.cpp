/*
 * Tests the CModuleInterfaceManager engine on its own, using scripted modules that log what they
 * are sent and inject replies, and a ManualTickClock starting at 5000 ms so that expiry and grace
 * periods are checked to the millisecond. Modules are registered by name with a factory, loaded
 * per instance into handles, and released into a grace period before one of the engine's cycles
 * deletes them. A data request sent with both a registration and OPTION_CONTEXT gets a context id,
 * which routes later replies back to that registration until a final reply, or until 60000 ms pass
 * and statistics go out by event key. Bus options park requests until a flush, a send-now or a
 * clear. Each call to _MainThreadProc is one engine cycle, run by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "support/ManualTickClock.h"
#include "support/ScriptedTestModule.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"

namespace {

using testsupport::ScriptedModuleFactory;
using testsupport::ScriptedTestModule;
using Engine = ::CModuleInterfaceManager;

// One response as a registration saw it.
struct Seen {
  unsigned int registerId;
  unsigned int contextId;
  unsigned int eventKey;
  std::string requestKey;  // the "key" of the attached request, "-" without one
  std::string statNormal;
};

struct Recorder {
  // There is no lock, so these tests inject responses only from their own thread.
  std::vector<Seen> seen;
  // Handed back to the engine from each callback; no test here changes it.
  int answer = 0;
  int Receive(CQLBaseResponse& response) {
    const CQLBaseRequest* request = response.GetRequest();
    seen.push_back({response.m_dwRegisterID, response.m_dwContextID, response.m_dwEventKey,
                    request != nullptr ? request->GetValue("key").c_str() : "-",
                    response.GetValue("stat_normal").c_str()});
    return answer;
  }
  QLResponseCallback callback() { return QLResponseCallback(this, &Recorder::Receive); }
};

void DataRequest(CQLBaseRequest& request, const char* key, unsigned int options = CQLBaseRequest::OPTION_CONTEXT) {
  // By default the request asks for a context; key identifies it in the module's log and in
  // replies.
  request.SetRequestType(CQLBaseRequest::REQUEST_DATA | options, 0xFFFFFFFF);
  request.SetValue("key", key);
}

// An engine started on a temporary base folder whose cycles the test runs, with "trade" (multi-
// instance) registered and the tick clock in the test's hands.
class CModuleInterfaceManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
    engine_.SetManualCycles(true);
    ASSERT_EQ(engine_.InitModuleInterface(tree_.root().c_str()), 0);
    ASSERT_EQ(engine_.RegisterModuleInterface("trade", factory_.Factory(), 0), 0);
  }

  ScriptedTestModule* Load(const char* instance = "ruvoriri") {
    void* handle = nullptr;
    EXPECT_EQ(engine_.LoadModuleInterface("trade", instance, 0, handle), 0);
    // The handle is the module object itself, so it converts back to the scripted module.
    return static_cast<ScriptedTestModule*>(static_cast<CModuleInterfaceBase*>(handle));
  }

  struct Sent {
    unsigned int registration;
    int contextId;
  };
  // Registers the requester for replies (0x100000) and events for eventKey, then sends a data
  // request of the key under the requester's registration.
  Sent SendWatched(ScriptedTestModule* module, Recorder& requester, Recorder& events, unsigned int eventKey,
                   const char* key) {
    const unsigned int registration = engine_.RegisterResponse(module, requester.callback(), 0x100000);
    engine_.RegisterResponse(module, events.callback(), eventKey);
    CQLBaseRequest request;
    DataRequest(request, key);
    // Sending under the requester's registration is what lets the engine create a context,
    // returned as the second field.
    return {registration, engine_.SendRequestToEngine(module, request, registration)};
  }

  testsupport::TempTree tree_;
  // Starting at 5000 lets tests set readings both before and after the first stamp.
  testsupport::ManualTickClock clock_{5000};
  ScriptedModuleFactory factory_;
  Engine engine_;
};

TEST_F(CModuleInterfaceManager, LoadingTwiceFindsTheSameInstanceInAnyLetterCase) {
  void* first = nullptr;
  void* again = nullptr;
  void* otherCase = nullptr;
  EXPECT_EQ(engine_.LoadModuleInterface("trade", "ruvoriri", 0, first), 0);
  // Loading an existing instance again returns 1 instead of 0 and hands out the same handle.
  EXPECT_EQ(engine_.LoadModuleInterface("trade", "ruvoriri", 0, again), 1);
  // Module and instance names match regardless of letter case.
  EXPECT_EQ(engine_.LoadModuleInterface("TRADE", "RuvOriri", 0, otherCase), 1);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(again, first);
  EXPECT_EQ(otherCase, first);
  // Only one module was ever created.
  EXPECT_EQ(factory_.made, 1);
}

TEST_F(CModuleInterfaceManager, LoadRefusals) {
  struct Case {
    const char* name;
    const char* instance;
    int result;
  };
  // An empty or null instance gives -22; an unregistered, null or empty module name gives -21.
  for (const Case& c : {Case{"trade", "", -22}, Case{"trade", nullptr, -22}, Case{"quote", "x", -21},
                        Case{nullptr, "x", -21}, Case{"", "x", -21}}) {
    SCOPED_TRACE(::testing::Message() << (c.name ? c.name : "null") << "/" << (c.instance ? c.instance : "null"));
    void* handle = nullptr;
    EXPECT_EQ(engine_.LoadModuleInterface(c.name, c.instance, 0, handle), c.result);
    EXPECT_EQ(handle, nullptr);
  }
  factory_.failCreate = true;
  void* handle = nullptr;
  // A factory that fails to create gives -23, and no module is found as loaded.
  EXPECT_EQ(engine_.LoadModuleInterface("trade", "x", 0, handle), -23);
  EXPECT_EQ(engine_.FindModule("trade", nullptr, 0), nullptr);

  // A module whose start fails (here: an engine without a base folder) is not kept.
  factory_.failCreate = false;
  Engine notStarted;
  ASSERT_EQ(notStarted.RegisterModuleInterface("trade", factory_.Factory(), 0), 0);
  EXPECT_EQ(notStarted.LoadModuleInterface("trade", "x", 0, handle), -23);
  // The module the factory made is destroyed when its start fails; factory_.log counts across both
  // engines.
  EXPECT_EQ(factory_.log->destroyed, 1);
  EXPECT_EQ(notStarted.FindModule("trade", nullptr, 0), nullptr);
}

TEST_F(CModuleInterfaceManager, ALongNameCountsByItsFirst31Characters) {
  const std::string name(40, 'm');
  ScriptedModuleFactory longFactory;
  ASSERT_EQ(engine_.RegisterModuleInterface(name.c_str(), longFactory.Factory(), 0), 0);
  void* byShort = nullptr;
  void* byLong = nullptr;
  // Loading by the first 31 characters and then by all 40 gives the same module, since only those
  // 31 count.
  EXPECT_EQ(engine_.LoadModuleInterface(name.substr(0, 31).c_str(), "i", 0, byShort), 0);
  EXPECT_EQ(engine_.LoadModuleInterface(name.c_str(), "i", 0, byLong), 1);
  EXPECT_EQ(byLong, byShort);
  // A 32-character name whose first 31 characters equal the registered name's collides with it,
  // giving -13.
  EXPECT_EQ(engine_.RegisterModuleInterface((name.substr(0, 31) + "x").c_str(), longFactory.Factory(), 0), -13);
}

TEST_F(CModuleInterfaceManager, ASingleInstanceModuleIgnoresInstanceNames) {
  ScriptedModuleFactory single;
  // The last argument 1 registers the module as single-instance; SetUp's 0 registers "trade" as
  // multi-instance.
  ASSERT_EQ(engine_.RegisterModuleInterface("single", single.Factory(), 1), 0);
  void* first = nullptr;
  void* second = nullptr;
  EXPECT_EQ(engine_.LoadModuleInterface("single", "one", 0, first), 0);
  EXPECT_EQ(engine_.LoadModuleInterface("single", "two", 0, second), 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(single.made, 1);
  // The domain of a single-instance module is its name alone.
  EXPECT_STREQ(single.last->GetModuleDomain().c_str(), "single");
}

TEST_F(CModuleInterfaceManager, DomainsJoinAndSplitAtTheFirstDot) {
  // A domain is the name and the instance joined by a dot.
  EXPECT_STREQ(Load("ruvoriri-3")->GetModuleDomain().c_str(), "trade.ruvoriri-3");
  struct Case {
    const char* domain;
    const char* name;
    const char* instance;
  };
  // Only the first dot splits: "a.b.c" gives "a" and "b.c", no dot gives an empty instance, and a
  // leading dot gives an empty name.
  for (const Case& c : {Case{"a.b.c", "a", "b.c"}, Case{"trade", "trade", ""}, Case{".x", "", "x"}}) {
    pendrel::CString name;
    pendrel::CString instance;
    Engine::SpliteModuleDomain(c.domain, name, instance);
    EXPECT_STREQ(name.c_str(), c.name);
    EXPECT_STREQ(instance.c_str(), c.instance);
  }
  // An empty instance leaves no dot.
  EXPECT_STREQ(Engine::MergeModuleDomain("trade", "").c_str(), "trade");
}

TEST_F(CModuleInterfaceManager, RegistrationRefusals) {
  // A null or empty name gives -11, an empty factory -12, and a name already taken in any letter
  // case -13.
  EXPECT_EQ(engine_.RegisterModuleInterface(nullptr, factory_.Factory(), 0), -11);
  EXPECT_EQ(engine_.RegisterModuleInterface("", factory_.Factory(), 0), -11);
  EXPECT_EQ(engine_.RegisterModuleInterface("other", QLModuleFactory(), 0), -12);
  EXPECT_EQ(engine_.RegisterModuleInterface("TRADE", factory_.Factory(), 0), -13);
}

TEST_F(CModuleInterfaceManager, FindAndEnumerateSeeLoadedModulesOnly) {
  ScriptedTestModule* a = Load("a");
  ScriptedTestModule* b = Load("b");
  EXPECT_EQ(engine_.FindModule("trade.b", 0), b);
  // With an empty instance, the name alone finds a, the instance loaded first.
  EXPECT_EQ(engine_.FindModule("TRADE", "", 0), a);
  EXPECT_EQ(engine_.FindModule(nullptr, nullptr, 1), a);
  EXPECT_EQ(engine_.FindModule("trade.c", 0), nullptr);
  // A 200-character domain finds nothing.
  EXPECT_EQ(engine_.FindModule(std::string(200, 'x').c_str(), 0), nullptr);

  struct Walk {
    std::vector<std::string> seen;
    int Visit(const char* name, const char* instance, void*) {
      seen.push_back(std::string(name) + "." + instance);
      // Returning -1 from the visitor ends the walk, so only trade.a is seen although trade.b is
      // loaded.
      return -1;
    }
  } walk;
  engine_.ForeachModule("trade", Engine::ModuleVisitor(&walk, &Walk::Visit));
  EXPECT_EQ(walk.seen, std::vector<std::string>{"trade.a"});

  // A released module is no longer found, and the name then finds b.
  ASSERT_EQ(engine_.ReleaseModuleInterface(a), 0);
  EXPECT_EQ(engine_.FindModule("trade.a", 0), nullptr);
  EXPECT_EQ(engine_.FindModule("trade", nullptr, 0), b);
}

TEST_F(CModuleInterfaceManager, ModuleFunctionsRunOnTheCallersThread) {
  ScriptedTestModule* module = Load();
  for (const int answer : {1, 0, -1, 2}) {
    SCOPED_TRACE(answer);
    module->functionAnswer = answer;
    CQLBaseRequest request;
    request.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
    // Only an answer of 1 counts as success and gives 0; 0, -1 and 2 all give -1, while retcode
    // carries the module's answer unchanged.
    EXPECT_EQ(engine_.SendRequestToEngine(module, request, 5), answer == 1 ? 0 : -1);
    EXPECT_EQ(request.GetKeyValue("retcode"), static_cast<unsigned int>(answer));
  }
  // None of these calls created a context.
  EXPECT_EQ(engine_.GetContextCount(), 0);
}

TEST_F(CModuleInterfaceManager, DataRequestsKeepAContextOnlyWithARegistration) {
  ScriptedTestModule* module = Load();
  CQLBaseRequest request;
  DataRequest(request, "plain");
  // Registration 0: the request is sent, but no context is kept.
  EXPECT_EQ(engine_.SendRequestToEngine(module, request, 0), 0);
  EXPECT_EQ(engine_.GetContextCount(), 0);

  CQLBaseRequest noOption;
  DataRequest(noOption, "no-option", 0);
  // A registration without OPTION_CONTEXT keeps no context either.
  EXPECT_EQ(engine_.SendRequestToEngine(module, noOption, 9), 0);
  EXPECT_EQ(engine_.GetContextCount(), 0);

  CQLBaseRequest withContext;
  DataRequest(withContext, "context");
  // With both, the call returns a positive context id instead of 0.
  const int contextId = engine_.SendRequestToEngine(module, withContext, 9);
  EXPECT_GT(contextId, 0);
  EXPECT_EQ(engine_.GetContextCount(), 1);

  module->acceptSends = false;
  CQLBaseRequest refused;
  DataRequest(refused, "refused");
  // When the module refuses the send the engine answers -1, but the attempt still shows in the
  // log.
  EXPECT_EQ(engine_.SendRequestToEngine(module, refused, 0), -1);

  const auto sent = module->log().SentRequests();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[2].key, "context");
  // The module saw the same context id that the engine returned.
  EXPECT_EQ(sent[2].contextId, static_cast<unsigned int>(contextId));
}

TEST_F(CModuleInterfaceManager, RequestsTheEngineRefusesAreNotSent) {
  ScriptedTestModule* module = Load();
  struct Case {
    const char* name;
    unsigned int word;
  };
  // Classes 0, 3 and 0xFF in the top byte are refused, and so are a wait option without HTTP and a
  // bus clear; each is answered -1 and none reaches the module.
  for (const Case& c : {Case{"class 0", 0x00000000}, Case{"class 3", 0x03000000}, Case{"class ff", 0xFF000000},
                        Case{"wait without http", 0x02000004}, Case{"bus clear", 0x02000200}}) {
    SCOPED_TRACE(c.name);
    CQLBaseRequest request;
    request.SetRequestType(c.word, 0xFFFFFFFF);
    EXPECT_EQ(engine_.SendRequestToEngine(module, request, 0), -1);
  }
  EXPECT_TRUE(module->log().SentRequests().empty());
}

TEST_F(CModuleInterfaceManager, UnknownHandlesAreRefusedAndTouchNothing) {
  Load();
  int local = 0;
  // The address of a local variable is a handle the engine never handed out.
  void* unknown = &local;
  CQLBaseRequest request;
  DataRequest(request, "x");
  Recorder recorder;
  EXPECT_EQ(engine_.SendRequestToEngine(unknown, request, 3), -1);
  EXPECT_EQ(engine_.SendRequestToEngine(nullptr, request, 3), -1);
  EXPECT_EQ(engine_.ReleaseModuleInterface(unknown), -1);
  // RegisterResponse signals refusal with registration id 0 instead of -1.
  EXPECT_EQ(engine_.RegisterResponse(unknown, recorder.callback(), 0x40000), 0u);
  EXPECT_EQ(engine_.UnRegisterResponse(unknown, 2), -1);
  EXPECT_EQ(engine_.GetContextCount(), 0);
}

TEST_F(CModuleInterfaceManager, RepliesFindTheirRequesterThroughTheContext) {
  ScriptedTestModule* module = Load();
  Recorder requester;
  Recorder events;
  const auto [registration, contextId] = SendWatched(module, requester, events, 0x10000, "order");
  ASSERT_GT(contextId, 0);

  // A reply with a live context reaches the registration that sent the request, not the
  // registrations for its event key.
  module->Inject(0x10000, 0, contextId, 0x110001);
  ASSERT_EQ(requester.seen.size(), 1u);
  EXPECT_EQ(requester.seen[0].registerId, registration);
  EXPECT_EQ(requester.seen[0].contextId, static_cast<unsigned int>(contextId));
  EXPECT_EQ(requester.seen[0].requestKey, "order");
  EXPECT_TRUE(events.seen.empty());

  // The final reply (bit 0x10) ends the context; a later reply is delivered by event key.
  module->Inject(0x10000, 0x10, contextId, 0x110001);
  EXPECT_EQ(requester.seen.size(), 2u);
  EXPECT_EQ(engine_.GetContextCount(), 0);
  // With the context gone, the same reply falls back to delivery by event key: no registration, no
  // context, no request.
  module->Inject(0x10000, 0, contextId, 0x110001);
  ASSERT_EQ(events.seen.size(), 1u);
  EXPECT_EQ(events.seen[0].contextId, 0u);
  EXPECT_EQ(events.seen[0].registerId, 0u);
  EXPECT_EQ(events.seen[0].requestKey, "-");
}

TEST_F(CModuleInterfaceManager, ContextsExpireAfter60000MsWithOneStatisticsResponsePerSession) {
  ScriptedTestModule* module = Load();
  Recorder requester;
  Recorder events;
  const int contextId = SendWatched(module, requester, events, 0x40000, "query").contextId;

  // Replies come 40 ms and 50 ms after the send.
  clock_.Advance(40);
  module->Inject(0x100000, 0, contextId, 0x110001, 100, 7, "trade");
  clock_.Advance(10);
  module->Inject(0x100000, 0, contextId, 0x110011, 20, 1, "trade2");
  module->Inject(0x100000, 0, contextId, 0x110001, 30, 2, "trade3");

  // Exactly 60000 ms after the stamp at 5000, the context still lives.
  clock_.Set(5000 + 60000);
  engine_._MainThreadProc(100);
  EXPECT_EQ(engine_.GetContextCount(), 1);
  EXPECT_TRUE(events.seen.empty());

  // One millisecond later it expires.
  clock_.Set(5000 + 60001);
  ::testing::internal::CaptureStdout();
  engine_._MainThreadProc(200);
  const std::string trace = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(engine_.GetContextCount(), 0);
  // One statistics response for each distinct fourth Inject value, two here, each still carrying
  // the context and its request.
  ASSERT_EQ(events.seen.size(), 2u);
  for (const Seen& seen : events.seen) {
    EXPECT_EQ(seen.eventKey, 0x4001Bu);
    EXPECT_EQ(seen.contextId, static_cast<unsigned int>(contextId));
    EXPECT_EQ(seen.registerId, 0u);
    EXPECT_EQ(seen.requestKey, "query");
  }
  // Per value, 0x110001 sums 100 + 30 = 130 and 7 + 2 = 9, while 0x110011 has one reply, giving 20
  // and 1. The 50 is the same for both: the +50 ms at which each one's last reply came.
  EXPECT_EQ(events.seen[0].statNormal, std::to_string(0x110001) + ",50,130,9");
  EXPECT_EQ(events.seen[1].statNormal, std::to_string(0x110011) + ",50,20,1");
  // Each trace line ends with the name from that value's latest reply, so trade3 and not the
  // earlier trade.
  EXPECT_NE(trace.find(std::to_string(0x110001) + ",50,130,9 trade3\r\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(std::to_string(0x110011) + ",50,20,1 trade2\r\n"), std::string::npos) << trace;
}

TEST_F(CModuleInterfaceManager, AContextStampedAfterTheExpiryCheckReadTheClockLivesOn) {
  ScriptedTestModule* module = Load();
  Recorder requester;
  Recorder events;
  const int contextId = SendWatched(module, requester, events, 0x40000, "fresh").contextId;

  clock_.Set(4990);  // the check's reading, taken just before the request was stamped
  // A reading 10 ms before the stamp must not make the context count as old.
  engine_._MainThreadProc(0);
  EXPECT_EQ(engine_.GetContextCount(), 1);
  EXPECT_TRUE(events.seen.empty());

  clock_.Set(5000);
  // The context still routes replies afterwards.
  module->Inject(0x100000, 0, contextId, 0x110001);
  ASSERT_EQ(requester.seen.size(), 1u);
  EXPECT_EQ(requester.seen[0].contextId, static_cast<unsigned int>(contextId));
  EXPECT_EQ(requester.seen[0].requestKey, "fresh");
}

TEST_F(CModuleInterfaceManager, AContextWithoutRepliesExpiresWithOneBareStatisticsResponse) {
  ScriptedTestModule* module = Load();
  Recorder events;
  engine_.RegisterResponse(module, events.callback(), 0x40000);
  module->acceptSends = false;  // a refused request's context lives its minute all the same
  CQLBaseRequest request;
  DataRequest(request, "refused");
  // Registration 4 with a context: the engine keeps the context even though the send failed.
  EXPECT_EQ(engine_.SendRequestToEngine(module, request, 4), -1);
  EXPECT_EQ(engine_.GetContextCount(), 1);
  clock_.Advance(60001);
  engine_._MainThreadProc(0);
  ASSERT_EQ(events.seen.size(), 1u);
  EXPECT_EQ(events.seen[0].eventKey, 0x4001Bu);
  // No replies came, so the statistics field is empty.
  EXPECT_EQ(events.seen[0].statNormal, "");
}

TEST_F(CModuleInterfaceManager, BusRequestsWaitForTheFlushOrASendNow) {
  ScriptedTestModule* module = Load();
  // OPTION_BUS_ADD parks the request; the low selector bits, 0x10 here, choose the bus.
  const unsigned int parked = CQLBaseRequest::OPTION_CONTEXT | CQLBaseRequest::OPTION_BUS_ADD;
  CQLBaseRequest first;
  DataRequest(first, "first", parked | 0x10);
  CQLBaseRequest second;
  DataRequest(second, "second", parked | 0x10 | CQLBaseRequest::OPTION_BUS_SEND_NOW);
  const int contextId = engine_.SendRequestToEngine(module, first, 2);
  EXPECT_GT(contextId, 0);
  // Parked: nothing has been sent yet, although the context id already came back.
  EXPECT_TRUE(module->log().SentRequests().empty());
  // OPTION_BUS_SEND_NOW flushes the bus, so the parked request goes out before this one, while the
  // call itself answers -1.
  EXPECT_EQ(engine_.SendRequestToEngine(module, second, 2), -1);
  const auto sent = module->log().SentRequests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].key, "first");
  EXPECT_EQ(sent[0].contextId, static_cast<unsigned int>(contextId));
  EXPECT_EQ(sent[1].key, "second");
  // Without a context a request cannot wait on a bus: it is sent at once.
  CQLBaseRequest unbound;
  DataRequest(unbound, "unbound", parked | 0x10);
  // Registration 0 means no context, so the bus is skipped.
  EXPECT_EQ(engine_.SendRequestToEngine(module, unbound, 0), 0);
  EXPECT_EQ(module->log().SentRequests().size(), 3u);
}

TEST_F(CModuleInterfaceManager, ABusClearEmptiesOnlyTheBusOfItsSelector) {
  ScriptedTestModule* module = Load();
  const unsigned int parked = CQLBaseRequest::OPTION_CONTEXT | CQLBaseRequest::OPTION_BUS_ADD;
  CQLBaseRequest onBus2;
  DataRequest(onBus2, "bus 0x20", parked | 0x20);
  CQLBaseRequest onBus1;
  DataRequest(onBus1, "bus 0x10", parked | 0x10);
  CQLBaseRequest clear;
  DataRequest(clear, "clear", CQLBaseRequest::OPTION_BUS_CLEAR | 0x20);
  engine_.SendRequestToEngine(module, onBus2, 2);
  engine_.SendRequestToEngine(module, onBus1, 2);
  // The clear empties bus 0x20 and is itself answered -1, never sent.
  EXPECT_EQ(engine_.SendRequestToEngine(module, clear, 2), -1);
  clock_.Advance(11);
  // After 11 ms this cycle flushes what remains, which is only the 0x10 request.
  engine_._MainThreadProc(1);
  const auto sent = module->log().SentRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].key, "bus 0x10");
}

TEST_F(CModuleInterfaceManager, ARefusedBusRequestGetsNoReplyAndExpiresWithItsStatistics) {
  ScriptedTestModule* module = Load();
  Recorder events;
  engine_.RegisterResponse(module, events.callback(), 0x40000);
  module->acceptSends = false;
  CQLBaseRequest request;
  DataRequest(request, "refused", CQLBaseRequest::OPTION_CONTEXT | CQLBaseRequest::OPTION_BUS_ADD);
  const int contextId = engine_.SendRequestToEngine(module, request, 4);
  clock_.Advance(11);
  // The flush tries the send, which the module refuses; no reply comes for it.
  engine_._MainThreadProc(1);
  EXPECT_EQ(module->log().SentRequests().size(), 1u);
  EXPECT_TRUE(events.seen.empty());
  clock_.Advance(60000);
  // 60011 ms have now passed since the stamp, beyond 60000, so the statistics response arrives.
  engine_._MainThreadProc(100);
  ASSERT_EQ(events.seen.size(), 1u);
  EXPECT_EQ(events.seen[0].eventKey, 0x4001Bu);
  EXPECT_EQ(events.seen[0].contextId, static_cast<unsigned int>(contextId));
}

TEST_F(CModuleInterfaceManager, RepliesToBusRequestsArriveThroughTheBus) {
  ScriptedTestModule* module = Load();
  Recorder requester;
  // The reply reaches this recorder by registration, through the context.
  const unsigned int registration = engine_.RegisterResponse(module, requester.callback(), 0);
  CQLBaseRequest request;
  DataRequest(request, "bus", CQLBaseRequest::OPTION_CONTEXT | CQLBaseRequest::OPTION_BUS_ADD | 0x40);
  const int contextId = engine_.SendRequestToEngine(module, request, registration);
  // SendRequestBus flushes bus 0x40 at once, without waiting for a cycle.
  EXPECT_EQ(engine_.SendRequestBus(0x40), 0);
  module->Inject(0x10000, 0, contextId, 0x110001);
  ASSERT_EQ(requester.seen.size(), 1u);
  EXPECT_EQ(requester.seen[0].contextId, static_cast<unsigned int>(contextId));
  EXPECT_EQ(requester.seen[0].requestKey, "bus");
  // Clearing after the flush also drops the context, so the next reply finds no requester.
  EXPECT_EQ(engine_.ClearRequestBus(0x40), 0);
  module->Inject(0x10000, 0, contextId, 0x110001);
  EXPECT_EQ(requester.seen.size(), 1u) << "a cleared bus forgets its sent requests";
}

TEST_F(CModuleInterfaceManager, AParkedRequestOfADeletedModuleGoesWithTheModule) {
  ScriptedTestModule* module = Load();
  ASSERT_EQ(engine_.ReleaseModuleInterface(module), 0);
  // Past the 300000 ms grace period, but deletion waits for a cycle.
  clock_.Advance(300001);
  CQLBaseRequest request;
  DataRequest(request, "parked", CQLBaseRequest::OPTION_CONTEXT | CQLBaseRequest::OPTION_BUS_ADD);
  // The released module, not yet deleted, still takes a parked request.
  EXPECT_GT(engine_.SendRequestToEngine(module, request, 2), 0);
  engine_._MainThreadProc(100);  // too soon to send the bus, time to delete the module
  EXPECT_EQ(factory_.log->destroyed, 1);
  clock_.Advance(11);
  engine_._MainThreadProc(101);
  // The parked request went away with its module instead of being sent.
  EXPECT_TRUE(factory_.log->SentRequests().empty());
}

TEST_F(CModuleInterfaceManager, TimersRunEveryCycleForLoadedModulesOnly) {
  ScriptedTestModule* kept = Load("kept");
  ScriptedTestModule* released = Load("released");
  ASSERT_EQ(engine_.ReleaseModuleInterface(released), 0);
  (void)kept;
  for (int tick = 0; tick < 3; ++tick) engine_._MainThreadProc(tick);
  // Three cycles and three timer calls: the released module's timer never ran.
  EXPECT_EQ(factory_.log->timerCalls, 3);
  // Each call gets the tick passed to _MainThreadProc.
  EXPECT_EQ(factory_.log->lastTick, 2);
}

TEST_F(CModuleInterfaceManager, AReleasedModuleIsDeletedOnlyAfterItsGracePeriod) {
  ScriptedTestModule* module = Load();
  Recorder requester;
  const unsigned int registration = engine_.RegisterResponse(module, requester.callback(), 0x100000);
  ASSERT_EQ(engine_.ReleaseModuleInterface(module), 0);
  // A second release of the same handle is refused.
  EXPECT_EQ(engine_.ReleaseModuleInterface(module), -1);

  // A released module still takes requests until it is deleted.
  clock_.Advance(299000);
  CQLBaseRequest request;
  DataRequest(request, "late");
  // 299000 ms after release the module still accepts requests, and a context is created.
  EXPECT_GT(engine_.SendRequestToEngine(module, request, registration), 0);
  EXPECT_EQ(engine_.GetContextCount(), 1);

  clock_.Advance(1000);  // exactly 300000 ms
  // At exactly 300000 ms the grace period has not yet passed.
  engine_._MainThreadProc(100);
  EXPECT_EQ(factory_.log->closes, 0);
  EXPECT_EQ(factory_.log->destroyed, 0);

  clock_.Advance(1);
  // At 300001 ms it has, but tick 101 is not a multiple of 100.
  engine_._MainThreadProc(101);
  EXPECT_EQ(factory_.log->destroyed, 0) << "only every 100th cycle deletes";
  engine_._MainThreadProc(200);
  // Tick 200 deletes the module: closed once and destroyed once.
  EXPECT_EQ(factory_.log->closes, 1);
  EXPECT_EQ(factory_.log->destroyed, 1);
  // Its context went with it, so no reply or statistics can reach the deleted module.
  EXPECT_EQ(engine_.GetContextCount(), 0);
  // Once deleted, the handle is unknown.
  EXPECT_EQ(engine_.SendRequestToEngine(module, request, registration), -1);
}

TEST_F(CModuleInterfaceManager, StartingAgainIsRefused) {
  // A second start is refused with -3, and still is after closing.
  EXPECT_EQ(engine_.InitModuleInterface(tree_.root().c_str()), -3);
  EXPECT_EQ(engine_.CloseModuleInterface(), 0);
  EXPECT_EQ(engine_.InitModuleInterface(tree_.root().c_str()), -3);
  // A closed engine refuses to cycle.
  EXPECT_EQ(engine_._MainThreadProc(0), -1);
  Engine fresh;
  fresh.SetManualCycles(true);
  // An empty or null base folder gives -4.
  EXPECT_EQ(fresh.InitModuleInterface(""), -4);
  EXPECT_EQ(fresh.InitModuleInterface(nullptr), -4);
}

TEST_F(CModuleInterfaceManager, ClosingClosesAndDeletesEveryModule) {
  Load("a");
  ScriptedTestModule* released = Load("b");
  engine_.ReleaseModuleInterface(released);
  EXPECT_EQ(engine_.CloseModuleInterface(), 0);
  // Both the loaded and the released module are closed and destroyed.
  EXPECT_EQ(factory_.log->closes, 2);
  EXPECT_EQ(factory_.log->destroyed, 2);
}

TEST_F(CModuleInterfaceManager, LoadsAndReleasesOnFourThreadsWhileTheEngineCycles) {
  std::atomic<bool> cycling{true};
  std::thread engineThread([&] {
    // Each cycle adds 4000 ms, so 76 cycles pass the 300000 ms grace period and released modules
    // get deleted while the workers still run.
    for (int tick = 0; cycling; ++tick) {
      clock_.Advance(4000);
      engine_._MainThreadProc(tick);
    }
  });
  // Starts four workers together so that their loads and releases overlap.
  testsupport::ThreadStartBarrier threads(4);
  threads.Run([&](int index) {
    for (int round = 0; round < 200; ++round) {
      // Five names per thread, reused every five rounds, so later rounds load names that were
      // released earlier; a refused load skips the round.
      const std::string instance = "t" + std::to_string(index) + "-" + std::to_string(round % 5);
      void* handle = nullptr;
      if (engine_.LoadModuleInterface("trade", instance.c_str(), 0, handle) < 0) continue;
      CQLBaseRequest request;
      DataRequest(request, "x");
      engine_.SendRequestToEngine(handle, request, 2);
      engine_.ReleaseModuleInterface(handle);
    }
  });
  EXPECT_TRUE(threads.JoinFor());
  cycling = false;
  engineThread.join();
  engine_.CloseModuleInterface();
  // After closing, every module ever made has been destroyed exactly once.
  EXPECT_EQ(factory_.log->destroyed.load(), factory_.made.load());
}

}  // namespace
