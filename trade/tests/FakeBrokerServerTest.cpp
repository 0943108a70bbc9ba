// The trade library against the fake trade server, end to end: the real trade module in an engine
// of the test's own connects, logs a demo account in with either key mode and trades.
#include <gtest/gtest.h>


#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "clientinterface/CClientEnvConfig.h"
#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/CQLBaseRequest.h"
#include "support/FakeBrokerServer.h"
#include "support/Gb18030Text.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"
#include "trade_client/CTradeHandle.h"
#include "trade_client/CTradeModule.h"
#include "trade_client/CTradeModuleInterface.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequest.h"
#include "trade_client/CTradeRequestData.h"
#include "trade_client/CTradeResponse.h"
#include "trade_client/CTradeSessionData.h"
#include "util/TLLocalLCE.h"

using testsupport::BrokerAccount;
using testsupport::BrokerPacket;
using testsupport::FakeBrokerBook;
using testsupport::FakeBrokerServer;
using testsupport::WaitUntil;
using KeyMode = testsupport::FakeBrokerServer::KeyMode;


namespace {

// Event key of the test's own registration. Send passes the handle registered under it to
// SendRequestToEngine, so replies to the test's requests land in mine_. Login phases and pushes
// stay in trade_, so a wait on one list never picks up a delivery meant for the other.
constexpr unsigned int kOwnKey = 0x7100;
// Bound on every wait in this file, so a reply that never comes fails the wait after ten seconds
// instead of hanging the test.
constexpr std::chrono::seconds kLimit{10};

// The real trade handle, with its sessions in reach of the test.
class ProbeTradeHandle : public CTradeHandle {
 public:
  using CTradeHandle::FindTradeSession;
};

// The engine builds the real CTradeModule through this class. The handle is a ProbeTradeHandle
// only so that Session can reach the handle's sessions.
class ProbeTradeModule : public CTradeModuleInterface {
 public:
  // Ignores its arguments and always reports success. The static_cast in Session is sound only
  // because m_pClientHandle is set to a ProbeTradeHandle here.
  int _CreateClientModule(unsigned int, unsigned int&, unsigned int&) override {
    m_pClientModule = new CTradeModule;
    m_pClientHandle = new ProbeTradeHandle;
    return 0;
  }
  // Looks the session up by the id that "connect" returned. Callers such as BrokerLink::LoginState
  // dereference the result at once, so the id must belong to a connected session.
  pendrel::CTLRefPtr<CTradeSessionData> Session(unsigned int id) {
    return static_cast<ProbeTradeHandle*>(m_pClientHandle)->FindTradeSession(id);
  }
};

// Snapshot of one response as the callback saw it. The reply packet is held by reference count, so
// it stays readable after the engine has moved on.
struct Delivery {
  unsigned int eventKey = 0;
  unsigned int contextId = 0;
  pendrel::CTLRefPtr<CTradeReplyData> reply;

  // Nothing (type 0, no texts, no rows) when no reply came.
  unsigned short Type() const { return reply != nullptr ? reply->GetReplyType() : 0; }
  // Copies the text through c_str, so each call yields its own std::string. With no reply it
  // returns the empty string, which the tests also read as "no error" for errorcode.
  std::string Value(const char* key) const { return reply != nullptr ? reply->GetValue(key).c_str() : ""; }
  // -1 marks "no reply", so it cannot be mistaken for a reply whose table has zero rows.
  int Rows() const { return reply != nullptr ? reply->GetTable().GetRowCount() : -1; }
};

// What a registration received; replies arrive on the network thread.
class Deliveries {
 public:
  // Runs on the network thread. The reference dynamic_cast throws std::bad_cast if a non-trade
  // response ever arrives. The lock guards seen_ against the test thread, which reads it through
  // Seen.
  int Receive(CQLBaseResponse& response) {
    auto& trade = dynamic_cast<CTradeResponse&>(response);
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back({response.m_dwEventKey, response.m_dwContextID, trade.GetTradeReplyPacket()});
    return 0;
  }
  // Binds this object. In BrokerLink both Deliveries members are declared before engine_, so they
  // are destroyed after it.
  QLResponseCallback Callback() { return QLResponseCallback(this, &Deliveries::Receive); }
  // Returns a copy taken under the lock, so callers can scan it while the network thread keeps
  // appending.
  std::vector<Delivery> Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  // The first delivery that matches, waiting for it within the limit.
  bool WaitFor(const std::function<bool(const Delivery&)>& match, Delivery* found = nullptr) const {
    // Polls until match holds or kLimit passes. Each poll copies the whole list and scans it from
    // the oldest entry, so the earliest matching delivery wins, even one that an earlier wait
    // already found. found is written only on success.
    return WaitUntil(
        [&] {
          for (const Delivery& delivery : Seen())
            if (match(delivery)) {
              if (found != nullptr) *found = delivery;
              return true;
            }
          return false;
        },
        kLimit);
  }

