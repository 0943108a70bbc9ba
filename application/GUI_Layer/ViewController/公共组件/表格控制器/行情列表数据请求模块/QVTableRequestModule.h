#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <QVariant>

#include <functional>
#include <memory>

class BlockIdLinkCodeRequest;
class CodesAndMarketRequest;
class DataTypeRequest;
class MacDataService;
class PCDBFileDataModel;
class SubscribeDataPool;

// A list's requests to the quote server. Types 1 and 5 ask for a sorted page of a block, 2 for
// a sorted page of the entries linked to a code, 4 for the data of given codes. A page request
// gets the page's codes first and then their data, one request per market; the result callback
// gets the records in list order and the page's extension map (34056: the list's row count).
//
// One request is current: each new request removes the module's registrations from the data
// service and takes a fresh block of instance ids (the page instance is its base, the data
// instance lies inside it), so replies of superseded requests never reach the module. Codes,
// markets, link codes and sort orders that cannot stand in a request text are never sent: a
// refused link code or sort order sends nothing, refused codes are left out.
//
// Contract: GUI thread only. The module is a requester of the data service and a subscriber of
// the push pool; its destruction leaves both. Callbacks get copies and may start the next
// request or destroy the module.
class QVTableRequestModule : public ReceiveDispatchData
{
public:
    enum RequestType : quint64 { BlockPage = 1, LinkedPage = 2, CodesData = 4, BlockServerPage = 5 };
    using RequestCallBack = std::function<void(const QList<QuoteRecord>& records, const QuoteRecord& extension)>;
    using SubscribeCallBack = std::function<void(const QList<QuoteRecord>& records)>;

    // Without a service or pool: the shared ones.
    explicit QVTableRequestModule(MacDataService* service = nullptr, SubscribeDataPool* pool = nullptr);
    ~QVTableRequestModule() override;

    // Params: "sortbegin", "sortcount", "sortorder" ("D" when missing), "sortid", "blockid",
    // "linkcode" (type 2), "datatype" (a list of ids), "StockCodesAndMarket" (type 4, a list of
    // {"StockCode", "Market"} maps). Without a callback the stored one stays.
    void request(quint64 type, const QVariantMap& params, RequestCallBack callBack = {});
    // One pool call per market; nothing without a callback.
    void subscribe(const QVariantList& codes, const QList<int>& dataTypes, SubscribeCallBack callBack);
    void dissubscribe(const QVariantList& codes);

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;
    bool handlesRealTimeData() const override { return true; }
    void receiveRealTimeData(const QList<QuoteRecord>& rows) override;

    quint64 currentRequestType() const { return m_currentRequestType; }
    const BlockIdLinkCodeRequest* blockIdOrLinkCodeRequest() const { return m_pageRequest.get(); }
    const CodesAndMarketRequest* codesAndMarketRequest() const { return m_codesRequest.get(); }
    MacDataService* dataService() const { return m_service; }
    SubscribeDataPool* subscribeDataPool() const { return m_pool; }

private:
    void requestPage(quint64 type, long instance, const QVariantMap& params);
    void requestCodes(long instance, const QVariantMap& params);
    DataTypeRequest* currentRequest() const;
    void receivePage(const PCDBFileDataModel& page);
    void receiveData(DataTypeRequest& request, const QList<QuoteRecord>& records);

    MacDataService* m_service;
    SubscribeDataPool* m_pool;
    quint64 m_currentRequestType = 0;
    std::unique_ptr<BlockIdLinkCodeRequest> m_pageRequest;
    std::unique_ptr<CodesAndMarketRequest> m_codesRequest;
    RequestCallBack m_requestCallBack;
    SubscribeCallBack m_subscribeCallBack;
};
