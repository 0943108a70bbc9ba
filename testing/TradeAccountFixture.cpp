/*
 * Builds real UserManager accounts on scripted sessions and walks them through login by delivering
 * fake engine responses. The constructor sets up the customisation, loopback server, endpoints and
 * account factory. collaborators gives each new account the fixture's members and a session
 * factory that starts connected. logIn makes an account, issues its login and delivers the
 * password-login and completion responses, then fills in the communication password and fund
 * figures. deliver routes any response through an account's session reply handler.
 */
#include "TradeAccountFixture.h"

#include "EndpointsWith.h"
#include "FakeEngineSink.h"
#include "Fixtures.h"
#include "ScriptedCommumodule.h"
#include "TradeEngineHome.h"

#include "Public/CustomInfo.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserInfoModel.h"

#include "support/Gb18030Text.h"

#include "clientinterface/CQLBaseResponse.h"
#include "trade_client/CTradeResponse.h"

#include <QCoreApplication>

namespace {

// The status the sessions report as connected. setDisconnected switches between it and 0.
constexpr int ScriptedConnected = 3;

QString money(double amount)
{
    // Two decimals, so 1234.5 becomes "1234.50".
    return QString::number(amount, 'f', 2);
}

} // namespace

TradeAccountFixture::TradeAccountFixture()
    : m_makerCustomisation(std::make_unique<CustomInfo>(fixturePath(QStringLiteral("dingzhi-maker.plist"))))
{
    // The fixture opens its own level only when no TradeEngineHome is open. m_ownLevel is declared
    // first, so it outlives the accounts.
    if (!TradeEngineHome::anyOpen())
        m_ownLevel.emplace(QStringLiteral("TradeAccountFixture"));
    // customInfo is a public member, so a test can repoint it before an account is made.
    // collaborators reads it each time.
    customInfo = m_makerCustomisation.get();
    services.listen();
    services.route(QStringLiteral("/update/"), FakeHttpResponse{});
    // The trade side's services on the server.
    endpoints = endpointsWith({{QStringLiteral("BrokerServiceHost"), services.baseAddress()},
                               {QStringLiteral("ResourceServiceHost"), services.baseAddress()}});
    // The factory captures this, so accounts must be made while the fixture lives.
    users.setAccountFactory([this] { return UserModel::create<RecordingUserModel>(collaborators()); });
}

TradeAccountFixture::~TradeAccountFixture()
{
    // This runs in the body, before the members the accounts point to are destroyed.
    users.appWillExitClearAllUser();
    // Accounts whose last reference dropped on a delivery thread wait on the GUI queue to be
    // deleted; run them before the next test.
    QCoreApplication::sendPostedEvents();
}

testsupport::BrokerAccount TradeAccountFixture::realAccount()
{
    // Takes front() of the demo book's accounts, so the book must hold at least one.
    return testsupport::FakeBrokerBook::DemoBook().Accounts().front();
}

testsupport::BrokerAccount TradeAccountFixture::simulatedAccount()
{
    const testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook();
    for (const testsupport::BrokerAccount& account : book.Accounts()) {
        if (account.simulated)
            return account;
    }
    // When no account is simulated, a value-initialised account comes back.
    return {};
}

tradeLoginModel TradeAccountFixture::loginOf(const testsupport::BrokerAccount& account)
{
    // User id, unique qsid, account type and crypt are fixed. Broker, account and passwords come
    // from the account.
    tradeLoginModel login;
    login.setStrUserid(QStringLiteral("quote-user"));
    login.setStrBroker(QString::fromStdString(account.broker));
    login.setStrUniqueQsid(QStringLiteral("65537"));
    login.setStrAccount(QString::fromStdString(account.account));
    login.setStrAccType(QStringLiteral("Z"));
    login.setStrTradePwd(QString::fromStdString(account.tradePassword));
    login.setStrCommPwd(QString::fromStdString(account.commPassword));
    login.setStrCrypt(QStringLiteral("QOVAN"));
    return login;
}

