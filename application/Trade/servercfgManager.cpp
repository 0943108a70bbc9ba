/*
 * Mirrors the trade library's broker and trade-server list and syncs it with the user's broker
 * list held by a web service. reInitServerInfo rebuilds m_brokerList from module functions, and
 * every lookup by name searches the list as of the last rebuild. requestBrokerWithUserid stores
 * the success and failure blocks and starts the network exchange. Each reply comes back through
 * xmlOrJsonRequestSuccess or requestFailure, and sendDic carries the user id, the request count or
 * the broker item from each request to its own reply. The list reply is parsed into m_addQsmodel,
 * which the later steps read from.
 */
#include "Trade/servercfgManager.h"

#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/TimerFactory.h"
#include "Trade/BrokerEntryCheck.h"
#include "Trade/CServerListHandle.h"
#include "Trade/JYHTTPRequestManage.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeReplyText.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"
#include "Trade/trademodulemanager.h"

#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/module_interface.h"
#include "util/IntoContainer.h"
#include "util/TLSpliteString.h"

#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

Q_LOGGING_CATEGORY(brokerListLog, "qovan.trade.brokers")

namespace {

// List requests after the simulated broker was added: counts 1 to 4.
constexpr int LastRetriedCount = 3;
// The pause before each repeat list request made by requestBrokerListLater.
constexpr std::chrono::milliseconds RetryDelay(100);

// Keys of the sendDic map that goes out with a request and is handed back unchanged with its
// reply; they hold the state of one exchange.
const QString UserIdKey = QStringLiteral("UserID");
const QString RequestCountKey = QStringLiteral("RequestCount");
const QString BrokerItemKey = QStringLiteral("BrokerItem");
// Used both as the reqtype parameter and, by substring match on the reply URL, to tell which
// request a reply belongs to.
const QString BrokerListRequest = QStringLiteral("wt_query_yyb_user");
const QString BrokerDetailRequest = QStringLiteral("wt_query_detail");
const QString BrokerServicePath = QStringLiteral("/wt");

// Splits on ','. reInitServerInfo relies on getting the empty piece after a trailing comma.
std::vector<pendrel::CString> piecesOf(const char* list)
{
    std::vector<pendrel::CString> pieces;
    pendrel::TL_SpliteString(list, ',', pendrel::IntoContainer(pieces, 1));
    return pieces;
}

// Only the qsid is compared, so any broker with qsid 356 counts, whatever its yybrid.
bool isMoniBroker(const serverListDataModel& broker)
{
    return broker.strQsid() == QLatin1String(servercfgManager::MoniQsid);
}

// The values whose text is not nil: a key is set only for those.
ModuleFunctionRequest::Values presentValues(const ModuleFunctionRequest::Values& values)
{
    ModuleFunctionRequest::Values present;
    std::copy_if(values.begin(), values.end(), std::back_inserter(present),
                 [](const auto& value) { return !value.second.isNull(); });
    return present;
}

} // namespace

servercfgManager& servercfgManager::shareInstance()
{
    static auto* instance = new servercfgManager;
    return *instance;
}

servercfgManager::servercfgManager()
    : servercfgManager(Collaborators())
{
}

// The model's two callbacks only capture this and run later, and by then m_with is initialized,
// since it is declared first. One wrapper talks to the broker service (list and detail), the other
// to the trade web host (adding the simulated broker), and isTradeWebRequest tells them apart by
// host. The final rebuild means lookups work before any other call.
servercfgManager::servercfgManager(const Collaborators& collaborators)
    : m_with(collaborators)
    , m_addQsmodel(AddQsBrokerItemModel::Collaborators{[this](const QString& key) { return config().loadString(key); },
                                                       [this] { return getNewConnectMode(); }})
{
    const JYHTTPRequestManage::Collaborators http{m_with.client, m_with.endpoints, m_with.config};
    m_httpRequest = std::make_unique<JYHTTPRequestManage>(this, endpoints().brokerServiceHost(), http);
    m_addQsHttpRequest = std::make_unique<JYHTTPRequestManage>(this, endpoints().tradeWebHost(), http);
    reInitServerInfo();
}

servercfgManager::~servercfgManager() = default;

