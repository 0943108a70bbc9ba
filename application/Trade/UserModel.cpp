/*
 * Runs one broker account's session. The constructor builds the HTTP helper. attach needs the
 * object already owned by a shared_ptr; it wires the session module, cache and repeating timer
 * through weak references. Trade replies arrive in OnTradeRsponceNotify: login-phase errors are
 * reported there, and the password-login and completion replies fill m_userInfo and make the
 * account the list's active one. A completion also posts the success notice, the branch notice and
 * the risk check. The timer and sendRequest watch the link and offer a reconnect once per loss
 * through TradeWindowHooks.
 */
#include "Trade/UserModel.h"

#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/LeadingNumbers.h"
#include "Trade/AccountModel.h"
#include "Trade/BranchNoticeText.h"
#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/JYHTTPRequestManage.h"
#include "Trade/LastLoginTemplate.h"
#include "Trade/LoginReportAddress.h"
#include "Trade/MarketModel.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/UserManager.h"
#include "Trade/commumodule.h"
#include "Trade/configmanager.h"
#include "Trade/servercfgManager.h"
#include "Trade/tools.h"

#include "trade_client/CTradeDataTable.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <QObject>

namespace {

// Configuration keys in the system section: the last notice's digest, whether notices show again,
// the date one last showed, whether they may show more than once a day, and the last-login format
// string.
const QString SystemSection = QStringLiteral("system");
const QString LastNoticeIdKey = QStringLiteral("WT_LastNotiID");
const QString ShowAgainKey = QStringLiteral("WT_TipDlg_ShowAgain");
const QString LastNoticeDateKey = QStringLiteral("WT_LastNotiDate");
const QString ShowTodayKey = QStringLiteral("WT_TipDlg_ShowToday");
const QString LastLoginFormatKey = QStringLiteral("LAST_LOGIN_INFO_FORMAT");

// Holder-table columns of the login-completion reply.
constexpr long ColumnMarketCode = 2167;
constexpr long ColumnCodeLength = 2168;
constexpr long ColumnKeyCode = 2170;
constexpr long ColumnMarketName = 2171;
constexpr long ColumnCurrency = 2172;
constexpr long ColumnDefaultHolder = 2176;
constexpr long ColumnHolderAccount = 2106;
constexpr long ColumnSjwtcl = 2213;
constexpr long ColumnFundAccount = 2908;

// The reply's own bytes as ASCII, as the fund account has always been read from it.
QString asciiText(const CTradeReplyData& reply, const char* key)
{
    // A missing key gives a null text.
    const char* value = reply.GetValueRef(key);
    return value ? QString::fromLatin1(value) : QString();
}

} // namespace

// The HTTP helper gets this account and the same http, endpoints and config collaborators; the
// session, cache and timer wait for attach.
UserModel::UserModel(const Collaborators& collaborators)
    : m_with(collaborators)
    , m_httpRequest(std::make_unique<JYHTTPRequestManage>(
          this, endpoints().brokerServiceHost(),
          JYHTTPRequestManage::Collaborators{collaborators.http, collaborators.endpoints, collaborators.config}))
{
}

void UserModel::attach(const Collaborators& collaborators)
{
    // weak_from_this needs the account already owned by a shared_ptr, so attach must follow
    // construction. Every object made here is given only this weak reference.
    const std::weak_ptr<UserModel> self = weak_from_this();
    // Uses the injected session factory when there is one, else a real commumodule on the given
    // center.
    m_tradeCommuModel = collaborators.session ? collaborators.session(self, collaborators.center)
                                              : std::make_unique<commumodule>(self, collaborators.center);
    m_tradeCommuModel->setDefRspHandleDelegate(this);
    CacheDataObject::Collaborators cacheWith;
    cacheWith.center = collaborators.center;
    cacheWith.customInfo = collaborators.customInfo;
    cacheWith.config = collaborators.config;
    m_aCacheData = std::make_shared<CacheDataObject>(self, cacheWith);
    // The timer callback locks the weak reference and does nothing once the account is gone.
    TimerFactory& timers = collaborators.timers ? *collaborators.timers : TimerFactory::sharedInstance();
    m_sessionTimer = timers.create([self] {
        if (const std::shared_ptr<UserModel> account = self.lock())
            account->timerFired();
    });
    // Repeats every reconnectInterval; tradeLogout releases the timer.
    m_sessionTimer->start(collaborators.reconnectInterval, Timer::Mode::Repeating);
}

// The timer and the session's registrations belong to the GUI thread.
void UserModel::destroyOnGuiThread(UserModel* account)
{
    MainQueue::runOrPost([account] { delete account; });
}