 private:
  // Mutable so that the const Seen and WaitFor can lock it.
  mutable std::mutex mutex_;
  std::vector<Delivery> seen_;
};

// The fake trade server with the demo book, and the real trade module in an engine of its own
// on configuration files whose one broker is the book's, at the fake's port; a module domain of
// its own, so links made one after another share no variables.
class BrokerLink {
 public:
  // Steps run in order: the server starts first because server.ini needs its port, and the files
  // exist before InitModuleInterface reads the tree. The counter names successive links
  // "brokerlink1", "brokerlink2", and so on. The second link thus gets domain "trade.brokerlink2"
  // and session domain "trade.brokerlink2_" followed by the broker id.
  explicit BrokerLink(bool compressRequests = false) {
    static int made = 0;
    const std::string instance = "brokerlink" + std::to_string(++made);
    moduleDomain_ = "trade." + instance;
    // Set before Start, so the server uses the setting from the first login onward.
    server_.SetCompressRequests(compressRequests);
    EXPECT_TRUE(server_.Start());
    const std::string broker = FakeBrokerBook::DemoBrokerId();
    session_ = moduleDomain_ + "_" + broker;
    EXPECT_TRUE(tree_.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
    EXPECT_TRUE(tree_.MakeFile("config/trade/communal/server.ini",
                               "[server_list]\n" + broker + "=" + broker + ",65537,Demo\n[" + broker +
                                   "]\nS1=127.0.0.1:" + std::to_string(server_.port()) + ",0\n"));
    EXPECT_TRUE(tree_.MakeFile("config/trade/communal/commu.ini", "[system]\ncur_isp=1\n"));
    EXPECT_TRUE(tree_.MakeFile("bin/trade/resource/string/string.ini", "[error_string]\n-100=not a trade packet\n"));
    engine_.SetManualCycles(true);
    EXPECT_EQ(engine_.InitModuleInterface(tree_.root().c_str()), 0);
    // The factory is Make, so the engine builds a ProbeTradeModule and module_ records it.
    EXPECT_EQ(engine_.RegisterModuleInterface("trade", QLModuleFactory(this, &BrokerLink::Make), 0), 0);
    EXPECT_EQ(engine_.LoadModuleInterface("trade", instance.c_str(), 0, handle_), 0);
    // trade_ takes everything under EVENT_TRADE. The registration under kOwnKey returns the handle
    // own_, which Send passes along so replies to requests reach mine_.
    EXPECT_NE(engine_.RegisterResponse(handle_, trade_.Callback(), CTradeModuleInterface::EVENT_TRADE), 0u);
    own_ = engine_.RegisterResponse(handle_, mine_.Callback(), kOwnKey);
    EXPECT_NE(own_, 0u);
  }
  // Writes to both domains this link used, the session domain and the module domain, calling
  // SetClientEnvVariable with an empty name and a null value.
  ~BrokerLink() {
    SetClientEnvVariable(session_.c_str(), "", nullptr);
    SetClientEnvVariable(moduleDomain_.c_str(), "", nullptr);
  }

  // The book's first account, its key mode forced, its variables set as the login windows do.
  BrokerAccount Account(KeyMode mode) {
    // SetKeyMode runs before any connect, so the fake answers the first login in the forced mode.
    // "Version" 6.1 is the value that the first test finds as "clientver" in the login packet.
    const BrokerAccount account = FakeBrokerBook::DemoBook().Accounts().front();
    server_.SetKeyMode(account.account, mode);
    SetClientEnvVariable(session_.c_str(), "Account", account.account.c_str());
    SetClientEnvVariable(session_.c_str(), "AccountType", "Z");
    SetClientEnvVariable(session_.c_str(), "LoginTradePwd", account.tradePassword.c_str());
    SetClientEnvVariable(session_.c_str(), "LoginCommPwd", account.commPassword.c_str());
    SetClientEnvVariable(moduleDomain_.c_str(), "Version", "6.1");
    return account;
  }
  // Overrides one of the variables Account set. It must be called after Account, or Account writes
  // over it; for example, the wrong-password test appends "x" to the trade password.
  void SessionVariable(const char* name, const std::string& value) {
    SetClientEnvVariable(session_.c_str(), name, value.c_str());
  }

  // "connect", as the application starts a link; the session id.
  unsigned int Connect() {
    // Sent as a module function with a synchronous result: the new session id is read back from
    // the same request object once SendRequestToEngine returns.
    CQLBaseRequest connect;
    connect.SetValue("func_name", "connect");
    connect.SetValue("connect_connectmode", "65537");
    connect.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
    EXPECT_EQ(engine_.SendRequestToEngine(handle_, connect, 0), 0);
    // Kept for Send and LoginState. A second Connect replaces it, so later requests go to the
    // newest session.
    sessionId_ = static_cast<unsigned int>(connect.GetKeyValue("connect_commid"));
    return sessionId_;
  }

  // Connects and waits for the login completion under the login key; false when it never came.
  bool LogIn(KeyMode mode) {
    Account(mode);
    // Short-circuits: a zero id skips the wait. The wait takes the first login completion seen on
    // trade_. LoggedIn(0) asks whether the server's first connection logged in, so this helper
    // suits only a link's first login.
    return Connect() != 0 && trade_.WaitFor([](const Delivery& d) { return d.Type() == 0x605; }) &&
           server_.LoggedIn(0);
  }

  // One trade request with its context kept; the context id.
  int Send(unsigned short type, const std::vector<std::pair<std::string, std::string>>& fields = {},
           std::string* retcode = nullptr) {
    // Each request goes to the session of the latest Connect. OPTION_CONTEXT makes
    // SendRequestToEngine return a context id, and ReplyTo matches the reply by that id.
    CTradeRequest request;
    request.SetSessionId(sessionId_);
    request.SetRequestType(CQLBaseRequest::REQUEST_DATA, CQLBaseRequest::REQUEST_CLASS_MASK);
    request.SetRequestOptions(CQLBaseRequest::OPTION_CONTEXT, CQLBaseRequest::OPTION_CONTEXT);
    request.GetTradePacket()->SetValue("req_type", static_cast<int>(type));
    for (const auto& [key, value] : fields) request.GetTradePacket()->SetValue(key.c_str(), value.c_str());
    const int contextId = engine_.SendRequestToEngine(handle_, request, own_);
    // retcode is read back from the request after the send. The first test reads it to see how a
    // request sent before the login completes was taken.
    if (retcode != nullptr) *retcode = request.GetValue("retcode").c_str();
    return contextId;
  }

  // The reply to the request of the context, within the limit.
  Delivery ReplyTo(int contextId) {
    // Uses EXPECT, not ASSERT. On timeout it still returns an empty Delivery (type 0, "" texts, -1
    // rows), and the caller's own checks then fail.
    Delivery found;
    EXPECT_TRUE(mine_.WaitFor([&](const Delivery& d) { return d.contextId == static_cast<unsigned int>(contextId); },
                              &found))
        << "no reply to context " << contextId;
    return found;
  }
  // Sends and waits for the reply.
  Delivery Ask(unsigned short type, const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    return ReplyTo(Send(type, fields));
  }

  // Keeps the server's arrival order, so index 0 is the first packet of that type.
  std::vector<BrokerPacket> PacketsOfType(unsigned short type) const {
    std::vector<BrokerPacket> found;
    for (const BrokerPacket& packet : server_.Packets())
      if (packet.type == type) found.push_back(packet);
    return found;
  }
  // Dereferences the session of the latest Connect, so Connect must have returned a real id first.
  unsigned int LoginState() { return module_->Session(sessionId_)->GetLoginState(); }

  FakeBrokerServer& Server() { return server_; }
  // Replies of no request: the login phases and the pushes.
  Deliveries& TradeKey() { return trade_; }

 private:
  // Records the module so that LoginState can reach its sessions.
  CModuleInterfaceBase* Make() { return module_ = new ProbeTradeModule; }

  // Declared first, so destroyed last: the server outlives the engine and the deliveries.
  FakeBrokerServer server_;
  testsupport::TempTree tree_;
  Deliveries trade_;
  Deliveries mine_;
  ::CModuleInterfaceManager engine_;
  std::string moduleDomain_;
  std::string session_;
  // Filled by LoadModuleInterface and used for every registration and request.
  void* handle_ = nullptr;
  ProbeTradeModule* module_ = nullptr;
  unsigned int sessionId_ = 0;
  unsigned int own_ = 0;
};

// Used only to label the traces of loops over both modes.
const char* ModeName(KeyMode mode) { return mode == KeyMode::Quick ? "quick key packet" : "key-info packet"; }

}  // namespace

TEST(FakeBrokerServer, ALoginCompletesInEitherKeyModeAndTheQueuedRequestFollows) {
  // A fresh link for each mode, so packet lists, connection indexes and deliveries start empty.
  for (const KeyMode mode : {KeyMode::Quick, KeyMode::KeyPair}) {
    SCOPED_TRACE(ModeName(mode));
    BrokerLink link;
    const BrokerAccount account = link.Account(mode);
    // The trade password's reply is held until the test has queued a request on the new link.
    link.Server().DelayReplies(0x1000, std::chrono::hours(1));
    link.SessionVariable("LoginSecond", "second=2");
    ASSERT_NE(link.Connect(), 0u);
    // Two packets mean the login and trade-password requests have arrived. The held reply keeps
    // the login unfinished, so the Send below is made while the session is not yet logged in.
    // Setting the delay back to zero then releases the held reply.
    ASSERT_TRUE(link.Server().WaitForPackets(2));
    std::string retcode;
    const int queued = link.Send(5, {}, &retcode);
    EXPECT_EQ(retcode, "65547");
    link.Server().DelayReplies(0x1000, std::chrono::milliseconds(0));

    // The preamble carried the account under the fake's token; the login came in clear, digested.
    const std::vector<testsupport::BrokerConnect> connects = link.Server().Connects();
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_TRUE(connects[0].tokenMatched);
    EXPECT_EQ(connects[0].account, account.account);
    // The first packet is the login. Its session word is 0 because the server has not yet replied.
    // The later 0x1000 packet must carry the nonzero word from the login reply.
    const BrokerPacket login = link.Server().Packets()[0];
    EXPECT_EQ(login.type, 16);
    EXPECT_TRUE(login.verified);
    EXPECT_EQ(login.account, account.account);
    EXPECT_EQ(login.sessionWord, 0u);
    EXPECT_EQ(login.common.at("client"), "exe");
    EXPECT_EQ(login.common.at("clientver"), "6.1");
    EXPECT_EQ(login.loginSecond, "second=2");

    // The completion's "zjzh" is checked below against the account's fund account.
    Delivery completion;
    ASSERT_TRUE(link.TradeKey().WaitFor([](const Delivery& d) { return d.Type() == 0x605; }, &completion));
    EXPECT_EQ(link.LoginState(), CTradeSessionData::STATE_LOGGED_IN);
    EXPECT_EQ(link.Server().ModeOf(0), mode);

    // The login phases reach the registration under 0x100000 with the login key, in order.
    std::vector<unsigned short> phases;
    Delivery password;
    // Every delivery so far is a login phase. The exact sequence also shows that no push or other
    // reply reached trade_ during the login.
    for (const Delivery& delivery : link.TradeKey().Seen()) {
      EXPECT_EQ(delivery.eventKey, CTradeModuleInterface::EVENT_LOGIN);
      EXPECT_EQ(delivery.Value("errorcode"), "");
      phases.push_back(delivery.Type());
      if (delivery.Type() == 0x1000) password = delivery;
    }
    ASSERT_EQ(phases, (std::vector<unsigned short>{16, 0x1000, 0x605}));
    // The server's GB18030 name in the library's local code page, GBK unless LANG names another.
    if (std::string(pendrel::TL_GetLocalLCEString()) == "zh_CN.GBK") {
      EXPECT_EQ(password.Value("gdxm"), testsupport::Gb18030(account.holderName));
    } else {
      EXPECT_FALSE(password.Value("gdxm").empty());
    }
    EXPECT_EQ(completion.Value("zjzh"), account.fundAccount);

    // The fake deciphered and checked the trade-password request and the completion.
    const std::vector<BrokerPacket> steps = link.PacketsOfType(0x1000);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].verified);
    EXPECT_EQ(steps[0].password, account.tradePassword);
    EXPECT_NE(steps[0].sessionWord, 0u) << "the session word of the login reply";
    EXPECT_EQ(steps[0].loginSecond, "second=2");
    ASSERT_EQ(link.PacketsOfType(0x605).size(), 1u);
    EXPECT_TRUE(link.PacketsOfType(0x605)[0].verified);