// The two lists have a piece per broker, and an empty one after the last ",".
void servercfgManager::reInitServerInfo()
{
    // Cleared first, so the list is always replaced whole and never merged.
    m_brokerList.clear();
    CQLBaseRequest types;
    callModuleFunction("get_server_type", {}, types);
    // Names and ids are parallel lists. For example, names "A,B," and ids "7," give A with id 7
    // and B with an empty id, and the empty third name is skipped.
    const std::vector<pendrel::CString> names = piecesOf(types.GetValueRef("server_typename"));
    const std::vector<pendrel::CString> ids = piecesOf(types.GetValueRef("server_typeid"));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString name = tools::CString2NSstring(names[i].c_str());
        if (name.isEmpty())
            continue;
        const QString id = i < ids.size() ? tools::CString2NSstring(ids[i].c_str()) : QString("");
        // serverTypeData makes one more module call, so a rebuild costs one call for the types
        // plus one per broker.
        m_brokerList.append(serverListDataModel(name, serverTypeData(name), id));
    }
}

QStringList servercfgManager::getBrokerNameListArray()
{
    reInitServerInfo();
    QStringList names;
    for (const serverListDataModel& broker : std::as_const(m_brokerList)) {
        if (!isMoniBroker(broker))
            names.append(broker.strBrokerName());
    }
    return names;
}

// Reads the module's server list directly, not m_brokerList, so it needs no rebuild first.
QStringList servercfgManager::getServerListByBroker(const QString& brokerName) const
{
    CServerListHandle handle;
    module_interface::ForeachServerList(module(), tools::NSString2CString(brokerName).constData(),
                                        QLServerVisitor(&handle, &CServerListHandle::LookupAddr));
    return handle.serverNames();
}

// The broker id returned is the connect-mode field.
QString servercfgManager::getBrokerIdByName(const QString& brokerName) const
{
    return fieldOf(brokerName, &serverListDataModel::strConnectMode);
}

QString servercfgManager::getYybidByName(const QString& brokerName) const
{
    return fieldOf(brokerName, &serverListDataModel::strYybid);
}

QString servercfgManager::getQsidByName(const QString& brokerName) const
{
    return fieldOf(brokerName, &serverListDataModel::strQsid);
}

QString servercfgManager::getQsidAndYybridByName(const QString& brokerName) const
{
    const serverListDataModel* broker = brokerNamed(brokerName);
    return broker ? broker->strQsid() + QLatin1Char('-') + broker->strYybrid() : QString("");
}

QString servercfgManager::getAuthTypeByName(const QString& brokerName) const
{
    return fieldOf(brokerName, &serverListDataModel::strAuthType);
}

QString servercfgManager::getAccountTypeByName(const QString& brokerName) const
{
    return fieldOf(brokerName, &serverListDataModel::strAccountType);
}

// Runs the check before any write. The refusal text is logged, never the user id. True means the
// module call was made; its outcome is not read. A null value drops the server_typevalue key
// through presentValues, which is how deleteBrokerDeleteWith removes a broker.
bool servercfgManager::setAddBrokerName(const QString& brokerName, const QString& value)
{
    const QString refusal = BrokerEntryCheck::brokerRefusal(brokerName, value);
    if (!refusal.isEmpty()) {
        qCWarning(brokerListLog).noquote() << "a broker is not written: its" << refusal << "is refused";
        return false;
    }
    CQLBaseRequest request;
    callModuleFunction("update_servertype", presentValues({{"server_typename", brokerName}, {"server_typevalue", value}}),
                       request);
    return true;
}

// Same pattern as setAddBrokerName, with three keys. A null address drops server_string.
bool servercfgManager::setAddServerStationListName(const QString& serverName, const QString& address,
                                                   const QString& brokerName)
{
    const QString refusal = BrokerEntryCheck::serverRefusal(serverName, address, brokerName);
    if (!refusal.isEmpty()) {
        qCWarning(brokerListLog).noquote() << "a trade server is not written: its" << refusal << "is refused";
        return false;
    }
    CQLBaseRequest request;
    callModuleFunction("update_server",
                       presentValues({{"server_typename", brokerName}, {"server_name", serverName}, {"server_string", address}}),
                       request);
    return true;
}