UserModel::~UserModel()
{
    stopReplies();
}

NotificationCenter& UserModel::center() const
{
    // Each accessor below uses the injected collaborator when set, else the process-wide instance.
    return injectedOrShared(m_with.center, &NotificationCenter::sharedInstance);
}

UserManager& UserModel::users() const
{
    return injectedOrShared(m_with.users, &UserManager::shareInstance);
}

TradeAndQuotaMutual& UserModel::bridge() const
{
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
}

// A flag of the build's customisation, off unless set.
bool UserModel::buildFlag(const QString& key) const
{
    // A key missing from the customisation reads as false.
    const CustomInfo& custom = injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
    return custom.getBooleanValueOfKey(key, false);
}

const configmanager& UserModel::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

const Endpoints& UserModel::endpoints() const
{
    return injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
}

const servercfgManager& UserModel::brokers() const
{
    return injectedOrShared(m_with.brokers, &servercfgManager::shareInstance);
}

// The server's date, "yyyyMMdd".
QString UserModel::today() const
{
    return tools::getDateWithFormatter(QStringLiteral("yyyyMMdd"), m_with.quoteLogin);
}

void UserModel::tradeLogin(const tradeLoginModel* loginParam)
{
    // A null parameter is ignored, and no login is sent.
    if (loginParam)
        m_tradeCommuModel->tradeLogin(loginParam);
}

void UserModel::tradeLogout()
{
    resetUserModel();
    m_sessionTimer.reset();
}

void UserModel::resetUserModel()
{
    // Switching off first lets the stock push be stopped while the session can still send; the
    // login flag drops before the logout runs.
    setBActiveUser(false);
    m_isUserLogin = false;
    // The logout calls the trade library, whose delivery threads take this account's details
    // under the library's locks: the details are not held across it.
    UserInfoModel loggingOut;
    {
        const auto details = lockUserInfo();
        // Only the fund account goes into a temporary model for the logout; the real details are
        // cleared after it returns.
        loggingOut.setStrZjzh(m_userInfo.strZjzh());
    }
    m_tradeCommuModel->tradeLogOut(&loggingOut);
    {
        const auto details = lockUserInfo();
        m_userInfo.resetUserInfoModel();
    }
    // The cache is cleared last, after the details.
    m_aCacheData->clearAllSaveSourceData();
}

UserModel::Identity UserModel::identity() const
{
    const auto details = lockUserInfo();
    // Copied under the details lock, so the three fields come from one moment.
    return {m_userInfo.strLoginAccount(), m_userInfo.strUniqueQsid(), m_userInfo.strZjzh()};
}

bool UserModel::isSameUser(const UserModel& other) const
{
    const Identity mine = identity();
    const Identity theirs = other.identity();
    // Unlike the list's identity match, this also requires the fund account to match.
    return mine.uniqueQsid == theirs.uniqueQsid && mine.loginAccount == theirs.loginAccount
           && mine.zjzh == theirs.zjzh;
}

void UserModel::sendRequest(TradeRequest* request)
{
    // While disconnected, the reconnect offer is raised and the request is refused, not sent; a
    // null request still raises the offer.
    if (m_tradeCommuModel->isDisconnected()) {
        showDisconnectConfirm();
        if (request)
            m_tradeCommuModel->refuseWhileDisconnected(*request);
        return;
    }
    if (request)
        m_tradeCommuModel->sendTradeRequest(request);
}

void UserModel::updateUserPwd(const QString& tradePassword)
{
    // The session gets the new password before the stored copy changes; the details lock covers
    // only the store.
    m_tradeCommuModel->updateTradePassword(tradePassword);
    const auto details = lockUserInfo();
    m_userInfo.setStrJymm(tradePassword);
}

void UserModel::updateUserTXPwd(const QString& commPassword)
{
    m_tradeCommuModel->updateCommPassword(commPassword);
    const auto details = lockUserInfo();
    m_userInfo.setStrTxmm(commPassword);
}

void UserModel::setIsMoniUser(bool simulated)
{
    // exchange makes the reload run only on a real change, and only once when two threads set the
    // same value.
    if (m_isMoniUser.exchange(simulated) != simulated)
        m_tradeCommuModel->reloadSetIsMoniUser();
}

void UserModel::setBActiveUser(bool active)
{
    // Only a change from true to false stops the push; setting false again, or true, does nothing
    // more.
    if (m_bActiveUser.exchange(active) != active && !active)
        stopStockTradePush();
}