    // The queued request went out after the completion and its reply reached the requester.
    const Delivery funds = link.ReplyTo(queued);
    EXPECT_EQ(funds.Type(), 5);
    EXPECT_EQ(funds.Value("errorcode"), "");
    EXPECT_EQ(funds.Rows(), 1);
    const std::vector<BrokerPacket> all = link.Server().Packets();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].type, 5);
    EXPECT_TRUE(all[3].verified);
  }
}

// The trade password gets an "x" appended. The refusal comes on the 0x1000 phase with the fake's
// kRefused code, and no completion packet is ever sent.
TEST(FakeBrokerServer, AWrongTradePasswordIsRefusedAndTheSessionStaysLoggedOut) {
  BrokerLink link;
  const BrokerAccount account = link.Account(KeyMode::Quick);
  link.SessionVariable("LoginTradePwd", account.tradePassword + "x");
  ASSERT_NE(link.Connect(), 0u);
  Delivery refused;
  ASSERT_TRUE(link.TradeKey().WaitFor([](const Delivery& d) { return d.Type() == 0x1000; }, &refused));
  EXPECT_EQ(refused.Value("errorcode"), std::to_string(FakeBrokerServer::kRefused));
  EXPECT_FALSE(refused.Value("errormsg").empty());
  EXPECT_NE(link.LoginState(), CTradeSessionData::STATE_LOGGED_IN);
  EXPECT_TRUE(link.PacketsOfType(0x605).empty()) << "no completion after a refused password";
}

