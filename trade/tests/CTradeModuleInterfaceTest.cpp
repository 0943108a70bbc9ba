/*
 * Drives the trade module interface through a module interface manager whose cycles the test runs
 * by hand, with a scripted handle standing in for the client module's links. The fixture writes
 * the error strings file, initializes the engine at a temporary tree, registers a factory that
 * records the module it builds, loads it as "trade"/"ruvoriri", then makes the handle record sends
 * and adds one session. The tests check several behaviours: how SendModuleRequest reports packing
 * and send outcomes in the request's retcode, retstring and link_serial; how session 0 resolves;
 * how PacketModuleResponse keys replies; how replies reach callbacks; how the module name is
 * registered; and how forget_requests runs through CallModuleFunction.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/module_interface.h"
#include "support/ForkRunner.h"
#include "support/ScriptedTradeHandle.h"
#include "support/TempTree.h"
#include "trade_client/CTradeContextIds.h"
#include "trade_client/CTradeModule.h"
#include "trade_client/CTradeModuleInterface.h"
#include "trade_client/CTradeRequest.h"
#include "trade_client/CTradeResponse.h"
#include "trade_client/trade_interface.h"

using testsupport::ScriptedTradeHandle;
using testsupport::ScriptedTradeSession;

namespace {

// Error texts keyed by the retcodes the module writes back into requests; SetUp and the
// registration test both write them to bin/trade/resource/string/string.ini under the temporary
// root.
constexpr const char* kStrings =
    "[error_string]\n65545=not sent\n65546=not queued\n65547=queued until the login completes\n";

// A trade module whose handle makes scripted sessions; the test may name its current session.
class ScriptedTradeModule : public CTradeModuleInterface {
 public:
  // Builds a CTradeModule and a scripted handle in place of real client links; returning 0 lets
  // the load in SetUp succeed as it asserts.
  int _CreateClientModule(unsigned int, unsigned int&, unsigned int&) override {
    m_pClientModule = new CTradeModule;
    m_pClientHandle = new ScriptedTradeHandle;
    return 0;
  }
  // The cast holds only because _CreateClientModule stored a ScriptedTradeHandle in
  // m_pClientHandle, so this must not be called before the module is created.
  ScriptedTradeHandle& Handle() { return *static_cast<ScriptedTradeHandle*>(m_pClientHandle); }
  // Sets the session that requests with session id 0 go to; setting 0 leaves none, and such
  // requests then fail with retcode 65545.
  void SetCurrent(unsigned int id) { m_dwCurrentCommID = id; }
};

// Makes the reply's reference count readable, so a test can see a response take one reference and
// give it back on delete.
class CountedReply : public CTradeReplyData {
 public:
  using CTradeReplyData::RefCount;
};

// One delivered response, copied out so the checks can run after the callback has returned.
struct Delivery {
  unsigned int eventKey;
  unsigned int contextId;
  unsigned int sessionId;
  bool hasRequest;
  unsigned short replyType;
};

class Deliveries {
 public:
  std::vector<Delivery> seen;
  // The reference dynamic_cast throws std::bad_cast if a delivery is not a CTradeResponse, and the
  // reply packet is dereferenced unchecked, so every delivery here must carry one.
  int Receive(CQLBaseResponse& response) {
    auto& trade = dynamic_cast<CTradeResponse&>(response);
    seen.push_back({response.m_dwEventKey, response.m_dwContextID, trade.m_dwSessionID,
                    response.GetRequest() != nullptr, trade.GetTradeReplyPacket()->GetReplyType()});
    return 0;
  }
  // The callback refers to this object, so it has to stay alive while the engine can still deliver
  // to it.
  QLResponseCallback Callback() { return QLResponseCallback(this, &Deliveries::Receive); }
};

// One scripted trade module loaded as "trade"/"ruvoriri" in an engine whose cycles the test runs.
class CTradeModuleInterfaceTest : public ::testing::Test {
 protected:
  // The strings file is written before the engine is initialized at the temporary root, and the
  // factory is registered before loading, so the load runs Make and sets module_, which the last
  // two steps use.
  void SetUp() override {
    ASSERT_TRUE(tree_.MakeFile("bin/trade/resource/string/string.ini", kStrings));
    engine_.SetManualCycles(true);
    ASSERT_EQ(engine_.InitModuleInterface(tree_.root().c_str()), 0);
    ASSERT_EQ(engine_.RegisterModuleInterface("trade", QLModuleFactory(this, &CTradeModuleInterfaceTest::Make), 0), 0);
    ASSERT_EQ(engine_.LoadModuleInterface("trade", "ruvoriri", 0, handle_), 0);
    ASSERT_NE(module_, nullptr);
    module_->Handle().RecordSends();  // in place of the client module's links
    // The single session the fixture tests send on; Session() looks it up by this id.
    session_ = module_->Handle().AddSession();
  }

  // Factory handed to the engine; it keeps the new module in module_ so tests can reach the
  // scripted handle.
  CModuleInterfaceBase* Make() { return module_ = new ScriptedTradeModule; }
  // Dereferences without a check, so the session added in SetUp must still exist.
  ScriptedTradeSession& Session() { return *module_->Handle().Session(session_); }

  testsupport::TempTree tree_;
  ::CModuleInterfaceManager engine_;
  void* handle_ = nullptr;
  ScriptedTradeModule* module_ = nullptr;
  unsigned int session_ = 0;
};

}  // namespace

// Each case scripts the session's packing result and the link's send answer. A packing result of 0
// or -1002 counts as sent (1) with link_serial 7 from the session, and -1002 also leaves retcode
// 65547. A result of -1001 gives 65546, while -1 and -9 give 65545. A packing result of 0 with a
// send answer of 0 also fails with 65545 and no link_serial.
TEST_F(CTradeModuleInterfaceTest, SendModuleRequestReportsWhatBecameOfTheRequest) {
  struct Case {
    int packed;                      // the session's packing result
    std::optional<int> sendAnswer;   // the link's answer
    int result;
    const char* retcode;
    const char* retstring;
    const char* link;  // the link it goes out on, as the request names it
  };
  const std::vector<Case> cases = {
      {0, {}, 1, "", "", "7"},
      {-1002, {}, 1, "65547", "queued until the login completes", "7"},
      {-1001, {}, -1, "65546", "not queued", ""},
      {-1, {}, -1, "65545", "not sent", ""},
      {-9, {}, -1, "65545", "not sent", ""},
      {0, 0, -1, "65545", "not sent", ""},
  };
  for (const Case& c : cases) {
    Session().packetAnswer = c.packed;
    Session().linkSerialAnswer = 7;
    module_->Handle().sendAnswer = c.sendAnswer;
    CTradeRequest request;
    request.SetSessionId(session_);
    request.SetTradeOptions(0x13);
    EXPECT_EQ(module_->SendModuleRequest(request, 41), c.result) << c.packed;
    EXPECT_EQ(std::string(request.GetValue("retcode").c_str()), c.retcode) << c.packed;
    EXPECT_EQ(std::string(request.GetValue("retstring").c_str()), c.retstring) << c.packed;
    EXPECT_EQ(std::string(request.GetValue("link_serial").c_str()), c.link) << c.packed;
    // Whatever the outcome, the session sees the context id passed to SendModuleRequest, the
    // request's session and options, and sequence 0.
    EXPECT_EQ(Session().lastParam.m_dwContextID, 41u);
    EXPECT_EQ(Session().lastParam.m_dwSessionID, session_);
    EXPECT_EQ(Session().lastParam.m_dwOptions, 0x13u);
    EXPECT_EQ(Session().lastParam.m_dwSequence, 0u);
  }
}

// A request without a session id goes to the module's current session. With the current session
// cleared, or with an id that names no session, the call returns -1 and sets retcode 65545.
TEST_F(CTradeModuleInterfaceTest, SessionZeroMeansTheModulesCurrentSession) {
  const unsigned int other = module_->Handle().AddSession();
  module_->SetCurrent(other);
  CTradeRequest request;
  EXPECT_EQ(module_->SendModuleRequest(request, 0), 1);
  ASSERT_EQ(module_->Handle().sent.size(), 1u);
  EXPECT_EQ(module_->Handle().sent[0].sessionId, other);

  module_->SetCurrent(0);
  CTradeRequest nowhere;
  EXPECT_EQ(module_->SendModuleRequest(nowhere, 0), -1);
  EXPECT_EQ(nowhere.GetKeyValue("retcode"), 65545u);

  CTradeRequest unknown;
  unknown.SetSessionId(other + 100);
  EXPECT_EQ(module_->SendModuleRequest(unknown, 0), -1);
  EXPECT_EQ(unknown.GetKeyValue("retcode"), 65545u);
}

// Needs no fixture. A context of 0 gives event key 0x100010 for reply types 16, 0x1000 and 0x605,
// and 0x100000 for 0x604, 0 and 17. A nonzero context gives key 0 whatever the type. The event's
// 0x120003 becomes the session id and 0x120000 the comm id.
TEST(CTradeModuleInterface, PacketModuleResponseKeysRepliesThatAnswerNoRequest) {
  struct Case {
    unsigned int contextId;
    unsigned short replyType;
    unsigned int eventKey;
  };
  const std::vector<Case> cases = {
      {0, 16, 0x100010}, {0, 0x1000, 0x100010}, {0, 0x605, 0x100010}, {0, 0x604, 0x100000},
      {0, 0, 0x100000},  {0, 17, 0x100000},     {9, 0x605, 0},        {9, 5, 0},
  };
  CTradeModuleInterface module;
  for (const Case& c : cases) {
    pendrel::CTLRefPtr<CountedReply> reply(new CountedReply);
    reply->SetContextData(c.contextId, 1, 2);
    reply->SetReplyType(c.replyType);
    CH_COMM_EVENT event(0, 0x120003, c.contextId);
    const long before = reply->RefCount();
    // The reply object itself travels through the char pointer with length 30; the static_cast
    // makes it a CTradeReplyData pointer before it is reinterpreted.
    CQLBaseResponse* response = module.PacketModuleResponse(&event, reinterpret_cast<const char*>(
                                                                        static_cast<CTradeReplyData*>(reply)), 30);
    auto* trade = dynamic_cast<CTradeResponse*>(response);
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->m_dwEventKey, c.eventKey) << std::hex << c.replyType << " context " << c.contextId;
    EXPECT_EQ(trade->m_dwContextID, c.contextId);
    EXPECT_EQ(trade->m_dwSessionID, 0x120003u);
    EXPECT_EQ(trade->m_dwCommID, 0x120000u);
    EXPECT_EQ(trade->GetTradeReplyPacket(), reply);
    // The response holds exactly one extra reference to the reply and releases it when deleted.
    EXPECT_EQ(reply->RefCount(), before + 1);
    delete response;
    EXPECT_EQ(reply->RefCount(), before) << "the response lets its reply go";
  }
}

// A reply whose context id matches a request sent with OPTION_CONTEXT reaches the callback
// registered with that request, and carries the request. A reply with context 0 and reply type 16
// reaches only the EVENT_TRADE registration, keyed EVENT_LOGIN and with no request.
TEST_F(CTradeModuleInterfaceTest, RepliesReachTheRequesterOrTheTradeRegistrations) {
  Deliveries byContext;
  Deliveries byKey;
  const unsigned int registration = engine_.RegisterResponse(handle_, byContext.Callback(), 0x7000);
  ASSERT_NE(registration, 0u);
  ASSERT_NE(engine_.RegisterResponse(handle_, byKey.Callback(), CTradeModuleInterface::EVENT_TRADE), 0u);

  CTradeRequest request;
  request.SetSessionId(session_);
  request.SetRequestType(CQLBaseRequest::REQUEST_DATA, CQLBaseRequest::REQUEST_CLASS_MASK);
  request.SetRequestOptions(CQLBaseRequest::OPTION_CONTEXT, CQLBaseRequest::OPTION_CONTEXT);
  // The positive return is the context id given to the request, and the session receives that same
  // id.
  const int contextId = engine_.SendRequestToEngine(handle_, request, registration);
  ASSERT_GT(contextId, 0);
  EXPECT_EQ(Session().lastParam.m_dwContextID, static_cast<unsigned int>(contextId));

  // Scripting the reply with that context id makes the next received data answer the request.
  Session().replyContextId = static_cast<unsigned int>(contextId);
  module_->Handle().HandleReceiveData(session_, "answer", 6, 0);
  ASSERT_EQ(byContext.seen.size(), 1u);
  EXPECT_EQ(byContext.seen[0].contextId, static_cast<unsigned int>(contextId));
  EXPECT_EQ(byContext.seen[0].sessionId, session_);
  EXPECT_TRUE(byContext.seen[0].hasRequest);

  // A login-phase reply of no request reaches the trade registration through its key's family.
  Session().replyContextId = 0;
  Session().replyType = 16;
  module_->Handle().HandleReceiveData(session_, "login!", 6, 0);
  ASSERT_EQ(byKey.seen.size(), 1u);
  EXPECT_EQ(byKey.seen[0].eventKey, CTradeModuleInterface::EVENT_LOGIN);
  EXPECT_EQ(byKey.seen[0].replyType, 16);
  EXPECT_FALSE(byKey.seen[0].hasRequest);
  EXPECT_EQ(byContext.seen.size(), 1u);
}

// The global module_interface calls run in a child process; each nonzero return names the step
// that failed. Registration gives "trade" once and null after that. The loaded domain is
// "trade.ruvoriri", error texts come from string.ini, and loading with an empty name fails.
TEST(trade_interface, RegisterTradeModuleNamesTheModuleOnce) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("bin/trade/resource/string/string.ini", kStrings));
  const testsupport::ChildResult child = testsupport::RunInChild([&] {
    if (module_interface::InitModuleInterface(tree.root().c_str()) != 0) return 1;
    const char* name = trade_interface::RegisterTradeModule();
    if (name == nullptr || std::string(name) != "trade") return 2;
    if (trade_interface::RegisterTradeModule() != nullptr) return 3;
    void* handle = nullptr;
    if (module_interface::LoadModuleInterface("trade", "ruvoriri", 0, handle) != 0) return 4;
    if (std::string(module_interface::GetModuleDomain(handle).c_str()) != "trade.ruvoriri") return 5;
    // The trade handle opened the system files: the module's texts come from string.ini.
    if (std::string(module_interface::LoadErrorString(handle, 65546u).c_str()) != "not queued") return 6;
    void* unnamed = nullptr;
    if (module_interface::LoadModuleInterface("trade", "", 0, unnamed) == 0) return 7;
    return module_interface::CloseModuleInterface();
  });
  ASSERT_TRUE(child.finished);
  EXPECT_EQ(child.ExitCode(), 0);
}

// The session is asked to forget the contexts listed in "contexts", or every context when the
// value is absent; "3,1" reaches it equal to Parse("1,3"). unsent_contexts is replaced by the
// contexts the session reports. When the session reports the awaited request forgotten, the queued
// request is sent. A list that fails to parse returns -1, asks nothing and leaves unsent_contexts
// alone.
TEST_F(CTradeModuleInterfaceTest, ForgetRequestsForgetsTheListedContexts) {
  struct Case {
    const char* contexts;  // null: no value
    int result;
    std::optional<CTradeContextIds> listed;  // what the session is given; none: it is not asked
    CTradeSessionData::Forgotten forgotten;  // the session's answer
    const char* unsent;
    std::vector<std::string> sentAfter;
  };
  const std::vector<Case> cases = {
      {nullptr, 1, CTradeContextIds::Every(), {{4, 3}, true}, "4,3", {"queued"}},
      {"3,1", 1, CTradeContextIds::Parse("1,3"), {{3}, false}, "3", {}},
      {"1", 1, CTradeContextIds::Parse("1"), {{}, true}, "", {"queued"}},
      {"", 1, CTradeContextIds::Parse(""), {{}, false}, "", {}},
      {"1,x", -1, std::nullopt, {{1}, true}, "stale", {}},
  };
  Session().queueAnswer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contexts != nullptr ? c.contexts : "no value");
    // Cleared each case so a case that never asks the session compares equal to std::nullopt.
    Session().forgetListed.reset();
    Session().forgetAnswer = c.forgotten;
    module_->Handle().sent.clear();
    CQLBaseRequest forget;
    forget.SetValue("func_name", "forget_requests");
    forget.SetValue("sessionid", static_cast<int>(session_));
    if (c.contexts != nullptr) forget.SetValue("contexts", c.contexts);
    // The stale value shows whether the call rewrote unsent_contexts; only the failing parse keeps
    // it.
    forget.SetValue("unsent_contexts", "stale");
    EXPECT_EQ(module_->CallModuleFunction(forget), c.result);
    EXPECT_EQ(Session().forgetListed, c.listed);
    EXPECT_EQ(std::string(forget.GetValue("unsent_contexts").c_str()), c.unsent);
    std::vector<std::string> sent;
    for (const ScriptedTradeHandle::Sent& packet : module_->Handle().sent) sent.push_back(packet.bytes);
    EXPECT_EQ(sent, c.sentAfter) << "the first queued request goes once the awaited one is forgotten";
  }
}

// A session id that names no session gives -1. The function name also matches in upper case, and
// without a session id the current session is used. get_session_status is answered too and fills
// session_status.
TEST_F(CTradeModuleInterfaceTest, ForgetRequestsReachesTheSessionAndOtherFunctionsTheEngine) {
  CQLBaseRequest nowhere;
  nowhere.SetValue("func_name", "forget_requests");
  nowhere.SetValue("sessionid", static_cast<int>(session_ + 100));
  EXPECT_EQ(module_->CallModuleFunction(nowhere), -1);

  module_->SetCurrent(session_);
  CQLBaseRequest current;
  current.SetValue("func_name", "FORGET_REQUESTS");
  EXPECT_EQ(module_->CallModuleFunction(current), 1) << "session 0: the current one";

  CQLBaseRequest status;
  status.SetValue("func_name", "get_session_status");
  status.SetValue("sessionid", static_cast<int>(session_));
  EXPECT_EQ(module_->CallModuleFunction(status), 1);
  EXPECT_NE(status.GetValueRef("session_status"), nullptr);
}
