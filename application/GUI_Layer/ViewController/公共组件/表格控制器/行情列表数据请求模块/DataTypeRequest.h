#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class MacDataService;
class ReceiveDispatchData;

// The state of one list request: its instance, the data types asked for each code, the
// per-market data requests sent and counted, and the records and extension map gathered.
// All data requests of one request go out under the data instance, the instance plus the
// number of markets; replies under (instance, instance + markets] count as data replies.
// The instance is the base of an allocator block, so the data instance stays inside it.
//
// Contract: GUI thread only.
class DataTypeRequest
{
public:
    // Codes grouped by market, markets in the order of their first pair.
    using MarketCodes = QList<QPair<QString, QStringList>>;

    static constexpr double WriteTimeout = 10.0;

    // No data types (nullopt) leaves the list empty.
    DataTypeRequest(MacDataService* service, long instance, const std::optional<QList<int>>& dataTypes);
    virtual ~DataTypeRequest();
    DataTypeRequest(const DataTypeRequest&) = delete;
    DataTypeRequest& operator=(const DataTypeRequest&) = delete;

    // A new instance; no data types keeps the present ones. The counts start again.
    void resetInstance(long instance, const std::optional<QList<int>>& dataTypes);

    long instance() const { return m_instance; }
    void setInstance(long instance) { m_instance = instance; }
    const QList<int>& dataTypes() const { return m_dataTypes; }
    void setDataTypes(const QList<int>& dataTypes) { m_dataTypes = dataTypes; }
    quint64 marketsInRequest() const { return m_marketsInRequest; }
    void setMarketsInRequest(quint64 count) { m_marketsInRequest = count; }
    quint64 requestBackCount() const { return m_requestBackCount; }
    void setRequestBackCount(quint64 count) { m_requestBackCount = count; }
    const QList<QuoteRecord>& arrBodyDataMArr() const { return m_arrBodyDataMArr; }
    void setArrBodyDataMArr(const QList<QuoteRecord>& records) { m_arrBodyDataMArr = records; }
    const QuoteRecord& extensionMDic() const { return m_extensionMDic; }
    void setExtensionMDic(const QuoteRecord& extension) { m_extensionMDic = extension; }
    // The list order: code-and-market pairs {"StockCode", "Market"}.
    const QVariantList& codesAndMarket() const { return m_codesAndMarket; }
    void setCodesAndMarket(const QVariantList& pairs) { m_codesAndMarket = pairs; }

    // Empties the gathered records, the extension map and the list order.
    virtual void clearCacheData();

    // Sends one data text per market under the data instance, with the delegate. Nothing goes
    // out when the markets do not fit in the instance's block.
    void requestForDataTypesWithMarketCodes(const MarketCodes& marketCodes, ReceiveDispatchData* delegate);
    // Whether a reply under the id answers one of the data requests.
    bool isDataInstance(long id) const;
    // Appends a data reply's records (none for a failed one) and counts it; true when it was
    // the last one awaited, the gathered records then standing in list order.
    bool countDataReply(const QList<QuoteRecord>& records);

    // Pairs that are maps with both keys, grouped by market in list order. Codes and markets
    // that cannot stand in a request text are left out.
    static MarketCodes groupByMarket(const QVariantList& pairs);
    // For each pair in turn the first record of the same code and market; records matching no
    // pair are dropped, pairs without a record skipped.
    static QList<QuoteRecord> inListOrder(const QList<QuoteRecord>& records, const QVariantList& pairs);
    // The data text of one market; 66 (index futures only) is left out for other markets.
    static QString dataText(long dataInstance, const QStringList& codes, const QString& market,
                            const QList<int>& dataTypes);

protected:
    MacDataService* service() const { return m_service; }

private:
    MacDataService* m_service;
    long m_instance = 0;
    QList<int> m_dataTypes;
    quint64 m_marketsInRequest = 0;
    quint64 m_requestBackCount = 0;
    QList<QuoteRecord> m_arrBodyDataMArr;
    QuoteRecord m_extensionMDic;
    QVariantList m_codesAndMarket;
};