TEST(FakeBrokerServer, AnAccountNotInTheBookLogsInAsASimulatedOneOnlyWhenAnyIsTaken) {
  // The account set here is not in the book. With any false, the login itself (type 16) is refused
  // and the loop moves on. With any true, the login goes through as the book's last account.
  for (const bool any : {false, true}) {
    SCOPED_TRACE(any ? "any simulated account" : "the book's accounts only");
    BrokerLink link;
    link.Server().SetAnySimulatedAccount(any);
    link.Account(KeyMode::Quick);
    link.SessionVariable("Account", "13800138000");
    link.SessionVariable("LoginTradePwd", "as-typed");
    ASSERT_NE(link.Connect(), 0u);
    if (!any) {
      Delivery refused;
      ASSERT_TRUE(link.TradeKey().WaitFor([](const Delivery& d) { return d.Type() == 16; }, &refused));
      EXPECT_EQ(refused.Value("errorcode"), std::to_string(FakeBrokerServer::kRefused));
      EXPECT_FALSE(link.Server().LoggedIn(0));
      continue;
    }
    // It gets the fund account, funds and holdings of the book's simulated account.
    Delivery completion;
    ASSERT_TRUE(link.TradeKey().WaitFor([](const Delivery& d) { return d.Type() == 0x605; }, &completion));
    EXPECT_EQ(completion.Value("zjzh"), FakeBrokerBook::DemoBook().Accounts().back().fundAccount);
    // Holdings of the simulated account come back with one row.
    EXPECT_EQ(link.Ask(1537).Rows(), 1);

    // The password of its first login is its own from then on.
    link.SessionVariable("LoginTradePwd", "another");
    // A second connect on the same link becomes the server's connection 1, with a different
    // password.
    ASSERT_NE(link.Connect(), 0u);
    Delivery refused;
    ASSERT_TRUE(link.TradeKey().WaitFor(
        [](const Delivery& d) { return d.Type() == 0x1000 && !d.Value("errorcode").empty(); }, &refused));
    EXPECT_FALSE(link.Server().LoggedIn(1));
  }
}