void UserModel::stopStockTradePush()
{
    // The cache forgets the current stock even when no request can be sent.
    m_aCacheData->setNowStockInfo({});
    if (m_tradeCommuModel->isDisconnected())
        return;
    // A stock query with an empty code and push off, tied to this account's instance id. It goes
    // through sendRequest, so it is never sent while disconnected.
    TradeRequest request(*this);
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(false);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::StockQuery);
    request.setRequestParamStr("stockcode", "");
    request.setRequestParamInteger("amount", 5);
    sendRequest(&request);
}

void UserModel::setNetworkState(bool lost)
{
    m_tradeCommuModel->setIsLostSocketConnection(lost);
}

int UserModel::OnTradeRsponceNotify(CTradeResponse* response)
{
    // Held while the reply is handled; an account already on its way out handles none.
    const std::shared_ptr<UserModel> self = weak_from_this().lock();
    // A null response or packet is ignored; every path returns 1.
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (!self || reply == nullptr)
        return 1;
    const unsigned short replyType = reply->GetReplyType();
    // A login-phase reply that carries an error is reported, and nothing of the account changes.
    if (TradeReqType::isLoginPhase(replyType) && CResponceHandle::hasError(*reply)) {
        CResponceHandle::reportFailedLoginPhase(*reply, m_with.center, isMoniUser());
        return 1;
    }
    // On completion the details are filled and the account made active first; then the success
    // notice, the branch notice and the risk check follow, in that order.
    if (replyType == TradeReqType::LoginCompletion) {
        updateUserinfo(*reply);
        center().post(QString(AppNotification::wtlogin_success), QVariant::fromValue(self));
        handleDeptinfo(*reply);
        startRiskCheck();
    } else if (replyType == TradeReqType::TradePasswordLogin) {
        // The password-login reply fills only the identity, the holder name and, when the build
        // asks for it, the last-login echo.
        updateUserinfo(*reply);
    }
    return 1;
}

void UserModel::updateUserinfo(const CTradeReplyData& reply)
{
    // The identity first, so that the list compares it already at the first login phase.
    {
        const auto details = lockUserInfo();
        m_userInfo.setStrQsName(m_tradeCommuModel->getLoginBroker());
        m_userInfo.setStrLoginAccount(m_tradeCommuModel->getLoginAccount());
        m_userInfo.setStrUniqueQsid(m_tradeCommuModel->getUniqueQsid());
    }
    // Runs with the details unlocked, because the list calls back into this account's identity,
    // which takes the details lock.
    becomeActive();
    if (reply.GetReplyType() == TradeReqType::LoginCompletion) {
        fillFromHolderTable(reply);
        completeLogin();
    } else if (reply.GetReplyType() == TradeReqType::TradePasswordLogin) {
        fillLoginDetails(reply);
    }
}

void UserModel::becomeActive()
{
    const std::shared_ptr<UserModel> self = shared_from_this();
    // addUser refuses a second account of the same identity, but setActiveUser still marks every
    // listed account of this identity active.
    users().addUser(self);
    users().setActiveUser(self);
}

void UserModel::fillLoginDetails(const CTradeReplyData& reply)
{
    {
        const auto details = lockUserInfo();
        m_userInfo.setStrGdxm(replyText(reply, "gdxm"));
    }
    if (buildFlag(QStringLiteral("HasLoginInfo")))
        _handleLastLoginInfo(replyText(reply, "extend_data"));
}