// The index is the top 16 bits of a connect mode. For example, modes 65537 (index 1) and 131073
// (index 2) give ((2 + 1) << 16) + 1 = 196609. An empty list or non-numeric modes (toLongLong
// gives 0) give 65537.
QString servercfgManager::getNewConnectMode()
{
    reInitServerInfo();
    quint32 highestIndex = 0;
    for (const serverListDataModel& broker : std::as_const(m_brokerList))
        highestIndex = std::max(highestIndex, getIndexByConnectMode(quint32(broker.strConnectMode().toLongLong())));
    return QString::number(quint32(((highestIndex + 1) << 16) + 1));
}

// First tries the list as of the last rebuild, with no re-read. Only when that list has no
// simulated broker does it fetch by user id. The block is never called if the user id is nil or
// the simulated broker is still missing after the sync.
void servercfgManager::getMoniServerInfoWithSucceedBlock(const MoniServerBlock& block)
{
    if (handOverMoniBrokers(block))
        return;
    const QString userId = bridge().aQuotaUserID();
    if (tools::isNilOrEmpty(userId))
        return;
    // This replaces the stored success block, and no failure block is set.
    requestBrokerWithUserid(
        userId,
        [this, block] {
            reInitServerInfo();
            handOverMoniBrokers(block);
        },
        nullptr);
}

// The blocks are overwritten, so replies to an earlier request still in flight run these newer
// blocks.
void servercfgManager::requestBrokerWithUserid(const QString& userId, const SucceedBlock& succeed,
                                               const FailureBlock& failure)
{
    if (tools::isNilOrEmpty(userId))
        return;
    m_succeedBlock = succeed;
    m_failureBlock = failure;
    // No RequestCountKey is set, so brokerListArrived treats the reply as the first list reply.
    sendRequestBrokerWithUserid(userId, {{UserIdKey, userId}});
}

// A local broker stays while an item has its qsid, yybrid and version, field by field, and its
// name; a renamed one goes, and its detail adds it again under the new name.
void servercfgManager::deleteBrokerDeleteWith(const QList<AddQsBrokerItemModel>& items)
{
    // setAddBrokerName does not change m_brokerList, so the loop walks exactly this rebuild. A
    // removal the check refuses is only logged.
    reInitServerInfo();
    for (const serverListDataModel& local : std::as_const(m_brokerList)) {
        const auto listed = std::find_if(items.begin(), items.end(), [&local](const AddQsBrokerItemModel& item) {
            return item.qsid() == local.strQsid() && item.yybrid() == local.strYybrid()
                   && item.wt_version() == local.strVersion();
        });
        if (listed == items.end() || listed->brokerName() != local.strBrokerName())
            setAddBrokerName(local.strBrokerName(), QString());
    }
}

// True means the pair is not yet local, i.e. the broker still needs adding.
bool servercfgManager::isBrokerAddWithQsid(const QString& qsid, const QString& yybrid)
{
    reInitServerInfo();
    return !isListed(qsid, yybrid);
}

bool servercfgManager::isListed(const QString& qsid, const QString& yybrid) const
{
    return std::any_of(m_brokerList.begin(), m_brokerList.end(), [&](const serverListDataModel& broker) {
        return broker.strQsid() == qsid && broker.strYybrid() == yybrid;
    });
}

// Both ids must match for an item to count as the simulated broker.
bool servercfgManager::isNeedAddMoniBrokerWithBrokerArray(const QList<AddQsBrokerItemModel>& items)
{
    return std::none_of(items.begin(), items.end(), [](const AddQsBrokerItemModel& item) {
        return item.qsid() == QLatin1String(MoniQsid) && item.yybrid() == QLatin1String(MoniYybrid);
    });
}

void servercfgManager::sendRequestBrokerWithUserid(const QString& userId, const QVariantMap& sendDic)
{
    if (tools::isNilOrEmpty(userId))
        return;
    // The user id travels both as a URL parameter and in sendDic, because the reply handlers read
    // it only from sendDic.
    m_httpRequest->xmlRequestWithMethod(
        JYHTTPRequestManage::GetMethod, BrokerServicePath,
        {{QStringLiteral("reqtype"), BrokerListRequest}, {QStringLiteral("userid"), userId}, {QStringLiteral("app"), QStringLiteral("mac")}},
        sendDic);
}