TEST(FakeBrokerServer, AfterZInTheLoginReplyALargeRequestArrivesCompressed) {
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "Z" : "no Z");
    // The flag passed in decides whether the fake compresses, per the test's name after "Z" in its
    // login reply. The 3000-byte note makes the request large enough to be sent compressed then,
    // and the note must arrive intact either way.
    BrokerLink link(compress);
    ASSERT_TRUE(link.LogIn(KeyMode::Quick));
    const std::string note(3000, 'n');
    link.Ask(1539, {{"note", note}});
    const std::vector<BrokerPacket> sent = link.PacketsOfType(1539);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].compressed, compress);
    EXPECT_TRUE(sent[0].verified);
    EXPECT_EQ(sent[0].fields.at("note"), note);
  }
}

TEST(FakeBrokerServer, EveryRequestTypeOfTheBookIsAnsweredThroughALoggedInSession) {
  using Fields = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    unsigned short type;
    Fields fields;
    const char* key;  // a reply text that must not be empty, or null
    bool table;       // the reply carries a result table
  };
  // The first account's book: an open purchase "100002", bank password "2468", fund password
  // "975310", trade password "135790", no communication password.
  const std::vector<Case> cases = {
      {"funds", 5, {}, "extend_data", true},
      {"stock information", 1025, {{"stockcode", "600000"}}, nullptr, true},
      {"holdings", 1537, {}, nullptr, true},
      {"today's deals", 1538, {}, nullptr, true},
      {"today's orders", 1539, {}, nullptr, true},
      {"orders and deals", 1544, {}, nullptr, true},
      {"transfer records", 1549, {}, nullptr, true},
      {"linked banks", 0x604, {}, nullptr, true},
      {"open purchase", 258, {{"stockcode", "600036"}, {"price", "30.00"}, {"amount", "100"}}, "htbh", false},
      {"open sale", 259, {{"stockcode", "600000"}, {"price", "7.50"}, {"amount", "100"}}, "wtmsg", false},
      {"cancellation", 4, {{"htbh", "100002"}}, "htbh", false},
      {"bank to broker", 11, {{"yhdm", "1001"}, {"yhzzmm", "2468"}, {"password", "975310"}, {"yhzzje", "1000"}}, "htbh", false},
      {"broker to bank", 12, {{"yhdm", "1001"}, {"yhzzmm", "2468"}, {"password", "975310"}, {"yhzzje", "500"}}, "htbh", false},
      {"communication password", 0xF, {{"xmm", "112233"}}, nullptr, false},
      {"fund password", 0x404, {{"ymm", "975310"}, {"xmm", "975311"}}, nullptr, false},
      {"trade password", 0x1001, {{"ymm", "135790"}, {"xmm", "135791"}}, nullptr, false},
      {"new-share subscription", 258, {{"stockcode", "732888"}, {"price", "18.88"}, {"amount", "1000"}}, "htbh", false},
      {"new-share orders", 1601, {}, nullptr, true},
      {"new shares", 0x900, {{"cmd", "cx_xginfo"}}, "l_data", true},
  };
  // All cases run in the listed order on one session. Changes from earlier cases, such as
  // cancelling "100002" or changing the passwords, carry into the later ones. An unknown type
  // (0x777) must come back as "-1" with a message.
  for (const KeyMode mode : {KeyMode::Quick, KeyMode::KeyPair}) {
    SCOPED_TRACE(ModeName(mode));
    BrokerLink link;
    ASSERT_TRUE(link.LogIn(mode));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Delivery reply = link.Ask(c.type, c.fields);
      ASSERT_TRUE(reply.reply != nullptr);
      EXPECT_EQ(reply.Value("errorcode"), "") << reply.Value("errormsg");
      EXPECT_EQ(reply.reply->GetRequestType(), c.type);
      if (c.key != nullptr) {
        EXPECT_FALSE(reply.Value(c.key).empty()) << c.key;
      }
      EXPECT_EQ(reply.reply->GetTable().GetColumnCount() > 0, c.table);
    }
    const Delivery unknown = link.Ask(0x777);
    EXPECT_EQ(unknown.Value("errorcode"), "-1");
    EXPECT_FALSE(unknown.Value("errormsg").empty());
    for (const BrokerPacket& packet : link.Server().Packets()) EXPECT_TRUE(packet.verified) << packet.type;
  }
}