void UserModel::fillFromHolderTable(const CTradeReplyData& reply)
{
    const auto details = lockUserInfo();
    // A holder name already set by the password-login reply is kept; the completion reply only
    // fills a gap.
    if (tools::isNilOrEmpty(m_userInfo.strGdxm()))
        m_userInfo.setStrGdxm(replyText(reply, "gdxm"));
    const QString tradePassword = m_tradeCommuModel->getTradePassword();
    if (m_userInfo.strJymm() != tradePassword)
        m_userInfo.setStrJymm(tradePassword);
    const CTradeDataTable& table = reply.GetTable();
    // Each row writes the fund account again, so the last row's value stays; an empty column falls
    // back to the reply's zjzh key.
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString fundAccount = CTradeDataTableNew::GetValueByWtId(table, row, ColumnFundAccount);
        m_userInfo.setStrZjzh(tools::isNilOrEmpty(fundAccount) ? asciiText(reply, "zjzh") : fundAccount);

        const QString marketCode = CTradeDataTableNew::GetValueByWtId(table, row, ColumnMarketCode);
        // Rows with one market code update the same MarketModel. Its fields keep the last such
        // row's values, and a holder is added for each distinct holder account.
        std::shared_ptr<MarketModel> market = m_userInfo.findMarket(marketCode);
        const bool newMarket = !market;
        if (newMarket)
            market = std::make_shared<MarketModel>();
        market->setStrMarketCode(marketCode);
        market->setStrMarketName(CTradeDataTableNew::GetValueByWtId(table, row, ColumnMarketName));
        market->setCCodeType(quint8(tools::getCodeTypeByScmc(market->strMarketName(), m_with.config)));
        market->setStrHblx(CTradeDataTableNew::GetValueByWtId(table, row, ColumnCurrency));
        // Only row 0 sets the default currency and the default-market flag; later rows never clear
        // the flag.
        if (row == 0) {
            m_userInfo.setStrDefHblx(market->strHblx());
            market->setBdefMarket(true);
        }
        market->setStrKeyCode(CTradeDataTableNew::GetValueByWtId(table, row, ColumnKeyCode));
        market->setStrSjwtcl(CTradeDataTableNew::GetValueByWtId(table, row, ColumnSjwtcl));
        market->setNCodeLen(leadingInteger(CTradeDataTableNew::GetValueByWtId(table, row, ColumnCodeLength)));

        const QString holderAccount = CTradeDataTableNew::GetValueByWtId(table, row, ColumnHolderAccount);
        std::shared_ptr<AccountModel> holder = market->findAccount(holderAccount);
        if (!holder) {
            holder = std::make_shared<AccountModel>();
            market->addAccount(holder);
        }
        holder->setStrAccount(holderAccount);
        holder->setBDefAccount(textReadsTrue(CTradeDataTableNew::GetValueByWtId(table, row, ColumnDefaultHolder)));
        // A market of several holder rows is listed once.
        if (newMarket)
            m_userInfo.addMarket(market);
    }
}

void UserModel::completeLogin()
{
    // Read before m_isUserLogin is set at the end. The first completion therefore posts the login
    // report, and a later one refreshes the cached figures instead.
    const bool relogin = m_isUserLogin;
    setNetworkState(false);
    // A login resets the once-per-loss flag, so the next loss offers a reconnect again.
    m_hadAlertDisconnect = false;
    // Stale before any view shows the account again.
    if (relogin)
        m_aCacheData->refreshFiguresAfterLoss();
    center().post(QString(AppNotification::update_useritem), QVariant::fromValue(shared_from_this()));
    if (!relogin) {
        // Posted to the GUI thread and dropped if the account is gone by then.
        MainQueue::post([self = weak_from_this()] {
            if (const std::shared_ptr<UserModel> account = self.lock())
                account->sendUserInfoToServer();
        });
    }
    m_isUserLogin = true;
}

void UserModel::startRiskCheck()
{
    // Simulated accounts, and builds without HasRiskTest, get no risk check.
    if (isMoniUser() || !buildFlag(QStringLiteral("HasRiskTest")))
        return;
    MainQueue::post([self = weak_from_this()] {
        if (const std::shared_ptr<UserModel> account = self.lock())
            TradeWindowHooks::startRiskCheck(account);
    });
}

void UserModel::timerFired()
{
    // A wedged link, a refused login or a reconnect that failed is a loss of its own: the prompt is
    // offered for it even when the user answered one before.
    if (m_tradeCommuModel->expireOverdueRequests())
        m_hadAlertDisconnect = false;
    // The account panel reads the link anew.
    center().post(QString(AppNotification::wtlink_state), QVariant::fromValue(shared_from_this()));
    // The prompt is offered only for the active account, only while disconnected, and only once
    // until the flag is cleared by a new login or an expired request.
    if (m_bActiveUser && !m_hadAlertDisconnect && m_tradeCommuModel->isDisconnected())
        showDisconnectConfirm();
}

void UserModel::showDisconnectConfirm()
{
    // Delivery threads call this too; off the GUI thread it posts itself again with a weak
    // reference.
    if (!MainQueue::onGuiThread()) {
        MainQueue::post([self = weak_from_this()] {
            if (const std::shared_ptr<UserModel> account = self.lock())
                account->showDisconnectConfirm();
        });
        return;
    }
    // Keeps a second prompt from opening while one is showing. The flag clears on the answer, or
    // at once when the hook shows nothing, because then no answer will come.
    if (m_isDisconnectAlertShowing.exchange(true))
        return;
    const auto answer = [self = weak_from_this()](bool reconnect) {
        if (const std::shared_ptr<UserModel> account = self.lock())
            account->answerDisconnectConfirm(reconnect);
    };
    if (!TradeWindowHooks::offerReconnect(bridge(), m_with.alerts, answer))
        m_isDisconnectAlertShowing = false;
}