void servercfgManager::sendRequestAddMoniWithUserid(const QString& userId, const QVariantMap& sendDic)
{
    if (tools::isNilOrEmpty(userId))
        return;
    // Fixed parameters. The reply is recognized by the trade web host, not by this path.
    m_addQsHttpRequest->jsonRequestWithMethod(JYHTTPRequestManage::GetMethod, QStringLiteral("/ao/broker/add/"),
                                              {{QStringLiteral("mode"), QStringLiteral("1")},
                                               {QStringLiteral("qsid"), QLatin1String(MoniQsid)},
                                               {QStringLiteral("source"), QStringLiteral("mac")},
                                               {QStringLiteral("type"), QStringLiteral("110010011")},
                                               {QStringLiteral("userid"), userId},
                                               {QStringLiteral("version"), QStringLiteral("e068.00.00")}},
                                              sendDic);
}

// Checked in this order. A URL that matches none of the three is ignored.
void servercfgManager::xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic)
{
    const QString address = request.toString();
    if (address.contains(BrokerListRequest))
        brokerListArrived(source, sendDic);
    else if (address.contains(BrokerDetailRequest))
        brokerDetailArrived(source, sendDic);
    else if (isTradeWebRequest(request))
        moniBrokerAdded(sendDic);
}

// A failed detail is dropped; a failed add is tried once more.
void servercfgManager::requestFailure(const QUrl& request, const QString& message, const QVariantMap& sendDic)
{
    const QString address = request.toString();
    if (address.contains(BrokerListRequest)) {
        // A copy runs, so the block may replace the stored blocks.
        if (const FailureBlock block = m_failureBlock)
            block(message);
        return;
    }
    // A failed add is retried only when its count is "1". The retry carries "2", so a second
    // failure stops there.
    if (address.contains(BrokerDetailRequest) || !isTradeWebRequest(request))
        return;
    const QString userId = sendDic.value(UserIdKey).toString();
    if (!tools::isNilOrEmpty(userId) && sendDic.value(RequestCountKey).toString() == QLatin1String("1"))
        sendRequestAddMoniWithUserid(userId, {{UserIdKey, userId}, {RequestCountKey, QStringLiteral("2")}});
}

void* servercfgManager::module() const
{
    return m_with.module ? m_with.module : trademodulemanager::shareInstance().getPublicModule();
}

TradeAndQuotaMutual& servercfgManager::bridge() const
{
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
}

const configmanager& servercfgManager::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

const Endpoints& servercfgManager::endpoints() const
{
    return injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
}

TimerFactory& servercfgManager::timers() const
{
    return injectedOrShared(m_with.timers, &TimerFactory::sharedInstance);
}

void servercfgManager::callModuleFunction(const char* name, const ModuleFunctionRequest::Values& values,
                                          CQLBaseRequest& request) const
{
    ModuleFunctionRequest::prepare(request, name, values);
    module_interface::SendRequestToEngine(module(), request, 0);
}

QString servercfgManager::serverTypeData(const QString& brokerName) const
{
    CQLBaseRequest request;
    callModuleFunction("get_server_typedata", {{"server_typename", brokerName}}, request);
    return replyText(request, "server_type_data");
}

// The pointer points into m_brokerList and is invalid after the next reInitServerInfo, which
// clears the list.
const serverListDataModel* servercfgManager::brokerNamed(const QString& brokerName) const
{
    if (tools::isNilOrEmpty(brokerName))
        return nullptr;
    const auto found = std::find_if(m_brokerList.begin(), m_brokerList.end(),
                                    [&](const serverListDataModel& broker) { return broker.strBrokerName() == brokerName; });
    return found == m_brokerList.end() ? nullptr : &*found;
}

// The member function is chosen by the caller. A name not found gives empty text, not a null
// string.
QString servercfgManager::fieldOf(const QString& brokerName, const QString& (serverListDataModel::*field)() const) const
{
    const serverListDataModel* broker = brokerNamed(brokerName);
    return broker ? (broker->*field)() : QString("");
}

// Every simulated broker of the list as it stands; true when there was one. The walk is over a
// copy: the block may re-read the list.
bool servercfgManager::handOverMoniBrokers(const MoniServerBlock& block) const
{
    bool found = false;
    const QList<serverListDataModel> brokers = m_brokerList;
    for (const serverListDataModel& broker : brokers) {
        if (!isMoniBroker(broker))
            continue;
        block(broker.strBrokerName(), broker.strConnectMode(), broker.strYybid());
        found = true;
    }
    return found;
}