// The keys the transfer window sends: the fund password in the header's password place, the bank
// password in its own, the trade password as "gdmm".
TEST(FakeBrokerServer, ATransferWithTheFundAndBankPasswordsGoesThroughAndAWrongFundPasswordIsRefused) {
  // The fund password goes in both "password" and "zzmm2", and the bank password in both "yhzzmm"
  // and "zzmm1".
  const auto transfer = [](const std::string& fundPassword) {
    return std::vector<std::pair<std::string, std::string>>{
        {"mkcode", "0"},       {"hbdm", "0"},         {"stockcode", "1001"},        {"yhdm", "1001"},
        {"yhzh", "6222020011112222"}, {"yhzzje", "1000"}, {"wtje", "1000"},         {"yhzzmm", "2468"},
        {"zzmm1", "2468"},     {"password", fundPassword}, {"zzmm2", fundPassword}, {"gdmm", "135790"}};
  };
  for (const KeyMode mode : {KeyMode::Quick, KeyMode::KeyPair}) {
    SCOPED_TRACE(ModeName(mode));
    BrokerLink link;
    ASSERT_TRUE(link.LogIn(mode));
    const Delivery done = link.Ask(11, transfer("975310"));
    EXPECT_EQ(done.Value("errorcode"), "") << done.Value("errormsg");
    EXPECT_FALSE(done.Value("htbh").empty());
    ASSERT_EQ(link.PacketsOfType(11).size(), 1u);
    EXPECT_EQ(link.PacketsOfType(11)[0].password, "975310") << "the fund password in the header";
    // A wrong fund password gives "-3" and a GB18030 message, checked byte for byte.
    const Delivery refused = link.Ask(11, transfer("000000"));
    EXPECT_EQ(refused.Value("errorcode"), "-3");
    EXPECT_EQ(refused.Value("errormsg"), testsupport::Gb18030("资金密码错误"));
    // Any other request with another password than the login's is refused, in Chinese.
    const Delivery order = link.Ask(258, {{"stockcode", "600036"}, {"price", "30.00"}, {"amount", "100"},
                                          {"password", "000000"}});
    EXPECT_EQ(order.Value("errormsg"), testsupport::Gb18030("交易密码错误"));
    // A request that carries the login's trade password is accepted.
    EXPECT_EQ(link.Ask(1537, {{"password", "135790"}}).Value("errorcode"), "");
  }
}

