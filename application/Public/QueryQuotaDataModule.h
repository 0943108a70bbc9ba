#pragma once

#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/ReceiveDispatchData.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class MacDataService;
class ReceiveQuotaData;
class SubscribeDataPool;

// A one-shot quote query for codes whose markets the caller does not know: a market lookup
// (id 9), then one data request (id 1) per Shanghai, Shenzhen or US market found, the answers
// joined into one map by stock code and handed to the delegate once all are in. With
// subscription the codes are then subscribed through the push pool, and every push hands the
// delegate the latest pushed record of each code.
//
// Only one instrument per code: when the lookup finds a code in two accepted markets, the first
// pair in the lookup's order is kept. Rows are matched on the whole stock key of the kept pairs;
// the maps handed to the delegate are keyed by code. Codes refused by isSafeRequestValue are
// left out of the lookup.
//
// Contract: GUI thread only. One query at a time: a new query leaves the data service first, so
// answers to the ids of an earlier query are dropped; only the current lookup id and the data
// ids of the current query count. The module holds its delegate weakly.
class QueryQuotaDataModule : public ReceiveDispatchData
{
public:
    static constexpr double WriteTimeout = 10.0;

    // Without a service or pool: the shared ones.
    explicit QueryQuotaDataModule(MacDataService* service = nullptr, SubscribeDataPool* pool = nullptr);
    ~QueryQuotaDataModule() override;

    ReceiveQuotaData* delegate() const { return m_delegate; }
    void setDelegate(ReceiveQuotaData* delegate);

    // Nothing happens when either list is empty.
    void queryDataItems(const QList<int>& dataItems, const QStringList& codes, bool alsoSubscribe = false);
    // Cancels the subscriptions of the current query, if it asked for them, and drops its
    // answers still to come: its caller has left, so nothing more is asked or subscribed.
    void disSubscribe();

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;
    bool handlesRealTimeData() const override { return true; }
    void receiveRealTimeData(const QList<QuoteRecord>& rows) override;

    const QList<int>& dataItems() const { return m_dataItems; }
    // {"StockCode", "Market"} records of the kept pairs, in the lookup's order.
    const QList<QVariantMap>& codesTable() const { return m_codesTable; }
    const QHash<QString, QuoteRecord>& backData() const { return m_backData; }
    const QHash<QString, QuoteRecord>& pushData() const { return m_pushData; }
    long instance() const { return m_instance; }
    long instanceBegin() const { return m_instanceBegin; }
    long instanceQueryMarket() const { return m_instanceQueryMarket; }
    bool shouldSubscribe() const { return m_shouldSubscribe; }

private:
    struct MarketGroup
    {
        QString market;
        QStringList codes;
    };

    void requestForStockMarket(const QStringList& codes);
    void takeLookup(const QList<QuoteRecord>& rows);
    void requestForZiXuanStock(const QStringList& codes, const QString& market, long instance);
    void dealRequestData(const QList<QuoteRecord>& rows);
    void changeRequestBackState(long instance);
    void endOpenQuery();
    bool isOpenDataId(long instance) const;
    QList<MarketGroup> marketGroups() const;
    void tellAndOrder();
    void tellAndDeleteOrder();
    // The code of a row whose stock key is one of the kept pairs; empty otherwise.
    QString keptCodeOf(const QuoteRecord& row) const;

    MacDataService* m_service;
    SubscribeDataPool* m_pool;
    ReceiveQuotaData* m_delegate = nullptr;
    QList<int> m_dataItems;
    QList<QVariantMap> m_codesTable;
    QSet<QString> m_keptKeys;
    QHash<QString, QuoteRecord> m_backData;
    QHash<QString, QuoteRecord> m_pushData;
    long m_instance = 0;
    long m_instanceBegin = 0;
    long m_instanceQueryMarket = 0;
    // No lookup is open before the first query.
    bool m_lookupAnswered = true;
    QSet<long> m_answeredIds;
    long m_requestBackTimes = 0;
    bool m_shouldSubscribe = false;
};