// Without the simulated broker the list is asked for again once it was added, up to count 4.
void servercfgManager::brokerListArrived(const QVariant& source, const QVariantMap& sendDic)
{
    const QString userId = sendDic.value(UserIdKey).toString();
    // brokerArray below is parsed from this source, and brokerDetailArrived and
    // requestBrokerDetails read it later.
    m_addQsmodel.setBrokerItemDataSource(source);
    if (!tools::isNilOrEmpty(userId) && isNeedAddMoniBrokerWithBrokerArray(m_addQsmodel.brokerArray())) {
        const QString count = sendDic.value(RequestCountKey).toString();
        if (tools::isNilOrEmpty(count)) {
            sendRequestAddMoniWithUserid(userId, {{UserIdKey, userId}, {RequestCountKey, QStringLiteral("1")}});
            return;
        }
        if (count.toInt() <= LastRetriedCount) {
            requestBrokerListLater(userId, count.toInt() + 1);
            return;
        }
    }
    // Removal comes first, so a renamed broker is gone before requestBrokerDetails re-reads. It is
    // then no longer listed and gets its detail requested under the new name.
    deleteBrokerDeleteWith(m_addQsmodel.brokerArray());
    requestBrokerDetails();
}

// A refused broker gets none of its servers written.
void servercfgManager::brokerDetailArrived(const QVariant& source, const QVariantMap& sendDic)
{
    // The item put into sendDic by requestBrokerDetails.
    const AddQsBrokerItemModel item = sendDic.value(BrokerItemKey).value<AddQsBrokerItemModel>();
    // The broker is written before its servers, because a server is written only under a
    // configured broker.
    if (setAddBrokerName(item.brokerName(), item.getBrokerValue())) {
        m_addQsmodel.setServerItemDataSource(source);
        // A refused server is logged and skipped; the remaining servers are still written.
        for (const AddQsServerItemModel& server : m_addQsmodel.serverArray())
            setAddServerStationListName(server.wt_name(), server.getIpAndPortValue(), item.brokerName());
    }
    // Runs once per detail reply, even when the broker was refused.
    runSucceedBlock();
}

void servercfgManager::moniBrokerAdded(const QVariantMap& sendDic)
{
    const QString userId = sendDic.value(UserIdKey).toString();
    // Count 1 marks the list requests that follow the add, as counted in brokerListArrived.
    if (!tools::isNilOrEmpty(userId))
        requestBrokerListLater(userId, 1);
}

// One re-read serves every item: asking for details writes nothing.
void servercfgManager::requestBrokerDetails()
{
    // With no detail request sent, the success block runs at once; otherwise it runs once per
    // detail reply.
    int sent = 0;
    reInitServerInfo();
    const QList<AddQsBrokerItemModel> items = m_addQsmodel.brokerArray();
    for (const AddQsBrokerItemModel& item : items) {
        if (isListed(item.qsid(), item.yybrid()))
            continue;
        m_httpRequest->xmlRequestWithMethod(JYHTTPRequestManage::GetMethod, BrokerServicePath,
                                            {{QStringLiteral("reqtype"), BrokerDetailRequest},
                                             {QStringLiteral("qsid"), item.qsid()},
                                             {QStringLiteral("yybrid"), item.yybrid()},
                                             {QStringLiteral("app"), QStringLiteral("mac")}},
                                            {{BrokerItemKey, QVariant::fromValue(item)}});
        ++sent;
    }
    if (sent == 0)
        runSucceedBlock();
}

void servercfgManager::requestBrokerListLater(const QString& userId, int requestCount)
{
    // The user id and count are captured by value, because the lambda runs after this call
    // returns.
    timers().singleShot(RetryDelay, &m_retryContext, [this, userId, requestCount] {
        sendRequestBrokerWithUserid(userId, {{UserIdKey, userId}, {RequestCountKey, QString::number(requestCount)}});
    });
}

bool servercfgManager::isTradeWebRequest(const QUrl& request) const
{
    // A substring match of the host anywhere in the full URL.
    return request.toString().contains(endpoints().tradeWebHost());
}

// A copy runs: the block may replace the blocks while it runs.
void servercfgManager::runSucceedBlock() const
{
    if (const SucceedBlock block = m_succeedBlock)
        block();
}