TEST(FakeBrokerServer, AnOrderThatFillsIsFollowedByItsDealPush) {
  BrokerLink link;
  ASSERT_TRUE(link.LogIn(KeyMode::Quick));
  // A purchase of 600000 at 7.50 fills on the fake. Its deal push carries no context and sequence
  // 0, comes under EVENT_TRADE, and names the new contract in l_data.
  const Delivery order = link.Ask(258, {{"stockcode", "600000"}, {"price", "7.50"}, {"amount", "100"}});
  ASSERT_EQ(order.Value("errorcode"), "");
  const std::string contract = order.Value("htbh");
  ASSERT_FALSE(contract.empty());

  Delivery push;
  ASSERT_TRUE(link.TradeKey().WaitFor([](const Delivery& d) { return d.Type() == 0x900; }, &push));
  EXPECT_EQ(push.eventKey, CTradeModuleInterface::EVENT_TRADE);
  EXPECT_EQ(push.contextId, 0u);
  EXPECT_EQ(push.reply->GetSequence(), 0u);
  EXPECT_NE(push.Value("l_data").find("cmd=gp_push_chengjiao"), std::string::npos);
  EXPECT_NE(push.Value("l_data").find("htbh=" + contract), std::string::npos);
  EXPECT_GT(push.Rows(), 0);
}

