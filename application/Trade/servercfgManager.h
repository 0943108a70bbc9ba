#pragma once

#include "Trade/GUI_Layer/WindowController/AddQs/AddQsModel.h"
#include "Trade/JYHTTPRequestManageDelegate.h"
#include "Trade/ModuleFunctionRequest.h"
#include "Trade/serverListDataModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class CQLBaseRequest;
class Endpoints;
class HttpClient;
class JYHTTPRequestManage;
class TimerFactory;
class TradeAndQuotaMutual;
class configmanager;

// The application's window on the brokers and trade servers of the trade library's server list,
// through module functions of the public trade module: the broker list (re-read from the
// library), lookups by exact broker name (the first broker of that name answers; a nil name,
// "NULL" or "NUL" finds nothing), a broker's servers after the network provider's filter, broker
// and server writes, the connect mode of a new broker ((highest index + 1) << 16) + 1, and the
// simulated-trading broker "356", which the name list leaves out.
//
// requestBrokerWithUserid keeps the list in step with the user's broker list at the broker
// service: when the simulated broker (qsid "356", yybrid "48") is missing it is added at the
// trade web service (one retry on failure) and the list asked for again, 0.1 s apart, up to
// four times; then local brokers the list no longer holds (the same qsid, yybrid and version,
// field by field, and name) are removed and new ones added from their details with their
// servers. The success block runs once when nothing was new, else once per detail reply; the
// failure block, with the wrapper's message, when the list request fails.
//
// What comes from outside is written only when BrokerEntryCheck lets it; a refusal is logged
// (category "qovan.trade.brokers") without the user's id.
//
// Contract: GUI thread; the collaborators outlive it. Answers and retries come later, never
// inside a call, and stop with the object.
class servercfgManager final : public JYHTTPRequestManageDelegate
{
public:
    // Null members take the shared ones; the module is the public trade module of
    // trademodulemanager.
    struct Collaborators
    {
        void* module = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        const configmanager* config = nullptr;
        HttpClient* client = nullptr;
        const Endpoints* endpoints = nullptr;
        TimerFactory* timers = nullptr;
    };

    using SucceedBlock = std::function<void()>;
    using FailureBlock = std::function<void(const QString& message)>;
    // Broker name, connect mode, yybid.
    using MoniServerBlock = std::function<void(const QString&, const QString&, const QString&)>;

    static constexpr const char* MoniQsid = "356";
    static constexpr const char* MoniYybrid = "48";

    // Created on first use, after the trade module; never destroyed.
    static servercfgManager& shareInstance();

    servercfgManager();
    explicit servercfgManager(const Collaborators& collaborators);
    ~servercfgManager() override;
    servercfgManager(const servercfgManager&) = delete;
    servercfgManager& operator=(const servercfgManager&) = delete;

    void reInitServerInfo();
    const QList<serverListDataModel>& arrBrokerList() const { return m_brokerList; }
    // Re-reads; the names in list order but the simulated broker's.
    QStringList getBrokerNameListArray();
    // Empty for a broker that is not configured.
    QStringList getServerListByBroker(const QString& brokerName) const;

    QString getBrokerIdByName(const QString& brokerName) const;
    QString getYybidByName(const QString& brokerName) const;
    QString getQsidByName(const QString& brokerName) const;
    // qsid-yybrid.
    QString getQsidAndYybridByName(const QString& brokerName) const;
    QString getAuthTypeByName(const QString& brokerName) const;
    QString getAccountTypeByName(const QString& brokerName) const;

    // Adds or replaces the broker; an empty value removes it with its servers. False when the
    // check refused it.
    bool setAddBrokerName(const QString& brokerName, const QString& value);
    // Adds or replaces a server of a configured broker; an empty address removes it. False when
    // the check refused it.
    bool setAddServerStationListName(const QString& serverName, const QString& address, const QString& brokerName);
    // Re-reads; decimal text.
    QString getNewConnectMode();
    static quint32 getIndexByConnectMode(quint32 connectMode) { return connectMode >> 16; }

    void getMoniServerInfoWithSucceedBlock(const MoniServerBlock& block);
    void requestBrokerWithUserid(const QString& userId, const SucceedBlock& succeed, const FailureBlock& failure);
    // Re-reads; removes the local brokers the items no longer hold.
    void deleteBrokerDeleteWith(const QList<AddQsBrokerItemModel>& items);
    // Re-reads; true when no local broker has both ids.
    bool isBrokerAddWithQsid(const QString& qsid, const QString& yybrid);
    static bool isNeedAddMoniBrokerWithBrokerArray(const QList<AddQsBrokerItemModel>& items);
    void sendRequestBrokerWithUserid(const QString& userId, const QVariantMap& sendDic);
    void sendRequestAddMoniWithUserid(const QString& userId, const QVariantMap& sendDic);

    void xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic) override;
    void requestFailure(const QUrl& request, const QString& message, const QVariantMap& sendDic) override;

private:
    void* module() const;
    TradeAndQuotaMutual& bridge() const;
    const configmanager& config() const;
    const Endpoints& endpoints() const;
    TimerFactory& timers() const;
    // Runs the function at once; its outputs land in the request.
    void callModuleFunction(const char* name, const ModuleFunctionRequest::Values& values, CQLBaseRequest& request) const;
    QString serverTypeData(const QString& brokerName) const;
    const serverListDataModel* brokerNamed(const QString& brokerName) const;
    // In the list of the last re-read.
    bool isListed(const QString& qsid, const QString& yybrid) const;
    QString fieldOf(const QString& brokerName, const QString& (serverListDataModel::*field)() const) const;
    bool handOverMoniBrokers(const MoniServerBlock& block) const;

    void brokerListArrived(const QVariant& source, const QVariantMap& sendDic);
    void brokerDetailArrived(const QVariant& source, const QVariantMap& sendDic);
    void moniBrokerAdded(const QVariantMap& sendDic);
    void requestBrokerDetails();
    void requestBrokerListLater(const QString& userId, int requestCount);
    bool isTradeWebRequest(const QUrl& request) const;
    void runSucceedBlock() const;

    Collaborators m_with;
    AddQsModel m_addQsmodel;
    QList<serverListDataModel> m_brokerList;
    SucceedBlock m_succeedBlock;
    FailureBlock m_failureBlock;
    // The context of the delayed requests: they go with the object.
    QObject m_retryContext;
    std::unique_ptr<JYHTTPRequestManage> m_httpRequest;
    std::unique_ptr<JYHTTPRequestManage> m_addQsHttpRequest;
};