void UserModel::answerDisconnectConfirm(bool reconnect)
{
    m_isDisconnectAlertShowing = false;
    // Its cause has ended when the session no longer counts its link lost, a reconnect under way
    // included: a yes then would cut a healthy link, or the one a reconnect is logging in on.
    if (!m_tradeCommuModel->isDisconnected())
        return;
    if (reconnect)
        m_tradeCommuModel->reconnectSession();
    // Set on either answer, so this loss prompts no more until the timer expires a request or a
    // login completes.
    m_hadAlertDisconnect = true;
}

void UserModel::handleDeptinfo(const CTradeReplyData& reply)
{
    handleDeptinfoStr(replyText(reply, "yybnotice"));
}

void UserModel::handleDeptinfoStr(const QString& notice)
{
    if (tools::isNilOrEmpty(notice))
        return;
    const configmanager& settings = config();
    // show starts from the show-again setting, which defaults to 1. A notice whose digest differs
    // from the stored one is forced to show, and its digest is stored at once.
    bool show = settings.GetConfigValue(SystemSection, ShowAgainKey, 1u) == 1;
    const QString digest = tools::getMd5String(notice);
    const bool isNew = digest != settings.GetConfigValue(SystemSection, LastNoticeIdKey, QString(""));
    if (isNew) {
        settings.SetConfigValue(SystemSection, LastNoticeIdKey, digest);
        show = true;
    }
    const BranchNoticeText text(notice);
    // A header flag overrides both the setting and the novelty: 0 hides the notice, any other
    // value shows it.
    if (const std::optional<int> flag = text.headerFlag())
        show = *flag != 0;
    // The yyyyMMdd text read as a number; a text that does not parse gives 0.
    const quint32 date = today().toUInt();
    const bool onceADay = settings.GetConfigValue(SystemSection, ShowTodayKey, 1u) != 1;
    // When the once-a-day setting is chosen, an old notice whose display flag is 0 is skipped if
    // the stored date equals today's number.
    if (onceADay && text.displayFlag() == 0 && !isNew
        && date == settings.GetConfigValue(SystemSection, LastNoticeDateKey, 0u))
        return;
    if (!show)
        return;
    // The date is stored only when the notice is actually shown.
    settings.SetConfigValue(SystemSection, LastNoticeDateKey, date);
    showYybNotice(text.html());
}

void UserModel::showYybNotice(const QString& html)
{
    MainQueue::post([self = weak_from_this(), html] {
        if (const std::shared_ptr<UserModel> account = self.lock())
            TradeWindowHooks::showBranchNotice(account, html);
    });
}

void UserModel::setYybnoticeWin(std::unique_ptr<QObject> window)
{
    // Move-assignment destroys any notice window held before.
    m_yybnoticeWin = std::move(window);
}

void UserModel::sendUserInfoToServer()
{
    LoginReportAddress::Fields fields;
    QString brokerName;
    {
        // The identity is copied under the lock; the broker lookup, the session queries and the
        // HTTP call run unlocked.
        const auto details = lockUserInfo();
        brokerName = m_userInfo.strQsName();
        fields.loginAccount = m_userInfo.strLoginAccount();
        fields.fundAccount = m_userInfo.strZjzh();
    }
    fields.userid = m_tradeCommuModel->getUserid();
    fields.productAndVersion = tools::getTradeProductAndVersion();
    fields.qsid = brokers().getQsidByName(brokerName);
    fields.serverAddress = m_tradeCommuModel->getSessionIpAndPort();
    // A MAC address that cannot be read is sent as empty text.
    fields.macAddress = tools::getMacAddr().value_or(QString(""));
    const QUrl address = LoginReportAddress::address(endpoints().resourceServiceHost(), today(), fields);
    // Sent as a fully encoded URL through the image request with an empty second argument.
    m_httpRequest->imageRequestWithURLStr(address.toString(QUrl::FullyEncoded), {});
}

void UserModel::_handleLastLoginInfo(const QString& extendData)
{
    if (tools::isNilOrEmpty(extendData))
        return;
    // Without a format in the configuration, nothing is shown.
    const QString format = config().loadString(LastLoginFormatKey);
    if (tools::isNilOrEmpty(format))
        return;
    // extend_data is split into key=value pairs on '&'; a result that fails to parse, or is empty,
    // shows nothing.
    const std::optional<tools::KeyValues> fields =
        tools::splitString2(extendData, QStringLiteral("&"), QStringLiteral("="));
    if (!fields || fields->isEmpty())
        return;
    const QString text = LastLoginTemplate::fill(format, *fields);
    if (tools::isNilOrEmpty(text))
        return;
    // Only the text is captured, so the echo shows even if the account is gone by then.
    MainQueue::post([text] { TradeWindowHooks::showLastLoginEcho(text); });
}