TEST(FakeBrokerServer, AnOpenOrderIsCancelledOnceAndRefusedTheSecondTime) {
  BrokerLink link;
  ASSERT_TRUE(link.LogIn(KeyMode::KeyPair));
  // A purchase of 600036 at 30.00 stays open, so the first cancellation succeeds and echoes the
  // contract. The second finds nothing to cancel and is refused with a message.
  const Delivery order = link.Ask(258, {{"stockcode", "600036"}, {"price", "30.00"}, {"amount", "100"}});
  ASSERT_EQ(order.Value("errorcode"), "");
  const std::string contract = order.Value("htbh");
  const Delivery first = link.Ask(4, {{"htbh", contract}});
  EXPECT_EQ(first.Value("errorcode"), "");
  EXPECT_EQ(first.Value("htbh"), contract);
  const Delivery second = link.Ask(4, {{"htbh", contract}});
  EXPECT_NE(second.Value("errorcode"), "");
  EXPECT_FALSE(second.Value("errormsg").empty());
}

TEST(FakeBrokerServer, ScriptedAnswersPushesAndRawPacketsReachTheSession) {
  BrokerLink link;
  ASSERT_TRUE(link.LogIn(KeyMode::Quick));
  testsupport::TradeReply scripted;
  scripted.typeWord = 1537;
  scripted.errorCode = -77;
  scripted.errorMessage = "scripted";
  // The scripted reply replaces the book's answer for holdings. Its code and text reach the
  // requester unchanged.
  link.Server().ScriptAnswer(1537, scripted);
  const Delivery answer = link.Ask(1537);
  EXPECT_EQ(answer.Value("errorcode"), "-77");
  EXPECT_EQ(answer.Value("errormsg"), "scripted");

  testsupport::TradeReply notice;
  notice.typeWord = 0x900;
  notice.dataType = '1';
  notice.dataPart = "cmd=notice\n";
  // A push of the fake's own making reaches trade_, with its data part kept verbatim and sequence
  // 0.
  link.Server().Push(notice);
  Delivery pushed;
  ASSERT_TRUE(link.TradeKey().WaitFor([](const Delivery& d) { return d.Type() == 0x900; }, &pushed));
  EXPECT_EQ(pushed.Value("l_data"), "cmd=notice\n");
  EXPECT_EQ(pushed.reply->GetSequence(), 0u);

  // Ten bytes that form no trade packet. The session reports -100, with the text from string.ini,
  // under no context, and the next request still gets an answer.
  link.Server().Inject("0123456789");
  Delivery refused;
  ASSERT_TRUE(link.TradeKey().WaitFor([](const Delivery& d) { return d.Value("errorcode") == "-100"; }, &refused));
  EXPECT_EQ(refused.contextId, 0u);
  EXPECT_EQ(refused.Value("errormsg"), "not a trade packet");
  EXPECT_EQ(link.Ask(5).Value("errorcode"), "") << "the link goes on";
}

TEST(FakeBrokerServer, AWrongTokenOrAClosedLinkLeavesTheSessionLoggedOut) {
  // Both ways stop the login before any packet is read: a token of 29 repeated bytes, which the
  // test expects not to match, or a link the fake closes after two frames. The connect is recorded
  // either way, and no session logs in.
  for (const bool wrongToken : {true, false}) {
    SCOPED_TRACE(wrongToken ? "wrong token" : "closed after the login request");
    BrokerLink link;
    if (wrongToken)
      link.Server().SetToken(std::string(29, '\x5A'));
    else
      link.Server().CloseAfterFrames(2);
    link.Account(KeyMode::Quick);
    ASSERT_NE(link.Connect(), 0u);
    ASSERT_TRUE(WaitUntil([&] { return !link.Server().Connects().empty(); }, kLimit));
    EXPECT_EQ(link.Server().Connects()[0].tokenMatched, !wrongToken);
    EXPECT_TRUE(link.Server().Packets().empty()) << "no login read";
    EXPECT_FALSE(link.Server().LoggedIn(0));
    EXPECT_NE(link.LoginState(), CTradeSessionData::STATE_LOGGED_IN);
  }
}