UserModel::Collaborators TradeAccountFixture::collaborators()
{
    UserModel::Collaborators with;
    with.center = &center;
    with.users = &users;
    with.bridge = &bridge;
    with.timers = &timers;
    with.alerts = &alerts;
    with.customInfo = customInfo;
    with.config = config;
    with.quoteLogin = &quoteLogin;
    with.brokers = brokers;
    with.http = &http;
    with.endpoints = &endpoints;
    // Each account gets a fresh ScriptedCommumodule holding a weak reference to it, already set to
    // connected.
    with.session = [](std::weak_ptr<TradeAccount> account, NotificationCenter* sessionCenter) {
        auto session = std::make_unique<ScriptedCommumodule>(std::move(account), sessionCenter);
        session->setSessionStatus(ScriptedConnected);
        return session;
    };
    return with;
}

std::shared_ptr<RecordingUserModel> TradeAccountFixture::newAccount()
{
    // The cast is unchecked. It relies on the factory set in the constructor making
    // RecordingUserModel.
    return std::static_pointer_cast<RecordingUserModel>(users.getOneUserModel());
}

std::shared_ptr<RecordingUserModel> TradeAccountFixture::logIn(const testsupport::BrokerAccount& account)
{
    const std::shared_ptr<RecordingUserModel> model = newAccount();
    // The simulated flag is set before the login starts.
    model->setIsMoniUser(account.simulated);
    const tradeLoginModel login = loginOf(account);
    model->tradeLogin(&login);
    // Ids count up from 0x30001, so accounts logged in by one fixture get distinct session ids.
    const unsigned int sessionId = m_nextSessionId++;
    const std::string holderName = testsupport::Gb18030(account.holderName);
    // The password login comes first, then the completion carrying the fund account and holder
    // table, in the order a login passes through its phases.
    deliver(*model, FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin, {{"gdxm", holderName}}, sessionId));
    std::unique_ptr<CTradeResponse> completion = FakeEngineSink::unsolicited(
        TradeReqType::LoginCompletion, {{"gdxm", holderName}, {"zjzh", account.fundAccount}}, sessionId);
    FakeEngineSink::attachTable(*completion, book.HolderTable(account.account));
    deliver(*model, std::move(completion));
    // The communication password is stored only when the account has one.
    if (!account.commPassword.empty())
        model->updateUserTXPwd(QString::fromStdString(account.commPassword));
    // Fund figures are filled in only when the book holds a ledger for the account, priced with
    // the book's prices.
    if (const testsupport::BrokerLedger* ledger = book.Ledger(account.account)) {
        const testsupport::BrokerFunds funds = ledger->Funds(book.Prices());
        // The lock is held while the figures are written.
        const auto details = model->lockUserInfo();
        ZichanDataModel& figures = model->getUserInfo().zichanData();
        figures.setStrZjzh(QString::fromStdString(account.fundAccount));
        figures.setStrZzc(money(funds.total));
        figures.setStrZjye(money(funds.balance));
        figures.setStrKyje(money(funds.available));
    }
    return model;
}

ScriptedCommumodule& TradeAccountFixture::sessionOf(const UserModel& account)
{
    // The cast is unchecked. It is valid only for sessions made by the factory in collaborators.
    return static_cast<ScriptedCommumodule&>(*account.tradeCommuModel());
}

void TradeAccountFixture::setDisconnected(const UserModel& account, bool disconnected)
{
    sessionOf(account).setSessionStatus(disconnected ? 0 : ScriptedConnected);
}

int TradeAccountFixture::deliver(const UserModel& account, std::unique_ptr<CQLBaseResponse> response)
{
    commumodule& session = *account.tradeCommuModel();
    // The sink hands each response to the session's OnRspNotify, and feed returns that handler's
    // answer.
    FakeEngineSink sink([&session](CQLBaseResponse& delivered) { return session.responceHandle().OnRspNotify(delivered); });
    return sink.feed(std::move(response));
}
