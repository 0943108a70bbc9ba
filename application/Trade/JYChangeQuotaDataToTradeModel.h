#pragma once

#include "Public/ReceiveQuotaData.h"
#include "Trade/JYChangeQuotaDataToTradeModelDelegate.h"

#include <QList>
#include <QStringList>

#include <memory>

class MacDataService;
class QueryQuotaDataModule;
class SubscribeDataPool;
class configmanager;

// Live quotes of stock codes for the trade side: asks the quote side for data-type ids of the
// codes, once or with pushes, and keeps one JYQuotaStockInfoItemToTradeModel per code, merged in
// place from every answer and push. A field a push leaves out, or gives as no value (4294967295,
// infinite or NaN), keeps its earlier text. The delegate hears of the whole collection each time.
//
// Contract: GUI thread only, where the quote side delivers. The delegate is held weakly: it
// outlives the model or is cleared first.
class JYChangeQuotaDataToTradeModel : public ReceiveQuotaData
{
public:
    using StockInfoDic = JYChangeQuotaDataToTradeModelDelegate::StockInfoDic;

    // Null pointers: the shared objects.
    struct Collaborators
    {
        MacDataService* service = nullptr;
        SubscribeDataPool* pool = nullptr;
        const configmanager* config = nullptr;
    };

    explicit JYChangeQuotaDataToTradeModel(const Collaborators& collaborators);
    ~JYChangeQuotaDataToTradeModel() override;

    JYChangeQuotaDataToTradeModelDelegate* delegate() const { return m_delegate; }
    void setDelegate(JYChangeQuotaDataToTradeModelDelegate* delegate) { m_delegate = delegate; }

    // Nothing, and no query made, when either list is empty.
    void requestNowQueryDataItems(const QList<int>& dataItems, const QStringList& codes, bool isNeedPush);
    // The pushes of the query stop.
    void stopPushQuotaData();

    void receiveQuotaData(const QHash<QString, QuoteRecord>& records) override;
    bool handlesRealTimeQuotaData() const override { return true; }
    void receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records) override;

    // Merges records keyed by stock code into the collection.
    void setStockQuotaDataSource(const QHash<QString, QuoteRecord>& records);
    const StockInfoDic& changeQuotaDataDic() const { return m_changeQuotaDataDic; }
    // Null until the first request.
    QueryQuotaDataModule* queryQuotaDataModule() const { return m_queryQuotaDataModule.get(); }

    // The price at single precision with 3, 1 or else 2 decimals.
    static QString nPriceChangeStringWithPrecisionType(quint64 decimals, double price);
    // The volume's whole lots of 100.
    static QString nAmountChangeStringWithAmount(double amount);

private:
    void mergeRecord(JYQuotaStockInfoItemToTradeModel& item, const QString& code, const QuoteRecord& record) const;
    void tellDelegate(bool isPush);

    const Collaborators m_with;
    JYChangeQuotaDataToTradeModelDelegate* m_delegate = nullptr;
    std::unique_ptr<QueryQuotaDataModule> m_queryQuotaDataModule;
    StockInfoDic m_changeQuotaDataDic;
};
